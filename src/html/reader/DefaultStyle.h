#pragma once

#include "framework/core/String.h"
#include "model/format/ParaFormat.h"

// The look that the host's default style source asks for. Each value is missing when the source does not give it.
struct DefaultStyleSource
{
    std::optional<CString> fontName; // "font-family", else "mso-hansi-font-family"
    std::optional<int> fontSize;     // points
    std::optional<LineSpacingKind> lineSpacingKind;
    std::optional<int> lineSpacing; // in the unit of the kind
    std::optional<int> topMargin;   // pixels
    std::optional<int> bottomMargin;
};

// Reads "font-family", "font-size", "line-height", "margin", "margin-top" and "margin-bottom". False when the text
// holds none of them.
bool ParseDefaultStyleSource(std::wstring_view css, DefaultStyleSource& style);
