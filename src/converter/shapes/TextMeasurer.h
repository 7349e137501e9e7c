#pragma once

#include "framework/gdi/DC.h"

class CRenderContext;

struct TextLine
{
    std::wstring_view text;
    int width = 0;
};

struct TextLayout
{
    std::vector<TextLine> lines;
    CSize size;
};

// Measures texts in one of the workbook's fonts, which stays selected while the measurer lives.
class CTextMeasurer
{
public:
    CTextMeasurer(const CRenderContext& context, int fontIndex);

    int GetAscent() const { return m_metrics.tmAscent; }
    int GetLineHeight() const { return m_metrics.tmAscent + m_metrics.tmDescent; }
    int RunWidth(std::wstring_view text) const { return m_dc.GetTextExtent(text).cx; }
    // Every character is measured as itself, Korean ones too: measured as another character, a Korean one would take
    // that character's width.
    int CharWidth(wchar_t character) const { return RunWidth(std::wstring_view(&character, 1)); }
    // At least one line. The lines point into the text. A text that does not wrap is one line, whatever its breaks.
    TextLayout Layout(std::wstring_view text, int width, bool wraps = true) const;

private:
    std::wstring_view FitLine(std::wstring_view paragraph, int width) const;

    CDC& m_dc;
    CScopedFont m_font;
    TEXTMETRICW m_metrics;
};
