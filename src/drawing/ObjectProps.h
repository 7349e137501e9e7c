#pragma once

#include "drawing/style/ArrowHead.h"
#include "drawing/style/LineType.h"
#include "drawing/style/ShadowStyle.h"
#include "framework/core/String.h"

class CFrame;

// The line, fill, arrowheads, shadow and picture of an object, as plain values for the dialogs and the importers.
// Lengths are twips.
class CObjectProps
{
public:
    // Takes every value but the picture id, and keeps the picture source when the other's is empty.
    void CopyFrom(const CObjectProps& other);
    // Ignores the picture id and what the object can take.
    bool IsEqual(const CObjectProps& other) const;

    void ReadFromFrame(CFrame& frame);
    // Applies what differs from the old values, or everything without them. When the fill turns into a picture or
    // ceases to be one, the result is the frame that the caller must put in this one's place; otherwise null.
    std::unique_ptr<CFrame> ApplyToFrame(CFrame& frame, const CObjectProps* oldValues) const;

    int lineWidth = 0;
    COLORREF lineColor = kNoColor;
    LineType lineType = LineType::Solid;

    FillType fillType = FillType::None;
    COLORREF fillColor = kNoColor;
    COLORREF fillBackColor = kNoColor;
    int pattern = kNoFillPattern;
    int gradientId = kNoGradientId;
    GradientParams gradient{.gradientOptions = 0, .shade = 0, .focusX = 0, .focusY = 0, .bands = 0};
    int presetIndex = 0;
    bool usesPreset = false;

    CString pictureSource;
    int pictureId = 0;
    bool tilePicture = false;

    COLORREF shadowColor = kNoColor;
    ShadowDirection shadowDirection = ShadowDirection::None;
    CSize shadowOffset;

    ArrowType startArrow = ArrowType::None;
    ArrowType endArrow = ArrowType::None;
    int arrowSize = 0;

    bool takesNoArrows = false;
    bool isLineObject = false; // takes neither fill nor shadow
};

// Copies the two colours and the gradient's parameters into a fill; its type, pattern and stops stay.
void ApplyFillProps(const CObjectProps& props, CFillStyle& fill);
