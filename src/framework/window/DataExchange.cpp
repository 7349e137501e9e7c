#include "framework/window/DataExchange.h"

#include "framework/core/Exception.h"
#include "framework/core/Module.h"
#include "framework/window/Controls.h"
#include "framework/window/WinApp.h"
#include "resources/ids/FrameworkIds.h"

namespace
{
constexpr int kDecimal = 10;

// Leaves a control that has the text already alone, with its caret and without flicker.
void ShowText(CWindow control, const CString& text)
{
    if (control.GetWindowText() != text)
        control.SetWindowText(text);
}

CString FormatReal(double value)
{
    return CString::Formatted(L"%.15g", value);
}

template <class Integer>
void ExchangeInteger(CDataExchange& dx, int id, Integer& value, UINT complaintId)
{
    const CWindow control = dx.PrepareCtrl(id);
    if (!dx.IsSaving())
        return ShowText(control, CString::FromInt(value));

    const CString text = control.GetWindowText().Trim();
    wchar_t* end = nullptr;
    const long long number = std::wcstoll(text.c_str(), &end, kDecimal);
    if (text.IsEmpty() || *end || !std::in_range<Integer>(number))
        dx.Fail(LoadText(complaintId));
    value = static_cast<Integer>(number);
}

void ExchangeIndex(CDataExchange& dx, int id, int& index, UINT getMessage, UINT setMessage)
{
    const CWindow control = dx.PrepareCtrl(id);
    if (dx.IsSaving())
        index = static_cast<int>(control.SendMessage(getMessage));
    else
        control.SendMessage(setMessage, index);
}
} // namespace

CWindow CDataExchange::PrepareCtrl(int id)
{
    m_lastControl = m_dialog.GetDlgItem(id);
    if (!m_lastControl)
        throw CException(CString::Formatted(LoadText(AFX_IDP_MISSING_CONTROL), id));
    return m_lastControl;
}

void CDataExchange::Fail(const CString& message)
{
    if (!message.IsEmpty())
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    m_lastControl.SetFocus();
    if (m_lastControl.SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL)
        m_lastControl.SendMessage(EM_SETSEL, 0, -1);
    throw CUserException();
}

void DDX_Control(CDataExchange& dx, int id, CWnd& control)
{
    if (!control.GetSafeHwnd())
        control.SubclassWindow(dx.PrepareCtrl(id));
}

void DDX_Text(CDataExchange& dx, int id, CString& value)
{
    const CWindow control = dx.PrepareCtrl(id);
    if (dx.IsSaving())
        value = control.GetWindowText();
    else
        ShowText(control, value);
}

void DDX_Text(CDataExchange& dx, int id, int& value)
{
    ExchangeInteger(dx, id, value, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange& dx, int id, UINT& value)
{
    ExchangeInteger(dx, id, value, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange& dx, int id, double& value)
{
    const CWindow control = dx.PrepareCtrl(id);
    if (!dx.IsSaving())
        return ShowText(control, FormatReal(value));

    const CString text = control.GetWindowText().Trim();
    wchar_t* end = nullptr;
    const double number = std::wcstod(text.c_str(), &end);
    if (text.IsEmpty() || *end || !std::isfinite(number))
        dx.Fail(LoadText(AFX_IDP_PARSE_REAL));
    value = number;
}

void DDX_Check(CDataExchange& dx, int id, bool& checked)
{
    int state = checked ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(dx, id, state);
    checked = state == BST_CHECKED;
}

void DDX_Check(CDataExchange& dx, int id, int& state)
{
    ExchangeIndex(dx, id, state, BM_GETCHECK, BM_SETCHECK);
}

void DDX_Radio(CDataExchange& dx, int firstId, int& index)
{
    CWindow control = dx.PrepareCtrl(firstId);
    if (dx.IsSaving())
        index = -1;
    int position = 0;
    do
    {
        if (control.SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON)
        {
            if (!dx.IsSaving())
                control.SendMessage(BM_SETCHECK, position == index);
            else if (control.SendMessage(BM_GETCHECK) == BST_CHECKED)
                index = position;
            ++position;
        }
        control = control.GetWindow(GW_HWNDNEXT);
    } while (control && !(control.GetStyle() & WS_GROUP));
}

void DDX_CBIndex(CDataExchange& dx, int id, int& index)
{
    ExchangeIndex(dx, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_CBString(CDataExchange& dx, int id, CString& value)
{
    const CWindow control = dx.PrepareCtrl(id);
    if (dx.IsSaving())
    {
        value = control.GetWindowText();
        return;
    }
    const LRESULT index = control.SendMessage(CB_FINDSTRINGEXACT, -1, value.c_str());
    control.SendMessage(CB_SETCURSEL, index);
    ShowText(control, value);
}

void DDV_MinMaxInt(CDataExchange& dx, int value, int minimum, int maximum)
{
    if (dx.IsSaving() && (value < minimum || value > maximum))
        dx.Fail(CString::Formatted(LoadText(AFX_IDP_PARSE_INT_RANGE), minimum, maximum));
}

void DDV_MaxChars(CDataExchange& dx, const CString& value, int maximum)
{
    const CWindow control = dx.GetLastControl();
    if (!dx.IsSaving())
        control.SendMessage(control.HasClassName(WC_COMBOBOXW) ? CB_LIMITTEXT : EM_LIMITTEXT, maximum);
    else if (value.GetLength() > maximum)
        dx.Fail(CString::Formatted(LoadText(AFX_IDP_PARSE_STRING_SIZE), maximum));
}
