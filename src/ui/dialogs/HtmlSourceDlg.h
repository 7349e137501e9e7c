#pragma once

#include "framework/window/Controls.h"
#include "framework/window/Dialog.h"

// Shows a page's HTML source for editing.
class CHtmlSourceDlg : public CDialog
{
public:
    CHtmlSourceDlg(const CString& text, CWindow parent);

    // The edited text, after OK.
    const CString& GetText() const { return m_text; }

    // Ctrl+A selects the whole source, wherever the focus is.
    bool PreTranslateMessage(MSG& message) override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    CEdit m_edit;
    CString m_text;
};
