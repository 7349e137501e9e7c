#pragma once

#include "framework/core/Geometry.h"

#include "model/frame/FrameType.h"
#include <optional>

class CPage;

// The one drag of objects that can run in the process, in client pixels. It starts from g_ptLastPress.
struct ObjectDragState
{
    CPoint current;                         // where the outline was drawn last
    CPoint opposite;                        // during a resize, the corner opposite the fixed one
    FrameHandle handle = FrameHandle::None; // the dragged edge, or the corner that stays fixed
    CRect frameRect;                        // the frame under the mouse at the press
    CRect selectionBox;                     // around all selected frames
    CPage* page = nullptr;                  // under the last move outline
    // Twips: the offset that puts the dragged frame's edges on the grid, when the last move snapped on the frame's
    // own page. Pixels alone would miss the grid by the rest of a pixel.
    std::optional<CSize> gridOffset;
    int handleSize = 0;
    int handleTolerance = 0; // the handle size in twips at the current zoom
};

inline ObjectDragState g_objectDrag;
