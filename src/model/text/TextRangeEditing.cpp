// Changing the text of a range.

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/FormatRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/edit/CellEdit.h"
#include "layout/edit/Words.h"
#include "layout/flow/Relayout.h"
#include "model/text/Line.h"
#include "model/text/TextLocation.h"
#include "model/text/TextRange.h"

namespace
{
// The format index for new text that is to look like this cell.
std::uint16_t GetTextFormatLike(const CCharCell* model)
{
    CCharCell cell = model ? *model : CCharCell();
    if (!cell.IsText())
        cell.SetKindAndFlags(CellKind::Character, {});
    return cell.formatIndex;
}

std::uint16_t GetTextFormatAt(const CTextPos& position)
{
    const CCharCell* after = position.GetAdjacentCell(CellSide::After);
    return GetTextFormatLike(after ? after : position.GetAdjacentCell(CellSide::Before));
}

CCharCellArray MakeCells(std::wstring_view text, std::uint16_t formatIndex)
{
    CCharCellArray cells;
    for (const wchar_t code : text)
        cells.AppendCell({formatIndex, code});
    return cells;
}

// Leaves the position behind the cells.
void InsertCells(CTavoWordDoc& document, CTextPos& position, const CCharCellArray& cells, bool withUndo)
{
    if (cells.IsEmpty() || !position.IsValid())
        return;
    if (withUndo)
    {
        InsertCellsIntoLine(document, *position.line, position.offset, cells, true);
        position.offset += cells.GetCount();
        return;
    }
    for (const CCharCell cell : cells) // this way leaves the undo history to the caller
    {
        position.InsertCell(cell, false);
        ++position.offset;
    }
}

// Only ASCII letters change their case.
wchar_t WithCase(wchar_t code, bool upper)
{
    return !IsAsciiLetter(code) ? code : upper ? ToUpper(code) : ToLower(code);
}

void ChangeCaseOfCells(const CTextRange& range, CaseMode mode)
{
    const bool lowerTheRest = range.HasNoLowercase();
    wchar_t previous = kSpaceCode;
    range.ForEachCell(StepMode::InFlow, [&](const CTextPos& position, CCharCell& cell) {
        if (!cell.IsText())
            return true;
        // A paragraph that opens with a bookmark, a field marker or an object still has its first letter
        // capitalised: the initial is the first text cell, not the first cell.
        const bool isInitial = mode == CaseMode::Title
                                   ? IsWordSeparator(previous, {}, WordBreaks::Separators)
                                   : position.line->StartsParagraph() && &cell == position.line->GetFirstTextCell();
        previous = cell.code;
        if (mode == CaseMode::Upper || mode == CaseMode::Lower)
            cell.code = WithCase(cell.code, mode == CaseMode::Upper);
        else if (mode == CaseMode::Toggle)
            cell.code = WithCase(cell.code, cell.code != WithCase(cell.code, true));
        else if (isInitial || lowerTheRest)
            cell.code = WithCase(cell.code, isInitial);
        position.line->MarkForLayout();
        return true;
    });
}
} // namespace

bool CTextRange::ReplaceText(CCmdEngine& engine, std::wstring_view text)
{
    if (!IsValid())
        return false;
    CTavoWordDoc& document = engine.GetDocument();
    CTextLocation startLocation;
    startLocation.Set(document, start);
    const CCharCellArray cells = MakeCells(text, GetTextFormatAt(start));
    if (!ReplaceCellsWithUndo(document, *start.line, start.offset, CountChars(CellCount::All), &cells, {}))
        return false;

    CTextLocation endLocation = startLocation;
    endLocation.offset += cells.GetCount();
    end = {start.line, start.offset + cells.GetCount()};
    RelayoutAndRedraw(document, start.line, end.line);
    SetBoth(startLocation.Resolve(document).value_or(start), endLocation.Resolve(document).value_or(end));
    return true;
}

bool CTextRange::InsertChars(CTavoWordDoc& document, std::wstring_view text, CellKind kind, CellFlags flags)
{
    if (!DeleteContents(document) || !end.IsValid())
        return false;
    const CCharCell* neighbour = end.line->GetCellAt(std::max(end.offset - 1, 0));
    CCharCell model{GetTextFormatLike(neighbour)};
    if (end.line->GetCellCount() == 1)
        model.SetKindAndFlags(CellKind::Character, {});
    model.SetKindAndFlags(kind != CellKind::Character ? kind : model.GetKind(),
                          !flags.IsEmpty() ? flags : model.GetFlags());
    start = end;
    InsertCells(document, end, MakeCells(text, model.formatIndex), true);
    return true;
}

bool CTextRange::DeleteContents(CTavoWordDoc& document)
{
    if (const RangeState state = GetState(); state != RangeState::Filled)
        return state == RangeState::Empty;
    CCaret& caret = document.GetCaret();
    ApplyToCaret(caret);
    caret.DeleteChar(DeleteDirection::Forward);
    SetFromCaret(caret);
    if (!document.GetEngine().IsTextMode())
        caret.Hide();
    return GetState() == RangeState::Empty;
}

bool CTextRange::ChangeCase(CCaret& caret, CaseMode mode)
{
    SetFromCaret(caret);
    if (!IsValid())
        return false;
    CCmdEngine& engine = caret.GetEngine();
    caret.Hide();
    if (caret.IsSelection())
        InvertHighlight(engine);
    if (mode == CaseMode::Sentence)
        SelectParagraph();
    else if (mode == CaseMode::Title || !caret.IsSelection())
        SelectWord();

    CTavoWordDoc& document = engine.GetDocument();
    if (!g_bProtectUndo && GetState() == RangeState::Filled)
        document.GetUndoManager().AddUndo(UndoAction::CharFormat, CUndoManager::CaptureTextCase(document, start, end));
    ChangeCaseOfCells(*this, mode);
    document.MarkModified();
    SelectAndShow(engine);
    start = end;
    return true;
}
