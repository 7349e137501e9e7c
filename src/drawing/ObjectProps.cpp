#include "drawing/ObjectProps.h"

#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "model/frame/PictureFrame.h"

namespace
{
// The object that holds the frame's line and fill; null when it has none.
CDrawFigure* FindObject(const CFrame& frame)
{
    if (frame.IsGroup())
        return nullptr;
    return frame.IsFigure() ? frame.GetFigure() : frame.GetShape();
}

// The same, but a frame that can show the fill is given an object for it.
CDrawFigure* ProvideObject(CFrame& frame, FillType fillType)
{
    const CShape* shape = frame.GetShape();
    const bool isPainted = fillType != FillType::None && fillType != FillType::Picture;
    if (frame.Is(CFrameType::RoundRect) && !frame.GetFigure())
        frame.SetFigure(std::make_unique<CDrawRoundRect>());
    else if (shape ? shape->IsPlaceholder() : frame.IsTextBox() || (frame.IsTable() && isPainted))
        frame.SetShape(CreateShape(ShapeType::Rectangle, frame.GetRect()));
    return FindObject(frame);
}

bool TakesArrows(const CFrame& frame, const CDrawFigure& object)
{
    if (const auto* poly = dynamic_cast<const CDrawPoly*>(&object))
        return !poly->IsClosed();
    if (const auto* shape = dynamic_cast<const CShape*>(&object))
        return shape->HasOpenPath();
    return frame.Is(CFrameType::Line) || frame.Is(CFrameType::Arc);
}

void ReadPicture(CObjectProps& props, CPictureFrame& picture)
{
    if (CTavoWordDoc* document = picture.GetDocument())
        picture.GetSizedPicture(document->GetPictures());
    props.tilePicture = picture.IsTiled();
    props.pictureSource = picture.GetPictureSource();
    props.pictureId = picture.GetPictureId();
    props.fillType = FillType::Picture;
}

void ReadFill(CObjectProps& props, const CFillStyle& fill)
{
    props.fillColor = fill.GetColor();
    props.fillBackColor = fill.GetBackColor();
    props.pattern = fill.GetPattern();
    props.gradientId = fill.GetGradientId();
    props.gradient = fill.GetGradient();
    props.presetIndex = fill.FindPresetIndex();
    props.usesPreset = fill.UsesStops();
}

void ApplyArrows(const CObjectProps& props, const CObjectProps& old, CLineStyle& line)
{
    const int size = props.arrowSize != old.arrowSize ? props.arrowSize : line.GetArrowSize();
    if (line.SetArrows(props.startArrow != old.startArrow ? props.startArrow : line.GetStartArrow(),
                       props.endArrow != old.endArrow ? props.endArrow : line.GetEndArrow()))
        line.SetArrowSize(size);
}

void ApplyLine(const CObjectProps& props, const CObjectProps& old, CLineStyle& line)
{
    if (props.lineColor != old.lineColor)
        line.SetColor(props.lineColor);
    if (props.lineWidth != old.lineWidth)
        line.SetWidth(props.lineWidth);
    if (props.lineType != old.lineType)
        line.SetLineType(props.lineType);
}

void ApplyFill(const CObjectProps& props, CFillStyle& fill)
{
    ApplyFillProps(props, fill);
    fill.SetPattern(props.pattern);
    fill.SetGradientId(props.gradientId);
    fill.SetType(props.fillType);
    // Stops that match no preset are the object's own, and stay.
    if (props.presetIndex != kGradientPresetCount)
        SetFillPreset(fill, props.presetIndex);
    fill.SetUsesStops(props.usesPreset);
}

void ApplyShadow(const CObjectProps& props, const CObjectProps& old, CDrawItem& object)
{
    // Of several objects, each keeps a shadow (or its lack) that the user left alone; only a changed colour reaches
    // the shadows that exist.
    if (props.shadowDirection == old.shadowDirection)
    {
        if (object.FindShadow() && props.shadowColor != old.shadowColor)
            object.GetShadow().SetColor(props.shadowColor);
        return;
    }
    if (props.shadowDirection == ShadowDirection::None)
    {
        object.RemoveShadow();
        return;
    }
    CShadowStyle& shadow = object.GetShadow();
    if (props.shadowColor != old.shadowColor)
        shadow.SetColor(props.shadowColor);
    if (CShadowStyle::GetDirection(shadow.GetOffset()) != props.shadowDirection)
        shadow.SetOffset(CShadowStyle::OffsetsForDirection(props.shadowDirection));
}

// Returns the frame's replacement, if it needs one.
std::unique_ptr<CFrame> ApplyPicture(const CObjectProps& props, const CObjectProps& old, CFrame& frame)
{
    CPictureFrame* picture = frame.AsPicture();
    const bool wantsPicture = props.fillType == FillType::Picture;
    const bool changesKind = wantsPicture != (old.fillType == FillType::Picture);
    if (!picture)
        return changesKind && wantsPicture ? frame.CreatePictureReplacement(props.pictureSource, props.tilePicture)
                                           : nullptr;
    if (!wantsPicture)
        return changesKind ? picture->ToPlainFrame() : nullptr;

    // Of several selected pictures, each keeps its own unless another has been chosen.
    picture->SetTiled(props.tilePicture);
    CTavoWordDoc* document = frame.GetDocument();
    if (document && !EqualsNoCase(props.pictureSource, old.pictureSource))
        picture->ReplacePicture(props.pictureSource, document->GetPictures());
    return nullptr;
}
} // namespace

void CObjectProps::CopyFrom(const CObjectProps& other)
{
    CObjectProps copy = other;
    copy.pictureId = pictureId;
    if (copy.pictureSource.IsEmpty())
        copy.pictureSource = pictureSource;
    *this = std::move(copy);
}

bool CObjectProps::IsEqual(const CObjectProps& other) const
{
    const auto values = [](const CObjectProps& of) {
        return std::tie(of.lineWidth, of.lineColor, of.lineType, of.fillType, of.fillColor, of.fillBackColor,
                        of.pattern, of.gradientId, of.gradient, of.presetIndex, of.usesPreset, of.tilePicture,
                        of.shadowColor, of.shadowDirection, of.shadowOffset, of.startArrow, of.endArrow, of.arrowSize);
    };
    return values(*this) == values(other) && EqualsNoCase(pictureSource, other.pictureSource);
}

void CObjectProps::ReadFromFrame(CFrame& frame)
{
    if (CPictureFrame* picture = frame.AsPicture())
        ReadPicture(*this, *picture);
    const CDrawFigure* object = FindObject(frame);
    if (!object)
        return;

    const CLineStyle& line = object->GetLine();
    lineColor = line.GetColor();
    lineType = line.GetLineType();
    lineWidth = line.GetWidth();
    isLineObject = frame.Is(CFrameType::Line);
    takesNoArrows = !TakesArrows(frame, *object);
    if (!takesNoArrows)
    {
        startArrow = line.GetStartArrow();
        endArrow = line.GetEndArrow();
        arrowSize = line.GetArrowSize();
    }

    ReadFill(*this, object->GetFill());
    if (!frame.IsPicture())
        fillType = object->GetFill().GetType();
    if (const CShadowStyle* shadow = object->FindShadow())
    {
        shadowColor = shadow->GetColor();
        shadowOffset = shadow->GetOffset();
        shadowDirection = CShadowStyle::GetDirection(shadowOffset);
    }
}

std::unique_ptr<CFrame> CObjectProps::ApplyToFrame(CFrame& frame, const CObjectProps* oldValues) const
{
    if (frame.IsGroup() || (oldValues && IsEqual(*oldValues)))
        return nullptr;

    const CDrawFigure* before = FindObject(frame);
    const bool hadOwnLine = before && !(frame.GetShape() && frame.GetShape()->IsPlaceholder());
    CDrawFigure* object = ProvideObject(frame, fillType);
    CObjectProps current;
    current.ReadFromFrame(frame);
    const CObjectProps& old = oldValues ? *oldValues : current;

    if (object)
    {
        if (TakesArrows(frame, *object))
            ApplyArrows(*this, old, object->GetLine());
        // A new object does not have the line that the old values describe.
        ApplyLine(*this, hadOwnLine ? old : current, object->GetLine());
        ApplyFill(*this, object->GetFill());
        ApplyShadow(*this, old, *object);
        if (CShape* shape = frame.GetShape())
            shape->Resize3D(frame.GetRect());
    }
    return ApplyPicture(*this, old, frame);
}

// The colours are resolved as wherever a fill takes one: a palette reference painted as it is would show as some
// other colour.
void ApplyFillProps(const CObjectProps& props, CFillStyle& fill)
{
    const FillType type = fill.GetType();
    fill.SetColor(props.fillColor);
    fill.SetBackColor(props.fillBackColor);
    fill.SetType(type);

    GradientParams& gradient = fill.GetGradient() = props.gradient;
    gradient.angle = NormalizeGradientAngle(gradient.angle);
    fill.SetUsesStops(gradient.gradientType >= GradientType::FirstPreset);
    if (fill.UsesStops())
        gradient.gradientType = GradientType::Linear;
}
