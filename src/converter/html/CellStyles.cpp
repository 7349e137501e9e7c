#include "converter/html/CellStyles.h"

#include "converter/workbook/Workbook.h"
#include "framework/core/CodePage.h"

namespace
{

std::string GetTagStart(const CXfRecord& xf, const CColorPalette& palette)
{
    CString borders;
    for (const auto& [side, border] :
         {std::pair(L"left", xf.left), {L"top", xf.top}, {L"right", xf.right}, {L"bottom", xf.bottom}})
        if (border.isDrawn)
            borders.AppendFormat(L"border-%s-color:#%06X; ", side, palette.GetColor(border.color));
    const wchar_t* alignment = xf.vertical == VerticalAlignment::Top      ? L"top"
                               : xf.vertical == VerticalAlignment::Bottom ? L"bottom"
                                                                          : L"middle";
    return ToUtf8(CString::Formatted(L"\t\t\t\t<td valign=\"%s\" %sbgcolor=#%06x ", alignment,
                                     borders.IsEmpty() ? CString() : L"style=\"" + borders + L"\" ",
                                     palette.GetColor(xf.foreColor)));
}
} // namespace

FontMarkup::FontMarkup(const CFontRecord& font, const CColorPalette& palette)
{
    CString face = font.faceName;
    for (const wchar_t unsafe : {L'"', L'<', L'>'})
        face.Remove(unsafe);
    opening = ToUtf8(CString::Formatted(L"<span style=\"font-size:%dpt;\"><font face=\"%s\" color=#%06x>",
                                        font.height / kTwipsPerPoint, face, palette.GetColor(font.color)));
    for (const auto& [isOn, tag] : {std::pair(font.bold, "b>"), {font.italic, "i>"}, {font.underline, "u>"}})
        if (isOn)
        {
            opening.append("<").append(tag);
            closing.append("</").append(tag);
        }
    closing += "</font></span>";
}

const CellStyle* CCellStyles::Find(int xfIndex)
{
    if (const auto known = m_styles.find(xfIndex); known != m_styles.end())
        return &known->second;
    const CXfRecord* xf = m_workbook.GetXf(xfIndex);
    if (!xf)
        return nullptr;
    const CColorPalette& palette = m_workbook.GetPalette();
    CellStyle style{*xf, GetTagStart(*xf, palette), FontMarkup(m_workbook.GetFont(xf->fontIndex), palette)};
    return &m_styles.emplace(xfIndex, std::move(style)).first->second;
}

int64_t CCellStyles::MeasureText(int fontIndex, std::wstring_view text)
{
    auto font = m_fonts.find(fontIndex);
    if (font == m_fonts.end())
        font = m_fonts.emplace(fontIndex, CreateFontFromRecord(m_workbook.GetFont(fontIndex))).first;
    const CScopedSelect selection(m_screen, font->second);
    return m_screen.GetTextExtent(text).cx;
}
