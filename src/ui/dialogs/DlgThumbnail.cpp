#include "ui/dialogs/DlgThumbnail.h"

#include "resources/ids/DialogIds.h"

CDlgThumbnail::CDlgThumbnail(CWindow parent, int pagesAcross)
    : CBaseDialog(IDD_THUMBNAIL, parent), m_pagesAcross(pagesAcross)
{
}

bool CDlgThumbnail::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    CenterWindow();
    GetDlgItem(IDC_THUMBNAIL_SPIN).SendMessage(UDM_SETRANGE32, kFewestPages, kMostPages);
    UpdateData(true);
    return true;
}

void CDlgThumbnail::DoDataExchange(CDataExchange& exchange)
{
    DDX_Text(exchange, IDC_THUMBNAIL_PAGES, m_pagesAcross);
    DDV_MinMaxInt(exchange, m_pagesAcross, kFewestPages, kMostPages);
}
