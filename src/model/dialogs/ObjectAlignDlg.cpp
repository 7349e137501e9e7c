#include "model/dialogs/ObjectAlignDlg.h"

#include "resources/ids/ModelIds.h"

CObjectAlignDlg::CObjectAlignDlg(CWindow parent) : CDialog(IDD_OBJECT_ALIGN, parent) {}

bool CObjectAlignDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_ALIGN_ACROSS_NONE, BST_CHECKED);
    CheckDlgButton(IDC_ALIGN_DOWN_NONE, BST_CHECKED);
    CheckDlgButton(IDC_ALIGN_TO_PAPER, m_toPaper);
    return true;
}

void CObjectAlignDlg::OnOK()
{
    const auto readGroup = [this](int first, int last) {
        return static_cast<AlignMode>(std::max(GetCheckedRadioButton(first, last) - first, 0));
    };
    m_horizontal = readGroup(IDC_ALIGN_ACROSS_NONE, IDC_ALIGN_ACROSS_EQUAL);
    m_vertical = readGroup(IDC_ALIGN_DOWN_NONE, IDC_ALIGN_DOWN_EQUAL);
    m_toPaper = IsDlgButtonChecked(IDC_ALIGN_TO_PAPER);
    CDialog::OnOK();
}
