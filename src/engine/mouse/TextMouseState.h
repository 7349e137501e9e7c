#pragma once

#include "framework/core/Geometry.h"
#include "model/text/TextPos.h"

enum class TextMousePhase
{
    Idle,
    Pressed,
    Selecting,
    Dragging, // the selection, or rows or columns of a table
};

// The one gesture of the mouse in text that can run in the process. It starts at g_ptLastPress.
struct TextMouseState
{
    TextMousePhase phase = TextMousePhase::Idle;
    CFrame* pressFrame = nullptr;
    CFrame* holderFrame = nullptr;  // the column in whose text the pressed box or table stands
    bool anchorInPressFrame = true; // until the pointer leaves for the holder's text
    bool tableDrag = false;
    bool passOn = true; // false while the table editor consumes the events
    CPoint lastDragPoint;
    CTextPos drawnEnd; // the highlight reaches from the anchor to here
};

inline TextMouseState g_textMouse;
