#pragma once

// Editing state that all controls of the process share: there is one keyboard and one mouse.

#include "framework/core/Geometry.h"
#include "layout/edit/LineEdit.h"
#include "model/text/TextPos.h"

// The x (twips in the line's frame) that a run of moves up and down keeps.
inline std::optional<int> g_nStickyX;

// In a text selection: the user is moving its start rather than its end.
inline bool g_bSelectionReversed = false;

// Typed characters replace the text after the caret.
inline bool g_bOverwrite = false;

// More forward deletions follow at once, so the caret stays hidden.
inline bool g_bDeleteRepeat = false;

// The position last reported by the event OnCaretPositionChange.
inline int g_nLastEventLine = 0;
inline int g_nLastEventOffset = 0;

// Client pixels: the last press of the left button. During a resize, the corner that stays fixed.
inline CPoint g_ptLastPress;

inline bool g_bDropMarkerShown = false;

// A column selection that is being dragged with Alt, and the corner at which it was last drawn.
struct BlockDragState
{
    bool active = false;
    CLine* drawnLine = nullptr;
    int drawnX = 0;
};
inline BlockDragState g_blockDrag;

// The border that the table pen draws.
inline int g_nTablePenWidth = 0;
inline int g_nTablePenStyle = 0;
inline COLORREF g_crTablePenColour = 0;
