#include "converter/shapes/RenderContext.h"

#include "converter/shapes/TextMeasurer.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/Numeric.h"
#include "imaging/codecs/Dib.h"

COLORREF CRenderContext::ToColorRef(int index) const
{
    return m_workbook.GetPalette().ToColorRef(index);
}

CPen CRenderContext::MakePen(const CLineFormat& format) const
{
    return CPen(LineStyleToPenStyle(format.style), TwipsToPixels(format.weight), ToColorRef(format.color));
}

CBrush CRenderContext::MakeBrush(const CFillFormat& format) const
{
    if (format.pattern == FillPattern::None)
        return {};
    if (!IsTwoColorPattern(format.pattern))
        return CBrush(ToColorRef(format.foreColor));

    const PatternRows& rows = GetPatternRows(format.pattern);
    const CDib tile(CSize(8, 8), 1);
    for (int entry = 0; const COLORREF color : {ToColorRef(format.backColor), ToColorRef(format.foreColor)})
        tile.GetPalette()[entry++] = MakeQuad(GetRValue(color), GetGValue(color), GetBValue(color));
    for (int y = 0; const uint8_t row : rows)
        tile.GetRow(y++)[0] = row;
    return CBrush(CreateDIBPatternBrushPt(tile.GetInfo(), DIB_RGB_COLORS));
}

void CRenderContext::Line(CPoint from, CPoint to)
{
    DrawWithFormats([&] { m_dc.DrawLine(from, to); });
}

void CRenderContext::Rectangle(const CRect& rect)
{
    DrawWithFormats([&] { m_dc.Rectangle(rect); });
}

void CRenderContext::Ellipse(const CRect& rect)
{
    DrawWithFormats([&] { m_dc.Ellipse(rect); });
}

void CRenderContext::Polygon(std::span<const CPoint> points)
{
    DrawWithFormats([&] { m_dc.Polygon(points); });
}

void CRenderContext::TextOutAt(std::wstring_view text, CPoint at)
{
    WriteWithFont([&](const CTextMeasurer&) { m_dc.TextOut(at.x, at.y, text); });
}

void CRenderContext::DrawText(std::wstring_view text, const CRect& rect, TextAlignment alignment)
{
    using enum TextAlignment::Horizontal;
    WriteWithFont([&](const CTextMeasurer& measurer) {
        const TextLayout layout = measurer.Layout(text, rect.Width());
        // Inside the device context's saved state, which gives back the caller's own clip region afterwards; a clip
        // box kept aside would turn a shaped region into its bounding box. The rectangle narrows the caller's clip
        // rather than replacing it, so that a text never spills over the part of the surface that it was given.
        if (layout.size.cx > rect.Width() || layout.size.cy > rect.Height())
            m_dc.IntersectClipRect(rect);
        int y = alignment.vertical == TextAlignment::Vertical::Top      ? rect.top
                : alignment.vertical == TextAlignment::Vertical::Bottom ? rect.bottom - layout.size.cy
                                                                        : rect.CenterPoint().y - layout.size.cy / 2;
        for (const TextLine& row : layout.lines)
        {
            const TextAlignment::Horizontal side = alignment.horizontal;
            const int x = side == Left || side == Justified ? rect.left
                          : side == Right                   ? rect.right - row.width
                                                            : rect.CenterPoint().x - row.width / 2;
            if (side == Justified && &row != &layout.lines.back())
                WriteJustified(measurer, row.text, {x, y}, rect.Width());
            else
                m_dc.TextOut(x, y, row.text);
            y += measurer.GetLineHeight();
        }
    });
}

CRect CRenderContext::GetClipRect() const
{
    constexpr int kFar = 32000;
    const CRect box = m_dc.GetClipBox();
    return box.IsRectEmpty() ? CRect(-kFar, -kFar, kFar, kFar) : box;
}

void CRenderContext::WriteWithFont(const std::function<void(const CTextMeasurer&)>& write)
{
    const CTextMeasurer measurer(*this, fontIndex);
    const CScopedDCState state(m_dc);
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetTextAlign(TA_TOP | TA_LEFT);
    m_dc.SetTextColor(ToColorRef(textColor));
    write(measurer);
}

void CRenderContext::WriteJustified(const CTextMeasurer& measurer, std::wstring_view text, CPoint at, int width)
{
    std::vector<TextLine> words;
    for (size_t start = 0, end = 0; end < text.size(); start = end + 1)
    {
        end = std::min(text.find(L' ', start), text.size());
        const std::wstring_view word = text.substr(start, end - start);
        width -= words.emplace_back(word, measurer.RunWidth(word)).width;
    }
    const double gap = words.size() > 1 ? static_cast<double>(width) / (CountOf(words) - 1) : 0;
    for (double x = at.x; const TextLine& word : words)
    {
        m_dc.TextOut(RoundToInt(x), at.y, word.text);
        x += word.width + gap;
    }
}

void CRenderContext::DrawWithFormats(const std::function<void()>& draw)
{
    const CPen pen = MakePen(line);
    const CBrush brush = MakeBrush(fill);
    const CScopedSelect penSelection(m_dc, pen);
    const CScopedSelect brushSelection(m_dc, brush ? brush.GetSafeHandle() : GetStockObject(NULL_BRUSH));
    draw();
}
