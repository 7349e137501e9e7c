#pragma once

// Outlines lie in the shape space: (0, 0) is the top-left corner of the shape's box and (1000, 1000) the bottom-right
// one. Nodes may lie outside it. Angles are degrees, counter-clockwise on the screen from 3 o'clock.
constexpr int kShapeSpace = 1000;
// The length of a side in the unit of most adjust values.
constexpr int kAdjustSpace = 21600;

constexpr double ShapeUnitsFrom21600(double length)
{
    return length * (1.0 / kAdjustSpace) * kShapeSpace;
}

struct ShapePoint
{
    double x = 0;
    double y = 0;

    bool operator==(const ShapePoint&) const = default;
};

// The bounds of an ellipse.
struct ShapeBox
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct ShapeRect
{
    double left = 0;
    double top = 0;
    double right = kShapeSpace;
    double bottom = kShapeSpace;
};

// A command may own the nodes after its own; those are PathVertex.
enum class ShapePathCommand : uint8_t
{
    PathVertex = 0,
    PathMoveTo = 1,
    PathLineTo = 2,
    PathPolygon = 6,     // all nodes of the sub-path, closed
    PathPolyline = 7,    // all nodes of the sub-path, open; only in the converter's free forms
    PathEllipse = 8,     // the box's corner, then its size
    PathArcCcw = 9,      // the box's corner, its size, then the start and the end angle; a line leads to the start
    PathArcCw = 10,      // likewise
    PathBezierTo = 11,   // two control points, then the end
    PathOpenBezier = 12, // likewise; only in the converter's free forms
};

enum class ShapeStrokeMode : uint8_t
{
    StrokeNormal = 1,
    StrokeGuide = 11, // a dotted line that is seen only while editing
    StrokeNone = 12,
};

enum class ShapeFillMode : uint8_t
{
    FillNormal = 0,
    FillOwnBounds = 1, // a gradient, pattern or picture spans this sub-path alone
    FillOpen = 2,      // neither filled nor closed
    FillLight = 3,     // solid, in a shade of the fill's main colour
    FillLighter = 4,
    FillDark = 5,
    FillDarker = 6,
    FillCombined = 7, // all the shape's filled sub-paths make one region, so that inner ones leave holes
};

struct ShapePathNode
{
    double x = 0;
    double y = 0;
    ShapePathCommand command = ShapePathCommand::PathVertex;
};

// One figure of an outline. Unless it is open, a polygon or an ellipse, a line back to its start closes it.
class CShapeSubPath
{
public:
    CShapeSubPath(ShapeStrokeMode strokeMode, ShapeFillMode fillMode) : m_strokeMode(strokeMode), m_fillMode(fillMode)
    {
    }

    ShapeStrokeMode GetStrokeMode() const { return m_strokeMode; }
    ShapeFillMode GetFillMode() const { return m_fillMode; }
    const std::vector<ShapePathNode>& GetNodes() const { return m_nodes; }
    std::vector<ShapePathNode>& GetNodes() { return m_nodes; }

    // These append nodes.
    CShapeSubPath& Add(ShapePathCommand command, std::initializer_list<ShapePoint> points);
    CShapeSubPath& MoveTo(double x, double y) { return Add(ShapePathCommand::PathMoveTo, {{x, y}}); }
    CShapeSubPath& LineTo(double x, double y) { return Add(ShapePathCommand::PathLineTo, {{x, y}}); }
    CShapeSubPath& BezierTo(ShapePoint control1, ShapePoint control2, ShapePoint end);
    CShapeSubPath& Ellipse(const ShapeBox& box);
    CShapeSubPath& ArcCcw(const ShapeBox& box, double startAngle, double endAngle);
    CShapeSubPath& ArcCw(const ShapeBox& box, double startAngle, double endAngle);
    // A move to the first point and lines through the others.
    CShapeSubPath& Lines(const std::vector<ShapePoint>& points);
    // The vertices of the polygon that is the whole sub-path.
    CShapeSubPath& Polygon(const std::vector<ShapePoint>& points);

private:
    std::vector<ShapePathNode> m_nodes;
    ShapeStrokeMode m_strokeMode;
    ShapeFillMode m_fillMode;
};
