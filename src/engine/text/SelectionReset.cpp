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
    if (!m_doc)
        return;
    RememberPageOf(*this, m_selFrames->IsEmpty() ? m_caret->GetFrame() : m_selFrames->GetHeadFrame());
    GetTableEditor().LeaveTable();
    DeselectFrames(*this);
    PutCaretAway(*m_caret);
}

void CCmdEngine::DeactivateCaret()
{
    RememberPageOf(*this, m_caret->GetFrame());
    PutCaretAway(*m_caret);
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
    m_toolMode = ToolMode::Table;
    if (!m_selFrames->IsEmpty())
    {
        InvalidateFrames(*m_doc, *m_selFrames);
        DeselectFrames(*this);
        m_caret->SetMode(CaretMode::None);
    }
    SetSubMode(ObjectSubMode::None);
}

void CCmdEngine::RememberCaretPage()
{
    const CFrame* frame = m_caret->GetFrame();
    if (m_caret->IsInText() && m_caret->GetSelectionStart().GetFrame() == frame)
        RememberPageOf(*this, frame);
}

void CCmdEngine::DrawSelectionMarks(CDC& dc)
{
    if (!m_doc)
        return;
    if (m_caret->IsSelection())
        InvertTextRange(dc, m_caret->GetAnchor(), m_caret->GetPosition());

    const CTableEditor& editor = GetTableEditor();
    if (editor.IsCellSelectionMode() && editor.GetCurrentTable())
        editor.InvertSelection(dc);
    else if (!m_selFrames->IsEmpty())
        DrawObjectTracker(dc, *m_selFrames, AnchorMarkers::Draw);
}
