#pragma once

#include "framework/window/Controls.h"
#include "framework/window/Dialog.h"

// Warns before an attachment is opened, and offers to save it instead.
class CAttachWarningDlg : public CDialog
{
public:
    CAttachWarningDlg(const CString& pathOrAddress, CWindow parent);

    // After OK: open it, or else save it.
    bool IsOpenChosen() const;

protected:
    bool OnInitDialog() override;

private:
    void OnChoice(UINT id);

    CString m_path;
    bool m_openChosen = false;

    DECLARE_MESSAGE_MAP()
};

// Lets the user choose some of the attachments and a folder to save them in.
class CSaveAttachmentsDlg : public CDialog
{
public:
    CSaveAttachmentsDlg(std::vector<CString> pathsOrAddresses, CWindow parent);

    // After OK.
    std::vector<CString> GetChosenEntries() const;
    CString GetFolder() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSelectAll();
    void OnBrowse();

    std::vector<CString> m_entries;
    std::vector<CString> m_chosen;
    CString m_folder;
    CListBox m_list;

    DECLARE_MESSAGE_MAP()
};
