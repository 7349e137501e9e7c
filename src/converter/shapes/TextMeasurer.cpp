#include "converter/shapes/TextMeasurer.h"

#include "converter/shapes/RenderContext.h"
#include "converter/workbook/Workbook.h"

namespace
{
bool IsBreakChar(wchar_t character)
{
    return std::wstring_view(L" \t\r\n").find(character) != std::wstring_view::npos;
}

// A line feed counts only when no carriage return is left.
std::wstring_view GetFirstParagraph(std::wstring_view text)
{
    const size_t end = text.find(L'\r');
    return text.substr(0, end != text.npos ? end : text.find(L'\n'));
}

void SkipBreak(std::wstring_view& text)
{
    text.remove_prefix(std::min(text.find_first_not_of(L" \t"), text.size()));
    if (text.starts_with(L'\r'))
        text.remove_prefix(1);
    if (text.starts_with(L'\n'))
        text.remove_prefix(1);
}
} // namespace

CTextMeasurer::CTextMeasurer(const CRenderContext& context, int fontIndex)
    : m_dc(context.GetDC()), m_font(m_dc, CreateFontFromRecord(context.GetWorkbook().GetFont(fontIndex))),
      m_metrics(m_dc.GetTextMetrics())
{
}

TextLayout CTextMeasurer::Layout(std::wstring_view text, int width, bool wraps) const
{
    TextLayout layout;
    if (!wraps)
    {
        layout.size = {layout.lines.emplace_back(text, RunWidth(text)).width, GetLineHeight()};
        return layout;
    }
    do
    {
        const std::wstring_view line = FitLine(GetFirstParagraph(text), std::max(width, 0));
        layout.size.cx = std::max<int>(layout.size.cx, layout.lines.emplace_back(line, RunWidth(line)).width);
        layout.size.cy += GetLineHeight();
        text.remove_prefix(line.size());
        SkipBreak(text);
    } while (!text.empty());
    return layout;
}

// The search starts where the line would end if all characters were equally wide.
std::wstring_view CTextMeasurer::FitLine(std::wstring_view paragraph, int width) const
{
    const int wholeWidth = RunWidth(paragraph);
    if (wholeWidth <= width)
        return paragraph;
    const auto fits = [&](size_t count) { return RunWidth(paragraph.substr(0, count)) <= width; };
    auto count = static_cast<size_t>(static_cast<double>(width) / wholeWidth * paragraph.size());
    while (count > 0 && !fits(count))
        --count;
    while (count + 1 < paragraph.size() && fits(count + 1))
        ++count;
    count = std::max<size_t>(count, 1);
    for (size_t end = std::min(count, paragraph.size() - 1); end > 0; --end)
        if (IsBreakChar(paragraph[end]) && !IsBreakChar(paragraph[end - 1]))
            return paragraph.substr(0, end);
    return paragraph.substr(0, count);
}
