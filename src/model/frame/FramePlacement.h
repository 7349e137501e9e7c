#pragma once

#include "framework/core/Geometry.h"
#include "model/frame/FrameType.h"

class CFrame;

enum class PlacementChange : std::uint16_t
{
    Size = 0x1,
    SizeLock = 0x2,
    Anchoring = 0x4, // whoever changes the anchoring lays the anchor out again
    Wrapping = 0x8,  // mode, side and layer
    WrapMargins = 0x10,
    TextMargins = 0x20,
    VerticalAlign = 0x40,
    PositionBase = 0x80,
    Offset = 0x100,
    Shape = 0x200,
};
DECLARE_FLAGS(PlacementChange);

// The size, position and wrapping of the selected frames, as the Modify Objects dialog edits them.
struct CFramePlacement
{
    Flags<PlacementChange> changes;
    CFrame* frame = nullptr; // the first selected
    WrapMode wrapMode = WrapMode::None;
    WrapSide wrapSide = WrapSide::Both;
    FramePlacement anchoring = FramePlacement::Floating; // of a single frame
    CRect wrapMargins;
    bool behindText = false;
    CSize size;
    CSize paperSize;
    bool sizeLocked = false;
    bool isSingleFrame = false;
    bool isTextFrame = false;
    CRect textMargins;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    PositionBase positionBase = PositionBase::Page;
    CPoint offset;
    int shapeType = kNoShapeType; // types above 5 are given as one less
};

// The dialog works in whole millimetres.
void ModifyRecordToMillimetres(CFramePlacement& placement);
void ModifyRecordToTwips(CFramePlacement& placement);
