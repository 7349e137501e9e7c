// Backspace, Delete, and the removal of a selection.

#include "control/view/ViewState.h"
#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDef.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TextRecords.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/edit/CellEdit.h"
#include "layout/edit/SelectionChecks.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/SplitTables.h"
#include "layout/notes/Notes.h"
#include "model/frame/Frame.h"
#include "model/page/NoteSettings.h"
#include "model/text/ListNumberCells.h"
#include "model/text/TextRange.h"

namespace
{

constexpr UINT kSimpleBeep = 0xFFFFFFFF;

// Removes a range; once a record cannot be made, `recordUndo` is cleared and the history with it.
bool CutRange(CTavoWordDoc& doc, const CTextPos& start, const CTextPos& end, bool& recordUndo)
{
    if (recordUndo)
    {
        recordUndo = doc.GetUndoManager().AddUndo(UndoAction::DeleteSelection,
                                                  CUndoManager::CaptureDeletedText(doc, start, end));
        if (recordUndo)
            return true;
    }
    return DeleteRange(doc, *start.line, *end.line, start.offset, end.offset);
}

// The joined paragraph keeps the first one's format, unless nothing of the first is left.
void JoinParagraphFormats(const CLine& line, int offset)
{
    CLine* next = line.GetNextInFlow();
    if (!next)
        return;
    next->MarkForLayout();
    if (line.StartsParagraph() && line.EndsParagraph() && offset <= 1)
        return;
    ForEachLine(next, next->GetParagraphEnd(),
                [&](CLine& joined) { joined.SetParaFormatIndex(line.GetParaFormatIndex()); });
}

// The bullet or number that a paragraph end at the position would join to the text before it.
std::optional<CTextRange> FindJoinedListText(const CTextPos& position, CLine& next)
{
    CTextPos end(&next, CountLeadingMarkers(next));
    const CCharCell* first = end.GetCell();
    if (position.offset == 0 || !position.GetCell()->IsParagraphEnd() || !first || !first->IsListNumber())
        return std::nullopt;
    SkipListNumberCells(end);
    return CTextRange(position, end);
}

std::optional<CTextRange> FindWholeField(CTextPos position)
{
    if (position.GetCell()->IsFieldStart())
        ++position.offset;
    CTextRange field(position);
    if (!field.start.FindFieldStart(FieldEdge::Outside) || !field.end.FindFieldEnd(FieldEdge::Outside))
        return std::nullopt;
    return field;
}

// What goes when the cell at the position is deleted, for the cells that are not simply text.
std::optional<CTextRange> FindWholeItem(CTavoWordDoc& doc, const CTextPos& position)
{
    const CTextPos behind(position.line, position.offset + 1);
    switch (position.GetCell()->GetKind())
    {
    case CellKind::NoteMark: return CTextRange(position, behind);
    case CellKind::Anchor:
        if (IsBetweenAnchorCells(doc, *position.line, position.offset) ||
            IsBetweenAnchorCells(doc, *behind.line, behind.offset))
            return std::nullopt;
        return CTextRange(position, behind);
    case CellKind::Field: return FindWholeField(position);
    default: return std::nullopt;
    }
}

bool HoldsTable(CTavoWordDoc& doc, const CLine& line)
{
    return !line.CollectTableAnchors(doc).empty();
}

// A paragraph with nothing in it but its end (and markers).
bool IsEmptyParagraph(const CLine& line)
{
    return line.StartsParagraph() && line.EndsParagraph() && line.GetCellCount() <= CountLeadingMarkers(line) + 1;
}

// A table keeps a paragraph of its own: text joined to it would be spread over the table's width. Only an empty
// paragraph next to a table may be joined to it, which removes the empty one.
bool KeepsTableApart(CTavoWordDoc& doc, const CLine& line, const CLine& next)
{
    return (HoldsTable(doc, line) && !IsEmptyParagraph(next)) || (HoldsTable(doc, next) && !IsEmptyParagraph(line));
}

// The paragraph ends that a selection would take from between a table and text that stays are left in place.
void KeepTableParagraphEnds(CTavoWordDoc& doc, CTextPos& start, CTextPos& end)
{
    CLine* before = end.line->GetPrevInFlow();
    const bool startsParagraph = start.offset == 0 && start.line->StartsParagraph();
    if (before && before->EndsParagraph() && end.offset <= CountLeadingMarkers(*end.line) && !startsParagraph &&
        HoldsTable(doc, *end.line))
        end = CTextPos(before, before->GetCellCount() - 1);

    CLine* after = start.line->GetNextInFlow();
    const CCharCell* kept = end.GetCell();
    if (after && start.offset == start.line->GetCellCount() - 1 && start.GetCell()->IsParagraphEnd() && kept &&
        !kept->IsParagraphEnd() && HoldsTable(doc, *start.line))
        start = CTextPos(after, 0);
}

bool IsEditableText(const CCharCell& cell)
{
    return cell.GetKind() == CellKind::Character ||
           (cell.GetKind() == CellKind::Field && cell.GetFlags().Has(CellFlag::FieldText | CellFlag::LinkOrInput));
}

} // namespace

bool CCaret::DeleteChar(DeleteDirection direction, bool recordUndo)
{
    if (!IsInText() || !GetCurrentFrame() || IsReadOnlyAtCaret())
        return false;
    recordUndo = recordUndo && !g_bProtectUndo;
    const CUndoGroupScope group(pEngine->GetUndoManager());

    if (IsSelection())
        return DeleteSelectionByKey(recordUndo);
    if (direction == DeleteDirection::Backward && IsAtListItemStart(VK_BACK) && pEngine->DecreaseIndent())
        return true;
    // At the outermost level the bullet or number goes first, and the paragraph stays; only the next Backspace joins
    // it to the paragraph before. Joining at once, or leaving the bullet and the paragraph end selected for the next
    // key to replace, ran two items together that the writer meant to keep apart; taking the bullet away first loses
    // nothing, and the next Backspace still joins.
    if (direction == DeleteDirection::Backward && IsBeforeListText() && RemoveParagraphList())
    {
        PickFormatAtCaret();
        return true;
    }

    const CTextPos origin = GetPosition();
    const DoomedCell doomed = MoveToDoomedCell(direction) ? PrepareDeleteAtCaret() : DoomedCell::Nothing;
    if (doomed == DoomedCell::Cell)
        return RemoveListAtCaret() || DeleteCellAtCaret(direction, recordUndo);
    // A key only selects a field, a mark or an object; the next one deletes it. A paragraph end goes at once with the
    // bullet or number behind it, so that no selection is left that the next character typed would replace.
    if (IsSelection())
        return (g_bInKeyInput && doomed == DoomedCell::Selected) || DeleteSelectionByKey(recordUndo);
    SetPosition(origin);
    return false;
}

bool CCaret::MoveToDoomedCell(DeleteDirection direction)
{
    if (direction == DeleteDirection::Backward)
    {
        const CTextPos origin = GetPosition();
        SkipBackwardOverMarkers(true);
        return GetPosition() != origin;
    }

    if (IsAtMarker(SearchDirection::Forward, false))
        SkipForwardOverMarkers(true);
    if (nOffset < pLine->GetCellCount())
        return true;
    CLine* next = NextNonEmptyLine(*pLine);
    if (next)
        SetPosition(next, 0);
    return next != nullptr;
}

DoomedCell CCaret::PrepareDeleteAtCaret()
{
    const CCharCell* cell = IsInsertionPoint() ? GetPosition().GetCell() : nullptr;
    if (!cell)
        return DoomedCell::Nothing;

    if (cell == pLine->GetLastCell())
    {
        // A flow keeps its last cell, and a note's text is never joined with other text.
        CLine* next = pLine->GetNextInFlow();
        if (!next || next->GetNoteNumber() != pLine->GetNoteNumber())
            return DoomedCell::Nothing;
        if (cell->IsParagraphEnd() && KeepsTableApart(GetDocument(), *pLine, *next))
            return DoomedCell::Nothing;
        if (const std::optional<CTextRange> joined = FindJoinedListText(GetPosition(), *next))
        {
            SelectRange(joined->start, joined->end);
            return DoomedCell::Joined;
        }
    }
    if (IsEditableText(*cell))
        return DoomedCell::Cell;

    const std::optional<CTextRange> whole = FindWholeItem(GetDocument(), GetPosition());
    if (!whole)
        return DoomedCell::Nothing;
    SelectRange(whole->start, whole->end);
    return DoomedCell::Selected;
}

bool CCaret::IsBeforeListText() const
{
    if (!g_bInKeyInput || !IsInsertionPoint() || !pLine->StartsParagraph())
        return false;
    const int markers = CountLeadingMarkers(*pLine);
    const CCharCell* first = pLine->GetCellAt(markers);
    return nOffset <= markers && first && first->IsListNumber();
}

bool CCaret::RemoveListAtCaret()
{
    return GetPosition().GetCell()->IsListNumber() && RemoveParagraphList();
}

bool CCaret::RemoveParagraphList()
{
    const CListDef* list = GetLineListDef(GetDocument(), *pLine);
    if (!list)
        return false;
    if (list->IsBulletList())
        pEngine->RemoveBullets();
    else
        pEngine->RemoveNumbering();
    return true;
}

bool CCaret::DeleteCellAtCaret(DeleteDirection direction, bool recordUndo)
{
    Hide();
    const bool joins = GetPosition().GetCell()->IsParagraphEnd();
    if (!DeleteCellsWithUndo(GetDocument(), *pLine, nOffset, 1, direction, recordUndo))
    {
        Show();
        return false;
    }
    if (joins)
        JoinParagraphFormats(*pLine, nOffset);

    const bool mayRejoin = pLine->GetCellCount() == 0 ||
                           (MayRejoinPreviousLine(GetDocument(), *pLine) && !HasWordBreakBefore(*pLine, nOffset));
    RelayoutAfterDeleting(mayRejoin, pLine, joins || !HasPendingKeyInput());
    return true;
}

bool CCaret::DeleteSelectionByKey(bool recordUndo)
{
    if (!CanReplaceSelection())
        return false;

    const bool empty = !HasNonEmptySelection();
    CLine* lastOfBlock = bBlockSelect ? pLine : nullptr;
    if (!RemoveSelectedText(recordUndo))
        return false;

    if (empty)
    {
        MessageBeep(kSimpleBeep);
        Show();
    }
    else
    {
        RelayoutAfterDeleting(true, lastOfBlock ? lastOfBlock : pLine, true);
    }
    return true;
}

void CCaret::RelayoutAfterDeleting(bool mayRejoin, CLine* last, bool fullRedraw)
{
    CTavoWordDoc& doc = GetDocument();
    CLine* previous = mayRejoin ? pLine->GetPrevInFlow() : nullptr;
    CLine* first = previous && !previous->EndsParagraph() ? previous : pLine;
    RedrawFlags redraw = RedrawFlag::YieldToKeys;
    redraw.Set(RedrawFlag::Full, fullRedraw);
    RelayoutEditedLines(doc, first, last, RowFit::Shrink, redraw);
    doc.MarkModified();
    if (!GetCurrentFrame())
        return;

    RelayoutIfTableShrank(doc, *pLine, RowFit::Shrink, redraw);
    RecordFrame(GetFrame());
    if (nOffset > 0)
        PickFormatAtCaret();
    if (!g_bDeleteRepeat)
        Show();
    ApplyPendingRenumber();
    RefitSplitCell();
    pEngine->ScrollToCaret();
}

bool CCaret::RemoveSelectedText(bool recordUndo)
{
    InvertSelection();
    if (!HasNonEmptySelection())
    {
        CollapseTo(GetAnchor());
        return true;
    }

    RedrawLineRange(GetDocument(), pAnchorLine, pLine);
    if (DeleteSelection(recordUndo))
        return true;
    InvertSelection();
    return false;
}

void CCaret::CollapseTo(const CTextPos& position)
{
    bBlockSelect = bMarginSelect = false;
    MoveTo(position, CaretMode::Caret, CaretSync::None);
}

bool CCaret::DeleteSelection(bool recordUndo)
{
    CTavoWordDoc& doc = GetDocument();
    if (!IsSelection() || !pLine || !pAnchorLine || !IsSelectionFieldBalanced(*this) ||
        !IsSelectionEditable(doc, *this))
        return false;
    recordUndo = recordUndo && !g_bProtectUndo;

    CTextPos start(pAnchorLine, GetSelectedSpan(*pAnchorLine).first);
    if (bBlockSelect)
    {
        DeleteBlock(recordUndo);
    }
    else
    {
        CTextPos end = GetPosition();
        KeepTableParagraphEnds(doc, start, end);
        if (start != end && !CutRange(doc, start, end, recordUndo))
            return false;
    }
    CollapseTo(start);
    return true;
}

void CCaret::DeleteBlock(bool recordUndo)
{
    std::vector<CTextRange> ranges;
    ForEachSelectedSpan([&](CLine& line, CellSpan span) {
        if (span.first < span.end)
            ranges.emplace_back(CTextPos(&line, span.first), CTextPos(&line, span.end));
        return true;
    });

    const CUndoGroupScope group(pEngine->GetUndoManager());
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
        CutRange(GetDocument(), range->start, range->end, recordUndo);
}

bool CCaret::DeleteRange(const CTextPos& first, const CTextPos& last)
{
    if (!first.IsValid() || !last.IsValid())
        return false;

    HideSelection();
    ::DeleteRange(GetDocument(), *first.line, *last.line, first.offset, last.offset);
    CollapseTo(first);
    RelayoutRange(GetDocument(), first.line, last.line);
    if (!GetCurrentFrame())
        return false;
    pEngine->ScrollToCaret();
    return true;
}

bool CCaret::CanReplaceSelection()
{
    if (!IsSelection() || !IsSelectionFieldBalanced(*this))
        return false;

    if (const int note = pAnchorLine->GetNoteNumber(); note != 0)
    {
        const CFrame* frame = pAnchorLine->GetFrame();
        if (note != pLine->GetNoteNumber() && frame && (frame->IsBody() || frame->IsNoteArea()))
            return false;
        if (SelectionHasCells(CellKind::NoteMark, CellFlag::EndnoteNumber) ||
            SelectionHasCells(CellKind::NoteMark, CellFlag::FootnoteNumber))
            return false;
    }

    std::optional<wchar_t> openField;
    const bool strayEnd = AnySelectedCell([&](const CCharCell& cell) {
        if (!openField && cell.IsFieldEnd())
            return true;
        if (!openField && cell.IsFieldStart())
            openField = cell.code;
        else if (openField == cell.code && cell.IsFieldEnd())
            openField.reset();
        return false;
    });
    return !strayEnd && !openField;
}

bool CCaret::SelectionHasCells(CellKind kind, CellFlags flags) const
{
    const auto matches = [&](const CCharCell& cell) { return cell.GetKind() == kind && cell.GetFlags() == flags; };
    if (!IsInsertionPoint())
        return AnySelectedCell(matches);
    const CCharCell* cell = GetPosition().GetCell();
    return cell && matches(*cell);
}

void CCaret::ApplyPendingRenumber()
{
    nPendingFootnoteRenumber = 0;
    const int number = std::exchange(nPendingEndnoteRenumber, 0);
    if (number == 0)
        return;

    CTavoWordDoc& doc = GetDocument();
    const bool exists = number <= doc.GetNoteSettings().GetEndnotes().noteCount;
    CLine* line = exists ? FindNoteLine(doc, NoteKind::Endnote, number) : GetLastDocLine(doc);
    if (!line)
        return;
    const CScopedValue running(g_bRelayoutRunning, true);
    RelayoutAndRedraw(doc, line->GetPrevInFlow() ? line->GetPrevInFlow() : line, nullptr, RedrawFlag::Full);
}
