#include "drawing/figure/DrawEllipse.h"

#include "drawing/DrawGeometry.h"
#include "layout/render/DrawContext.h"
#include "model/frame/Frame.h"

void CDrawEllipse::Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder)
{
    const CRect deviceRect = context.TwipsToDevice(rect);
    if (!pictureBorder)
    {
        DrawShadow(dc, rect, context);
        GetFill().PaintEllipse(dc, deviceRect);
    }
    GetLine().PaintEllipse(dc, deviceRect);
}

void CDrawEllipse::DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context)
{
    if (const CShadowStyle* shadow = FindCastShadow())
        shadow->PaintEllipse(dc, rect, context);
}

bool CDrawEllipse::HitTest(CPoint point, const CFrame& frame) const
{
    return CDrawFigure::HitTest(point, frame) && HitTestOutline(GetOutline(frame.GetRect()), point, frame);
}

FigureOutline CDrawEllipse::GetOutline(const CRect& rect) const
{
    return TracePath([&](CDC& dc) { CLineStyle::StrokeGeometry(dc, {.kind = OutlineKind::Ellipse, .rect = rect}); });
}

std::unique_ptr<CDrawFigure> CDrawEllipse::Clone() const
{
    auto copy = std::make_unique<CDrawEllipse>();
    copy->CopyStyle(*this);
    return copy;
}
