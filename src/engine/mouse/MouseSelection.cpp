// Selecting text with the mouse. While the button is down the anchor is where the selection began, whichever way it
// runs.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/mouse/TextMouseState.h"
#include "engine/text/LineHelpers.h"
#include "layout/flow/Navigation.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/SplitTables.h"
#include "model/field/FieldList.h"
#include "model/format/QuickStyle.h"
#include "model/page/Page.h"
#include "tables/TableEditor.h"

namespace
{

int GetBlockEdge(const CCmdEngine& engine, const CFrame& frame, CPoint client)
{
    return frame.IsVertical() ? engine.ClientToFrameY(frame, client.y) : engine.ClientToFrameX(frame, client.x);
}

// Begins an empty selection at the press point, as the frame sees it.
bool AnchorAtPress(CCmdEngine& engine, CFrame* frame)
{
    CCaret& caret = engine.GetCaret();
    g_textMouse.drawnEnd.Clear();
    g_blockDrag.drawnLine = nullptr;
    const std::optional<CTextPos> position =
        frame ? engine.PositionFromPoint(*frame, g_ptLastPress, true) : std::nullopt;
    if (!position)
    {
        caret.SetMode(CaretMode::None);
        return false;
    }

    caret.SetAnchor(position->line, position->offset);
    caret.MoveTo(*position, CaretMode::Selection, CaretSync::Table);
    caret.SetBlockLeft(GetBlockEdge(engine, *frame, g_ptLastPress));
    g_textMouse.drawnEnd = *position;
    return true;
}

// A selection that begins in a box or a table goes on in the text around it while the pointer is there.
// Returns the frame that must take the anchor over, if one must.
CFrame* FindFrameTakingAnchor(CCmdEngine& engine, CPoint client)
{
    const TextMouseState& state = g_textMouse;
    CFrame* other = state.anchorInPressFrame ? state.holderFrame : state.pressFrame;
    return other && engine.IsSameFlow(engine.FrameUnderClientPoint(client), other) ? other : nullptr;
}

CFrame* FindFrameContaining(const CFrameList& frames, CFrameType type, CPoint point)
{
    for (CFrame& frame : frames)
    {
        if (frame.Is(type) && frame.GetFirstLine() && frame.GetFirstLine()->IsPlaced() && frame.HitTest(point, 0))
            return &frame;
    }
    return nullptr;
}

// The selection follows the pointer into other columns and note areas; it stays inside any other frame.
CFrame* FollowFlow(CCmdEngine& engine, CFrame* frame, CPage& page, CPoint point)
{
    CFrame* found = nullptr;
    if (frame && frame->IsNoteArea())
    {
        found = FindFrameContaining(page.GetPageFrames(), CFrameType::NoteArea, point);
    }
    else if (frame && frame->IsBody())
    {
        found = FindFrameContaining(page.GetBodyFrames(), CFrameType::Body, point);
        if (!found && frame->GetPage() != &page)
            found = engine.FindFrameInList(page, page.GetBodyFrames(), point, {.bodyMode = true});
    }
    return found && found->Is(frame->GetType()) ? found : frame;
}

// Where the text of `flow` holds the table of a frame: its anchor cell, through any tables around it.
std::optional<CTextPos> FindTableAnchorIn(const CCmdEngine& engine, const CFrame* flow, const CFrame* frame)
{
    if (!flow || !flow->IsBody() || !frame || !(frame->IsTableCell() || frame->IsTable()))
        return std::nullopt;
    const std::optional<BodyAnchor> anchor = GetBodyAnchor(*frame);
    if (!anchor || !engine.IsSameFlow(anchor->bodyFrame, flow))
        return std::nullopt;
    return anchor->pos;
}

// Just before a table's anchor cell or just after it; for a table that runs over pages, before its first part or after
// its last.
CTextPos BesideTable(CTavoWordDoc& doc, const CTextPos& anchor, bool after)
{
    const CTextPos side(anchor.line, anchor.offset + (after ? 1 : 0));
    if (!IsBetweenAnchorCells(doc, *side.line, side.offset))
        return side;
    CLine* line = after ? SkipFlaggedLines(doc, *side.line) : SkipSplitTableAnchorsBack(doc, *side.line);
    return line ? CTextPos(line, after ? 1 : 0) : side;
}

// A text selection takes a table whole or not at all. The end under the pointer goes beside a table that it reaches
// from the text around it, on the side away from the anchor; an anchor that a drag out of a table has moved into the
// text around it goes beside that table, on the side away from the end.
void TakeTablesWhole(CCmdEngine& engine, CDC& dc, const CFrame* flow, CPoint client)
{
    CCaret& caret = engine.GetCaret();
    CTavoWordDoc& doc = engine.GetDocument();
    if (!caret.GetAnchor().IsValid())
        return;
    if (const std::optional<CTextPos> reached = FindTableAnchorIn(engine, flow, engine.FrameUnderClientPoint(client)))
    {
        const CTextPos anchor = caret.GetAnchor();
        const bool anchorBefore = IsPositionInOrder(anchor.line, anchor.offset, reached->line, reached->offset);
        caret.MoveTo(BesideTable(doc, *reached, anchorBefore), kKeepCaretMode, CaretSync::None);
    }

    const TextMouseState& state = g_textMouse;
    const std::optional<CTextPos> pressed =
        state.anchorInPressFrame ? std::nullopt : FindTableAnchorIn(engine, flow, state.pressFrame);
    if (!pressed)
        return;
    const CTextPos after = BesideTable(doc, *pressed, true);
    const CTextPos end = caret.GetPosition();
    const CTextPos anchor =
        BesideTable(doc, *pressed, !IsPositionInOrder(after.line, after.offset, end.line, end.offset));
    if (anchor == caret.GetAnchor())
        return;
    engine.InvertTextRange(dc, caret.GetAnchor(), g_textMouse.drawnEnd);
    caret.SetAnchor(anchor.line, anchor.offset);
    g_textMouse.drawnEnd = anchor;
}

// Moves the selection's end to a point of the frame, and the highlight with it.
void MoveEndTo(CCmdEngine& engine, CDC& dc, CFrame* frame, CPoint client)
{
    CCaret& caret = engine.GetCaret();
    if (caret.MoveToPoint(frame, client, false) && g_blockDrag.active)
        caret.SetBlockRight(GetBlockEdge(engine, *frame, client));
    if (!g_blockDrag.active)
        TakeTablesWhole(engine, dc, frame, client);
    caret.SetMode(CaretMode::Selection);
    caret.ClampSelectionToNotes();
    if (!g_blockDrag.active)
        engine.ExtendSelectionToFields(dc);
    caret.ExtendMarginSelection(dc);

    engine.InvertTextRange(dc, g_textMouse.drawnEnd, caret.GetPosition());
    g_textMouse.drawnEnd = caret.GetPosition();
    g_textMouse.lastDragPoint = client;
}

void ScrollWhileSelecting(CCmdEngine& engine, CDC& dc, CPoint client)
{
    CCaret& caret = engine.GetCaret();
    if (!g_blockDrag.active)
    {
        engine.AutoScroll(dc, client);
        return;
    }

    // Painting would take the block for one that moved, so it is off the screen meanwhile.
    engine.InvertBlock(dc, caret.GetAnchorLine(), caret.GetLine());
    caret.SetMode(CaretMode::None);
    engine.AutoScroll(dc, client);
    caret.SetMode(CaretMode::Selection);
    engine.InvertBlock(dc, caret.GetAnchorLine(), caret.GetLine());
}

void ApplyQuickStyle(CTavoWordDoc& doc)
{
    if (const CQuickStyle* brush = GetQuickStyle())
        brush->Apply(doc);
}

// An empty range gives a caret where the caret is.
void SelectByDoubleClick(CCmdEngine& engine, CDC& dc, const CTextPos& start, const CTextPos& end)
{
    CCaret& caret = engine.GetCaret();
    if (start == end)
    {
        caret.MoveTo(caret.GetPosition());
        caret.Show();
        return;
    }

    g_bSelectionReversed = false;
    caret.SetAnchor(start.line, start.offset);
    caret.MoveTo(end, CaretMode::Selection);
    engine.InvertTextRange(dc, start, end);
    ApplyQuickStyle(engine.GetDocument());
}

bool IsNoteMark(const CCharCell* cell)
{
    using enum CellFlag;
    return cell && cell->GetKind() == CellKind::NoteMark &&
           cell->GetFlags().HasAny(FootnoteRef | FootnoteNumber | EndnoteRef | EndnoteNumber);
}

// Just outside the field around the position, at its end or at its start.
CTextPos OutsideField(const CTextPos& position, bool atEnd)
{
    CTextPos outside = position;
    const bool found = atEnd ? outside.FindFieldEnd(FieldEdge::Outside) : outside.FindFieldStart(FieldEdge::Outside);
    return found ? outside : position;
}

} // namespace

void CCmdEngine::StartSelection(CDC& dc, CPoint client)
{
    CFrame* frame = g_textMouse.pressFrame;
    if (CFrame* holder = FindFrameTakingAnchor(*this, client))
    {
        g_textMouse.anchorInPressFrame = false;
        frame = holder;
    }
    if (AnchorAtPress(*this, frame))
        MoveEndTo(*this, dc, frame, client);
}

void CCmdEngine::ExtendSelectionTo(CDC& dc, CPoint client)
{
    pCaret->TakeMovingEnd();
    g_textMouse.drawnEnd = pCaret->GetPosition();
    g_textMouse.holderFrame = nullptr;

    // Text cannot be selected across the cells of a table.
    CFrame* frame = g_textMouse.pressFrame;
    MoveEndTo(*this, dc, frame && !frame->IsTableCell() ? frame : pCaret->GetFrame(), client);
}

void CCmdEngine::DragSelection(CDC& dc, CPoint client)
{
    if (!g_textMouse.drawnEnd.IsValid() || !pCaret->GetAnchor().IsValid())
        return;
    if (!IsPointInClient(client))
        ScrollWhileSelecting(*this, dc, client);
    else if (client == g_textMouse.lastDragPoint)
        return;

    CPage* page = PageFromPoint(client, true);
    if (!page)
        return;
    if (CFrame* other = FindFrameTakingAnchor(*this, client))
    {
        if (g_blockDrag.active)
            InvertBlock(dc, pCaret->GetAnchorLine(), pCaret->GetLine());
        else
            InvertTextRange(dc, pCaret->GetAnchor(), g_textMouse.drawnEnd);
        g_textMouse.anchorInPressFrame = !g_textMouse.anchorInPressFrame;
        if (!AnchorAtPress(*this, other))
            return;
    }
    MoveEndTo(*this, dc, FollowFlow(*this, pCaret->GetFrame(), *page, ClientToPagePoint(*page, client)), client);
}

void CCmdEngine::FinishSelection(CDC& dc, CPoint client, UINT keys)
{
    if (!g_textMouse.drawnEnd.IsValid() || !pCaret->GetAnchor().IsValid())
        return;
    MoveEndTo(*this, dc, pCaret->GetFrame(), client);

    const bool block = std::exchange(g_blockDrag, {}).active;
    pCaret->SettleSelection();
    pCaret->MoveTo(pCaret->GetPosition(), kKeepCaretMode);
    if (pCaret->IsInsertionPoint())
    {
        pCaret->KeepCaretInCellField();
        HitFieldAtCaret(true, true, keys);
        ScrollToCaret();
        return;
    }

    pCaret->SetBlockSelect(block);
    if (const int left = pCaret->GetBlockLeft(); block && left > pCaret->GetBlockRight())
    {
        pCaret->SetBlockLeft(pCaret->GetBlockRight());
        pCaret->SetBlockRight(left);
    }
    ApplyQuickStyle(*pDoc);
}

void CCmdEngine::ExtendSelectionToFields(CDC& dc)
{
    if (!pCaret->IsSelection())
        return;
    const CTextPos anchor = pCaret->GetAnchor();
    const int anchorField = GetFieldIdAt(anchor);
    const int endField = GetFieldIdAt(pCaret->GetPosition());
    if (anchorField == endField)
        return;

    const bool forward = pCaret->IsAnchorFirst();
    if (endField != 0)
        pCaret->MoveTo(OutsideField(pCaret->GetPosition(), forward), kKeepCaretMode);
    if (anchorField != 0)
    {
        const CTextPos outside = OutsideField(anchor, !forward);
        InvertTextRange(dc, anchor, outside);
        pCaret->SetAnchor(outside.line, outside.offset);
    }
}

void CCmdEngine::OnTextDoubleClick(CDC& dc, CPoint client, bool shift)
{
    // In the selection bar, the first click has selected the line.
    const bool inMargin = pCaret->IsMarginSelect();
    if (!pCaret->IsInsertionPoint() && !(inMargin && pCaret->IsSelection()))
        return;
    g_blockDrag = {};

    CLine& line = *pCaret->GetLine();
    const CCharCell* before = line.GetCellAt(pCaret->GetOffset() - 1);
    if (before && before->IsFieldCell() && pCaret->SelectGuideText(true))
        return;

    const bool wholeParagraph = inMargin || shift;
    const int index = std::min(pCaret->GetOffset(), line.GetCellCount() - 1);
    if (!wholeParagraph && IsNoteMark(line.GetCellAt(index)))
    {
        GoToNoteCounterpart(line, index);
        return;
    }

    if (GetTableEditor().IsCellSelectionMode())
        GetTableEditor().ClearCellSelection();
    pCaret->SetFrame(inMargin ? pCaret->GetSelectionStart().GetFrame() : pCaret->GetFrame());
    DeactivateCaret();
    if (wholeParagraph)
        SelectParagraphAt(dc, client);
    else
        SelectWordAt(dc, client);
    RememberCaretPage();
}

void CCmdEngine::OnTextTripleClick(CDC& dc, CPoint client)
{
    if (!pCaret->IsSelection() || !pCaret->GetFrame())
        return;
    // The button's release is no click on the selection.
    g_textMouse = {};
    g_blockDrag = {};
    DeactivateCaret();
    SelectParagraphAt(dc, client);
    RememberCaretPage();
}

void CCmdEngine::SelectParagraphAt(CDC& dc, CPoint client)
{
    if (!pCaret->MoveToPoint(pCaret->GetFrame(), client, false))
        return;
    const CLine& line = *pCaret->GetLine();
    SelectByDoubleClick(*this, dc, {line.GetParagraphStart(), 0}, GetWholeLineEnd(*line.GetParagraphEnd()));
}

void CCmdEngine::SelectWordAt(CDC& dc, CPoint client)
{
    if (!pCaret->MoveToPoint(pCaret->GetFrame(), client, false))
        return;

    CLine* line = pCaret->GetLine();
    const auto isInWord = [line](int index) {
        return line->GetCellAt(index) && !line->GetCellAt(index)->IsWordBreak();
    };
    int start = pCaret->GetOffset();
    int end = start;
    while (isInWord(start - 1))
        --start;
    while (isInWord(end))
        ++end;
    SelectByDoubleClick(*this, dc, {line, start}, {line, end});
}

bool CCmdEngine::HitFieldAtCaret(bool force, bool activate, UINT keys)
{
    if (!pDoc || (pView && pView->IsPreview()))
        return false;

    const bool looks = force || (IsTextMode() && pCaret->IsInsertionPoint());
    const int id = looks ? pCaret->GetFieldIdAtCaret() : 0;
    const CField* field = id != 0 ? pDoc->GetFields().FindById(id) : nullptr;
    if (!field)
    {
        pCaret->SetActiveFieldId(0);
        return false;
    }
    if (!force && id == pCaret->GetActiveFieldId())
        return false;

    pCaret->SetActiveFieldId(id);
    const CFieldHyper* link = pDoc->GetFields().FindHyperlink(id);
    if (!activate || !(pDoc->IsEditLocked() || (keys & MK_CONTROL) || (link && link->IsMemo())))
        return false;
    CFieldList::OpenFieldTarget(*pDoc, *field);
    return true;
}
