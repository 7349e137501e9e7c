#include "converter/shapes/RenderContext.h"

#include "converter/workbook/Workbook.h"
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

void CRenderContext::DrawWithFormats(const std::function<void()>& draw)
{
    const CPen pen = MakePen(line);
    const CBrush brush = MakeBrush(fill);
    const CScopedSelect penSelection(m_dc, pen);
    const CScopedSelect brushSelection(m_dc, brush ? brush.GetSafeHandle() : GetStockObject(NULL_BRUSH));
    draw();
}
