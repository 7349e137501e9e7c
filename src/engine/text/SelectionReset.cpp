// Dropping whatever is selected, as every change of mode does.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/geometry/ScopedViewDC.h"
#include "layout/flow/Redraw.h"
#include "model/format/QuickStyle.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "tables/TableEditor.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{

void RememberPageOf(CCmdEngine& engine, const CFrame* frame)
{
    if (frame && frame->GetPage())
        engine.RememberPage(frame->GetPage()->GetNumber());
}

void DeselectFrames(CCmdEngine& engine)
{
    CFramePtrList& frames = engine.GetSelFrames();
    if (frames.IsEmpty())
        return;
    if (const CScopedViewDC dc{engine})
        engine.DrawObjectTracker(*dc, frames, AnchorMarkers::Erase);
    frames.RemoveAll();
}

void PutCaretAway(CCaret& caret)
{
    if (caret.IsInText())
        caret.HideSelection();
    caret.SetMode(CaretMode::None);
    caret.SetBlockSelect(false);
}

} // namespace

void CCmdEngine::ClearSelection()
{
    if (!pDoc)
        return;
    RememberPageOf(*this, pSelFrames->IsEmpty() ? pCaret->GetFrame() : pSelFrames->GetHeadFrame());
    GetTableEditor().LeaveTable();
    DeselectFrames(*this);
    PutCaretAway(*pCaret);
}

void CCmdEngine::DeactivateCaret()
{
    RememberPageOf(*this, pCaret->GetFrame());
    PutCaretAway(*pCaret);
}

void CCmdEngine::LeaveTextMode()
{
    EndQuickStyle();
    DeactivateCaret();
}

void CCmdEngine::EnterTableDrawMode()
{
    if (IsTextMode())
        LeaveTextMode();
    CObjectTracker::SetCursor(EditorCursor::DrawTable);
    nToolMode = ToolMode::Table;
    if (!pSelFrames->IsEmpty())
    {
        InvalidateFrames(*pDoc, *pSelFrames);
        DeselectFrames(*this);
        pCaret->SetMode(CaretMode::None);
    }
    SetSubMode(ObjectSubMode::None);
}

void CCmdEngine::RememberCaretPage()
{
    const CFrame* frame = pCaret->GetFrame();
    if (pCaret->IsInText() && pCaret->GetSelectionStart().GetFrame() == frame)
        RememberPageOf(*this, frame);
}

void CCmdEngine::DrawSelectionMarks(CDC& dc)
{
    if (!pDoc)
        return;
    if (pCaret->IsSelection())
        InvertTextRange(dc, pCaret->GetAnchor(), pCaret->GetPosition());

    const CTableEditor& editor = GetTableEditor();
    if (editor.IsCellSelectionMode() && editor.GetCurrentTable())
        editor.InvertSelection(dc);
    else if (!pSelFrames->IsEmpty())
        DrawObjectTracker(dc, *pSelFrames, AnchorMarkers::Draw);
}
