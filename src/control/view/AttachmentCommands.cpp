#include "control/view/TavoView.h"

#include "control/TavoXCtrl.h"
#include "control/attachments/AttachBar.h"
#include "document/AttachFileList.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/core/Module.h"
#include "framework/core/NamedPaths.h"
#include "framework/window/CmdTarget.h"
#include "framework/window/CommonDialogs.h"
#include "resources/ids/AttachmentIds.h"
#include "ui/frame/MainFrame.h"

namespace
{
// The Open dialog, with a button that says what it does.
class CAttachFileDialog : public CFileDialog
{
public:
    CAttachFileDialog(DWORD flags, CWindow parent)
        : CFileDialog(Mode::Open, {}, {}, flags, LoadText(IDS_ATTACH_DIALOG_FILTER), parent)
    {
        SetTitle(LoadText(IDS_ATTACH_DIALOG_TITLE));
    }

protected:
    void OnInitDone() override
    {
        const CWindow dialog = GetParent();
        dialog.GetDlgItem(IDOK).SetWindowText(LoadText(IDS_ATTACH_DIALOG_OK));
        dialog.CenterWindow();
    }
};
} // namespace

void CTavoView::OnFileAttach()
{
    DWORD flags = OFN_HIDEREADONLY | OFN_NODEREFERENCELINKS;
    if (GetEditorOptions().attachment.addMultiSelect)
        flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    CAttachFileDialog dialog(flags, m_pFrame ? CWindow(*m_pFrame) : CWindow(*this));
    if (dialog.DoModal() != IDOK || !m_pWordDoc)
    {
        SetFocus();
        return;
    }
    std::vector<CString> paths = dialog.GetPathNames();
    if (paths.empty())
        paths.push_back(dialog.GetPathName());

    CAttachFileList& attachments = m_pWordDoc->GetAttachments();
    bool added = false;
    for (const CString& path : paths)
    {
        const CChosenPath chosen(path.View());
        const int index = attachments.AddFile(path);
        if (index < 0)
            continue;
        added = true;
        if (m_pFrame)
        {
            m_pFrame->GetAttachBar().AddFile(attachments.GetAt(index));
            m_pFrame->ShowAttachBar(true);
        }
    }
    if (added)
        m_pWordDoc->MarkModified(true);
    SetFocus();
}

void CTavoView::OnUpdateFileAttach(CCmdUI& command)
{
    command.Enable(m_pWordDoc && !m_pWordDoc->IsEditLocked());
}

void CTavoView::OnAttachListKeyDown(NMHDR&)
{
    if (!m_pWordDoc || !m_pFrame || m_pWordDoc->IsEditLocked())
        return;
    CAttachListCtrl& list = m_pFrame->GetAttachBar().GetList();
    CAttachFileList& attachments = m_pWordDoc->GetAttachments();
    bool removed = false;
    for (int item = list.GetSelectedItem(); item >= 0; item = list.GetSelectedItem())
    {
        const CString path = list.GetPathAt(item);
        const auto entry =
            std::ranges::find_if(attachments, [&](const CString& attached) { return EqualsNoCase(attached, path); });
        if (entry != attachments.end())
        {
            attachments.RemoveAt(static_cast<int>(entry - attachments.begin()));
            removed = true;
        }
        list.DeleteItem(item);
    }
    // The list is stored with the document.
    if (removed)
        m_pWordDoc->MarkModified(true);
    if (list.GetItemCount() == 0)
    {
        m_pFrame->ShowAttachBar(false);
        m_pFrame->SetFocus();
    }
}
