#include "drawing/DrawGeometry.h"
#include "drawing/shape/Shape.h"
#include "shapegeom/extrusion/Shape3D.h"

void CShape::Update3D(const CRect& rect)
{
    // The one value of the auxiliary block that 3-D switches off.
    constexpr size_t kAuxiliaryEffectIndex = 27;

    RebuildAdjustedPath(rect);
    // Dropped also when the block says off: a model kept from before would still be drawn as a solid.
    renderer3D.reset();
    if (!props3D || props3D->flags != kShape3DOn)
        return;

    CShape3DStyle& style = Create3DStyle();
    if (style.flags == kShape3DPerspective)
        style.parallel = 0;
    effectFlags.Set(ShapeEffect::Effect3D);
    if (auxiliaryBlock)
        (*auxiliaryBlock)[kAuxiliaryEffectIndex] = 0;
    renderer3D = std::make_unique<CShape3D>(*props3D, style);
    Resize3D(rect);
}

void CShape::Resize3D(const CRect& rect)
{
    Build3DModel(CRect(CPoint(), rect.Size()));
    Update3DExtent();
}

void CShape::Build3DModel(const CRect& rect)
{
    if (!renderer3D)
        return;
    m_modelSize = rect.Size();
    renderer3D->Extrude(*this, TracePath([&](CDC& dc) { TraceOutline(dc, rect); }));
}

// With a thin solid line, so that a shape without a line has a solid too; its arrowheads are traced with it.
void CShape::TraceOutline(CDC& dc, const CRect& rect)
{
    constexpr COLORREF kTraceColor = 255;
    CLineStyle line = GetLine();
    line.SetWidth(1);
    line.SetLineType(LineType::Solid);
    line.SetColor(kTraceColor);
    StrokeOutline(dc, line, rect, rect, DcState::Keep);
}

void CShape::Update3DExtent()
{
    if (renderer3D)
        renderer3D->ComputeExtent(*this);
}

std::optional<CRect> CShape::Get3DBounds() const
{
    if (!renderer3D || !renderer3D->HasFaces())
        return std::nullopt;
    return renderer3D->GetBounds();
}

void CShape::Draw3D(CDC& dc, CPoint topLeft, const CDrawContext& context)
{
    if (renderer3D)
        renderer3D->Draw(dc, *this, topLeft, context);
}
