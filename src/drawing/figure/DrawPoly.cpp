#include "drawing/figure/DrawPoly.h"

#include "drawing/DrawGeometry.h"
#include "framework/core/Numeric.h"
#include "layout/render/DrawContext.h"
#include "model/frame/Frame.h"
#include "model/record/RecordArchive.h"

namespace
{
struct AxisControls
{
    int lead;
    int before;
    int after;
};

AxisControls GetAxisControls(int previous, int point, int next)
{
    constexpr double kTwoThirds = 0.6666666666666666;
    const double nearPrevious = previous + (double(point) - previous) * kTwoThirds;
    const double nearNext = next + (double(point) - next) * kTwoThirds;
    const int before = ToCoordinate(point - (nearNext - nearPrevious) * 0.5);
    const int lead = ToCoordinate(previous + (double(before) - previous) * 0.5);
    return {lead != 0 ? lead : before, before, 2 * point - before};
}

// Brings one coordinate of the vertices to the scale of the frame, and mirrors it there.
void FlipAxis(std::vector<CPoint>& vertices, LONG POINT::*axis, int storedExtent, int extent)
{
    // A flat axis stays at 0, and a frame without extent must not flatten the vertices.
    if (storedExtent == 1)
        return;
    const int target = extent > 0 ? extent : storedExtent;
    for (CPoint& vertex : vertices)
        vertex.*axis = target - MulDiv(vertex.*axis, target, storedExtent);
}

// At least 1 on each axis.
CSize GetStoredSize(std::span<const CPoint> vertices)
{
    const CRect bounds = GetPointsBounds(vertices);
    return {std::max(SaturateTo<int>(int64_t{bounds.right} - bounds.left), 1),
            std::max(SaturateTo<int>(int64_t{bounds.bottom} - bounds.top), 1)};
}
} // namespace

void CDrawPoly::SetNoFillIfOpen()
{
    if (!IsClosed())
        SetFillColor(kNoColor);
}

std::vector<CPoint> CDrawPoly::MapVertices(const CRect& rect) const
{
    const CSize stored = GetStoredSize(m_vertices);
    std::vector<CPoint> points = m_vertices;
    for (CPoint& point : points)
    {
        point = ToPoint(double(rect.left) + MulDiv(point.x, rect.Width(), stored.cx),
                        double(rect.top) + MulDiv(point.y, rect.Height(), stored.cy));
    }
    return points;
}

CDrawPoly::Controls CDrawPoly::CurveControls(CPoint previous, CPoint point, CPoint next)
{
    const AxisControls x = GetAxisControls(previous.x, point.x, next.x);
    const AxisControls y = GetAxisControls(previous.y, point.y, next.y);
    return {{x.lead, y.lead}, {x.before, y.before}, {x.after, y.after}};
}

CPoint CDrawPoly::CurveMidpoint(CPoint first, CPoint second)
{
    return CRect(first, second).CenterPoint();
}

bool CDrawPoly::SerializeRecord(CRecordArchive& archive)
{
    int count = archive.IsStoring() ? CountOf(m_vertices) : 0;
    if (!archive.ExchangeRecord(RecordTag::DrawPoly, m_form.closed, m_form.smoothed, count))
        return false;
    ExchangePoints(archive, m_vertices, count);
    return CDrawItem::SerializeRecord(archive);
}

void CDrawPoly::Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder)
{
    const CRect deviceRect = context.TwipsToDevice(rect);
    const std::vector<CPoint> points = MapVertices(deviceRect);
    if (!pictureBorder)
    {
        DrawShadow(dc, rect, context);
        if (IsSmoothed())
            GetFill().PaintCurve(dc, points);
        else
            GetFill().PaintPolygon(dc, points);
    }
    GetLine().PaintPoly(dc, deviceRect, points, m_form);
}

void CDrawPoly::DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context)
{
    const CShadowStyle* shadow = FindCastShadow();
    if (!shadow)
        return;
    const std::vector<CPoint> points = MapVertices(context.TwipsToDevice(rect));
    if (IsSmoothed())
        shadow->PaintPolyCurve(dc, points, context);
    else
        shadow->PaintPolygon(dc, points, context);
}

bool CDrawPoly::HitTest(CPoint point, const CFrame& frame) const
{
    if (!CDrawFigure::HitTest(point, frame))
        return false;
    const FigureOutline outline = GetOutline(frame.GetRect());
    if (outline.size() == 2)
        return HitTestPathOutline(outline, point, GetLineHitTolerance(GetLine().GetWidth()));
    return HitTestOutline(outline, point, frame);
}

FigureOutline CDrawPoly::GetOutline(const CRect& rect) const
{
    if (m_vertices.size() < 2)
        return {};
    const std::vector<CPoint> points = MapVertices(rect);
    return IsSmoothed() ? TracePath([&](CDC& dc) { DrawSmoothCurve(dc, points); }) : points;
}

std::unique_ptr<CDrawFigure> CDrawPoly::Clone() const
{
    auto copy = std::make_unique<CDrawPoly>();
    copy->CopyStyle(*this);
    copy->m_vertices = m_vertices;
    copy->m_form = m_form;
    return copy;
}

void CDrawPoly::FlipVertical(int extent)
{
    FlipAxis(m_vertices, &POINT::y, GetStoredSize(m_vertices).cy, extent);
}

void CDrawPoly::FlipHorizontal(int extent)
{
    FlipAxis(m_vertices, &POINT::x, GetStoredSize(m_vertices).cx, extent);
}

void CDrawPoly::MoveHandle(CFrame& frame, CPoint point, int handle)
{
    if (!IsValidIndex(m_vertices, handle))
        return;
    // The vertices are first brought to the frame's present size, since a resize scales only the frame: a point of the
    // frame among points of the old scale would make the rest of the outline jump.
    m_vertices = MapVertices(frame.GetRect());
    m_vertices[handle] = point;
    const CRect bounds = GetPointsBounds(m_vertices);
    for (CPoint& vertex : m_vertices)
        vertex -= bounds.TopLeft();
    frame.SetRect(bounds);
}

std::vector<CPoint> CDrawPoly::GetHandles(const CRect& rect) const
{
    return MapVertices(CRect(CPoint(), rect.Size()));
}
