#include "drawing/shape/Shape.h"

#include "drawing/DrawGeometry.h"
#include "drawing/shape/ShapeMapping.h"
#include "shapegeom/extrusion/EffectBlocks.h"
#include "shapegeom/extrusion/Shape3D.h"

namespace
{
constexpr CRect kWholeShapeSpace(0, 0, kShapeSpace, kShapeSpace);

// The types whose outline reaches out of their box, so that it has to be measured.
bool HasMeasuredExtent(ShapeType type)
{
    using enum ShapeType;
    return (type >= Callout1 && type <= AccentBorderCallout3) ||
           (type >= WedgeRectCallout && type <= WedgeEllipseCallout) ||
           (type >= Callout90 && type <= AccentBorderCallout90) || type == CircularArrow || type == CloudCallout;
}

double MirrorCoordinate(double value, double axis)
{
    return 2 * axis - value;
}

// Mirrors one coordinate of the nodes. The angles of an arc are mirrored about the axis angle.
void MirrorNodes(std::vector<ShapePathNode>& nodes, double ShapePathNode::*coordinate, double axis, double axisAngle)
{
    using enum ShapePathCommand;
    for (size_t index = 0; index < nodes.size(); ++index)
    {
        ShapePathNode& node = nodes[index];
        node.*coordinate = MirrorCoordinate(node.*coordinate, axis);
        const bool isArc = node.command == PathArcCcw || node.command == PathArcCw;
        if ((isArc || node.command == PathEllipse) && ++index < nodes.size())
            node.*coordinate -= nodes[index].*coordinate;
        if (isArc && ++index < nodes.size())
        {
            node.command = node.command == PathArcCcw ? PathArcCw : PathArcCcw;
            nodes[index].x = MirrorCoordinate(nodes[index].x, axisAngle);
            nodes[index].y = MirrorCoordinate(nodes[index].y, axisAngle);
        }
    }
}

template <class Block>
std::unique_ptr<Block> CopyOf(const std::unique_ptr<Block>& block)
{
    return block ? std::make_unique<Block>(*block) : nullptr;
}

template <class Block>
Block& CreateOnDemand(std::unique_ptr<Block>& block)
{
    if (!block)
        block = std::make_unique<Block>();
    return *block;
}
} // namespace

CShape::CShape(ShapeType type)
    : m_type(type), m_geometry(std::make_unique<CShapeGeometry>()), pathExtent(kWholeShapeSpace)
{
}

CShape::~CShape() = default;

bool CShape::IsPlaceholder() const
{
    return m_type == ShapeType::ShapeNone;
}

bool CShape::HasOpenPath() const
{
    return leaderData.has_value();
}

bool CShape::HasVerticalText() const
{
    using enum ShapeType;
    return m_type == DownArrow || m_type == UpArrow || m_type == UpDownArrow || m_type == VerticalScroll;
}

bool CShape::HasCombinedFill() const
{
    return std::ranges::any_of(m_geometry->GetSubPaths(), [](const CShapeSubPath& subPath) {
        return subPath.GetFillMode() == ShapeFillMode::FillCombined;
    });
}

void CShape::ClearFillForOutlineTypes()
{
    using enum ShapeType;
    if (m_type == Arc || (m_type >= LeftBracket && m_type <= RightBrace) || m_type == BracketPair ||
        m_type == BracePair)
        SetFillColor(kNoColor);
}

void CShape::BuildPath(const CRect& rect)
{
    m_geometry->BuildPath(m_type, rect.Size());
}

void CShape::ClearSubPaths()
{
    m_geometry->GetSubPaths().clear();
}

void CShape::RebuildAdjustedPath(const CRect& rect)
{
    if (std::ranges::none_of(m_geometry->GetAdjustValues(), &ShapeAdjust::isSet))
        return;
    m_geometry->SetTextRect({});
    BuildPath(rect);
    MirrorPath(m_mirrors);
}

void CShape::ComputePathExtent()
{
    pathExtent = kWholeShapeSpace;
    if (!HasMeasuredExtent(m_type))
        return;
    const std::vector<CPoint> path = TracePath([this](CDC& dc) {
        for (const CShapeSubPath& subPath : m_geometry->GetSubPaths())
            DrawSubPath(dc, subPath, kWholeShapeSpace);
    });
    if (path.empty())
        return;

    // Stored shapes are sized against an extent that ends one short of the box, unless the outline reaches its edge.
    pathExtent = GetPointsBounds(path);
    pathExtent.right = std::max<int>(pathExtent.right, kShapeSpace - 1);
    pathExtent.bottom = std::max<int>(pathExtent.bottom, kShapeSpace - 1);
}

CRect CShape::GetTextRect(const CRect& rect) const
{
    const CShapeMapping mapping(pathExtent, rect);
    const CRect text = m_geometry->GetWholeTextRect();
    const auto across = [&](int x) { return ToCoordinate((double(x) - pathExtent.left) * mapping.GetScaleX()); };
    const auto down = [&](int y) { return ToCoordinate((double(y) - pathExtent.top) * mapping.GetScaleY()); };
    return CRect(rect.left + across(text.left), rect.top + down(text.top), rect.right - across(text.right),
                 rect.bottom - down(text.bottom));
}

void CShape::MirrorVertical()
{
    MirrorPath({.mirroredVertical = true});
    m_mirrors.mirroredVertical = !m_mirrors.mirroredVertical;
    Resize3D(CRect(CPoint(), m_modelSize));
}

void CShape::MirrorHorizontal()
{
    MirrorPath({.mirroredHorizontal = true});
    m_mirrors.mirroredHorizontal = !m_mirrors.mirroredHorizontal;
    Resize3D(CRect(CPoint(), m_modelSize));
}

void CShape::MirrorPath(ShapeMirrors axes)
{
    const double axisX = (std::abs(pathExtent.right) - std::abs(pathExtent.left)) / 2.0;
    const double axisY = (std::abs(pathExtent.bottom) - std::abs(pathExtent.top)) / 2.0;
    const CRect text = m_geometry->GetWholeTextRect();
    ShapeRect mirroredText = m_geometry->GetTextRect();
    if (axes.mirroredVertical)
    {
        for (CShapeSubPath& subPath : m_geometry->GetSubPaths())
            MirrorNodes(subPath.GetNodes(), &ShapePathNode::y, axisY, 0);
        mirroredText.top = MirrorCoordinate(text.bottom, axisY);
        mirroredText.bottom = MirrorCoordinate(text.top, axisY);
    }
    if (axes.mirroredHorizontal)
    {
        for (CShapeSubPath& subPath : m_geometry->GetSubPaths())
            MirrorNodes(subPath.GetNodes(), &ShapePathNode::x, axisX, kRightAngle);
        mirroredText.left = MirrorCoordinate(text.right, axisX);
        mirroredText.right = MirrorCoordinate(text.left, axisX);
    }
    m_geometry->SetTextRect(mirroredText);
}

std::unique_ptr<CShape> CShape::CloneShape(const CRect& rect) const
{
    std::unique_ptr<CShape> copy = CreateShape(m_type, rect, m_mirrors);
    copy->m_geometry->GetAdjustValues() = m_geometry->GetAdjustValues();
    copy->RebuildAdjustedPath(rect);
    copy->CopyStyle(*this);
    copy->effectFlags = effectFlags;
    copy->auxiliaryBlock = CopyOf(auxiliaryBlock);
    copy->perspective = CopyOf(perspective);
    if (Is3D())
    {
        copy->props3D = CopyOf(props3D);
        copy->style3D = CopyOf(style3D);
    }
    return copy;
}

bool CShape::Is3D() const
{
    return effectFlags.Has(ShapeEffect::Effect3D);
}

CShapePerspective& CShape::CreatePerspective()
{
    effectFlags.Set(ShapeEffect::EffectPerspective);
    return CreateOnDemand(perspective);
}

CShape3DProps& CShape::Create3DProps()
{
    return CreateOnDemand(props3D);
}

CShape3DStyle& CShape::Create3DStyle()
{
    return CreateOnDemand(style3D);
}
