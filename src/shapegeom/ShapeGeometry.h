#pragma once

#include "framework/core/Geometry.h"
#include "shapegeom/ShapePath.h"
#include "shapegeom/ShapeType.h"

constexpr int kShapeAdjustCount = 10;

struct ShapeAdjust
{
    int32_t value = 0;
    bool isSet = false; // otherwise the type's default holds, which some builders leave in `value`

    bool operator==(const ShapeAdjust&) const = default;
};
using ShapeAdjustValues = std::array<ShapeAdjust, kShapeAdjustCount>;

// The two programs round a few angles differently.
enum class ShapeDialect
{
    Editor,
    Converter,
};

// The nodes of an open outline on which its arrowheads sit.
struct ShapeLeaderData
{
    int startSubPath = 0;
    int endSubPath = 0;
    int startNode = 0;
    int endNode = 0;
};

// An autoshape's adjust values, and the outline and the text rectangle that follow from them. Knows no document.
class CShapeGeometry
{
public:
    explicit CShapeGeometry(ShapeDialect dialect = ShapeDialect::Editor) : m_dialect(dialect) {}

    static bool HasBuilder(ShapeType type);
    // Nothing for a closed outline.
    static std::optional<ShapeLeaderData> GetLeaderData(ShapeType type);

    // Replaces the sub-paths by the type's outline. Only the ratio of the size's sides matters. A type without a text
    // rectangle of its own leaves the present one.
    void BuildPath(ShapeType type, CSize size);

    ShapeDialect GetDialect() const { return m_dialect; }
    ShapeAdjustValues& GetAdjustValues() { return m_adjust; }
    const ShapeAdjustValues& GetAdjustValues() const { return m_adjust; }

    // In drawing order.
    std::vector<CShapeSubPath>& GetSubPaths() { return m_subPaths; }
    const std::vector<CShapeSubPath>& GetSubPaths() const { return m_subPaths; }
    // The reference holds until the next sub-path is added.
    CShapeSubPath& AddSubPath(ShapeStrokeMode strokeMode = ShapeStrokeMode::StrokeNormal,
                              ShapeFillMode fillMode = ShapeFillMode::FillNormal);

    const ShapeRect& GetTextRect() const { return m_textRect; }
    void SetTextRect(const ShapeRect& rect) { m_textRect = rect; }
    // With each edge cut towards zero, as the editor uses it.
    CRect GetWholeTextRect() const;

private:
    ShapeDialect m_dialect;
    ShapeAdjustValues m_adjust{};
    std::vector<CShapeSubPath> m_subPaths;
    ShapeRect m_textRect;
};
