#pragma once

#include "framework/window/Dialog.h"

class CFolderTreeCtrl;

// Chooses a folder in a tree of the shell's namespace.
class CFolderDlg : public CDialog
{
public:
    CFolderDlg(CString initialFolder, CWindow parent);
    ~CFolderDlg() override;

    // After OK; empty for a folder that is not part of the file system.
    const CString& GetFolder() const { return m_selectedFolder; }

protected:
    bool OnInitDialog() override;

private:
    void OnSelectionChanged(NMTREEVIEWW& change);

    CString m_initialFolder;
    CString m_selectedFolder;
    std::unique_ptr<CFolderTreeCtrl> m_tree;

    DECLARE_MESSAGE_MAP()
};
