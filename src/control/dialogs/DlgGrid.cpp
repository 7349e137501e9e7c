#include "control/dialogs/DlgGrid.h"

#include "resources/ids/ControlIds.h"
#include "resources/ids/PickerIds.h"

namespace
{
constexpr double kWidestSpacing = 15.0; // millimetres
} // namespace

CDlgGrid::CDlgGrid(const GridSettings& settings, CWindow parent) : CBaseDialog(IDD_GRID, parent), m_settings(settings)
{
}

bool CDlgGrid::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    CenterWindow();
    CheckDlgButton(IDC_GRID_SNAP, m_settings.snap ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_GRID_DISPLAY, m_settings.display ? BST_CHECKED : BST_UNCHECKED);
    m_spacing.SubclassDlgItem(IDC_GRID_SPACING, this);
    m_spacing.SetRange(0, kWidestSpacing);
    m_spacing.SetUnit(IDS_UNIT_MM);
    m_spacing.SetValue(m_settings.spacing);
    return true;
}

void CDlgGrid::OnOK()
{
    ReleaseFocus();
    m_spacing.CommitText();
    m_settings.spacing = static_cast<int>(m_spacing.GetValue());
    m_settings.snap = IsDlgButtonChecked(IDC_GRID_SNAP);
    m_settings.display = IsDlgButtonChecked(IDC_GRID_DISPLAY);
    CBaseDialog::OnOK();
}
