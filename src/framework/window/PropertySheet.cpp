#include "framework/window/PropertySheet.h"

#include "framework/core/Exception.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/window/DialogTemplate.h"
#include "resources/ids/FrameworkIds.h"

namespace
{
// The margin around the tabs and the gap between buttons, in dialog units.
constexpr int kSpacing = 4;

bool IsKeyDown(int key)
{
    return GetKeyState(key) < 0;
}

// The number of pages by which a key message turns the sheet.
int GetPageStep(const MSG& message)
{
    if (message.message != WM_KEYDOWN || !IsKeyDown(VK_CONTROL))
        return 0;
    switch (message.wParam)
    {
    case VK_TAB: return IsKeyDown(VK_SHIFT) ? -1 : 1;
    case VK_PRIOR: return -1;
    case VK_NEXT: return 1;
    default: return 0;
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
    ON_COMMAND(IDOK, OnOkCommand)
    ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

void CPropertyPage::OnSetActive()
{
    UpdateData(false);
}

bool CPropertyPage::OnKillActive()
{
    return UpdateData();
}

void CPropertyPage::AdjustTemplate(CDialogTemplate& dialog)
{
    dialog.ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | WS_DISABLED | DS_MODALFRAME |
                           DS_CENTER,
                       WS_CHILD | DS_CONTROL);
}

CString CPropertyPage::GetCaption() const
{
    if (m_captionId)
        return LoadText(m_captionId);
    const CDialogTemplate dialog(GetTemplateId());
    return dialog.IsValid() ? dialog.GetCaption() : CString();
}

void CPropertyPage::OnOkCommand()
{
    GetParent().SendMessage(WM_COMMAND, IDOK);
}

void CPropertyPage::OnCancelCommand()
{
    GetParent().SendMessage(WM_COMMAND, IDCANCEL);
}

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_SHEET_TABS, OnTabSelected)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(CString caption, CWindow parent, int firstPage)
    : CDialog(IDD_PROPERTY_SHEET, parent), m_caption(std::move(caption)), m_activeIndex(firstPage)
{
}

CPropertySheet::CPropertySheet(UINT captionId, CWindow parent, int firstPage)
    : CPropertySheet(LoadText(captionId), parent, firstPage)
{
}

void CPropertySheet::AddPage(CPropertyPage& page)
{
    m_pages.push_back(&page);
    page.m_sheet = this;
}

void CPropertySheet::AddButton(int id, CString text)
{
    m_extraButtons.push_back({id, std::move(text)});
}

bool CPropertySheet::Create(CWindow parent)
{
    return CDialog::Create(IDD_PROPERTY_SHEET, parent);
}

void CPropertySheet::SetTitle(CString caption)
{
    m_caption = std::move(caption);
    SetWindowText(m_caption);
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return IsValidIndex(m_pages, m_activeIndex) ? m_pages[m_activeIndex] : nullptr;
}

bool CPropertySheet::SetActivePage(int index)
{
    if (!IsValidIndex(m_pages, index))
        return false;
    if (!m_tabs || index == m_activeIndex)
    {
        m_activeIndex = index;
        return true;
    }

    CPropertyPage& previous = *GetActivePage();
    const bool hadFocus = previous.IsChild(GetFocus());
    m_tabs.SetCurSel(m_activeIndex);
    if (!previous.OnKillActive() || !ShowPage(index))
        return false;
    if (hadFocus && !GetActivePage()->IsChild(GetFocus()))
        FocusActivePage();
    previous.ShowWindow(SW_HIDE);
    return true;
}

bool CPropertySheet::SetActivePage(const CPropertyPage& page)
{
    return SetActivePage(static_cast<int>(std::ranges::find(m_pages, &page) - m_pages.begin()));
}

bool CPropertySheet::PreTranslateMessage(MSG& message)
{
    const int step = GetPageStep(message);
    if (step == 0)
        return CDialog::PreTranslateMessage(message);
    SetActivePage((m_activeIndex + step + GetPageCount()) % GetPageCount());
    return true;
}

bool CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_caption);
    m_tabs.SubclassDlgItem(IDC_SHEET_TABS, this);
    for (int index = 0; index < GetPageCount(); ++index)
        m_tabs.InsertItem(index, m_pages[index]->GetCaption());
    LayOut();
    if (m_pages.empty() || !ShowPage(GetActivePage() ? m_activeIndex : 0))
        throw CException();
    FocusActivePage();
    return false;
}

CSize CPropertySheet::MeasurePages() const
{
    CRect largest;
    for (const CPropertyPage* page : m_pages)
    {
        if (const CDialogTemplate dialog(page->GetTemplateId()); dialog.IsValid())
            largest |= CRect(CPoint(), dialog.GetRect().Size());
    }
    return MapDialogRect(largest).Size();
}

void CPropertySheet::LayOut()
{
    const CSize spacing = MapDialogRect(CRect(0, 0, kSpacing, kSpacing)).Size();
    const CSize pageSize = MeasurePages();

    // The number of rows of tabs depends on the width.
    m_tabs.MoveWindow(m_tabs.AdjustRect(true, CRect(CPoint(), pageSize)));
    const CRect tabs(CPoint(spacing), m_tabs.AdjustRect(true, CRect(CPoint(), pageSize)).Size());
    m_tabs.MoveWindow(tabs);
    m_pageRect = m_tabs.GetPageRect();

    const int bottom = LayOutButtons(tabs.right, tabs.bottom + spacing.cy);
    const CSize size = CalcWindowRect(CRect(0, 0, tabs.right + spacing.cx, bottom)).Size();
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the height of the client area.
int CPropertySheet::LayOutButtons(int right, int top)
{
    if (!IsModal())
    {
        ::DestroyWindow(GetDlgItem(IDOK));
        ::DestroyWindow(GetDlgItem(IDCANCEL));
        return top;
    }

    const CWindow ok = GetDlgItem(IDOK);
    const CWindow cancel = GetDlgItem(IDCANCEL);
    const CSize spacing = MapDialogRect(CRect(0, 0, kSpacing, kSpacing)).Size();
    const CSize size = ok.GetWindowRect().Size();
    ok.MoveWindow(CRect(CPoint(right - 2 * size.cx - spacing.cx, top), size));
    cancel.MoveWindow(CRect(CPoint(right - size.cx, top), size));

    // The further buttons start from the left edge as far in as Cancel ends from the right one.
    CWindow previous = cancel;
    int left = spacing.cx;
    for (const ExtraButton& extra : m_extraButtons)
    {
        const CWindow button =
            CreateWindowExW(0, WC_BUTTONW, extra.text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(extra.id)), AfxGetInstanceHandle(), nullptr);
        button.SetFont(GetFont());
        button.SetWindowPos(previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        button.MoveWindow(CRect(CPoint(left, top), size));
        left += size.cx + spacing.cx;
        previous = button;
    }
    return top + size.cy + spacing.cy;
}

bool CPropertySheet::ShowPage(int index)
{
    CPropertyPage& page = *m_pages[index];
    const int previousIndex = std::exchange(m_activeIndex, index);
    if (!page && !page.Create(page.GetTemplateId(), this))
    {
        m_activeIndex = previousIndex;
        return false;
    }
    m_tabs.SetCurSel(index);
    page.OnSetActive();
    page.SetWindowPos(HWND_TOP, m_pageRect.left, m_pageRect.top, m_pageRect.Width(), m_pageRect.Height(),
                      SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

void CPropertySheet::FocusActivePage()
{
    const CPropertyPage& page = *GetActivePage();
    const CWindow first = GetNextDlgTabItem(page, nullptr, FALSE);
    GotoDlgCtrl(page.IsChild(first) && (first.GetStyle() & WS_TABSTOP) ? first : CWindow(m_tabs));
}

bool CPropertySheet::PressDefaultButtonOfPage() const
{
    const CPropertyPage& page = *GetActivePage();
    const int id = page.GetDefID();
    const CWindow button = page.GetDlgItem(id);
    if (!button || id == IDOK)
        return false;
    if (button.IsWindowEnabled())
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), button.GetSafeHwnd());
    return true;
}

void CPropertySheet::OnOK()
{
    if ((!IsModal() && PressDefaultButtonOfPage()) || !GetActivePage()->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages)
    {
        if (page->GetSafeHwnd())
            page->OnOK();
    }
    Close(IDOK);
}

void CPropertySheet::OnCancel()
{
    for (CPropertyPage* page : m_pages)
    {
        if (page->GetSafeHwnd())
            page->OnCancel();
    }
    Close(IDCANCEL);
}

void CPropertySheet::Close(int result)
{
    if (IsModal())
        EndDialog(result);
    else
        DestroyWindow();
}

void CPropertySheet::OnTabSelected()
{
    SetActivePage(m_tabs.GetCurSel());
}
