// The left button in text mode: what a press, a move and a release mean in each phase of the gesture.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/mouse/TextMouseState.h"
#include "layout/edit/SelectionChecks.h"
#include "layout/frames/FrameAnchors.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "tables/TableEditor.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{

constexpr int kScrollBandsPerInch = 8; // a drag scrolls within this part of an inch of the window's edge

// One event of the gesture in g_textMouse.
class CTextMouseEvent
{
public:
    CTextMouseEvent(CCmdEngine& engine, CDC& dc, CPoint point, UINT keys)
        : m_engine(engine), m_caret(engine.GetCaret()), m_tables(engine.GetTableEditor()), m_dc(dc), m_point(point),
          m_keys(keys)
    {
        // Edits between two events may have deleted the frames.
        if (!CFrame::IsLive(m_state.pressFrame))
            m_state.pressFrame = nullptr;
        if (!CFrame::IsLive(m_state.holderFrame))
            m_state.holderFrame = nullptr;
    }

    void Hover() { OfferToTable(TableMouseEvent::Move); }
    void Press();
    void Move();
    void ReleaseAfterDrag();
    void ReleaseAfterClick();

private:
    bool IsCtrlDown() const { return (m_keys & MK_CONTROL) != 0; }
    bool IsPressInCell() const { return m_state.pressFrame && m_state.pressFrame->IsTableCell(); }
    bool IsTableGesture() const { return IsPressInCell() && m_state.anchorInPressFrame; }
    bool IsOverFlowOf(const CFrame* frame) const
    {
        return m_engine.IsSameFlow(m_engine.FrameUnderClientPoint(m_point), frame);
    }
    void OfferToTable(TableMouseEvent event) { m_state.passOn = m_tables.OnTableMouse(m_dc, event, m_point, m_keys); }

    bool BeginTableDrag(const CFrame* frame);
    void PressInText(CFrame* frame);
    void EndCellSelection(const CFrame* frame);
    void PressInFrame(CFrame& frame);
    void Select();
    DropEffect GetDropEffect() const;
    void ShowTextDrag();
    void Drag();
    void ScrollNearEdge();
    void Drop();
    void ClickOnSelection();
    void ClickInText();

    CCmdEngine& m_engine;
    CCaret& m_caret;
    CTableEditor& m_tables;
    TextMouseState& m_state = g_textMouse;
    CDC& m_dc;
    CPoint m_point;
    UINT m_keys;
};

void CTextMouseEvent::Press()
{
    m_state = {};
    g_blockDrag = {};
    g_nStickyX.reset();
    g_DragSourcePos.Clear();
    m_caret.SetMarginSelect(false);
    CFrame* frame = m_engine.FrameUnderClientPoint(m_point, true);

    if (frame && m_caret.HasNonEmptySelection() && m_engine.IsPointInSelection(m_point))
    {
        if (IsSelectionFieldBalanced(m_caret))
        {
            ShowTextDrag();
            m_state.phase = TextMousePhase::Dragging;
        }
    }
    else if (!BeginTableDrag(frame))
    {
        PressInText(frame);
    }
}

bool CTextMouseEvent::BeginTableDrag(const CFrame* frame)
{
    if (!IsCtrlDown() || !frame || !m_tables.IsCellSelected(*frame))
        return false;
    const TableSelectionType type = m_tables.GetSelectionType();
    if (type != TableSelectionType::Rows && type != TableSelectionType::Columns)
        return false;

    m_state.tableDrag = true;
    m_state.phase = TextMousePhase::Dragging;
    CObjectTracker::SetCursor(EditorCursor::MoveText);
    m_engine.ShowDropMarker(m_point);
    return true;
}

void CTextMouseEvent::PressInText(CFrame* frame)
{
    m_state.pressFrame = frame;
    if (frame && (frame->IsInline() || frame->IsTableCell()))
        m_state.holderFrame = FindAnchorHolder(m_engine.GetDocument(), *frame);
    if (IsPressInCell())
        OfferToTable(TableMouseEvent::ButtonDown);
    if (!m_state.passOn)
        return;

    EndCellSelection(frame);
    g_ptLastPress = m_point;
    if (frame)
    {
        PressInFrame(*frame);
    }
    else
    {
        m_engine.DeactivateCaret();
        m_caret.SetFrame(nullptr);
    }
}

void CTextMouseEvent::EndCellSelection(const CFrame* frame)
{
    if (m_tables.GetCurrentTable() && m_tables.IsCellSelectionMode())
    {
        m_tables.ClearCellSelection();
        m_caret.SetMode(CaretMode::None);
    }
    if (!frame || !frame->IsTableCell())
        m_tables.LeaveTable();
}

void CTextMouseEvent::PressInFrame(CFrame& frame)
{
    const bool extends = (m_keys & MK_SHIFT) && m_caret.IsInText() && m_engine.IsSameFlow(&frame, m_caret.GetFrame());
    m_caret.SetFrame(&frame);
    if (extends)
    {
        m_engine.ExtendSelectionTo(m_dc, m_point);
        m_state.phase = TextMousePhase::Selecting;
        return;
    }

    m_engine.DeactivateCaret();
    m_state.phase = TextMousePhase::Pressed;
    g_blockDrag.active = GetKeyState(VK_MENU) < 0;
    if (g_blockDrag.active)
    {
        m_caret.SetMarginSelect(false);
    }
    else if (m_caret.IsMarginSelect())
    {
        m_engine.StartSelection(m_dc, m_point);
        m_state.phase = TextMousePhase::Selecting;
    }
}

void CTextMouseEvent::Move()
{
    if (m_state.phase == TextMousePhase::Dragging)
        Drag();
    else if (m_state.phase == TextMousePhase::Idle)
        OfferToTable(TableMouseEvent::Move);
    else
        Select();
}

void CTextMouseEvent::Select()
{
    // A cell whose text is not laid out yet gives no position under the point: the caret at least enters the cell.
    if (m_state.phase == TextMousePhase::Pressed && IsPressInCell())
    {
        if (CLine* first = m_state.pressFrame->GetFirstLine(); first && !first->IsPlaced())
            m_caret.MoveTo(first, 0, kKeepCaretMode, CaretSync::None);
    }
    // A text selection that leaves its table for the text around it takes the table in; a cell selection stays one.
    const bool leavesTable = m_state.passOn && m_state.holderFrame && IsOverFlowOf(m_state.holderFrame);
    if (IsTableGesture() && !leavesTable)
        OfferToTable(TableMouseEvent::Move);

    const bool first = std::exchange(m_state.phase, TextMousePhase::Selecting) == TextMousePhase::Pressed;
    if (!m_state.passOn)
        return;
    if (first || !m_state.drawnEnd.line)
        m_engine.StartSelection(m_dc, m_point);
    else
        m_engine.DragSelection(m_dc, m_point);
}

DropEffect CTextMouseEvent::GetDropEffect() const
{
    const bool spansNotes = m_caret.GetAnchorLine()->GetNoteNumber() != m_caret.GetLine()->GetNoteNumber();
    return IsCtrlDown() || m_caret.IsBlockSelect() || spansNotes ? DropEffect::Copy : DropEffect::Move;
}

void CTextMouseEvent::ShowTextDrag()
{
    CObjectTracker::SetCursor(GetDropEffect() == DropEffect::Copy ? EditorCursor::CopyText : EditorCursor::MoveText);
    m_engine.ShowDropMarker(m_point);
}

void CTextMouseEvent::Drag()
{
    ScrollNearEdge();
    const CFrame* frame = m_engine.FrameUnderClientPoint(m_point);
    if (!frame || (m_state.tableDrag && !frame->IsTableCell()))
    {
        CObjectTracker::SetCursor(EditorCursor::IBeam);
        m_engine.HideDropMarker();
        g_DragSourcePos.Clear();
    }
    else if (m_state.tableDrag)
    {
        CObjectTracker::SetCursor(EditorCursor::MoveText);
        m_engine.ShowDropMarker(m_point);
    }
    else if (m_caret.IsSelection())
    {
        ShowTextDrag();
    }
}

void CTextMouseEvent::ScrollNearEdge()
{
    const CSize step(m_engine.GetDpiX() / kScrollBandsPerInch, m_engine.GetDpiY() / kScrollBandsPerInch);
    const bool fitsTextWidth = m_engine.GetViewOptions().GetZoomFit() == ZoomFitMode::TextWidth;
    const CSize band(fitsTextWidth ? 0 : step.cx, step.cy);
    // Only the bands just inside the window scroll; a pointer beyond the window leaves the view where it is.
    if (!m_engine.IsPointInClient(m_point) || m_engine.IsPointInClient(m_point, band))
        return;

    const CSize inWindow = m_point - m_engine.GetClientArea().TopLeft();
    const CSize push(inWindow.cx > band.cx ? band.cx : -band.cx, inWindow.cy > band.cy ? band.cy : -band.cy);
    m_engine.HideDropMarker();
    m_engine.AutoScroll(m_dc, m_point + push, step);
}

void CTextMouseEvent::Drop()
{
    CObjectTracker::SetCursor(EditorCursor::IBeam);
    if (!m_state.tableDrag && m_caret.IsSelection())
        m_engine.DropDraggedText(&m_dc, GetDropEffect(), DragContent::Text);
    m_engine.HideDropMarker();
    g_DragSourcePos.Clear();
}

void CTextMouseEvent::ReleaseAfterDrag()
{
    if (m_state.phase == TextMousePhase::Dragging)
    {
        Drop();
        return;
    }

    if (IsTableGesture())
        OfferToTable(TableMouseEvent::ButtonUp);
    if (m_state.phase != TextMousePhase::Selecting || !m_state.passOn)
        return;
    if (IsCtrlDown())
        m_caret.SelectFlow();
    else
        m_engine.FinishSelection(m_dc, m_point, m_keys);
}

void CTextMouseEvent::ReleaseAfterClick()
{
    if (m_state.phase == TextMousePhase::Dragging)
    {
        ClickOnSelection();
        return;
    }

    if (IsTableGesture())
        OfferToTable(TableMouseEvent::DoubleClick);
    if (m_state.phase == TextMousePhase::Idle || !m_state.passOn)
        return;

    g_blockDrag = {};
    if (m_state.phase == TextMousePhase::Pressed)
        ClickInText();
    else if (IsCtrlDown())
        m_caret.SelectFlow();
    else if (m_caret.IsMarginSelect())
        m_engine.FinishSelection(m_dc, m_point, m_keys);
    else if (m_caret.IsSelection())
        m_caret.SettleSelection();
}

void CTextMouseEvent::ClickOnSelection()
{
    m_engine.HideDropMarker();
    g_DragSourcePos.Clear();
    // Rows or columns taken hold of with Ctrl stay selected; a text selection gives way to a caret.
    if (!std::exchange(m_state.tableDrag, false))
        m_engine.DeactivateCaret();
    if (m_caret.MoveToPoint(m_engine.FrameUnderClientPoint(m_point), m_point, true))
        m_engine.ScrollToCaret();
}

void CTextMouseEvent::ClickInText()
{
    if (!m_caret.MoveToPoint(m_state.pressFrame, m_point, true))
        return;
    m_caret.KeepCaretInCellField();
    if (m_engine.HitFieldAtCaret(true, true, m_keys))
        return;
    m_engine.ScrollToCaret();
    if (IsCtrlDown())
        m_caret.SelectFlow();
}

} // namespace

void CCmdEngine::OnTextMouse(CDC& dc, ClickState state, CPoint client, UINT keys)
{
    if (!pDoc)
        return;

    CTextMouseEvent event(*this, dc, client, keys);
    switch (state)
    {
    case ClickState::Idle: return event.Hover();
    case ClickState::Pressed: return event.Press();
    case ClickState::Dragging: return event.Move();
    case ClickState::DragEnded: event.ReleaseAfterDrag(); break;
    case ClickState::Clicked: event.ReleaseAfterClick(); break;
    default: return;
    }
    g_textMouse = {};
    g_blockDrag = {};
    RememberCaretPage();
}

bool CCmdEngine::IsSameFlow(const CFrame* first, const CFrame* second) const
{
    if (!first || !second)
        return false;
    return first == second || (first->IsBody() && second->IsBody()) || (first->IsNoteArea() && second->IsNoteArea()) ||
           CTableEditor::IsSameTable(*first, *second);
}
