#include "control/dialogs/ProgressDlg.h"

#include "framework/core/Module.h"
#include "framework/window/DataExchange.h"
#include "layout/print/PrintSettings.h"
#include "resources/ids/PrintIds.h"

CProgressDlg::CProgressDlg(CWindow parent, const CString& documentName)
{
    Create(IDD_PRINT_PROGRESS, parent);
    SetDlgItemText(IDC_PRINTING_DOCUMENT, documentName);
    g_bPrintCancelled = false;
    g_printProgressWindow = GetSafeHwnd();
}

CProgressDlg::~CProgressDlg()
{
    g_printProgressWindow = nullptr;
    DestroyWindow();
}

void CProgressDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_PRINTING_BAR, m_bar);
}

void CProgressDlg::SetPageCount(int count)
{
    m_bar.SetRange(0, 2 * count);
    m_bar.SetStep(1);
}

void CProgressDlg::BeginPage(int number, int lastNumber)
{
    SetDlgItemText(IDC_PRINTING_PAGE, CString::Formatted(LoadText(IDS_PRINT_PROGRESS), number, lastNumber));
    m_bar.StepIt();
}

void CProgressDlg::OnCancel()
{
    g_bPrintCancelled = true;
    g_printProgressWindow = nullptr;
    GetParent().EnableWindow();
    CDialog::OnCancel();
}
