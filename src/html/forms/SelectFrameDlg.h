#pragma once

#include "framework/core/String.h"
#include "framework/window/Dialog.h"

// Lets the user choose which frame of a frameset page to open.
class CSelectFrameDlg : public CDialog
{
public:
    CSelectFrameDlg(CWnd* parent, const CString& pageFile, const CString& baseAddress, const CString& shownAddress);

    // Scans the page file; false when it is no frameset.
    bool ReadFrameset();
    // The address that the user chose.
    const CString& GetSelectedPath() const { return m_selectedPath; }

private:
    CString m_selectedPath;
};
