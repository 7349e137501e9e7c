#include "ui/dialogs/FolderDlg.h"

#include "resources/ids/PickerIds.h"
#include "ui/controls/FolderTreeCtrl.h"

BEGIN_MESSAGE_MAP(CFolderDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGEDW, IDC_FOLDER_TREE, OnSelectionChanged)
END_MESSAGE_MAP()

CFolderDlg::CFolderDlg(CString initialFolder, CWindow parent)
    : CDialog(IDD_FOLDER, parent), m_initialFolder(std::move(initialFolder)),
      m_tree(std::make_unique<CFolderTreeCtrl>())
{
}

CFolderDlg::~CFolderDlg() = default;

bool CFolderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree->SubclassDlgItem(IDC_FOLDER_TREE, this);
    m_tree->FillRoot();
    if (!m_initialFolder.IsEmpty())
        m_tree->SelectPath(m_initialFolder);
    m_selectedFolder = m_initialFolder;
    EnableDlgItem(IDOK, false);
    return true;
}

void CFolderDlg::OnSelectionChanged(NMTREEVIEWW& change)
{
    if (const std::optional<CString> path = m_tree->GetItemPath(change.itemNew.hItem))
    {
        m_selectedFolder = *path;
        EnableDlgItem(IDOK, *path != m_initialFolder);
    }
}
