#include "ui/dialogs/DlgTab.h"

#include "framework/core/Module.h"
#include "framework/window/WinApp.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/FrameworkIds.h"

namespace
{
constexpr std::array kKindButtons{std::pair{IDC_TAB_LEFT, TabKind::Left}, std::pair{IDC_TAB_CENTER, TabKind::Center},
                                  std::pair{IDC_TAB_RIGHT, TabKind::Right},
                                  std::pair{IDC_TAB_DECIMAL, TabKind::Decimal}};
} // namespace

BEGIN_MESSAGE_MAP(CDlgTab, CDialog)
    ON_LBN_SELCHANGE(IDC_TAB_LIST, OnSelectionChange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TAB_LEFT, IDC_TAB_DECIMAL, OnKindClicked)
    ON_BN_CLICKED(IDC_TAB_ADD, OnAdd)
    ON_BN_CLICKED(IDC_TAB_CLEAR, OnClear)
    ON_BN_CLICKED(IDC_TAB_CLEAR_ALL, OnClearAll)
END_MESSAGE_MAP()

CDlgTab::CDlgTab(const CParaFormat& format, CWindow parent) : CDialog(IDD_TAB, parent), m_format(format) {}

void CDlgTab::DoDataExchange(CDataExchange& dx)
{
    DDX_Control(dx, IDC_TAB_LIST, m_list);
}

bool CDlgTab::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const int spin : {IDC_TAB_DEFAULT_STEP_SPIN, IDC_TAB_POSITION_SPIN})
        SendDlgItemMessage(spin, UDM_SETRANGE32, 1, kMaxChars);

    const int count = m_format.GetTabCount();
    const int step = m_format.defaultTabStep;
    const int proposed = count == 0 ? step : count < kMaxTabs ? m_format.tabs[count - 1].position + step : 0;
    SetDlgItemInt(IDC_TAB_POSITION, proposed / kPointsPerChar);
    FillList();
    SetDlgItemInt(IDC_TAB_DEFAULT_STEP, step / kPointsPerChar);
    m_shownStep = GetDlgItemText(IDC_TAB_DEFAULT_STEP);
    if (m_list.GetCount() > 0)
    {
        m_list.SetCurSel(0);
        ShowKind(m_format.tabs[0].kind);
    }
    else
    {
        ShowKind(TabKind::Left);
    }
    return true;
}

void CDlgTab::FillList()
{
    m_list.ResetContent();
    const CString unit = LoadText(IDS_TAB_CHARS);
    for (const TabStop& tab : m_format.tabs)
    {
        if (tab.position > 0)
            m_list.AddString(CString::Formatted(L"%d", tab.position / kPointsPerChar) + unit);
    }
}

void CDlgTab::ShowKind(TabKind kind) const
{
    for (const auto& [id, buttonKind] : kKindButtons)
        CheckDlgButton(id, buttonKind == kind ? BST_CHECKED : BST_UNCHECKED);
}

TabKind CDlgTab::GetCheckedKind() const
{
    for (const auto& [id, kind] : kKindButtons)
    {
        if (IsDlgButtonChecked(id))
            return kind;
    }
    return TabKind::Left;
}

std::optional<int> CDlgTab::ReadChars(int id) const
{
    BOOL read = FALSE;
    const int chars = static_cast<int>(::GetDlgItemInt(m_hWnd, id, &read, TRUE));
    if (read && chars >= 1 && chars <= kMaxChars)
        return chars;
    AfxMessageBox(CString::Formatted(LoadText(AFX_IDP_PARSE_INT_RANGE), 1, kMaxChars), MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(id));
    return std::nullopt;
}

void CDlgTab::OnSelectionChange()
{
    const int index = m_list.GetCurSel();
    if (index >= 0 && index < kMaxTabs)
        ShowKind(m_format.tabs[index].kind);
}

void CDlgTab::OnKindClicked()
{
    const int index = m_list.GetCurSel();
    if (index < 0 || index >= kMaxTabs)
        return;
    m_format.tabs[index].kind = GetCheckedKind();
    m_changed |= ParaFormatMask::Tabs;
}

void CDlgTab::OnAdd()
{
    const std::optional<int> chars = ReadChars(IDC_TAB_POSITION);
    if (!chars || !m_format.AddTab(*chars * kPointsPerChar, 0, GetCheckedKind()))
        return;
    FillList();
    m_changed |= ParaFormatMask::Tabs;
}

void CDlgTab::OnClear()
{
    const int index = m_list.GetCurSel();
    if (index < 0 || !m_format.RemoveTab(index))
        return;
    FillList();
    m_changed |= ParaFormatMask::Tabs;
}

void CDlgTab::OnClearAll()
{
    m_format.ClearTabs();
    FillList();
    SetDlgItemInt(IDC_TAB_POSITION, m_format.defaultTabStep / kPointsPerChar);
    m_changed |= ParaFormatMask::Tabs;
}

void CDlgTab::OnOK()
{
    // A step outside the range that came with the format is kept while the user leaves it alone.
    if (GetDlgItemText(IDC_TAB_DEFAULT_STEP) == m_shownStep)
        return CDialog::OnOK();
    const std::optional<int> chars = ReadChars(IDC_TAB_DEFAULT_STEP);
    if (!chars)
        return;
    if (const int step = *chars * kPointsPerChar; step != m_format.defaultTabStep)
    {
        m_format.defaultTabStep = step;
        m_changed |= ParaFormatMask::DefaultTabStep;
    }
    CDialog::OnOK();
}
