#pragma once

#include "model/format/ParaFormat.h"

// The border and the shading of a paragraph: the members of CParaFormat that the Paragraph Border dialog edits.
struct ParaBorder
{
    explicit ParaBorder(const CParaFormat& format = {});
    bool operator==(const ParaBorder&) const = default;

    void ApplyTo(CParaFormat& format) const;

    Flags<BorderSide> borderSides;
    std::uint8_t borderStyle;
    std::uint8_t shadingPattern;
    std::int16_t shadowWidth;
    int borderWidth;
    COLORREF borderColor;
    COLORREF backColor;
    COLORREF shadingColor;
    COLORREF shadowColor;
};
