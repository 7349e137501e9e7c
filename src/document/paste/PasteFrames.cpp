// Pastes fragments of objects and of table cells.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "document/paste/PasteUndo.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/ObjectRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameMoves.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "tables/TableEditor.h"
#include "tables/paging/TableParts.h"

namespace
{
// A copy pasted exactly over its original could not be seen or picked apart from it, and the paste would look as if
// it had done nothing; so it is set off by a small step.
constexpr int kPasteOffsetInMillimetres = 2;

bool BindFrames(CTavoWordDoc& document, CClipboardData& fragment, CPage& page)
{
    // The anchors in the frames' text still name the fragment's frames, so they are not followed.
    fragment.selectedFrames->SetOwner(&page, Propagate::TableCells | Propagate::GroupMembers);
    return fragment.RemapFrames(document, *fragment.selectedFrames);
}

// Forward, or back where that would leave the page; never beyond its near edge, so that the step never puts a part of
// the frame off the page that the forward step was turned back to avoid.
int ChooseShift(int nearEdge, int farEdge, int pageLength)
{
    const int step = MillimetresToTwips(kPasteOffsetInMillimetres);
    return farEdge + step <= pageLength ? step : -std::clamp(nearEdge, 0, step);
}

// Moves a pasted frame off the frames that it would cover exactly, such as the one that it was copied from.
void OffsetPastedFrame(CTavoWordDoc& document, CPage& page, CFrame& frame)
{
    for (const CFrame& other : document.GetActiveFloatingFrames())
    {
        const CRect rect = frame.GetRect();
        if (&other != &frame && other.GetPage() == &page && other.GetRect() == rect)
            MoveFrame(document, page, frame, ChooseShift(rect.left, rect.right, page.GetPaperWidth()),
                      ChooseShift(rect.top, rect.bottom, page.GetPaperHeight()));
    }
}

// A table fills its lines, so the text goes on in the line after its last part.
void MoveCaretBehindTable(CTavoWordDoc& document, CTable& table)
{
    const CTextPos anchor = FindTableFrameAnchor(document, GetLastTablePart(document, table).GetFrame());
    if (!anchor.line)
        return;
    CLine* next = anchor.offset + 1 == anchor.line->GetCellCount() ? anchor.line->GetNextInFlow() : nullptr;
    document.GetCaret().MoveTo(next ? CTextPos(next, 0) : CTextPos(anchor.line, anchor.offset + 1));
}

void InsertAtCaret(CTavoWordDoc& document, std::unique_ptr<CFrame> pasted)
{
    CCmdEngine& engine = document.GetEngine();
    CCaret& caret = document.GetCaret();
    const CTextPos target = caret.GetPosition();
    const CPasteUndo undo(document, target);

    CFrame& frame = engine.InsertAnchorCell(*target.line, target.offset, std::move(pasted), false);
    engine.SetToolMode(ToolMode::Text);
    caret.MoveTo(target.line, target.offset + 1);
    if (CTableCell* cell = target.GetFrame()->GetTableCell(); cell && document.IsWebLayout())
        document.GetTableEditor().WidenCellForObject(*cell, frame.GetOuterWidth());
    RelayoutEditedLines(document, caret.GetLine()->GetParagraphStart(), caret.GetLine());
    if (CFrame::IsLive(&frame))
    {
        InvalidateFrame(document, frame);
        if (CTable* table = frame.GetTable())
            MoveCaretBehindTable(document, *table);
    }
    undo.Record(caret.GetPosition());
    document.MarkModified();
    caret.Show();
}

void PlaceFloating(CTavoWordDoc& document, CPage& page, CFrameList& pasted)
{
    CCmdEngine& engine = document.GetEngine();
    CTavoView* view = document.GetView();
    if (view && !engine.IsObjectMode())
        view->EnterObjectMode();
    engine.ClearSelection();

    CFramePtrList& selection = document.GetSelectedFrames();
    for (CFrame& next : pasted)
    {
        CFrame& frame = *document.GetActiveFloatingFrames().AddTail(next.Unlink());
        OffsetPastedFrame(document, page, frame);
        frame.SetPlacement(FramePlacement::Floating);
        selection.AddTail(&frame);
        frame.AttachAnchor();
        frame.UpdateAnchorOffset();
    }

    if (view)
        view->ScrollRectIntoView(engine.PageToClientRect(page, selection.GetBoundingRect()));
    InvalidateFrames(document, selection);
    if (!g_bProtectUndo)
        document.GetUndoManager().AddUndo(UndoAction::PasteObjects, CUndoManager::CaptureObjectSelection(selection));
    RelayoutAroundObjects(document, selection);
    document.MarkModified();
}
} // namespace

void CTavoWordDoc::PasteFrames(CClipboardData& fragment)
{
    if (!fragment.selectedFrames || fragment.selectedFrames->IsEmpty())
        return;
    const bool goesIntoText = fragment.selectedFrames->GetCount() == 1 && m_caret->IsActive();
    if (goesIntoText && (m_caret->IsReadOnlyAtCaret() || !PreparePasteTarget()))
        return;

    CPage* page = m_engine->GetCurrentPage();
    if (!page || !BindFrames(*this, fragment, *page))
        return;
    if (goesIntoText)
        InsertAtCaret(*this, fragment.selectedFrames->GetHead()->Unlink());
    else
        PlaceFloating(*this, *page, *fragment.selectedFrames);
}

void CTavoWordDoc::PasteIntoCells(CClipboardData& fragment)
{
    CPage* page = m_engine->GetCurrentPage();
    const CFrame* block = fragment.selectedFrames ? fragment.selectedFrames->GetHead() : nullptr;
    if (!page || !block || !block->GetTable() || !BindFrames(*this, fragment, *page))
        return;
    if (m_tableEditor->PasteIntoCells(*block->GetTable()))
    {
        m_caret->SetMode(CaretMode::None);
        m_tableEditor->UpdateChangedCells();
        MarkModified();
    }
}
