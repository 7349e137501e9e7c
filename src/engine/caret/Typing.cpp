// Characters from the keyboard, the input method and the break commands.

#include "control/view/TavoView.h"
#include "control/view/ViewState.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDef.h"
#include "editsvc/quickcorrect/QuickCorrect.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/FormatRecords.h"
#include "editsvc/undo/records/TextRecords.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "layout/edit/CellEdit.h"
#include "layout/edit/LineEdit.h"
#include "layout/edit/SelectionChecks.h"
#include "layout/edit/Words.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/SplitTables.h"
#include "model/format/QuickStyle.h"
#include "model/frame/Frame.h"
#include "model/text/ListNumberCells.h"

namespace
{

constexpr wchar_t kSelectAllCode = 1; // the character of Ctrl+A
constexpr wchar_t kLastNarrowCode = 254;

// A horizontal rule ends its line as a column break does.
constexpr CellFlags kHorizontalRuleFlags = CellFlag::ColumnBreak;

bool IsShiftDown()
{
    return GetKeyState(VK_SHIFT) < 0;
}

bool IsNarrowText(const CCharCell* cell)
{
    return cell && cell->IsText() && cell->code <= kLastNarrowCode && !cell->IsParagraphEnd();
}

// The flags of a character typed at a position inside a field; nothing outside one.
std::optional<CellFlags> GetFieldTextFlags(const CTextPos& position)
{
    const CCharCell* before = position.GetAdjacentCell(CellSide::Before);
    if (!before || !before->IsFieldCell() || before->IsFieldEnd())
        return std::nullopt;
    return before->GetFlags().Without(CellFlag::FieldStart | CellFlag::FieldPrompt) | CellFlag::FieldText;
}

// The paragraph consists of its bullet or number, and the position stands before its end.
bool IsEmptyListItem(const CTextPos& position)
{
    const CCharCell* cell = position.GetCell();
    const std::span<const CCharCell> before =
        position.line->GetCells().GetRange(CountLeadingMarkers(*position.line), position.offset);
    return cell && cell->IsParagraphEnd() && !before.empty() &&
           std::all_of(before.begin(), before.end(), [](const CCharCell& text) { return text.IsListNumber(); });
}

void ContinueList(CCmdEngine& engine, const CListDef& list)
{
    if (list.IsBulletList())
        engine.ApplyBulletList(list, ListMembership::Keep);
    else
        engine.ApplyNumberingList(list, 0, ListMembership::Keep);
}

// The composition that is taken back was recorded when it came; the history must lose it too.
void ForgetInsertion(CUndoManager& undo, int count)
{
    const CUndoRecord* top = undo.GetUndoStack().GetTop();
    const auto* run =
        top && top->action == UndoAction::InsertText ? dynamic_cast<CUndoCellRun*>(top->data.get()) : nullptr;
    if (run && run->count == count)
        undo.GetUndoStack().Pop();
    else
        undo.ClearUndo();
}

// A paragraph end typed before the end of its paragraph passes that end on to the new paragraph below. The end may
// keep a format given while its paragraph was empty, which the text typed later does not have; the new empty
// paragraph must type as the caret does, so its end takes the caret's format.
CCharCell* GetEndPassedOn(const CCaret& caret)
{
    CLine& line = *caret.GetLine();
    CCharCell* mark = line.GetCellAt(caret.GetOffset());
    if (!mark || mark != line.GetLastCell() || !mark->IsParagraphEnd() || mark->GetKind() != CellKind::Character ||
        !mark->GetFlags().IsEmpty())
        return nullptr;
    return mark->formatIndex == caret.GetFormatIndex() ? nullptr : mark;
}

void GiveCaretFormat(CTavoWordDoc& doc, const CCaret& caret, CCharCell& mark, bool recordUndo)
{
    if (recordUndo)
    {
        const CTextPos at = caret.GetPosition();
        std::unique_ptr<CUndoCharFormats> before = CUndoManager::CaptureTextRange(doc, at, at);
        if (before)
            before->markFormat = mark.formatIndex;
        doc.GetUndoManager().AddUndo(UndoAction::CharFormat, std::move(before));
    }
    mark.formatIndex = caret.GetFormatIndex();
}

} // namespace

void CCaret::OnChar(wchar_t code, bool recordUndo)
{
    if (GetDocument().IsEditLocked())
        return;

    if (code == VK_ESCAPE)
    {
        if (CTavoView* view = pEngine->GetView())
            view->OnEscape();
    }
    else if (!IsInText())
    {
        if (code == VK_BACK)
            pEngine->DeleteForward();
    }
    else if (code == VK_BACK)
    {
        bImeComposing = false;
        DeleteChar(DeleteDirection::Backward);
    }
    else
    {
        if (code == VK_RETURN || code == kParagraphEndCode)
            code = IsShiftDown() ? kLineBreakCode : kParagraphEndCode;
        TypeChar(code, CellKind::Character, {}, recordUndo);
    }
    g_nStickyX.reset();
}

bool CCaret::CanTypeHere()
{
    return IsInText() && GetCurrentFrame() && IsSelectionFieldBalanced(*this) &&
           !IsBetweenAnchorCells(GetDocument(), *pLine, nOffset);
}

bool CCaret::CanCompose()
{
    return IsInsertionPoint() && !GetDocument().IsEditLocked() && !IsReadOnlyAtCaret() && CanTypeHere();
}

bool CCaret::TypeChar(wchar_t code, CellKind kind, CellFlags flags, bool recordUndo)
{
    CTavoWordDoc& doc = GetDocument();
    if ((doc.IsEditLocked() && !doc.IsInApiCall()) || code == kSelectAllCode || IsReadOnlyAtCaret() || !CanTypeHere())
        return false;
    recordUndo = recordUndo && !g_bProtectUndo;

    EndOtherTools();
    if (code == kTabCode && IsAtListItemStart(VK_TAB) &&
        (IsShiftDown() ? pEngine->DecreaseIndent() : pEngine->IncreaseIndent()))
        return true;
    // Text typed in front of a paragraph's number would stand outside the list item; it goes behind the number.
    if (IsInsertionPoint() && code != kParagraphEndCode && pLine->StartsParagraph())
    {
        const CCharCell* first = pLine->GetCellAt(CountLeadingMarkers(*pLine));
        CTextPos behind = GetPosition();
        if (nOffset <= CountLeadingMarkers(*pLine) && first && first->IsListNumber() && SkipListNumberCells(behind))
            MoveTo(behind, kKeepCaretMode, CaretSync::None);
    }
    if (g_bInKeyInput && IsInsertionPoint())
        RunTypingServices(code);

    // A character that does more than extend the text is one undo step with all that it does.
    const bool replaces = IsSelection();
    std::optional<CUndoGroupScope> group;
    if (replaces || g_bOverwrite || (code == kParagraphEndCode && pLine->GetParagraphStart()->GetListDefNumber() != 0))
        group.emplace(doc.GetUndoManager());

    if (g_bOverwrite && !ReplaceChar(code, ReplaceMode::Overwrite, recordUndo))
        return false;
    if (replaces && !(CanReplaceSelection() && RemoveSelectedText(recordUndo)))
        return false;

    std::optional<CListDef> list;
    if (const CListDef* continued = code == kParagraphEndCode ? PrepareNewParagraph() : nullptr)
        list = *continued;
    if (CCharCell* mark = code == kParagraphEndCode && IsInsertionPoint() ? GetEndPassedOn(*this) : nullptr)
    {
        if (!group)
            group.emplace(doc.GetUndoManager());
        GiveCaretFormat(doc, *this, *mark, recordUndo);
    }
    InsertTypedCell(code, kind, flags, recordUndo);
    // A character added to a line repaints what its relayout moved, not all that follows it on the screen: the
    // relayout widens the repaint itself when text moved up or left the frame.
    const bool grows = !replaces && !g_bOverwrite && code != kParagraphEndCode;
    RelayoutInsertion(*pLine, *pLine, replaces ? RowFit::Auto : RowFit::Grow,
                      grows ? RedrawFlags(RedrawFlag::YieldToKeys) : RedrawFlag::YieldToKeys | RedrawFlag::Full);
    if (list)
        ContinueList(*pEngine, *list);
    pEngine->ScrollToCaret();
    return true;
}

void CCaret::EndOtherTools()
{
    if (!pEngine->IsTextMode() && pEngine->GetSubMode() == ObjectSubMode::TablePen)
    {
        pEngine->SetToolMode(ToolMode::Text);
        pEngine->SetSubMode(ObjectSubMode::None);
    }
    EndQuickStyle();
}

void CCaret::RunTypingServices(wchar_t code)
{
    if (GetEditorOptions().edit.quickCorrect && !CQuickCorrect::IsWordChar(code))
        GetQuickCorrect().CorrectOnTyping(GetDocument());
    if (IsWordSeparator(code, {}, WordBreaks::BlanksOnly))
        AutoLinkWord();
}

const CListDef* CCaret::PrepareNewParagraph()
{
    CLine* next = pLine->GetNextInFlow();
    if (next && GetCaretParaFormat()->firstIndent != 0)
        next->MarkForLayout();

    const CCharCell* cell = pLine->GetCellAt(nOffset);
    const bool atParagraphStart = nOffset == 0 && pLine->StartsParagraph();
    if (!g_bInKeyInput || atParagraphStart || (cell && cell->IsListNumber()))
        return nullptr;

    const CListDef* list = GetLineListDef(GetDocument(), *pLine->GetParagraphStart());
    if (!list || !IsEmptyListItem(GetPosition()))
        return list;
    // Return on an item that holds only its bullet or number ends the list: the bullet goes, and the paragraph end is
    // still typed, so the list is followed by an empty paragraph and the caret stands in a new one below it. The new
    // paragraph, here as after any other, takes the format and style of the one it was split from.
    DeleteChar(DeleteDirection::Backward);
    return nullptr;
}

void CCaret::JoinWrappedLineAbove(std::wstring_view text)
{
    CLine* previous = pLine->GetPrev();
    if (text.empty() || !previous || previous->EndsParagraph() || IsEndMark(previous->GetLastCell()))
        return;

    // A paragraph end or a separator ends the line's first word where the caret stands.
    const auto endsWord = [](wchar_t code) {
        return code == kParagraphEndCode || IsWordSeparator(code, {}, WordBreaks::Separators);
    };
    const bool endsFirstWord = nOffset > 0 && std::any_of(text.begin(), text.end(), endsWord) &&
                               !HasWordBreakBefore(*pLine, nOffset) && MayRejoinPreviousLine(GetDocument(), *pLine);
    if (nOffset == 0 || (endsFirstWord && MoveLeadingCells(*pLine, nOffset, *previous, this)))
        SetPosition(previous, previous->GetCellCount());
}

void CCaret::InsertTypedCell(wchar_t code, CellKind kind, CellFlags flags, bool recordUndo)
{
    Hide();
    if (const std::optional<CellFlags> fieldFlags = GetFieldTextFlags(GetPosition()))
    {
        kind = CellKind::Field;
        flags = *fieldFlags;
    }
    JoinWrappedLineAbove({&code, 1});

    const CCharCell cell = MakeCharCell(pEngine->GetCharFormats(), code, GetFormatIndex(), kind, flags);
    InsertCell(GetDocument(), *pLine, nOffset, cell, recordUndo);
    SkipForwardOverMarkers(false);
}

void CCaret::RelayoutInsertion(CLine& first, CLine& last, RowFit fit, RedrawFlags flags)
{
    if (first.IsPlaced() || last.IsPlaced())
        RelayoutEditedLines(GetDocument(), &first, &last, fit, flags);
    // A line not yet placed is laid out from here on. The caret is then shown and the split cell refitted (and the
    // typing goes on to continue a list and scroll) as for a placed line: the relayout does none of these.
    else if (&first == &last)
        RelayoutFromLine(GetDocument(), &first);
    else
        RelayoutRange(GetDocument(), &first, &last);
    RecordFrame(GetFrame());
    Show();
    RefitSplitCell();
}

bool CCaret::ReplaceChar(wchar_t code, ReplaceMode mode, bool recordUndo)
{
    if (mode == ReplaceMode::Overwrite)
        return DeleteOverwrittenText(code, recordUndo && !g_bProtectUndo);
    if (!CanCompose())
        return false;

    CTavoWordDoc& doc = GetDocument();
    // The character being composed may have wrapped to the end of the previous line, the same text position. A line
    // that ends its paragraph is another paragraph: its end is behind its paragraph mark, where no caret may stand,
    // and nothing there is being composed.
    if (CLine* previous = nOffset == 0 ? pLine->GetPrevInFlow() : nullptr; previous && !previous->EndsParagraph())
        MoveTo(previous, previous->GetCellCount(), kKeepCaretMode, CaretSync::None);

    if (CCharCell* composed = pLine->GetCellAt(nOffset - 1);
        composed && composed->IsText() && composed->code > kLastNarrowCode)
    {
        Hide();
        composed->code = code;
        RedrawLineRangeEx(doc, pLine, pLine);
        Show();
    }

    CLine* next = pLine->GetNextInFlow();
    if (next && pLine->GetFrame()->IsBody() && doc.GetPendingPage() > 0 && !HasPendingKeyInput())
        RelayoutAndRedraw(doc, next, next);
    return true;
}

bool CCaret::DeleteOverwrittenText(wchar_t code, bool recordUndo)
{
    if (!IsInsertionPoint() || code == kParagraphEndCode || code == kTabCode)
        return true;
    if (CLine* next = nOffset >= pLine->GetCellCount() ? pLine->GetNextInFlow() : nullptr)
        MoveTo(next, 0, kKeepCaretMode, CaretSync::None);

    const CCharCell* cell = pLine->GetCellAt(nOffset);
    if (!cell || !cell->IsText() || cell->IsParagraphEnd())
        return true;

    const bool takesTwo =
        code >= kFirstWideFontCode && IsNarrowText(cell) && IsNarrowText(pLine->GetCellAt(nOffset + 1));
    return DeleteCellsWithUndo(GetDocument(), *pLine, nOffset, takesTwo ? 2 : 1, DeleteDirection::Forward, recordUndo);
}

void CCaret::DeleteBack(int count)
{
    if (count <= 0 || !CanCompose())
        return;

    CTextPos start = GetPosition();
    for (int left = count; left > 0; --left)
    {
        if (start.StepBack() == StepResult::None)
            return;
    }
    if (::DeleteRange(GetDocument(), *start.line, *pLine, start.offset, nOffset))
    {
        ForgetInsertion(pEngine->GetUndoManager(), count);
        MoveTo(start, kKeepCaretMode, CaretSync::None);
    }
}

bool CCaret::IsAtListItemStart(UINT key) const
{
    const CFrame* frame = IsInText() ? GetCurrentFrame() : nullptr;
    if (!g_bInKeyInput || !frame || frame->IsHeaderOrFooter())
        return false;
    if (key == VK_BACK)
    {
        return IsInsertionPoint() && pLine->StartsParagraph() && pLine->GetListLevel() != 0 &&
               nOffset <= CountLeadingMarkers(*pLine);
    }

    const CTextPos start = GetSelectionStart();
    if (start.line != pLine)
        return true;
    CTextPos text(pLine, 0);
    return pLine->StartsParagraph() &&
           (start.offset == 0 || (SkipListNumberCells(text) && text.offset >= start.offset));
}

bool CCaret::IsInBodyText() const
{
    const CFrame* frame = IsInsertionPoint() ? GetCurrentFrame() : nullptr;
    return frame && frame->IsBody() && frame->GetPage() && pLine->GetNoteNumber() == 0;
}

bool CCaret::InsertBreak(wchar_t code, CellFlags flags)
{
    RedrawLineRange(GetDocument(), pLine, pLine->GetList()->GetTail());
    return TypeChar(code, CellKind::Character, flags);
}

bool CCaret::InsertColumnBreak()
{
    return IsInBodyText() && InsertBreak(kParagraphEndCode, CellFlag::ColumnBreak);
}

bool CCaret::InsertPageBreak()
{
    return IsInBodyText() && InsertBreak(kParagraphEndCode, CellFlag::PageBreak);
}

bool CCaret::InsertHorizontalLine()
{
    return IsInsertionPoint() && GetCurrentFrame() && InsertBreak(kHorizontalRuleCode, kHorizontalRuleFlags);
}
