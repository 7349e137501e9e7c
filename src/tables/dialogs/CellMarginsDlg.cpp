#include "tables/dialogs/CellMarginsDlg.h"

#include "framework/core/ScopeGuard.h"
#include "resources/ids/TableIds.h"

namespace
{
constexpr int kMaxMargin = 20;
}

BEGIN_MESSAGE_MAP(CCellMarginsDlg, CBaseDialog)
    ON_NOTIFY_RANGE(NM_RETURN, IDC_CELL_MARGIN_LEFT, IDC_CELL_MARGIN_BOTTOM, OnMarginChanged)
END_MESSAGE_MAP()

CCellMarginsDlg::CCellMarginsDlg(const CRect& margins, CWindow parent)
    : CBaseDialog(IDD_CELL_MARGINS, parent), m_margins(margins)
{
}

void CCellMarginsDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Control(dx, IDC_CELL_MARGIN_LEFT, m_left);
    DDX_Control(dx, IDC_CELL_MARGIN_TOP, m_top);
    DDX_Control(dx, IDC_CELL_MARGIN_RIGHT, m_right);
    DDX_Control(dx, IDC_CELL_MARGIN_BOTTOM, m_bottom);
}

bool CCellMarginsDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    for (CUnitSpinEdit* edit : GetEdits())
        edit->SetRange(0, kMaxMargin);
    m_left.SetValue(m_margins.left);
    m_top.SetValue(m_margins.top);
    m_right.SetValue(m_margins.right);
    m_bottom.SetValue(m_margins.bottom);
    const int left = m_margins.left;
    CheckDlgButton(IDC_CELL_MARGIN_ALL, m_margins == CRect(left, left, left, left));
    m_followsEdits = true;
    return true;
}

void CCellMarginsDlg::OnMarginChanged(NMHDR& notification)
{
    if (!m_followsEdits || !IsDlgButtonChecked(IDC_CELL_MARGIN_ALL))
        return;
    const CScopedValue quiet(m_followsEdits, false);
    const auto edits = GetEdits();
    const auto changed = std::ranges::find(edits, static_cast<int>(notification.idFrom), &CWindow::GetDlgCtrlID);
    for (CUnitSpinEdit* edit : edits)
    {
        if (changed != edits.end() && edit != *changed)
            edit->SetValue((*changed)->GetValue());
    }
}

void CCellMarginsDlg::OnOK()
{
    ReleaseFocus();
    const auto valueOf = [](const CUnitSpinEdit& edit) { return static_cast<int>(edit.GetValue()); };
    m_margins = CRect(valueOf(m_left), valueOf(m_top), valueOf(m_right), valueOf(m_bottom));
    CBaseDialog::OnOK();
}
