#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "drawing/DrawGeometry.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/shape/Shape.h"
#include "drawing/style/DashStroker.h"
#include "drawing/style/LineStyle.h"
#include "drawing/style/ViewScale.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "layout/render/PrimitiveTable.h"
#include "model/CurrentDocument.h"

namespace
{
bool AreGuidesShown()
{
    const CTavoView* view = g_pCurrentDoc ? g_pCurrentDoc->GetView() : nullptr;
    return !view || !(view->IsPrinting() || view->IsPreview() || view->IsExportRender());
}

void StrokeShape(CDC& dc, const CShape& shape, const CRect& rect)
{
    for (const CShapeSubPath& subPath : shape.GetGeometry().GetSubPaths())
    {
        if (subPath.GetStrokeMode() == ShapeStrokeMode::StrokeNormal)
        {
            shape.DrawSubPath(dc, subPath, rect);
        }
        else if (subPath.GetStrokeMode() == ShapeStrokeMode::StrokeGuide && AreGuidesShown())
        {
            const CScopedPen pen(dc, PS_DOT, 1, kLightGray);
            shape.DrawSubPath(dc, subPath, rect);
        }
    }
}

void StrokePoly(CDC& dc, const Outline& outline)
{
    if (outline.points.size() < 2)
        return;
    if (outline.form.smoothed)
        DrawSmoothCurve(dc, outline.points);
    else if (outline.form.closed)
        GetPrimitives().Polygon(dc, outline.points.data(), CountOf(outline.points));
    else
        GetPrimitives().Polyline(dc, outline.points.data(), CountOf(outline.points));
}

void StrokeWithSolidPen(CDC& dc, const Outline& outline, int width, COLORREF color)
{
    const CScopedPen pen(dc, PS_SOLID, width, color);
    if (pen.Get())
        CLineStyle::StrokeGeometry(dc, outline);
}

CPen CreateLinePen(LineType type, int width, COLORREF color)
{
    if (type == LineType::Solid)
        return CPen(PS_SOLID, width, color);

    constexpr int kStyle = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER;
    const LOGBRUSH brush{BS_SOLID, color, 0};
    const std::vector<int> pattern = BuildDashPattern(width, type);
    CPen pen;
    if (UseNativePrimitives)
        pen.CreatePen(kStyle | PS_USERSTYLE, width, brush, std::vector<DWORD>(pattern.begin(), pattern.end()));
    else
        pen.CreatePen(kStyle, width, brush);
    return pen;
}

// One stroke of a compound straight line: it moves sideways from the one before by 24ths of the line's width.
struct ShiftedStroke
{
    int shift;
    int widthDivisor;
};
constexpr int kShiftUnits = 24;

std::vector<ShiftedStroke> GetShiftedStrokes(LineType type)
{
    switch (type)
    {
    case LineType::Double: return {{9, 4}, {-18, 4}};
    case LineType::ThickThin: return {{6, 2}, {-15, 4}};
    case LineType::ThinThick: return {{9, 4}, {-15, 2}};
    case LineType::Triple: return {{0, 3}, {10, 6}, {-20, 6}};
    default: return {};
    }
}

// One stroke of a compound closed outline: its box grows from that of the one before.
struct NestedStroke
{
    int growth;
    int width;
};

std::vector<NestedStroke> GetNestedStrokes(LineType type, int width)
{
    const auto part = [](int size) { return std::max(size, 1); };
    const auto outermost = [&](int stroke) { return NestedStroke{(width - stroke + 1) / 2, stroke}; };
    switch (type)
    {
    case LineType::Double:
    {
        const int thin = part(width / 4);
        return {outermost(thin), {-(thin + part(width - 2 * thin)), thin}};
    }
    case LineType::ThickThin:
    case LineType::ThinThick:
    {
        const int thin = part(width / 5);
        const int thick = part(2 * width / 5);
        const int inwards = -part(width - thick - thin) - (thin + thick) / 2;
        if (type == LineType::ThickThin)
            return {outermost(thick), {inwards, thin}};
        return {outermost(thin), {inwards, thick}};
    }
    case LineType::Triple:
    {
        const int thin = part(width / 6);
        const int middle = part(width - 4 * thin);
        const int inwards = -thin - (middle + thin) / 2;
        return {outermost(thin), {inwards, middle}, {inwards, thin}};
    }
    default: return {};
    }
}

// A border or rule always shows a line: a stored "none" paints solid, as the dialogs show it, and a type past the
// known ones paints as the invisible one.
CLineStyle MakeDeviceStyle(LineType type, int width, COLORREF color)
{
    CLineStyle style;
    style.SetLineType(std::clamp(type, LineType::Solid, LineType::Invisible));
    style.SetWidth(width);
    style.SetColor(color);
    style.SetDeviceWidthMode(true);
    return style;
}
} // namespace

void CLineStyle::PaintLine(CDC& dc, CPoint from, CPoint to) const
{
    PaintOutline(dc, {.kind = OutlineKind::Line, .from = from, .to = to});
}

void CLineStyle::PaintRect(CDC& dc, const CRect& rect) const
{
    PaintOutline(dc, {.kind = OutlineKind::Rect, .rect = rect});
}

void CLineStyle::PaintRoundRect(CDC& dc, const CRect& rect, int ratio) const
{
    PaintOutline(dc, {.kind = OutlineKind::RoundRect, .rect = rect, .cornerDiameter = GetCornerDiameter(rect, ratio)});
}

void CLineStyle::PaintEllipse(CDC& dc, const CRect& rect) const
{
    PaintOutline(dc, {.kind = OutlineKind::Ellipse, .rect = rect});
}

void CLineStyle::PaintArc(CDC& dc, const CRect& rect, Quadrant quadrant) const
{
    const auto [from, to] = QuadrantEndPoints(quadrant, rect);
    const CRect box = QuadrantEllipseBox(rect, quadrant);
    PaintOutline(dc, {.kind = OutlineKind::Arc, .rect = box, .from = from, .to = to, .quadrant = quadrant});
}

void CLineStyle::PaintPie(CDC& dc, const CRect& rect, CPoint from, CPoint to) const
{
    PaintOutline(dc, {.kind = OutlineKind::Pie, .rect = rect, .from = from, .to = to});
}

void CLineStyle::PaintPoly(CDC& dc, const CRect& rect, std::span<const CPoint> points, PolyForm form) const
{
    PaintOutline(dc, {.kind = OutlineKind::Poly, .rect = rect, .points = {points.begin(), points.end()}, .form = form});
}

void CLineStyle::PaintShape(CDC& dc, const CRect& rect, CShape& shape, DcState state) const
{
    PaintOutline(dc, {.kind = OutlineKind::Shape, .rect = rect, .shape = &shape}, state);
}

void CLineStyle::PaintOutline(CDC& dc, Outline outline, DcState state) const
{
    const bool isPoly = outline.kind == OutlineKind::Poly;
    if (IsNone() || (isPoly && m_type == LineType::Invisible))
        return;

    std::optional<CScopedDCState> saved;
    if (state == DcState::Save)
        saved.emplace(dc);
    const CScopedSelect hollow(dc, GetStockObject(NULL_BRUSH));
    if (HasArrows() && m_arrows->PaintArrows(dc, GetPenWidth(), outline, m_color))
        m_arrows->ShortenLine(GetPenWidth(), outline);

    if (!IsCompoundLineType(m_type))
        StrokeSimple(dc, outline, m_type);
    else if (isPoly)
        StrokeSimple(dc, outline, LineType::Solid);
    else if (outline.kind == OutlineKind::Line)
        StrokeCompoundLine(dc, std::move(outline));
    else
        StrokeCompoundFigure(dc, std::move(outline));
}

void CLineStyle::StrokeSimple(CDC& dc, const Outline& outline, LineType type) const
{
    const int width = std::max(GetPenWidth(), 1);
    const CPen pen = CreateLinePen(type, width, m_color);
    if (!pen)
        return;
    const CScopedSelect selected(dc, pen);
    if (UseNativePrimitives || type == LineType::Solid)
    {
        StrokeGeometry(dc, outline);
        return;
    }

    dc.BeginPath();
    g_dashStroker.Begin(dc, width, type);
    const CScopeGuard endDashes([] { g_dashStroker.End(); });
    StrokeGeometry(dc, outline);
    dc.EndPath();
    dc.StrokePath();
}

void CLineStyle::StrokeCompoundLine(CDC& dc, Outline outline) const
{
    constexpr double kQuarterTurn = 1.570795;
    constexpr double kWholeTurn = 6.28318;
    double angle = AngleOfVectorRadians(outline.from, outline.to) + kQuarterTurn;
    if (angle > kWholeTurn)
        angle -= kWholeTurn;

    CPoint normal = ToPoint(m_width * std::cos(angle), m_width * std::sin(angle));
    if (!m_deviceWidthMode)
    {
        const CDrawContext scale = GetCurrentViewScale();
        normal = CPoint(scale.LengthToDeviceX(normal.x), scale.LengthToDeviceX(normal.y));
    }

    for (const ShiftedStroke& stroke : GetShiftedStrokes(m_type))
    {
        const CSize shift(normal.x * stroke.shift / kShiftUnits, -normal.y * stroke.shift / kShiftUnits);
        outline.from += shift;
        outline.to += shift;
        StrokeWithSolidPen(dc, outline, GetPenWidth() / stroke.widthDivisor, m_color);
    }
}

void CLineStyle::StrokeCompoundFigure(CDC& dc, Outline outline) const
{
    const int width = GetPenWidth();
    StrokeWithSolidPen(dc, outline, width, kWhite);
    for (const NestedStroke& stroke : GetNestedStrokes(m_type, width))
    {
        outline.rect.InflateRect(stroke.growth, stroke.growth);
        StrokeWithSolidPen(dc, outline, stroke.width, m_color);
    }
}

void CLineStyle::StrokeGeometry(CDC& dc, const Outline& outline)
{
    const CPrimitiveTable& draw = GetPrimitives();
    const CRect& box = outline.rect;
    const CPoint from = outline.from;
    const CPoint to = outline.to;
    switch (outline.kind)
    {
    case OutlineKind::Line:
        draw.MoveTo(dc, from.x, from.y, nullptr);
        draw.LineTo(dc, to.x, to.y);
        break;
    case OutlineKind::Rect:
    case OutlineKind::RoundRect:
        if (outline.cornerDiameter == 0)
            draw.Rectangle(dc, box.left, box.top, box.right, box.bottom);
        else
            draw.RoundRect(dc, box.left, box.top, box.right, box.bottom, outline.cornerDiameter,
                           outline.cornerDiameter);
        break;
    case OutlineKind::Ellipse: draw.Ellipse(dc, box.left, box.top, box.right, box.bottom); break;
    case OutlineKind::Arc: draw.Arc(dc, box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y); break;
    case OutlineKind::Pie: draw.Pie(dc, box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y); break;
    case OutlineKind::Poly: StrokePoly(dc, outline); break;
    case OutlineKind::Shape: StrokeShape(dc, *outline.shape, box); break;
    }
}

void DrawSmoothCurve(CDC& dc, std::span<const CPoint> points)
{
    constexpr size_t kSegmentPoints = 3;
    if (points.empty())
        return;
    GetPrimitives().MoveTo(dc, points[0].x, points[0].y, nullptr);
    for (size_t index = 1; index + kSegmentPoints <= points.size(); index += kSegmentPoints)
        GetPrimitives().PolyBezierTo(dc, &points[index], kSegmentPoints);
}

void PaintStyledLine(CDC& dc, CPoint from, CPoint to, LineType type, int width, COLORREF color)
{
    MakeDeviceStyle(type, width, color).PaintLine(dc, from, to);
}

void PaintStyledRect(CDC& dc, const CRect& rect, LineType type, int width, COLORREF color)
{
    MakeDeviceStyle(type, width, color).PaintRect(dc, rect);
}
