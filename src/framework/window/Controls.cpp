#include "framework/window/Controls.h"

#include "framework/core/Module.h"

namespace
{
CString GetListText(CWindow list, int index, UINT lengthMessage, UINT textMessage)
{
    CString text;
    const int length = static_cast<int>(list.SendMessage(lengthMessage, index));
    if (length > 0)
    {
        list.SendMessage(textMessage, index, text.GetBuffer(length));
        text.ReleaseBuffer();
    }
    return text;
}

EditSelection GetSelection(CWindow control, UINT message)
{
    DWORD start = 0;
    DWORD end = 0;
    control.SendMessage(message, reinterpret_cast<WPARAM>(&start), &end);
    return {static_cast<int>(start), static_cast<int>(end)};
}
} // namespace

bool CStatic::Create(const CString& text, DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(WC_STATICW, text.c_str(), style, rect, parent, id);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) const
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, bitmap));
}

HICON CStatic::SetIcon(HICON icon) const
{
    return reinterpret_cast<HICON>(SendMessage(STM_SETIMAGE, IMAGE_ICON, icon));
}

bool CButton::Create(const CString& text, DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(WC_BUTTONW, text.c_str(), style, rect, parent, id);
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap) const
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, bitmap));
}

HICON CButton::SetIcon(HICON icon) const
{
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, icon));
}

bool CEdit::Create(DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(WC_EDITW, nullptr, style, rect, parent, id);
}

EditSelection CEdit::GetSel() const
{
    return GetSelection(this, EM_GETSEL);
}

bool CListBox::Create(DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(WC_LISTBOXW, nullptr, style, rect, parent, id);
}

void CListBox::AddLines(UINT stringId) const
{
    for (const CString& line : Split(LoadText(stringId), L'\n'))
        AddString(line);
}

CString CListBox::GetText(int index) const
{
    return GetListText(this, index, LB_GETTEXTLEN, LB_GETTEXT);
}

int CListBox::FindStringExact(int after, const CString& text) const
{
    return SendForInt(LB_FINDSTRINGEXACT, after, text.c_str());
}

int CListBox::SelectString(int after, const CString& prefix) const
{
    return SendForInt(LB_SELECTSTRING, after, prefix.c_str());
}

CRect CListBox::GetItemRect(int index) const
{
    CRect rect;
    SendMessage(LB_GETITEMRECT, index, &rect);
    return rect;
}

bool CComboBox::Create(DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(WC_COMBOBOXW, nullptr, style, rect, parent, id);
}

void CComboBox::AddLines(UINT stringId) const
{
    for (const CString& line : Split(LoadText(stringId), L'\n'))
        AddString(line);
}

CString CComboBox::GetLBText(int index) const
{
    return GetListText(this, index, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

int CComboBox::FindStringExact(int after, const CString& text) const
{
    return SendForInt(CB_FINDSTRINGEXACT, after, text.c_str());
}

int CComboBox::SelectString(int after, const CString& prefix) const
{
    return SendForInt(CB_SELECTSTRING, after, prefix.c_str());
}

CWindow CComboBox::GetEditField() const
{
    return m_hWnd ? FindWindowExW(m_hWnd, nullptr, WC_EDITW, nullptr) : nullptr;
}

EditSelection CComboBox::GetEditSel() const
{
    return GetSelection(this, CB_GETEDITSEL);
}

bool CScrollBar::Create(DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(WC_SCROLLBARW, nullptr, style, rect, parent, id);
}

void CScrollBar::SetScrollRange(int minimum, int maximum, bool redraw) const
{
    ::SetScrollRange(m_hWnd, SB_CTL, minimum, maximum, redraw);
}
