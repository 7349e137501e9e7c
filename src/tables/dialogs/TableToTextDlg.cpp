#include "tables/dialogs/TableToTextDlg.h"

#include "framework/core/Module.h"
#include "resources/ids/TableIds.h"

CTableToTextDlg::CTableToTextDlg(CWindow parent) : CDialog(IDD_TABLE_TO_TEXT, parent) {}

bool CTableToTextDlg::OnInitDialog()
{
    FillSeparatorList(*this);
    return CDialog::OnInitDialog();
}

void CTableToTextDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, IDC_TABLE_SEPARATOR, m_separator);
}

// The items come from the string table, where each language has its texts once; the two dialogs that list the
// separators share them rather than repeat them in each dialog layout.
void FillSeparatorList(CWindow dialog)
{
    for (UINT id = IDS_SEPARATOR_TABS; id <= IDS_SEPARATOR_BRACKETS; ++id)
    {
        const CString text = LoadText(id);
        dialog.SendDlgItemMessage(IDC_TABLE_SEPARATOR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}
