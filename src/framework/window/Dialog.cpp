#include "framework/window/Dialog.h"

#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/CommonControls.h"
#include "framework/window/DialogTemplate.h"
#include "framework/window/WinApp.h"

namespace
{
constexpr int kDialogFailed = -1;
constexpr std::wstring_view kDialogClass = L"#32770";

// The object sees every message before the system's dialog class does, which leaves nothing to do here.
INT_PTR CALLBACK PassiveDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialogTemplate CDialog::LoadTemplate(UINT templateId)
{
    CDialogTemplate dialog(templateId);
    if (!dialog.IsValid())
        return dialog;
    AdjustTemplate(dialog);
    const bool isChild = dialog.GetStyle() & WS_CHILD;
    // Lets the Tab key of the surrounding dialog enter a page.
    if (isChild)
        dialog.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_centered = !isChild && dialog.GetRect().TopLeft() == CPoint();
    m_initialized = false;
    EnsureCommonControls();
    return dialog;
}

int CDialog::DoModal()
{
    if (m_hWnd)
        return kDialogFailed;
    const CDialogTemplate dialog = LoadTemplate(m_templateId);
    if (!dialog.IsValid())
        return kDialogFailed;

    const CModalScope scope(m_parent);
    const CScopedValue modal(m_modal, true);
    const CCreationHook hook(*this);
    return static_cast<int>(
        DialogBoxIndirectParamW(AfxGetInstanceHandle(), dialog.Get(), scope.GetOwner(), PassiveDialogProc, 0));
}

bool CDialog::Create(UINT templateId, CWindow parent)
{
    if (m_hWnd)
        return false;
    const CDialogTemplate dialog = LoadTemplate(templateId);
    if (dialog.IsValid())
    {
        if (!parent)
            parent = m_parent;
        if (!(dialog.GetStyle() & WS_CHILD))
            parent = GetSafeOwner(parent);
        const CCreationHook hook(*this);
        const HWND window =
            CreateDialogIndirectParamW(AfxGetInstanceHandle(), dialog.Get(), parent, PassiveDialogProc, 0);
        if (hook.HasJoined())
            return ::IsWindow(window);
    }
    PostNcDestroy();
    return false;
}

void CDialog::EndDialog(int result)
{
    if (m_modal)
        ::EndDialog(m_hWnd, result);
    else
        ShowWindow(SW_HIDE);
}

void CDialog::GotoDlgCtrl(CWindow control) const
{
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control.GetSafeHwnd()), TRUE);
}

CRect CDialog::MapDialogRect(CRect rect) const
{
    ::MapDialogRect(m_hWnd, &rect);
    return rect;
}

bool CDialog::PreTranslateMessage(MSG& message)
{
    if (m_modal || message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
        return false;
    // The keys of a page belong to the dialog around it.
    if ((GetStyle() & WS_CHILD) && CWindow(GetAncestor(m_hWnd, GA_ROOT)).HasClassName(kDialogClass))
        return PressFocusedButton(message);
    return IsDialogMessageW(m_hWnd, &message);
}

// The outer dialog would send itself the command of a page's button.
bool CDialog::PressFocusedButton(MSG& message) const
{
    const CWindow button = message.hwnd;
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || button.GetParent() != m_hWnd ||
        !(button.SendMessage(WM_GETDLGCODE) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return false;
    SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED), button.GetSafeHwnd());
    return true;
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (UpdateData())
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_INITDIALOG)
    {
        result = Initialize();
        return true;
    }
    // Controls start to notify while their siblings are still being made.
    if (message == WM_COMMAND && !m_initialized)
        return true;
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

bool CDialog::Initialize()
{
    const CWindow window = this;
    const CPoint origin = GetWindowRect().TopLeft();
    const bool centered = m_centered;
    const bool modal = m_modal;
    m_initialized = true;
    EnableMessageFilter();
    try
    {
        const bool defaultFocus = OnInitDialog();
        if (centered && window.GetWindowRect().TopLeft() == origin)
            window.CenterWindow();
        return defaultFocus;
    }
    catch (...)
    {
        ReportCurrentException();
        if (modal)
            ::EndDialog(window, kDialogFailed);
        else
            ::DestroyWindow(window);
        return false;
    }
}
