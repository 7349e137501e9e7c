#include "tables/dialogs/TextToTableDlg.h"

#include "resources/ids/TableIds.h"
#include "tables/dialogs/TableToTextDlg.h"

CTextToTableDlg::CTextToTableDlg(CWindow parent) : CDialog(IDD_TEXT_TO_TABLE, parent) {}

bool CTextToTableDlg::OnInitDialog()
{
    FillSeparatorList(*this);
    EnableDlgItem(IDC_TABLE_SOURCE_CLIPBOARD,
                  ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT));
    return CDialog::OnInitDialog();
}

void CTextToTableDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, IDC_TABLE_SOURCE_SELECTION, m_source);
    DDX_CBIndex(dx, IDC_TABLE_SEPARATOR, m_separator);
}
