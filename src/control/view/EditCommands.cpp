// New, the Edit menu, and the switches of the View menu.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/search/TextSearch.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/Menu.h"
#include "framework/window/WinApp.h"
#include "layout/frames/FrameAnchors.h"
#include "model/format/QuickStyle.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "resources/ids/CommandIds.h"
#include "tables/TableEditor.h"
#include "ui/bars/ToolBars.h"
#include "ui/frame/MainFrame.h"

namespace
{
// The option that a command of the View menu switches.
ViewOption GetOptionOf(UINT commandId)
{
    switch (commandId)
    {
    case ID_VIEW_PARAGRAPH_MARKS: return ViewOption::ParagraphMarks;
    case ID_VIEW_SPACES: return ViewOption::Spaces;
    case ID_VIEW_GRID: return ViewOption::ShowGrid;
    default: return ViewOption::Ruler;
    }
}

// An object in the text is selected with the caret at its anchor.
void PutCaretAtSelectedObject(CTavoWordDoc& doc)
{
    const CFrame* frame = doc.GetSelectedFrames().GetHeadFrame();
    if (!frame || !frame->IsInline())
        return;
    if (const std::optional<CTextPos> anchor = FindFrameAnchor(doc, frame->GetId()))
        doc.GetCaret().MoveTo(*anchor, CaretMode::Object, CaretSync::Table);
}
} // namespace

void CTavoView::OnFileNew()
{
    StartNewDocument();
}

bool CTavoView::StartNewDocument()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    if (!m_pWordDoc->SaveModified())
        return false;

    const bool wasWebLayout = m_pWordDoc->IsWebLayout();
    CCaret& caret = GetCaret();
    caret.Hide();
    // The new document has no file: the untitled name taken as a path would be a file in the current folder, which
    // Save would then write without asking, and which the recent files would list.
    m_pWordDoc->ClearPathName();
    m_pWordDoc->OnNewDocument();
    m_pWordDoc->ResetContents();
    m_pWordDoc->InitDocument();
    if (m_pWordDoc->GetCustomerCode() == CustomerCode::Edition7)
        m_pEngine->UpdateScrollExtent();
    caret.MoveTo(m_pWordDoc->GetFirstLine(), 0, kKeepCaretMode);
    caret.Show();
    RefreshZoomAndScrollBars(FreshView::Yes);
    m_pFrame->GetFormatBar().GetStyleCombo().FillFromDocument(*m_pWordDoc);

    bool& forceWeb = m_pControl->GetOptions().IsForceWeb;
    if (!m_pWordDoc->IsWebLayout() && (wasWebLayout || forceWeb))
    {
        const CScopedValue allowSwitch(forceWeb, false);
        SendMessage(WM_COMMAND, ID_VIEW_WEB_LAYOUT);
        m_pWordDoc->MarkModified(false);
    }
    Invalidate();
    return true;
}

void CTavoView::OnEditUndoRedo(UINT commandId)
{
    CUndoManager& history = m_pEngine->GetUndoManager();
    const bool undo = commandId == ID_EDIT_UNDO;
    // With nothing to undo the command does nothing: the failed Undo would clear the history, the redo steps too.
    if (undo ? !history.CanUndo() : !history.CanRedo())
        return;
    const CWaitCursor wait;
    if (undo ? history.Undo(*m_pEngine) : history.Redo(*m_pEngine))
        PutCaretAtSelectedObject(*m_pWordDoc);
    else
        history.ClearUndo();
}

void CTavoView::OnUpdateEditUndoRedo(CCmdUI& command)
{
    const CUndoManager& history = m_pEngine->GetUndoManager();
    command.Enable(!m_pWordDoc->IsEditLocked() &&
                   (command.GetID() == ID_EDIT_UNDO ? history.CanUndo() : history.CanRedo()));
}

void CTavoView::OnEditClear()
{
    m_pEngine->DeleteForward();
}

void CTavoView::OnUpdateEditClear(CCmdUI& command)
{
    const CCaret& caret = GetCaret();
    const bool hasSelection =
        !m_pWordDoc->GetSelectedFrames().IsEmpty() || caret.IsSelection() || caret.GetMode() == CaretMode::Object;
    const bool inFreeCells = IsInTable() && !m_pEngine->GetTableEditor().SelectionHasFlaggedContent();
    command.Enable(!m_pWordDoc->IsEditLocked() && (hasSelection || inFreeCells));
}

void CTavoView::OnEditSelectAll()
{
    if (CTableEditor& tables = m_pEngine->GetTableEditor(); tables.GetCurrentTable() && tables.IsCellSelectionMode())
    {
        tables.SelectAll();
        return;
    }
    if (!m_pEngine->IsTextMode())
    {
        m_bStickyMode = false;
        EnterTextMode(ShowCaretMode::Yes);
    }

    CCaret& caret = GetCaret();
    if (!caret.IsInText())
    {
        if (m_pWordDoc->IsMasterPageView() || !m_pWordDoc->GetFirstLine())
            return;
        caret.MoveTo(m_pWordDoc->GetFirstLine(), 0);
        caret.Show();
    }
    caret.SelectFlow();
}

void CTavoView::OnEditFindOrReplace(UINT commandId)
{
    m_pWordDoc->GetTextSearch().ShowDialog(this, commandId == ID_EDIT_FIND ? FindMode::Find : FindMode::Replace);
}

void CTavoView::OnEditFindNext()
{
    m_pWordDoc->GetTextSearch().FindNextAtCaret(GetCaret());
}

void CTavoView::OnUpdateEditFindNext(CCmdUI& command)
{
    command.Enable(m_pWordDoc->HasTextSearch() && m_pWordDoc->GetTextSearch().HasFindText());
}

void CTavoView::OnEditHanja()
{
    GetCaret().ConvertHanja();
}

void CTavoView::OnQuickStyle()
{
    if (GetQuickStyle())
        EndQuickStyle();
    else
        BeginQuickStyle(*m_pWordDoc);
}

void CTavoView::OnUpdateQuickStyle(CCmdUI& command)
{
    command.Enable(GetCaret().IsInText() && HasEditableCaret());
    command.SetCheck(GetQuickStyle() != nullptr);
}

void CTavoView::OnQuickMenu()
{
    const CRect button = m_pFrame->GetCommandButtonRect(ID_QUICK_MENU);
    const CMenuHandle menu = m_pFrame->GetMainMenu().GetSubMenu(0);
    if (const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD, CPoint(button.left, button.bottom), *m_pFrame))
    {
        m_pFrame->PostMessage(WM_COMMAND, chosen);
        m_pFrame->AddToQuickMenu(chosen);
    }
}

void CTavoView::OnViewWebLayout()
{
    const CWaitCursor wait;
    if (m_pWordDoc->IsWebLayout())
        m_pWordDoc->LeaveWebLayout();
    else
        m_pWordDoc->EnterWebLayout();
}

void CTavoView::OnViewPrintLayout()
{
    if (m_pWordDoc->IsWebLayout())
        OnViewWebLayout();
}

void CTavoView::OnUpdateViewLayout(CCmdUI& command)
{
    command.SetCheck(m_pWordDoc->IsWebLayout() == (command.GetID() == ID_VIEW_WEB_LAYOUT));
    command.Enable(!m_pControl->GetOptions().IsForceWeb);
}

void CTavoView::OnToggleStoredOption(UINT commandId)
{
    const ViewOption option = GetOptionOf(commandId);
    m_pEngine->GetViewOptions().SetOptionBit(option, !HasViewOption(option));
    Invalidate();
    m_pWordDoc->MarkModified();
}

void CTavoView::OnUpdateViewOption(CCmdUI& command)
{
    if (command.GetID() == ID_VIEW_GRID)
        OnUpdateUnlockedPageLayout(command);
    command.SetCheck(HasViewOption(GetOptionOf(command.GetID())));
}

void CTavoView::OnViewRuler()
{
    m_pEngine->GetViewOptions().SetOptionBit(ViewOption::Ruler, !HasViewOption(ViewOption::Ruler));
    PlaceRulers();
    m_pFrame->RecalcLayout();
}

bool CTavoView::ShowsAllMarks() const
{
    return HasViewOption(ViewOption::ParagraphMarks) && HasViewOption(ViewOption::Spaces);
}

void CTavoView::ShowAllMarks(bool show)
{
    m_pEngine->GetViewOptions().SetOptionBit(ViewOption::ParagraphMarks, show);
    m_pEngine->GetViewOptions().SetOptionBit(ViewOption::Spaces, show);
    Invalidate();
}

void CTavoView::OnViewAllMarks()
{
    ShowAllMarks(!ShowsAllMarks());
}

void CTavoView::OnUpdateViewAllMarks(CCmdUI& command)
{
    command.SetCheck(ShowsAllMarks());
}

void CTavoView::SetFormattingMarks(bool show)
{
    GetEditorOptions().view.showParagraphMarks = show;
    GetEditorOptions().view.showSpacesAndTabs = show;
    ShowAllMarks(show);
}

void CTavoView::OnViewRedraw()
{
    Invalidate();
}
