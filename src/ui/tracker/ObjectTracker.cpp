#include "ui/tracker/ObjectTracker.h"

#include "framework/window/WinApp.h"
#include "layout/LayoutState.h"
#include "model/format/QuickStyle.h"
#include "model/frame/Frame.h"
#include "resources/ids/CursorIds.h"

namespace
{

// The last three states of the button, the oldest in the highest bit. They outlast the resets of the trackers.
struct ButtonHistory
{
    unsigned samples = 0;
    bool moved = false;
    CPoint pressPoint;
};

ButtonHistory g_button;

// The system shares all these cursors and frees them with the library.
HCURSOR LoadEditorCursor(EditorCursor cursor)
{
    using enum EditorCursor;
    static constexpr std::pair<EditorCursor, UINT> kResources[] = {
        {VerticalIBeam, IDC_CURSOR_VERTICAL_I_BEAM},
        {Cross, IDC_CURSOR_CROSS},
        {MoveObject, IDC_CURSOR_MOVE_OBJECT},
        {CopyObject, IDC_CURSOR_COPY_OBJECT},
        {MoveText, IDC_CURSOR_MOVE_TEXT},
        {CopyText, IDC_CURSOR_COPY_TEXT},
        {Hyperlink, IDC_CURSOR_HYPERLINK},
        {SelectionBar, IDC_CURSOR_SELECTION_BAR},
        {QuickStyle, IDC_CURSOR_QUICK_STYLE},
        {Magnifier, IDC_CURSOR_MAGNIFIER},
        {TableCellSelect, IDC_CURSOR_CELL_SELECT},
        {TableColumnSelect, IDC_CURSOR_COLUMN_SELECT},
        {TableRowSelect, IDC_CURSOR_ROW_SELECT},
        {TableColumnBorder, IDC_CURSOR_COLUMN_BORDER},
        {TableRowBorder, IDC_CURSOR_ROW_BORDER},
        {TablePen, IDC_CURSOR_TABLE_PEN},
        {TableEraser, IDC_CURSOR_TABLE_ERASER},
        {DrawTextBox, IDC_CURSOR_DRAW_TEXT_BOX},
        {DrawTable, IDC_CURSOR_DRAW_TABLE},
        {DrawLine, IDC_CURSOR_DRAW_LINE},
        {DrawRectangle, IDC_CURSOR_DRAW_RECTANGLE},
        {DrawRoundRect, IDC_CURSOR_DRAW_ROUND_RECT},
        {DrawEllipse, IDC_CURSOR_DRAW_ELLIPSE},
        {DrawPolyline, IDC_CURSOR_DRAW_POLYLINE},
        {DrawPolygon, IDC_CURSOR_DRAW_POLYGON},
        {DrawArc, IDC_CURSOR_DRAW_ARC},
        {DrawCurve, IDC_CURSOR_DRAW_CURVE},
        {DrawPie, IDC_CURSOR_DRAW_PIE},
        {DrawFreehand, IDC_CURSOR_DRAW_FREEHAND},
        {DrawAutoshape, IDC_CURSOR_DRAW_AUTOSHAPE},
    };
    for (const auto& [known, id] : kResources)
    {
        if (known == cursor)
            return LoadModuleCursor(id);
    }
    switch (cursor)
    {
    case Wait: return LoadStandardCursor(IDC_WAIT);
    case IBeam: return LoadStandardCursor(IDC_IBEAM);
    case SizeNESW: return LoadStandardCursor(IDC_SIZENESW);
    case SizeNS: return LoadStandardCursor(IDC_SIZENS);
    case SizeNWSE: return LoadStandardCursor(IDC_SIZENWSE);
    case SizeWE: return LoadStandardCursor(IDC_SIZEWE);
    default: return LoadStandardCursor(IDC_ARROW);
    }
}

EditorCursor GetToolCursor(ToolMode tool)
{
    switch (tool)
    {
    case ToolMode::SelectObjects:
    case ToolMode::Text: return EditorCursor::Arrow;
    case ToolMode::TextBox: return EditorCursor::DrawTextBox;
    case ToolMode::Table: return EditorCursor::DrawTable;
    case ToolMode::Line: return EditorCursor::DrawLine;
    case ToolMode::RoundRect: return EditorCursor::DrawRoundRect;
    case ToolMode::Ellipse: return EditorCursor::DrawEllipse;
    case ToolMode::Polyline: return EditorCursor::DrawPolyline;
    case ToolMode::Polygon: return EditorCursor::DrawPolygon;
    case ToolMode::Arc: return EditorCursor::DrawArc;
    case ToolMode::Curve: return EditorCursor::DrawCurve;
    case ToolMode::Pie: return EditorCursor::DrawPie;
    case ToolMode::Freehand: return EditorCursor::DrawFreehand;
    case ToolMode::Autoshape: return EditorCursor::DrawAutoshape;
    default: return EditorCursor::DrawRectangle;
    }
}

// A line has handles only at its ends.
EditorCursor GetLineCursor(HitZone zone)
{
    if ((zone >= HitZone::TopLeftHandle && zone <= HitZone::BottomLeftHandle) || zone == HitZone::Vertex)
        return EditorCursor::Cross;
    return zone == HitZone::FloatingObject ? EditorCursor::MoveObject : EditorCursor::Arrow;
}

// Nothing for a zone that leaves the cursor as it is. The hit test gives only the zones below; the cursors for moving
// or copying text are set by the text drag loop itself while it runs.
std::optional<EditorCursor> GetZoneCursor(HitZone zone)
{
    switch (zone)
    {
    case HitZone::Vertex: return EditorCursor::Cross;
    case HitZone::LeftHandle:
    case HitZone::RightHandle: return EditorCursor::SizeWE;
    case HitZone::TopHandle:
    case HitZone::BottomHandle: return EditorCursor::SizeNS;
    case HitZone::TopLeftHandle:
    case HitZone::BottomRightHandle: return EditorCursor::SizeNWSE;
    case HitZone::TopRightHandle:
    case HitZone::BottomLeftHandle: return EditorCursor::SizeNESW;
    case HitZone::Text: return EditorCursor::IBeam;
    case HitZone::VerticalText: return EditorCursor::VerticalIBeam;
    case HitZone::TableCellSelect: return EditorCursor::TableCellSelect;
    case HitZone::TableColumnSelect: return EditorCursor::TableColumnSelect;
    case HitZone::TableRowSelect: return EditorCursor::TableRowSelect;
    case HitZone::TableColumnBorder: return EditorCursor::TableColumnBorder;
    case HitZone::TableRowBorder: return EditorCursor::TableRowBorder;
    case HitZone::FloatingObject: return EditorCursor::MoveObject;
    case HitZone::Hyperlink: return EditorCursor::Hyperlink;
    case HitZone::SelectionBar: return EditorCursor::SelectionBar;
    case HitZone::None:
    case HitZone::TextSelection:
    case HitZone::InlineObject: return EditorCursor::Arrow;
    default: return std::nullopt;
    }
}

} // namespace

ClickState CObjectTracker::TrackButton(bool buttonDown)
{
    g_button.samples = (g_button.samples << 1 | buttonDown) & 0b111;
    switch (g_button.samples)
    {
    case 0b001:
    case 0b101:
        g_button.moved = false;
        g_button.pressPoint = clientPoint;
        return clickState = ClickState::Pressed;
    case 0b011:
    case 0b111:
        g_button.moved = g_button.moved || clientPoint != g_button.pressPoint;
        return clickState = g_button.moved ? ClickState::Dragging : ClickState::Held;
    case 0b010:
    case 0b110: return clickState = g_button.moved ? ClickState::DragEnded : ClickState::Clicked;
    default: return clickState = ClickState::Idle;
    }
}

bool CObjectTracker::GetNextInput()
{
    MSG input{};
    while (GetMessageW(&input, nullptr, 0, 0) > 0)
    {
        const bool endsDrag = input.message == WM_KEYDOWN && (input.wParam == VK_ESCAPE || input.wParam == VK_RETURN);
        const bool isMouse = input.message >= WM_MOUSEMOVE && input.message <= WM_MOUSEWHEEL;
        // The key that ends a drag is not translated: its character would be typed afterwards.
        if (!endsDrag && !isMouse)
        {
            TranslateMessage(&input);
            DispatchMessageW(&input);
            continue;
        }
        message = input.message;
        keyFlags = static_cast<UINT>(input.wParam);
        if (endsDrag)
            key = input.wParam == VK_ESCAPE ? TrackerKey::Escape : TrackerKey::Return;
        else if (message == WM_MOUSEWHEEL) // whose point is on the screen
            clientPoint = CWindow(input.hwnd).ScreenToClient(CPoint::FromLParam(input.lParam));
        else
            clientPoint = CPoint::FromLParam(input.lParam);
        return true;
    }
    if (input.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(input.wParam));
    return false;
}

void CObjectTracker::UpdateCursor(ObjectSubMode subMode, ToolMode tool) const
{
    if (subMode == ObjectSubMode::TablePen)
        SetCursor(EditorCursor::TablePen);
    else if (subMode == ObjectSubMode::TableEraser)
        SetCursor(EditorCursor::TableEraser);
    else if (subMode == ObjectSubMode::Magnifier)
        SetCursor(zone == HitZone::Preview ? EditorCursor::Magnifier : EditorCursor::Arrow);
    else if (frame && frame->Is(CFrameType::Line))
        SetCursor(GetLineCursor(zone));
    else if (zone == HitZone::None && subMode == ObjectSubMode::None)
        SetCursor(GetToolCursor(tool));
    else if (const std::optional<EditorCursor> cursor = GetZoneCursor(zone))
        SetCursor(*cursor);
}

void CObjectTracker::SetCursor(EditorCursor cursor)
{
    if (g_bRedrawSuspended)
        return;
    const bool overText = cursor == EditorCursor::IBeam || cursor == EditorCursor::VerticalIBeam;
    ::SetCursor(LoadEditorCursor(overText && GetQuickStyle() ? EditorCursor::QuickStyle : cursor));
}

void CObjectTracker::ShowCursorAgain()
{
    const CPoint position = GetCursorPosition();
    SetCursorPos(position.x, position.y);
    // Showing is counted: a cursor that was not hidden must not become harder to hide.
    if (ShowCursor(TRUE) > 0)
        ShowCursor(FALSE);
}
