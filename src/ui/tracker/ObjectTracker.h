#pragma once

#include "engine/EngineModes.h"
#include "engine/objects/HitZone.h"
#include "framework/core/Geometry.h"

class CFrame;
class CPage;

// How far a gesture with the left button has come.
enum class ClickState
{
    Idle = 0,
    Pressed = 1,
    DragEnded = 3,
    Clicked = 4, // released without having moved
    Dragging = 5,
    Held = 6, // still down, and not moved
};

// Whether the object under a press was selected by that press.
enum class ClickKind : std::uint8_t
{
    None = 0,
    NewlySelected = 2,
    SelectedBefore = 3,
};

// The key that ended a modal drag.
enum class TrackerKey : std::uint8_t
{
    None,
    Escape,
    Return,
};

// The mouse cursors of the page view.
enum class EditorCursor
{
    Arrow,
    Wait,
    IBeam,
    VerticalIBeam,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    Cross, // vertices and the ends of lines
    MoveObject,
    CopyObject,
    MoveText,
    CopyText,
    Hyperlink,
    SelectionBar,
    QuickStyle,
    Magnifier,
    TableCellSelect,
    TableColumnSelect,
    TableRowSelect,
    TableColumnBorder,
    TableRowBorder,
    TablePen,
    TableEraser,
    DrawTextBox,
    DrawTable,
    DrawLine,
    DrawRectangle,
    DrawRoundRect,
    DrawEllipse,
    DrawPolyline,
    DrawPolygon,
    DrawArc,
    DrawCurve,
    DrawPie,
    DrawFreehand,
    DrawAutoshape,
};

// One mouse interaction in the page view. The view fills in the input, the engine's hit test what lies under the
// pointer, and the engine's drag loops read on with GetNextInput.
class CObjectTracker
{
public:
    static constexpr int kNoHandle = -1;

    void Reset() { *this = CObjectTracker(); }
    // Advances the click state with the state of the left button at `clientPoint`.
    ClickState TrackButton(bool buttonDown);
    // Dispatches messages until a mouse message, Esc or Return arrives, and stores that. False when the thread is
    // quitting.
    bool GetNextInput();
    // Sets the cursor for the zone under the pointer and the active tool.
    void UpdateCursor(ObjectSubMode subMode, ToolMode tool) const;

    // Does nothing while a document is being built.
    static void SetCursor(EditorCursor cursor);
    // After keyboard moves hid the cursor.
    static void ShowCursorAgain();

    // The last input.
    UINT message = 0;
    UINT keyFlags = 0;  // the MK_ flags, or the key's code
    CPoint clientPoint; // in pixels, as the message gave it
    CPoint docPoint;    // the same in the view's logical coordinates, which the engine calls client coordinates
    TrackerKey key = TrackerKey::None;

    // What lies under the pointer.
    HitZone zone = HitZone::None;
    int handle = 0; // the handle, the vertex or the table's hit code; kNoHandle for none
    CPage* page = nullptr;
    CFrame* frame = nullptr;
    CPoint pagePoint; // in twips

    // The gesture.
    ClickState clickState = ClickState::Idle;
    ClickKind clickKind = ClickKind::None;
    bool moved = false;         // set by a drag loop once the pointer has moved
    std::vector<CPoint> points; // collected while drawing
};

// Serves all views of the process. No view holds one of its own: every gesture runs on the one interface thread and
// ends before the next begins, so a second tracker would only hold a copy of the same state.
inline CObjectTracker g_tracker;
