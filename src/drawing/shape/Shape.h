#pragma once

#include "drawing/shape/ShapePathBase.h"
#include "framework/core/Flags.h"
#include "shapegeom/ShapeGeometry.h"

class CRecordPayload;
class CShape3D;
class CShape3DProps;
class CShape3DStyle;
class CShapePerspective;

// The effect blocks that a shape carries. The word is stored, unknown bits included.
enum class ShapeEffect : uint32_t
{
    EffectAuxiliaryBlock = 0x1,
    EffectPerspective = 0x2,
    Effect3D = 0x4,
};
DECLARE_FLAGS(ShapeEffect);
using ShapeEffectFlags = Flags<ShapeEffect>;

// Values that a shape only carries from one file to the next.
using ShapeAuxiliaryBlock = std::array<int32_t, 29>;

// How a shape is mirrored against the path that its builder makes.
struct ShapeMirrors
{
    bool mirroredVertical = false; // top to bottom
    bool mirroredHorizontal = false;
};

// What counts as a hit of a shape.
enum class ShapeHitArea
{
    FilledInterior,
    EdgesOnly,
};

// An autoshape. Its outline lies in a space of 0..1000 on each axis, whose path extent is mapped onto the frame's
// rectangle. Shapes are made by CreateShape.
class CShape : public CShapePathBase
{
public:
    explicit CShape(ShapeType type);
    ~CShape() override;

    ShapeType GetType() const { return m_type; }
    // The placeholder of a text frame: it has no outline.
    bool IsPlaceholder() const;
    // Whether the outline has two ends, and so takes arrowheads.
    bool HasOpenPath() const;
    // Whether a frame that gets this shape turns its text vertical.
    bool HasVerticalText() const;
    // Whether all sub-paths are filled together as one region.
    bool HasCombinedFill() const;
    // Removes the fill of the types that are mere outlines.
    void ClearFillForOutlineTypes();

    // The adjust values, sub-paths and text rectangle. After changing adjust values, call Update3D.
    CShapeGeometry& GetGeometry() { return *m_geometry; }
    const CShapeGeometry& GetGeometry() const { return *m_geometry; }
    const CRect& GetPathExtent() const { return pathExtent; }
    // Null unless the outline is open.
    const ShapeLeaderData* GetLeaderData() const { return leaderData ? &*leaderData : nullptr; }
    void SetLeaderData(const ShapeLeaderData& data) { leaderData = data; }
    ShapeMirrors GetMirrors() const { return m_mirrors; }

    // Only the rectangle's size matters.
    void BuildPath(const CRect& rect);
    void ClearSubPaths();
    void ComputePathExtent();
    void MirrorVertical();
    void MirrorHorizontal();
    // A copy whose path is built anew for the rectangle.
    std::unique_ptr<CShape> CloneShape(const CRect& rect) const;

    bool SerializeRecord(CRecordArchive& archive) override;
    void Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder) override;
    void DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context) override;
    CRect GetTextRect(const CRect& rect) const override;
    // Draws one sub-path into the rectangle, or adds it to the open path.
    void DrawSubPath(CDC& dc, const CShapeSubPath& subPath, const CRect& rect) const;
    // Flattens the device context's path and returns its bounds; empty when there is no path.
    static CRect GetPathBounds(CDC& dc);
    // The point is relative to the frame's top-left corner.
    bool HitTestPath(CPoint point, ShapeHitArea area, const CFrame& frame) const;

    // Effects. The Get functions give null for a block that the shape lacks; the Create functions make it on demand.
    ShapeEffectFlags GetEffectFlags() const { return effectFlags; }
    bool Is3D() const;
    CShapePerspective* GetPerspective() const { return perspective.get(); }
    CShape3DProps* Get3DProps() const { return props3D.get(); }
    CShape3DStyle* Get3DStyle() const { return style3D.get(); }
    CShape3D* GetRenderer3D() const { return renderer3D.get(); }
    CShapePerspective& CreatePerspective();
    CShape3DProps& Create3DProps();
    CShape3DStyle& Create3DStyle();

    // Rebuilds the outline from the adjust values, and the 3-D model when the blocks ask for one.
    void Update3D(const CRect& rect);
    // Rebuilds a live 3-D model, after a change of size or style.
    void Resize3D(const CRect& rect);
    // The rectangle is (0, 0, width, height) in twips.
    void Build3DModel(const CRect& rect);
    void Update3DExtent();
    // What a live 3-D model covers, in twips from the frame's top-left corner.
    std::optional<CRect> Get3DBounds() const;
    void Draw3D(CDC& dc, CPoint topLeft, const CDrawContext& context);
    void TraceOutline(CDC& dc, const CRect& rect);

private:
    // Mirrors the nodes and the text rectangle; the caller keeps the flags right.
    void MirrorPath(ShapeMirrors axes);
    // Builds the path from the adjust values, when any is set, and mirrors it as the flags say.
    void RebuildAdjustedPath(const CRect& rect);
    void WriteRecord(CRecordArchive& archive);
    bool ReadRecord(CRecordArchive& archive);
    void ExchangeBlocks(CRecordPayload& payload);
    void StrokeOutline(CDC& dc, const CLineStyle& line, const CRect& rect, const CRect& deviceRect, DcState state);

    ShapeType m_type;
    std::unique_ptr<CShapeGeometry> m_geometry;
    ShapeMirrors m_mirrors;
    // These keep the names of the shape's stored fields.
    CRect pathExtent;
    std::optional<ShapeLeaderData> leaderData;
    ShapeEffectFlags effectFlags;
    std::unique_ptr<ShapeAuxiliaryBlock> auxiliaryBlock;
    std::unique_ptr<CShapePerspective> perspective;
    std::unique_ptr<CShape3DProps> props3D;
    std::unique_ptr<CShape3DStyle> style3D;
    std::unique_ptr<CShape3D> renderer3D;
    CSize m_modelSize; // that the 3-D model was built for
};

// A complete shape with default adjust values, built for the rectangle (twips); null for an unknown type.
std::unique_ptr<CShape> CreateShape(ShapeType type, const CRect& rect, ShapeMirrors mirrors = {});
// The same for an insert-autoshape command id, or a type given as its number.
std::unique_ptr<CShape> CreateShape(int typeOrCommand, const CRect& rect, ShapeMirrors mirrors = {});

// The type that an insert-autoshape command stands for.
std::optional<ShapeType> ShapeTypeFromCommand(int commandId);
