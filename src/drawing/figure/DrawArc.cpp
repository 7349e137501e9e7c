#include "drawing/figure/DrawArc.h"

#include "drawing/DrawGeometry.h"
#include "framework/gdi/DC.h"
#include "layout/render/DrawContext.h"
#include "layout/render/PrimitiveTable.h"
#include "model/frame/Frame.h"
#include "model/record/RecordArchive.h"

using enum Quadrant;

namespace
{
bool IsLeft(Quadrant quadrant)
{
    return quadrant == UpperLeft || quadrant == LowerLeft;
}

bool IsLower(Quadrant quadrant)
{
    return quadrant == LowerLeft || quadrant == LowerRight;
}

Quadrant QuadrantAt(bool left, bool lower)
{
    if (lower)
        return left ? LowerLeft : LowerRight;
    return left ? UpperLeft : UpperRight;
}
} // namespace

CRect QuadrantEllipseBox(const CRect& rect, Quadrant quadrant)
{
    CRect box = rect;
    if (IsLeft(quadrant))
        box.right += rect.Width();
    else
        box.left -= rect.Width();
    if (IsLower(quadrant))
        box.top -= rect.Height();
    else
        box.bottom += rect.Height();
    return box;
}

ArcEnds QuadrantEndPoints(Quadrant quadrant, const CRect& rect)
{
    const std::array corners = {rect.BottomRight(), CPoint(rect.right, rect.top), rect.TopLeft(),
                                CPoint(rect.left, rect.bottom)};
    const size_t first = ToNumber(quadrant);
    return {corners[first % corners.size()], corners[(first + 2) % corners.size()]};
}

ArcAngles QuadrantAngles(Quadrant quadrant)
{
    const auto start = static_cast<float>(ToNumber(quadrant) * kRightAngle);
    return {start, start + kRightAngle};
}

ArcAngles QuadrantAnglesFromPoints(CPoint from, CPoint to)
{
    if (from.x == to.x || from.y == to.y)
        return QuadrantAngles(LowerRight);
    return QuadrantAngles(QuadrantAt(from.y < to.y, from.x < to.x));
}

void TraceQuarter(CDC& dc, const CRect& rect, Quadrant quadrant)
{
    const CPrimitiveTable& draw = GetPrimitives();
    const CRect box = QuadrantEllipseBox(rect, quadrant);
    const auto [from, to] = QuadrantEndPoints(quadrant, rect);
    const auto [start, end] = QuadrantAngles(quadrant);
    draw.MoveTo(dc, from.x, from.y, nullptr);
    draw.ArcTo(dc, box.left, box.top, box.right, box.bottom, start, end, from.x, from.y, to.x, to.y);
    draw.LineTo(dc, IsLeft(quadrant) ? box.right : box.left, IsLower(quadrant) ? box.top : box.bottom);
}

Quadrant CDrawArc::QuadrantFromDrag(CPoint from, CPoint to)
{
    if (to.x >= from.x)
        return from.x < to.x && from.y < to.y ? UpperRight : LowerRight;
    if (from.y == to.y)
        return LowerRight;
    return from.y < to.y ? UpperLeft : LowerLeft;
}

void CDrawArc::SetQuadrantFromStart(const CRect& rect, CPoint start)
{
    const CRect box = rect.Normalized();
    if (start == CPoint(box.left, box.bottom))
        m_quadrant = UpperRight;
    else if (start == box.BottomRight())
        m_quadrant = UpperLeft;
    else
        m_quadrant = start == CPoint(box.right, box.top) ? LowerLeft : LowerRight;
}

void CDrawArc::SetNoFill()
{
    SetFillColor(kNoColor);
}

bool CDrawArc::SerializeRecord(CRecordArchive& archive)
{
    if (!archive.ExchangeRecord(RecordTag::DrawArc, m_quadrant))
        return false;
    m_quadrant = std::clamp(m_quadrant, UpperRight, LowerRight);
    return CDrawItem::SerializeRecord(archive);
}

void CDrawArc::Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder)
{
    const CRect deviceRect = context.TwipsToDevice(rect);
    if (!pictureBorder)
    {
        DrawShadow(dc, rect, context);
        GetFill().PaintArc(dc, deviceRect, m_quadrant);
    }
    GetLine().PaintArc(dc, deviceRect, m_quadrant);
}

void CDrawArc::DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context)
{
    if (const CShadowStyle* shadow = FindCastShadow())
        shadow->PaintArc(dc, rect, m_quadrant, context);
}

bool CDrawArc::HitTest(CPoint point, const CFrame& frame) const
{
    return CDrawFigure::HitTest(point, frame) && HitTestOutline(GetOutline(frame.GetRect()), point, frame);
}

FigureOutline CDrawArc::GetOutline(const CRect& rect) const
{
    return TracePath([&](CDC& dc) { TraceQuarter(dc, rect, m_quadrant); });
}

std::unique_ptr<CDrawFigure> CDrawArc::Clone() const
{
    auto copy = std::make_unique<CDrawArc>();
    copy->CopyStyle(*this);
    copy->m_quadrant = m_quadrant;
    return copy;
}

void CDrawArc::FlipVertical(int /*extent*/)
{
    m_quadrant = QuadrantAt(IsLeftHalf(), !IsLowerHalf());
}

void CDrawArc::FlipHorizontal(int /*extent*/)
{
    m_quadrant = QuadrantAt(!IsLeftHalf(), IsLowerHalf());
}
