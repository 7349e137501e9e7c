#include "tables/dialogs/InsertCellsDlg.h"

#include "framework/gdi/DC.h"
#include "model/Units.h"
#include "resources/ids/TableIds.h"
#include "ui/dialogs/BaseDialog.h"
#include "ui/pickers/BitmapMenu.h"

namespace
{
constexpr int kMaxRepeatCount = 63;

CellInsertion g_lastChoice = CellInsertion::ColumnsLeft;
} // namespace

BEGIN_MESSAGE_MAP(CInsertCellsDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_INSERT_COLUMNS_LEFT, IDC_INSERT_ROWS_BELOW, OnChoice)
END_MESSAGE_MAP()

CInsertCellsDlg::CInsertCellsDlg(CWindow parent) : CDialog(IDD_INSERT_CELLS, parent), m_choice(g_lastChoice) {}

bool CInsertCellsDlg::OnInitDialog()
{
    SendDlgItemMessage(IDC_INSERT_CELLS_SPIN, UDM_SETRANGE32, 1, kMaxRepeatCount);
    return CDialog::OnInitDialog();
}

void CInsertCellsDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, IDC_INSERT_COLUMNS_LEFT, m_choice);
    DDX_Text(dx, IDC_INSERT_CELLS_COUNT, m_repeatCount);
    DDV_MinMaxInt(dx, m_repeatCount, 1, kMaxRepeatCount);
}

void CInsertCellsDlg::OnOK()
{
    if (!UpdateData())
        return;
    g_lastChoice = m_choice;
    EndDialog(IDOK);
}

void CInsertCellsDlg::OnChoice(UINT id)
{
    m_choice = static_cast<CellInsertion>(id - IDC_INSERT_COLUMNS_LEFT);
    InvalidatePreviewCtrl(*this);
}

void CInsertCellsDlg::OnDrawItem(int, DRAWITEMSTRUCT& item)
{
    CDC dc(item.hDC);
    const CRect area = item.rcItem;
    dc.FillSolidRect(area, ::GetSysColor(COLOR_BTNFACE));

    CBitmap picture;
    if (!picture.LoadBitmap(IDB_INSERT_COLUMNS_LEFT + ToNumber(m_choice)))
        return;
    const CSize size = picture.GetSize();
    const CRect target(area.CenterPoint() - CSize(size.cx / 2, size.cy / 2), size);
    DrawTransparentBitmap(dc, target, CBitmapDC(picture, dc), CRect(CPoint(), size), kLightGray);
}
