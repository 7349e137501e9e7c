#include "shapegeom/extrusion/Shape3D.h"

#include "drawing/DrawGeometry.h"
#include "drawing/DrawItem.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "layout/render/DrawContext.h"

namespace
{
// The sign of the turn at the polygon's rightmost corner; 0 when all its points lie on one line.
int GetTurnDirection(std::span<const Vector3> polygon)
{
    const size_t count = polygon.size();
    const size_t rightmost = std::ranges::max_element(polygon, {}, &Vector3::x) - polygon.begin();
    for (size_t index = rightmost; index < rightmost + count; ++index)
    {
        const Vector3& corner = polygon[index % count];
        const double turn =
            VecCross(polygon[(index + count - 1) % count] - corner, polygon[(index + 1) % count] - corner).z;
        if (turn != 0)
            return -SignOf(turn);
    }
    return 0;
}

// The outline in the model's coordinates, clockwise and without repeated points. One that has an area is closed by
// its first point.
std::vector<Vector3> MakeRing(std::span<const CPoint> outline, CPoint origin, double depth)
{
    std::vector<Vector3> ring;
    for (const CPoint& point : outline)
        ring.push_back({double(point.x) - origin.x, double(origin.y) - point.y, depth});
    ring.push_back(ring.front());
    ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
    if (ring.size() > 1)
        ring.erase(ring.begin());

    const int direction = GetTurnDirection(ring);
    if (direction > 0)
        std::ranges::reverse(ring);
    if (direction != 0)
        ring.push_back(ring.front());
    return ring;
}

// Three vertices that span the face.
std::optional<std::array<Vector3, 3>> PickNormalVertices(std::span<const Vector3> face)
{
    constexpr size_t kLeastVertices = 3;
    constexpr size_t kManyVertices = 8;
    const size_t count = face.size();
    if (count < kLeastVertices)
        return std::nullopt;
    if (count >= kManyVertices)
    {
        // Thirds of the way round; a pick that repeats an earlier point moves on, since it would give no normal.
        std::array<size_t, 3> picks{0, count / 3, 2 * count / 3};
        for (size_t pick = 1; pick < picks.size(); ++pick)
        {
            const auto repeats = [&] {
                return std::ranges::any_of(std::span(picks).first(pick),
                                           [&](size_t earlier) { return face[earlier] == face[picks[pick]]; });
            };
            while (picks[pick] < count && repeats())
                ++picks[pick];
            if (picks[pick] == count)
                return std::array{face[0], face[1], face[2]};
        }
        return std::array{face[picks[0]], face[picks[1]], face[picks[2]]};
    }

    // A cap repeats its first vertex at the end.
    const size_t corners = face.front() == face.back() ? count - 1 : count;
    const size_t leftmost = std::ranges::min_element(face, {}, &Vector3::x) - face.begin();
    return std::array{face[leftmost], face[(leftmost + 1) % corners], face[(leftmost + 2) % corners]};
}

// Only the side from which a light shines counts.
Vector3 GetLightVector(const Shape3DPosition& position)
{
    constexpr double kSideways = 40000;
    constexpr double kForwards = 28000;
    const bool isCentred = position.x == 0 && position.y == 0;
    return {SignOf(position.x) * kSideways, -SignOf(position.y) * kSideways,
            (isCentred ? 1 : SignOf(position.z)) * kForwards};
}

COLORREF ShadeColour(COLORREF color, double intensity)
{
    const auto shade = [intensity](int channel) { return SaturateTo<uint8_t>(channel * intensity); };
    return RGB(shade(GetRValue(color)), shade(GetGValue(color)), shade(GetBValue(color)));
}

bool HasFillColor(const CDrawItem& item)
{
    return item.GetFill().GetColor() != kNoColor;
}

// Paints projected faces. Pen and brush stay selected as long as the colour stays the same.
class CFacePainter
{
public:
    CFacePainter(CDC& dc, CPoint topLeft, const CDrawContext& context)
        : m_dc(dc), m_topLeft(topLeft), m_context(context)
    {
    }

    void DrawEdges(const CShape3D::ProjectedFace& face, COLORREF color)
    {
        UseColor(color);
        Map(face);
        m_points.push_back(m_points.front());
        m_dc.Polyline(m_points);
    }

    void DrawFace(const CShape3D::ProjectedFace& face)
    {
        UseColor(face.color);
        Map(face);
        m_dc.Polygon(m_points);
    }

    void DrawCapFace(const CShape3D::ProjectedFace& face, const CFillStyle& fill)
    {
        if (fill.GetType() == FillType::None || fill.GetType() == FillType::Solid)
        {
            DrawFace(face);
            return;
        }
        if (GetObjectType(m_dc) == OBJ_METADC)
            return;

        Map(face);
        if (fill.GetType() == FillType::Gradient)
        {
            fill.PaintPolygonsWithMode(m_dc, m_points, std::array{CountOf(m_points)}, WINDING);
            return;
        }
        // Pattern and picture fills take their fill mode from the device context, set here around the call, which
        // fills the cap as the gradient's own winding argument does.
        const CScopedPolyFillMode winding(m_dc, WINDING);
        fill.PaintPolygon(m_dc, m_points);
    }

private:
    void UseColor(COLORREF color)
    {
        if (std::exchange(m_color, color) == color)
            return;
        m_pen.emplace(m_dc, PS_SOLID, 0, color);
        m_brush.emplace(m_dc, color);
    }

    void Map(const CShape3D::ProjectedFace& face)
    {
        m_points.clear();
        for (const CPoint& point : face.points)
            m_points.push_back(m_context.TwipsToDevice(m_topLeft + point));
    }

    CDC& m_dc;
    CPoint m_topLeft;
    const CDrawContext& m_context;
    std::optional<COLORREF> m_color;
    std::optional<CScopedPen> m_pen;
    std::optional<CScopedBrush> m_brush;
    std::vector<CPoint> m_points;
};
} // namespace

void CShape3D::ClearFaces()
{
    m_cap = {};
    m_sides.clear();
    m_projectedCap = {};
    m_projectedSides.clear();
}

// Negative away from the viewer.
double CShape3D::GetDepth() const
{
    return double(m_props.backwardDepth > 0 ? -m_props.backwardDepth : std::max(m_props.forwardDepth, 0)) / kEmuPerTwip;
}

void CShape3D::SetLights(uint32_t objectFlags, const Vector3& key, const Vector3& fill, double ambient)
{
    m_lights = {objectFlags, key, fill, ambient};
}

void CShape3D::SetMaterial(double specular, double diffuse)
{
    m_material = {specular, diffuse};
}

void CShape3D::Extrude(const CDrawItem& item, std::span<const CPoint> outline)
{
    ClearFaces();
    SetLights(m_props.flags, GetLightVector(m_style.keyLight), GetLightVector(m_style.fillLight),
              m_style.ambientIntensity);
    SetMaterial(m_props.specular, m_props.diffuse);
    m_camera = outline.empty() ? std::nullopt : CCamera::SetupView(m_style, GetPointsBounds(outline));
    if (!m_camera)
        return;

    const COLORREF faceColor = HasFillColor(item) ? item.GetFill().GetColor() : item.GetLine().GetColor();
    const COLORREF sideColor = m_props.useExtrusionColor ? m_props.extrusionColor : faceColor;
    const double backDepth = std::min(GetDepth(), 0.0);
    m_cap = {MakeRing(outline, m_camera->GetReferencePoint(), std::max(GetDepth(), 0.0)), faceColor};
    for (size_t index = 1; index < m_cap.vertices.size(); ++index)
    {
        const Vector3& from = m_cap.vertices[index - 1];
        const Vector3& to = m_cap.vertices[index];
        m_sides.push_back({{from, {from.x, from.y, backDepth}, {to.x, to.y, backDepth}, to}, sideColor});
    }
}

void CShape3D::ComputeExtent(const CDrawItem& item)
{
    m_bounds = {};
    if (!HasFaces())
        return;
    BuildSideFaces(HasFillColor(item) && m_style.renderMode != Shape3DRenderMode::WireFrame);
    BuildCapFaces();

    // The front cap is drawn always, by its outline at least, also where no side is built (no fill, a wire frame):
    // its points keep it inside the rectangle that is redrawn and hit.
    std::vector<CPoint> points = m_projectedCap.points;
    for (const ProjectedFace& side : m_projectedSides)
        points.insert(points.end(), side.points.begin(), side.points.end());
    m_bounds = GetPointsBounds(points).Inflated(item.GetLine().GetWidth(), item.GetLine().GetWidth());
}

std::optional<CShape3D::Plane> CShape3D::FindPlane(const CVertexList& face) const
{
    std::optional<std::array<Vector3, 3>> picked = PickNormalVertices(face.vertices);
    if (!picked)
        return std::nullopt;
    for (Vector3& vertex : *picked)
        vertex = m_camera->Rotate(vertex);
    const auto& [first, second, third] = *picked;
    return Plane{second, VecCross(VecNormalize(second - first), VecNormalize(third - second))};
}

// The normal of a side points into the solid.
bool CShape3D::IsFaceVisible(const CVertexList& face) const
{
    const std::optional<Plane> plane = FindPlane(face);
    return !plane || VecDot(plane->normal, m_camera->GetDirection(plane->point, m_camera->GetEye())) <= 0;
}

double CShape3D::GetLightIntensity(const CVertexList& face) const
{
    constexpr double kLightWeight = 0.1;
    constexpr double kKeyLightWeight = 4;
    constexpr double kAmbientWeight = 1.5;
    // Dark faces of a simple solid are lifted; on a curved one that would show as a step.
    constexpr double kDarkIntensity = 0.5;
    constexpr double kLift = 0.17;
    constexpr size_t kMaxSimpleSides = 50;

    const std::optional<Plane> plane = FindPlane(face);
    if (!plane)
        return 1;
    const auto incidence = [&](const Vector3& light) {
        return std::abs(VecDot(plane->normal, m_camera->GetDirection(plane->point, light)));
    };
    const double key = incidence(m_lights.key);
    const double fill = incidence(m_lights.fill);

    double intensity = kLightWeight * (kKeyLightWeight * key * (1 + key * m_material.specular) +
                                       fill * (1 + fill * m_material.diffuse)) +
                       kAmbientWeight * m_lights.ambient;
    if (m_lights.objectFlags & kShape3DMetallicBit)
        intensity *= intensity;
    return intensity < kDarkIntensity && m_sides.size() <= kMaxSimpleSides ? intensity + kLift : intensity;
}

// Squared, and of the nearest vertex.
double CShape3D::GetDistanceToEye(const CVertexList& face) const
{
    double nearest = std::numeric_limits<double>::max();
    for (const Vector3& vertex : face.vertices)
    {
        const Vector3 fromEye = m_camera->Rotate(vertex) - m_camera->GetEye();
        nearest = std::min(nearest, VecDot(fromEye, fromEye));
    }
    return nearest;
}

CShape3D::ProjectedFace CShape3D::ProjectFace(const CVertexList& face, double intensity) const
{
    ProjectedFace projected{{}, ShadeColour(face.color, intensity)};
    for (const Vector3& vertex : face.vertices)
        projected.points.push_back(m_camera->ProjectPoint(vertex));
    return projected;
}

void CShape3D::BuildSideFaces(bool cull)
{
    std::multimap<double, const CVertexList*, std::greater<>> farthestFirst;
    for (const CVertexList& side : m_sides)
    {
        if (!cull || IsFaceVisible(side))
            farthestFirst.emplace(GetDistanceToEye(side), &side);
    }
    m_projectedSides.clear();
    for (const auto& [distance, side] : farthestFirst)
        m_projectedSides.push_back(ProjectFace(*side, GetLightIntensity(*side)));
}

void CShape3D::BuildCapFaces()
{
    m_projectedCap = ProjectFace(m_cap, std::min(GetLightIntensity(m_cap), 1.0));
}

void CShape3D::Draw(CDC& dc, const CDrawItem& item, CPoint topLeft, const CDrawContext& context) const
{
    CFacePainter painter(dc, topLeft, context);
    const bool showsCap = HasFillColor(item) && !m_projectedCap.points.empty();
    if (m_style.renderMode == Shape3DRenderMode::WireFrame)
    {
        // The edges are drawn in the line colour. A shape without a line has no colour for them, and its wire frame
        // would vanish or take whatever a pen of no colour gives; it shows its edges in the face colour instead.
        const COLORREF color = item.GetLine().GetColor() != kNoColor ? item.GetLine().GetColor() : m_cap.color;
        for (const ProjectedFace& side : m_projectedSides)
            painter.DrawEdges(side, color);
        if (showsCap)
            painter.DrawEdges(m_projectedCap, color);
        return;
    }

    for (const ProjectedFace& side : m_projectedSides)
        painter.DrawFace(side);
    if (showsCap)
        painter.DrawCapFace(m_projectedCap, item.GetFill());
}
