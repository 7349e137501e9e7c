#pragma once

#include "shapegeom/ShapeGeometry.h"

// What the builders of the outlines share. Their numbers are coordinates in the shape space, and angles.

using Polygon2D = std::vector<ShapePoint>;

constexpr ShapeBox kWholeBox{0, 0, kShapeSpace, kShapeSpace};

// Many outlines were drawn on a square inch, in hundredths of a millimetre.
constexpr double FromInchGrid(double length)
{
    return length / 2.54;
}

// Slightly off, and the outlines' whole coordinates depend on it.
constexpr double kShapeRadiansPerDegree = 0.01745328888888889;

// The geometry under construction, with its adjust values, which count from 1 here as they do in files.
class CShapeBuilder
{
public:
    CShapeBuilder(CShapeGeometry& geometry, CSize size) : m_geometry(geometry), m_size(size) {}

    bool IsForConverter() const { return m_geometry.GetDialect() == ShapeDialect::Converter; }

    bool IsSet(int number) const { return GetAdjust(number).isSet; }
    // As stored, set or not.
    double Raw(int number) const { return GetAdjust(number).value; }
    // The same, after the default was stored into a value that is not set.
    double RawOrStore(int number, int32_t fallback);
    // In shape units.
    double Length(int number, double fallback) const
    {
        return IsSet(number) ? ShapeUnitsFrom21600(Raw(number)) : fallback;
    }
    // As a share of the side.
    double Share(int number, double fallback) const { return IsSet(number) ? Raw(number) / kAdjustSpace : fallback; }
    // The whole degrees of a 16.16 angle.
    int Degrees(int number, int fallback) const { return IsSet(number) ? GetAdjust(number).value >> 16 : fallback; }

    // A length along the shorter side, and the one that looks the same along the longer side.
    ShapePoint Squared(double length) const;
    ShapePoint PointAt(const ShapeBox& ellipse, double angle) const;

    // Stroked and filled.
    CShapeSubPath& Figure(ShapeFillMode fillMode = ShapeFillMode::FillNormal);
    // Filled only.
    CShapeSubPath& Face(ShapeFillMode fillMode = ShapeFillMode::FillNormal);
    // Stroked only, and open.
    CShapeSubPath& Edge() { return Figure(ShapeFillMode::FillOpen); }
    void Polygon(const Polygon2D& points) { Figure().Polygon(points); }
    void Box(ShapeStrokeMode strokeMode = ShapeStrokeMode::StrokeNormal);

    void SetText(double left, double top, double right, double bottom)
    {
        m_geometry.SetTextRect({left, top, right, bottom});
    }
    void SetTextInset(double x, double y) { SetText(x, y, kShapeSpace - x, kShapeSpace - y); }
    void SetTextInside(const ShapeBox& ellipse);

private:
    const ShapeAdjust& GetAdjust(int number) const { return m_geometry.GetAdjustValues()[number - 1]; }

    CShapeGeometry& m_geometry;
    CSize m_size;
};

// The points with x and y exchanged.
Polygon2D Transposed(Polygon2D points);
// The raster points of an arc; none when the ellipse has no positive size.
Polygon2D RasterArc(const ShapeBox& ellipse, int startAngle, int sweep);
// The four arcs of a rounded box, counter-clockwise from the top-left corner; `first` and `count` choose among them.
void AddRoundCorners(CShapeSubPath& path, ShapePoint radius, int first = 0, int count = 4);

struct ShapeRecipe
{
    ShapeType type;
    void (*build)(CShapeBuilder&);
    std::optional<int> leaderEndNode; // open outlines only
};
using ShapeRecipes = std::span<const ShapeRecipe>;

ShapeRecipes GetBasicShapeRecipes();
ShapeRecipes GetBlockArrowRecipes();
ShapeRecipes GetCurvedArrowRecipes();
ShapeRecipes GetCalloutRecipes();
ShapeRecipes GetStarRecipes();
ShapeRecipes GetBannerRecipes();
ShapeRecipes GetBracketRecipes();
ShapeRecipes GetFlowChartRecipes();
ShapeRecipes GetPointerShapeRecipes();
ShapeRecipes GetRoutedArrowRecipes();

// These serve flowchart symbols as well.
void BuildPathRectangle(CShapeBuilder& shape);
void BuildPathEllipse(CShapeBuilder& shape);
void BuildPathDiamond(CShapeBuilder& shape);
