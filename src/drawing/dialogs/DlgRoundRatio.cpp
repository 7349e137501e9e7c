#include "drawing/dialogs/DlgRoundRatio.h"

#include "resources/ids/DrawingIds.h"
#include "resources/ids/PickerIds.h"

CDlgRoundRatio::CDlgRoundRatio(int ratio, CWindow parent) : CBaseDialog(IDD_ROUND_RATIO, parent), m_ratio(ratio) {}

bool CDlgRoundRatio::OnInitDialog()
{
    constexpr int kFullyRound = 100;
    m_edit.SubclassDlgItem(IDC_ROUND_RATIO, this);
    m_edit.SetRange(0, kFullyRound);
    m_edit.SetUnit(IDS_UNIT_PERCENT);
    m_edit.SetValue(m_ratio);
    return CBaseDialog::OnInitDialog();
}

void CDlgRoundRatio::OnOK()
{
    m_edit.CommitText();
    m_ratio = static_cast<int>(m_edit.GetValue());
    CBaseDialog::OnOK();
}
