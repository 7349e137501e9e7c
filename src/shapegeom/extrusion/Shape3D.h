#pragma once

#include "shapegeom/extrusion/Camera.h"
#include "shapegeom/extrusion/EffectBlocks.h"

class CDC;
class CDrawContext;
class CDrawItem;

// An outline extruded into a lit solid: a front cap and a ring of sides. Culling, sorting, lighting and projection are
// done when the model changes; painting only maps the results to the device. Lengths are twips.
class CShape3D
{
public:
    CShape3D(const CShape3DProps& props, const CShape3DStyle& style) : m_props(props), m_style(style) {}

    // The lights and the material that shade the faces; the vectors point from the solid to the lights.
    void SetLights(uint32_t objectFlags, const Vector3& key, const Vector3& fill, double ambient);
    void SetMaterial(double specular, double diffuse);
    // Builds the faces in the item's colours, lit as the blocks say; none when the outline is empty or the style gives
    // no view.
    void Extrude(const CDrawItem& item, std::span<const CPoint> outline);
    void ClearFaces();
    bool HasFaces() const { return !m_cap.vertices.empty(); }

    // Projects the faces and measures the result.
    void ComputeExtent(const CDrawItem& item);
    // From the top-left corner of the shape's rectangle.
    const CRect& GetBounds() const { return m_bounds; }

    void Draw(CDC& dc, const CDrawItem& item, CPoint topLeft, const CDrawContext& context) const;

    struct ProjectedFace
    {
        std::vector<CPoint> points;
        COLORREF color = 0;
    };
    // Those that are seen, farthest first.
    const std::vector<ProjectedFace>& GetProjectedSides() const { return m_projectedSides; }

private:
    struct CVertexList
    {
        std::vector<Vector3> vertices;
        COLORREF color = 0;
    };
    // A face of the turned model. The normal's length is the sine of the corner at which it was taken.
    struct Plane
    {
        Vector3 point;
        Vector3 normal;
    };

    double GetDepth() const;
    std::optional<Plane> FindPlane(const CVertexList& face) const;
    bool IsFaceVisible(const CVertexList& face) const;
    double GetLightIntensity(const CVertexList& face) const;
    double GetDistanceToEye(const CVertexList& face) const;
    ProjectedFace ProjectFace(const CVertexList& face, double intensity) const;
    void BuildSideFaces(bool cull);
    void BuildCapFaces();

    struct Lights
    {
        uint32_t objectFlags = 0;
        Vector3 key;
        Vector3 fill;
        double ambient = 0;
    };
    struct Material
    {
        double specular = 0;
        double diffuse = 0;
    };

    const CShape3DProps& m_props;
    const CShape3DStyle& m_style;
    Lights m_lights;
    Material m_material;
    std::optional<CCamera> m_camera;
    CVertexList m_cap;
    std::vector<CVertexList> m_sides;
    ProjectedFace m_projectedCap;
    std::vector<ProjectedFace> m_projectedSides;
    CRect m_bounds;
};
