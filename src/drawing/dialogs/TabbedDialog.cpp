#include "drawing/dialogs/TabbedDialog.h"

#include "framework/core/Module.h"
#include "framework/core/Numeric.h"

bool CTabbedDialog::OnInitDialog()
{
    m_tabs.SubclassDlgItem(m_tabsId, this);
    return CBaseDialog::OnInitDialog();
}

bool CTabbedDialog::OnNotify(NMHDR& header, LRESULT& result)
{
    if (header.hwndFrom != m_tabs || header.code != TCN_SELCHANGE)
        return CBaseDialog::OnNotify(header, result);
    ShowPage(m_tabs.GetCurSel());
    return true;
}

// The pages are the dialog's own children, so that the Tab key reaches both their controls and the tabs.
void CTabbedDialog::AddPage(CDialog& page, UINT titleId)
{
    m_tabs.InsertItem(CountOf(m_pageWindows), LoadText(titleId));
    page.Create(page.GetTemplateId(), this);
    const CRect area = m_tabs.GetPageRect();
    page.SetWindowPos(HWND_TOP, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);
    m_pageWindows.push_back(page);
}

void CTabbedDialog::ShowPage(int index)
{
    if (!IsValidIndex(m_pageWindows, index) || index == m_current)
        return;
    if (m_current != kNoPage)
    {
        OnPageLeft(m_current);
        m_pageWindows[m_current].SetVisible(false);
    }
    m_current = index;
    m_tabs.SetCurSel(index);
    OnPageEntered(index);
    m_pageWindows[index].SetVisible(true);

    // Whoever walks along the tabs with the keyboard stays on them.
    if (!m_tabs.HasFocus())
        GotoDlgCtrl(GetNextDlgTabItem(*this, m_tabs, FALSE));
}
