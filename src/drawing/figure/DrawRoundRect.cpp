#include "drawing/figure/DrawRoundRect.h"

#include "drawing/DrawGeometry.h"
#include "layout/render/DrawContext.h"
#include "model/frame/Frame.h"
#include "model/record/RecordArchive.h"

bool CDrawRoundRect::SerializeRecord(CRecordArchive& archive)
{
    return archive.ExchangeRecord(RecordTag::DrawRoundRect, m_roundRatio) && CDrawItem::SerializeRecord(archive);
}

void CDrawRoundRect::Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder)
{
    const CRect deviceRect = context.TwipsToDevice(rect);
    if (!pictureBorder)
    {
        DrawShadow(dc, rect, context);
        GetFill().PaintRoundRect(dc, deviceRect, m_roundRatio);
    }
    GetLine().PaintRoundRect(dc, deviceRect, m_roundRatio);
}

void CDrawRoundRect::DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context)
{
    if (const CShadowStyle* shadow = FindCastShadow())
        shadow->PaintRoundRect(dc, rect, m_roundRatio, context);
}

bool CDrawRoundRect::HitTest(CPoint point, const CFrame& frame) const
{
    if (!CDrawFigure::HitTest(point, frame))
        return false;
    const CRect& rect = frame.GetRect();
    FigureOutline outline = GetOutline(rect);
    if (outline.empty())
        outline = GetCorners(rect);
    return HitTestOutline(outline, point, frame);
}

FigureOutline CDrawRoundRect::GetOutline(const CRect& rect) const
{
    const Outline outline{
        .kind = OutlineKind::RoundRect, .rect = rect, .cornerDiameter = GetCornerDiameter(rect, m_roundRatio)};
    if (outline.cornerDiameter == 0)
        return {};
    return TracePath([&](CDC& dc) { CLineStyle::StrokeGeometry(dc, outline); });
}

std::unique_ptr<CDrawFigure> CDrawRoundRect::Clone() const
{
    auto copy = std::make_unique<CDrawRoundRect>();
    copy->CopyStyle(*this);
    copy->m_roundRatio = m_roundRatio;
    return copy;
}
