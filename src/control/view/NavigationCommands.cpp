// Notes, headers and footers, page numbers, the Go To dialog, the picture switches, page navigation and the history of
// view positions, the HTML source and Exit.

#include "control/TavoXCtrl.h"
#include "control/attachments/AttachBar.h"
#include "control/view/TavoView.h"
#include "document/AttachFileList.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/FrameIds.h"
#include "resources/ids/ViewIds.h"
#include "ui/dialogs/DlgGoTo.h"
#include "ui/dialogs/DlgNoteSheet.h"
#include "ui/dialogs/DlgPageNumber.h"
#include "ui/dialogs/HtmlSourceDlg.h"
#include "ui/frame/MainFrame.h"

#include <exdisp.h>

int CTavoView::GetCurrentPageNumber() const
{
    return m_pEngine->GetCurrentPageIndex();
}

void CTavoView::OnUpdateUnlockedNotWeb(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked() && !m_pWordDoc->IsWebLayout());
}

void CTavoView::OnInsertNote(UINT commandId)
{
    if (commandId == ID_INSERT_FOOTNOTE)
        m_pEngine->InsertFootnote();
    else
        m_pEngine->InsertEndnote();
}

void CTavoView::OnUpdateInsertNote(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked() && !m_pWordDoc->IsWebLayout() && m_pEngine->CanInsertNote(false));
}

void CTavoView::OnNoteConvert()
{
    m_pEngine->ConvertNotes();
}

void CTavoView::OnUpdateNoteConvert(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked() && !m_pWordDoc->IsWebLayout() && m_pEngine->IsCaretInNoteText());
}

void CTavoView::OnNoteOptions()
{
    EditNoteOptions(*m_pWordDoc, *this);
    SetFocus();
}

void CTavoView::OnInsertHeaderFooter()
{
    m_pEngine->HeaderFooterCommand();
    SetFocus();
}

void CTavoView::OnInsertPageNumber()
{
    if (CDlgPageNumber(*m_pWordDoc, *this).DoModal() == IDOK)
        m_pWordDoc->MarkModified();
    SetFocus();
}

void CTavoView::OnEditGoTo()
{
    // The host that switched message boxes off hears of nothing, as with every other failure.
    if (!m_pWordDoc->GetGoToDialog().ShowModeless(*this))
        MessageBoxIfEnabled(LoadText(IDS_GOTO_CREATE_FAILED).View());
}

void CTavoView::OnViewPictures()
{
    CViewOptions& options = m_pEngine->GetViewOptions();
    const bool wasShown = options.IsOn(ViewOption::Pictures);
    options.SetOptionBit(ViewOption::Pictures, !wasShown);
    Invalidate();
    if (!options.IsOn(ViewOption::Animation))
        return;
    if (wasShown)
        StopAnimations();
    else
        StartAnimations();
}

void CTavoView::OnUpdateViewPictures(CCmdUI& command)
{
    command.SetCheck(HasViewOption(ViewOption::Pictures));
}

void CTavoView::OnViewAnimation()
{
    if (!HasViewOption(ViewOption::Pictures))
        return;
    CViewOptions& options = m_pEngine->GetViewOptions();
    const bool wasOn = options.IsOn(ViewOption::Animation);
    options.SetOptionBit(ViewOption::Animation, !wasOn);
    if (wasOn)
        StopAnimations();
    else
        StartAnimations();
}

void CTavoView::OnUpdateViewAnimation(CCmdUI& command)
{
    command.Enable(HasViewOption(ViewOption::Pictures));
    command.SetCheck(HasViewOption(ViewOption::Animation));
}

void CTavoView::OnViewTransparentLines()
{
    bool& shown = GetEditorOptions().view.showTransparentLines;
    shown = !shown;
    Invalidate();
}

void CTavoView::OnUpdateViewTransparentLines(CCmdUI& command)
{
    command.SetCheck(GetEditorOptions().view.showTransparentLines);
}

void CTavoView::OnPreviewMagnifier()
{
    if (m_pControl->IsPrintRestorePending())
        return;
    if (!m_bPreview)
    {
        m_bMagnifier = true;
        return;
    }
    m_bMagnifier = !m_bMagnifier;
    if (m_bMagnifier)
    {
        m_pEngine->ClearSelection();
        m_pEngine->SetSubMode(ObjectSubMode::Magnifier);
    }
}

void CTavoView::OnUpdatePreviewMagnifier(CCmdUI& command)
{
    command.SetCheck(m_bPreview && m_bMagnifier);
}

void CTavoView::OnPreviewPrintArea()
{
    m_bShowPrintArea = !m_bPreview || !m_bShowPrintArea;
    Invalidate();
}

void CTavoView::OnUpdatePreviewPrintArea(CCmdUI& command)
{
    command.SetCheck(m_bPreview && m_bShowPrintArea);
}

void CTavoView::OnPreviewClose()
{
    if (m_bPreview)
        OnFilePrintPreview();
}

void CTavoView::OnGoToPage(UINT commandId)
{
    const int current = GetCurrentPageNumber();
    const int count = m_pWordDoc->GetActivePages().GetCount();
    switch (commandId)
    {
    case ID_GO_FIRST_PAGE: m_pEngine->GoToPage(1); break;
    case ID_GO_PREVIOUS_PAGE:
        if (current >= 2)
            m_pEngine->GoToPage(current - 1);
        break;
    case ID_GO_NEXT_PAGE:
        if (current + 1 <= count)
            m_pEngine->GoToPage(current + 1);
        break;
    default: m_pEngine->GoToPage(count); break;
    }
}

void CTavoView::OnUpdateGoToPage(CCmdUI& command)
{
    const int current = GetCurrentPageNumber();
    const UINT id = command.GetID();
    if (id == ID_GO_FIRST_PAGE || id == ID_GO_PREVIOUS_PAGE)
        command.Enable(current > 1);
    else
        command.Enable(current < m_pWordDoc->GetActivePages().GetCount());
}

void CTavoView::OnGoBackOrForward(UINT commandId)
{
    const bool back = commandId == ID_GO_BACK;
    std::vector<CPoint>& from = back ? m_pEngine->GetBackPositions() : m_pEngine->GetForwardPositions();
    std::vector<CPoint>& to = back ? m_pEngine->GetForwardPositions() : m_pEngine->GetBackPositions();
    if (from.empty())
        return;
    const CPoint target = from.back();
    from.pop_back();
    to.push_back(m_pEngine->GetOrigin());
    m_pEngine->FireChangeDocPos(target.x, target.y);
    UpdateScrollBars();
    RedrawWindow(RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CTavoView::OnUpdateGoBackOrForward(CCmdUI& command)
{
    const bool back = command.GetID() == ID_GO_BACK;
    command.Enable(!(back ? m_pEngine->GetBackPositions() : m_pEngine->GetForwardPositions()).empty());
}

void CTavoView::OnEditHtmlSource()
{
    // A locked document is not replaced.
    if (m_pWordDoc->IsEditLocked())
        return;
    const CString source = m_pControl->GetHTMLLocalText();
    if (source.IsEmpty())
        return;
    const CScopeGuard takeFocus([this] { SetFocus(); });
    const bool wasWebLayout = m_pWordDoc->IsWebLayout();
    CHtmlSourceDlg dialog(source, *this);
    if (dialog.DoModal() != IDOK || dialog.GetText() == source)
        return;

    // The source replaces the content only: the document keeps its name and attachments.
    const CString path = m_pWordDoc->GetPathName();
    const CString title = m_pWordDoc->GetTitle();
    const CAttachFileList attachments = m_pWordDoc->GetAttachments();
    m_pControl->SetHTMLLocalText(dialog.GetText());
    if (!path.IsEmpty())
        m_pWordDoc->SetPathName(path, false);
    else
        m_pWordDoc->SetTitle(title);
    m_pWordDoc->GetAttachments() = attachments;
    if (!attachments.IsEmpty())
    {
        m_pFrame->GetAttachBar().SetFiles(attachments);
        m_pFrame->ShowAttachBar(true);
    }
    if (m_pWordDoc->IsWebLayout() != wasWebLayout)
        ToggleWebLayout();
    m_pWordDoc->SetModifiedFlag(true);
}

void CTavoView::OnAppExit()
{
    IWebBrowser2* browser = m_pControl->GetWebBrowser();
    if (browser && m_pControl->GetOptions().IsEventSink)
    {
        const CTavoXCtrl::CApiCall call(*m_pControl);
        if (!call || !m_pWordDoc->SaveModified())
            return;
    }
    if (!browser)
    {
        // Leaving would lose the changes, so the user is asked as New and Open ask. With boxes off the host decides,
        // and it can ask IsDirty before its window goes.
        if (GetEditorState().enableMsgBox)
        {
            const CTavoXCtrl::CApiCall call(*m_pControl);
            if (!call || !m_pWordDoc->SaveModified())
                return;
            // The changes were saved or given up: the host's own question on closing would only repeat this one.
            m_pWordDoc->SetModifiedFlag(false);
        }
        PostQuitMessage(0);
        return;
    }
    m_pControl->UnadviseBrowserEvents();
    browser->Quit();
}
