// The Delete key: characters, selected text, the text of selected cells, or selected objects.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/ObjectRecords.h"
#include "editsvc/undo/records/TableRecords.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameAnchors.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "tables/TableEditor.h"

namespace
{

// Dropping the payload deletes what it holds for good.
void KeepForUndo(CUndoManager& undo, UndoAction action, std::unique_ptr<CUndoData> removed, bool recordUndo)
{
    if (recordUndo && !g_bProtectUndo)
        undo.AddUndo(action, std::move(removed));
    else
        undo.ClearUndo();
}

bool ClearSelectedCells(CCmdEngine& engine)
{
    CTableEditor& editor = engine.GetTableEditor();
    if (editor.SelectionHasFlaggedContent())
        return false;
    std::unique_ptr<CUndoData> contents = CUndoManager::CaptureCellContents(engine);
    if (!contents)
        return false;

    editor.ClearSelectedFormulas();
    editor.UpdateChangedCells();
    if (const std::vector<CTableCell*> cells = editor.GetSelectedCells(); !cells.empty())
        editor.SyncToCaretCell(cells.front()->GetFrame());
    engine.GetCaret().SetMode(CaretMode::None);
    KeepForUndo(engine.GetUndoManager(), UndoAction::CellContents, std::move(contents), true);
    engine.GetDocument().MarkModified();
    return true;
}

bool DeleteCharacters(CCaret& caret, int count)
{
    bool deleted = false;
    // A key that selects a field or an object, instead of deleting it, ends the run.
    for (int left = count; left > 0 && caret.IsInsertionPoint(); --left)
    {
        const CScopedValue repeat(g_bDeleteRepeat, left > 1);
        if (!caret.DeleteChar(DeleteDirection::Forward))
            break;
        deleted = true;
    }
    if (!caret.IsShown())
        caret.Show();
    return deleted;
}

void DeleteInlineObject(CTavoWordDoc& doc, const CTextPos& anchor, bool recordUndo)
{
    CLine* previous = anchor.line->GetPrevInFlow();
    std::unique_ptr<CUndoData> removed = CUndoManager::CaptureInlineObject(doc, anchor);
    if (!removed)
        DeleteAnchoredFrameAt(doc, *anchor.line, anchor.offset);
    KeepForUndo(doc.GetUndoManager(), UndoAction::DeleteInlineObject, std::move(removed), recordUndo);

    CLine* line = CLine::IsLive(anchor.line) ? anchor.line : nullptr;
    RelayoutEditedLines(doc, previous ? previous : line, line, RowFit::Shrink, RedrawFlag::Full);
}

void DeleteFloatingObjects(CTavoWordDoc& doc, CFramePtrList& frames, bool recordUndo)
{
    std::unique_ptr<CUndoData> removed = CUndoManager::CaptureObjectSet(doc, frames);
    if (!removed)
    {
        frames.DetachAnchors();
        frames.UnlinkFrames();
    }
    KeepForUndo(doc.GetUndoManager(), UndoAction::DeleteObjects, std::move(removed), recordUndo);
}

CFramePtrList GetUnprotectedFrames(const CFramePtrList& frames)
{
    CFramePtrList unprotected;
    for (CFrame* frame : frames)
    {
        if (!frame->IsProtected())
            unprotected.AddTail(frame);
    }
    return unprotected;
}

} // namespace

bool CCmdEngine::DeleteForward(int count)
{
    if (pDoc->IsEditLocked())
        return false;

    const CTableEditor& editor = GetTableEditor();
    if (!pCaret->IsActive() && editor.GetCurrentTable() && editor.IsCellSelectionMode())
        return ClearSelectedCells(*this);
    if (pCaret->IsInsertionPoint())
        return DeleteCharacters(*pCaret, count);
    if (!pCaret->IsSelection())
    {
        // The selection is emptied only when its objects go.
        const bool hadObjects = !pSelFrames->IsEmpty();
        DeleteSelectedObjects(true);
        return hadObjects && pSelFrames->IsEmpty();
    }
    if (!pCaret->DeleteChar(DeleteDirection::Backward))
        return false;
    RelayoutEditedLines(*pDoc, pCaret->GetLine(), pCaret->GetLine(), RowFit::Shrink);
    return true;
}

void CCmdEngine::DeleteSelectedObjects(bool recordUndo)
{
    CFramePtrList doomed = GetUnprotectedFrames(*pSelFrames);
    const CFrame* first = doomed.GetHeadFrame();
    CPage* page = first ? first->GetPage() : nullptr;
    if (!page || pCaret->IsReadOnlyAtCaret())
        return;

    std::optional<CTextPos> anchor;
    if (first->IsInline())
    {
        anchor = FindAnchorCellOfFrame(*pDoc, *page, first->GetId(), AnchorScope::WholeDocument);
        if (!anchor)
            return;
    }

    const bool textWrapped = !anchor && doomed.HasWrappingFrame();
    InvalidateFrames(*pDoc, *pSelFrames);
    ClearSelection();
    if (anchor)
        DeleteInlineObject(*pDoc, *anchor, recordUndo);
    else
        DeleteFloatingObjects(*pDoc, doomed, recordUndo);

    if (textWrapped)
    {
        RebuildPageWrapList(*page);
        RelayoutPage(*pDoc, *page);
    }
    else if (pView)
    {
        pView->InvalidateDocRect();
    }
    pDoc->MarkModified();
}
