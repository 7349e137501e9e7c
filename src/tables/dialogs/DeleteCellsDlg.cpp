#include "tables/dialogs/DeleteCellsDlg.h"

#include "framework/gdi/DC.h"
#include "resources/ids/TableIds.h"
#include "ui/dialogs/BaseDialog.h"

namespace
{
CellDeletion g_lastChoice = CellDeletion::Columns;
}

BEGIN_MESSAGE_MAP(CDeleteCellsDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_DELETE_COLUMNS, IDC_DELETE_ROWS, OnChoice)
END_MESSAGE_MAP()

CDeleteCellsDlg::CDeleteCellsDlg(CWindow parent) : CDialog(IDD_DELETE_CELLS, parent), m_choice(g_lastChoice) {}

void CDeleteCellsDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, IDC_DELETE_COLUMNS, m_choice);
}

void CDeleteCellsDlg::OnOK()
{
    CDialog::OnOK();
    g_lastChoice = m_choice;
}

void CDeleteCellsDlg::OnChoice(UINT id)
{
    m_choice = static_cast<CellDeletion>(id - IDC_DELETE_COLUMNS);
    InvalidatePreviewCtrl(*this);
}

void CDeleteCellsDlg::OnDrawItem(int, DRAWITEMSTRUCT& item)
{
    CDC dc(item.hDC);
    const CRect area = item.rcItem;
    dc.FillSolidRect(area, ::GetSysColor(COLOR_BTNFACE));

    CBitmap picture;
    if (!picture.LoadBitmap(IDB_DELETE_COLUMNS + ToNumber(m_choice)))
        return;
    const CSize size = picture.GetSize();
    dc.DrawBitmap(area.CenterPoint() - CSize(size.cx / 2, size.cy / 2), picture);
}
