#include "ui/dialogs/HtmlSourceDlg.h"

#include "resources/ids/DocumentDialogIds.h"

namespace
{
bool IsSelectAllKey(const MSG& message)
{
    return message.message == WM_KEYDOWN && message.wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}
} // namespace

CHtmlSourceDlg::CHtmlSourceDlg(const CString& text, CWindow parent) : CDialog(IDD_HTML_SOURCE, parent), m_text(text) {}

void CHtmlSourceDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Control(dx, IDC_HTML_SOURCE_TEXT, m_edit);
    DDX_Text(dx, IDC_HTML_SOURCE_TEXT, m_text);
}

bool CHtmlSourceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edit.LimitText(0);
    // The modal loop is the system's: only a filter sees the keys before the edit does.
    EnableMessageFilter();
    return true;
}

bool CHtmlSourceDlg::PreTranslateMessage(MSG& message)
{
    if (!m_hWnd || !IsSelectAllKey(message) || !IsChild(message.hwnd))
        return CDialog::PreTranslateMessage(message);
    m_edit.SelectAll();
    m_edit.SendMessage(EM_SCROLLCARET);
    m_edit.SetFocus();
    return true;
}

void CHtmlSourceDlg::OnOK()
{
    m_edit.SetModify(false);
    CDialog::OnOK();
}
