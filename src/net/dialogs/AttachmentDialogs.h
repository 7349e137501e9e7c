#pragma once

#include "framework/window/Dialog.h"

// Warns before an attachment is opened, and offers to save it instead.
class CAttachWarningDlg : public CDialog
{
public:
    CAttachWarningDlg(const CString& pathOrAddress, CWindow parent);

    // After OK: open it, or else save it.
    bool IsOpenChosen() const;
};

// Lets the user choose some of the attachments and a folder to save them in.
class CSaveAttachmentsDlg : public CDialog
{
public:
    CSaveAttachmentsDlg(std::vector<CString> pathsOrAddresses, CWindow parent);

    // After OK.
    std::vector<CString> GetChosenEntries() const;
    CString GetFolder() const;
};
