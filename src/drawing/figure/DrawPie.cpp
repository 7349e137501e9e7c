#include "drawing/figure/DrawPie.h"

#include "drawing/DrawGeometry.h"
#include "layout/render/DrawContext.h"
#include "model/frame/Frame.h"
#include "model/record/RecordArchive.h"

namespace
{
CPoint GetCenter(const CRect& rect)
{
    return rect.TopLeft() + CSize(rect.Width() / 2, rect.Height() / 2);
}

double MirrorAngle(double angle)
{
    return ToCoordinate(kFullAngle + kStraightAngle - angle) % kFullAngle;
}
} // namespace

CRect CDrawPie::SetFromPoints(CPoint start, CPoint end, CPoint center)
{
    SetAngles(AngleOfVector(center, start), AngleOfVector(center, end));
    const int radius = ToCoordinate(GetDistance(center, start));
    return CRect(center, center).Inflated(radius, radius);
}

CPoint CDrawPie::PointAtAngle(const CRect& rect, double angle)
{
    constexpr double kTurnsPerDegree = 0.002777777777777778;
    constexpr double kRadiansPerTurn = 6.283184;
    const double radians = angle * kTurnsPerDegree * kRadiansPerTurn;
    return GetCenter(rect) + ToPoint(0.5 * rect.Width() * std::cos(radians), -0.5 * rect.Height() * std::sin(radians));
}

bool CDrawPie::SerializeRecord(CRecordArchive& archive)
{
    return archive.ExchangeRecord(RecordTag::DrawPoly, m_startAngle, m_endAngle) && CDrawItem::SerializeRecord(archive);
}

void CDrawPie::Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder)
{
    const CRect deviceRect = context.TwipsToDevice(rect);
    const CPoint from = PointAtAngle(deviceRect, m_startAngle);
    const CPoint to = PointAtAngle(deviceRect, m_endAngle);
    if (!pictureBorder)
    {
        DrawShadow(dc, rect, context);
        GetFill().PaintPie(dc, deviceRect, from, to);
    }
    GetLine().PaintPie(dc, deviceRect, from, to);
}

void CDrawPie::DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context)
{
    const CRect deviceRect = context.TwipsToDevice(rect);
    if (const CShadowStyle* shadow = FindCastShadow())
        shadow->PaintPie(dc, rect, PointAtAngle(deviceRect, m_startAngle), PointAtAngle(deviceRect, m_endAngle),
                         context);
}

bool CDrawPie::HitTest(CPoint point, const CFrame& frame) const
{
    return CDrawFigure::HitTest(point, frame) && HitTestOutline(GetOutline(frame.GetRect()), point, frame);
}

FigureOutline CDrawPie::GetOutline(const CRect& rect) const
{
    const Outline pie{.kind = OutlineKind::Pie,
                      .rect = rect,
                      .from = PointAtAngle(rect, m_startAngle),
                      .to = PointAtAngle(rect, m_endAngle)};
    return TracePath([&](CDC& dc) { CLineStyle::StrokeGeometry(dc, pie); });
}

std::unique_ptr<CDrawFigure> CDrawPie::Clone() const
{
    auto copy = std::make_unique<CDrawPie>();
    copy->CopyStyle(*this);
    copy->SetAngles(m_startAngle, m_endAngle);
    return copy;
}

void CDrawPie::FlipVertical(int /*extent*/)
{
    SetAngles(kFullAngle - m_endAngle, kFullAngle - m_startAngle);
}

void CDrawPie::FlipHorizontal(int /*extent*/)
{
    SetAngles(MirrorAngle(m_endAngle), MirrorAngle(m_startAngle));
}

void CDrawPie::MoveHandle(CFrame& frame, CPoint point, int handle)
{
    const CSize radius = point - GetCenter(frame.GetRect());
    const double fromTop = std::atan2(double(radius.cx), double(-radius.cy)) * kFigureDegreesPerRadian;
    const int angle = static_cast<int>(kFullAngle + kRightAngle - fromTop) % kFullAngle;
    if (handle == kStartHandle)
        m_startAngle = angle;
    else if (handle == kEndHandle)
        m_endAngle = angle;
}

std::vector<CPoint> CDrawPie::GetHandles(const CRect& rect) const
{
    const CRect box(CPoint(), rect.Size());
    return {PointAtAngle(box, m_startAngle), GetCenter(box), PointAtAngle(box, m_endAngle)};
}
