#pragma once

#include "framework/window/CommonControls.h"
#include "framework/window/Dialog.h"

// Shows how far a print job has come, and lets the user cancel it. It is modeless.
class CProgressDlg : public CDialog
{
public:
    CProgressDlg(CWindow parent, const CString& documentName);
    ~CProgressDlg() override;

    // The bar moves when a page starts and when it ends.
    void SetPageCount(int count);
    void BeginPage(int number, int lastNumber);
    void EndPage() { m_bar.StepIt(); }

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    CProgressCtrl m_bar;
};
