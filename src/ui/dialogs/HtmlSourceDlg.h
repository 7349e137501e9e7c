#pragma once

#include "framework/window/Dialog.h"

// Shows a page's HTML source for editing.
class CHtmlSourceDlg : public CDialog
{
public:
    CHtmlSourceDlg(const CString& text, CWindow parent);

    // The edited text, after OK.
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};
