#pragma once

#include "converter/workbook/FormatRecords.h"
#include "framework/gdi/DC.h"

class CWorkbook;

// The markup around a text in one font.
struct FontMarkup
{
    FontMarkup(const CFontRecord& font, const CColorPalette& palette);

    std::string opening;
    std::string closing;
};

struct CellStyle
{
    const CXfRecord& xf;
    std::string tagStart; // the cell's tag up to its size or span
    FontMarkup font;
};

// What each XF record comes to in HTML and on the screen, worked out once.
class CCellStyles
{
public:
    explicit CCellStyles(const CWorkbook& workbook) : m_workbook(workbook) {}

    // Null for an index that has no record.
    const CellStyle* Find(int xfIndex);
    // In pixels, as the text is drawn in one piece: kerning, pairs of surrogates and combining marks count.
    int64_t MeasureText(int fontIndex, std::wstring_view text);

private:
    const CWorkbook& m_workbook;
    CClientDC m_screen;
    std::unordered_map<int, CellStyle> m_styles;
    std::map<int, CFont> m_fonts; // for measuring, by font index
};
