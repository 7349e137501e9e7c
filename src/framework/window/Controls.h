#pragma once

#include "framework/window/Wnd.h"

// The standard controls. An object either creates its control or subclasses one of a dialog (DDX_Control).
// Create adds WS_CHILD. An index of -1 means none.

class CStatic : public CWnd
{
public:
    bool Create(const CString& text, DWORD style, const CRect& rect, CWindow parent, int id = -1);

    // These return the previous image; the control does not own it.
    HBITMAP SetBitmap(HBITMAP bitmap) const;
    HICON SetIcon(HICON icon) const;
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
};

class CButton : public CWnd
{
public:
    bool Create(const CString& text, DWORD style, const CRect& rect, CWindow parent, int id);

    int GetCheck() const { return SendForInt(BM_GETCHECK); }
    void SetCheck(int state) const { SendMessage(BM_SETCHECK, state); }
    UINT GetState() const { return SendForInt(BM_GETSTATE); }
    // These return the previous image; the control does not own it.
    HBITMAP SetBitmap(HBITMAP bitmap) const;
    HICON SetIcon(HICON icon) const;
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
};

// The selected characters of an edit field; end is the first one after them.
struct EditSelection
{
    int start = 0;
    int end = 0;
};

class CEdit : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWindow parent, int id);

    EditSelection GetSel() const;
    // An end of -1 is the end of the text.
    void SetSel(int start, int end) const { SendMessage(EM_SETSEL, start, end); }
    void SelectAll() const { SetSel(0, -1); }
    // Zero is as much as the control can hold.
    void LimitText(int length) const { SendMessage(EM_LIMITTEXT, length); }
    void SetModify(bool modified = true) const { SendMessage(EM_SETMODIFY, modified); }
};

class CListBox : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWindow parent, int id);

    int GetCount() const { return SendForInt(LB_GETCOUNT); }
    int AddString(const CString& text) const { return SendForInt(LB_ADDSTRING, 0, text.c_str()); }
    // One entry for each line of a string resource.
    void AddLines(UINT stringId) const;
    int InsertString(int index, const CString& text) const { return SendForInt(LB_INSERTSTRING, index, text.c_str()); }
    void DeleteString(int index) const { SendMessage(LB_DELETESTRING, index); }
    void ResetContent() const { SendMessage(LB_RESETCONTENT); }
    // Empty when there is no such entry.
    CString GetText(int index) const;
    LPARAM GetItemData(int index) const { return SendMessage(LB_GETITEMDATA, index); }
    void SetItemData(int index, LPARAM data) const { SendMessage(LB_SETITEMDATA, index, data); }

    // These search from the entry after the given one, ignoring case: for a prefix, and for the whole text.
    int FindString(int after, const CString& prefix) const { return SendForInt(LB_FINDSTRING, after, prefix.c_str()); }
    int FindStringExact(int after, const CString& text) const;
    int SelectString(int after, const CString& prefix) const;

    int GetCurSel() const { return SendForInt(LB_GETCURSEL); }
    int SetCurSel(int index) const { return SendForInt(LB_SETCURSEL, index); }
    // For a list with multiple selection.
    bool GetSel(int index) const { return SendForInt(LB_GETSEL, index) > 0; }
    void SetSel(int index, bool selected = true) const { SendMessage(LB_SETSEL, selected, index); }

    void SetItemHeight(int index, int height) const { SendMessage(LB_SETITEMHEIGHT, index, height); }
    void SetColumnWidth(int width) const { SendMessage(LB_SETCOLUMNWIDTH, width); }
    CRect GetItemRect(int index) const;
};

class CComboBox : public CWnd
{
public:
    // The rectangle includes the dropped list.
    bool Create(DWORD style, const CRect& rect, CWindow parent, int id);

    int GetCount() const { return SendForInt(CB_GETCOUNT); }
    int AddString(const CString& text) const { return SendForInt(CB_ADDSTRING, 0, text.c_str()); }
    // One entry for each line of a string resource: the way a dialog's fixed lists come in both languages.
    void AddLines(UINT stringId) const;
    int InsertString(int index, const CString& text) const { return SendForInt(CB_INSERTSTRING, index, text.c_str()); }
    void DeleteString(int index) const { SendMessage(CB_DELETESTRING, index); }
    void ResetContent() const { SendMessage(CB_RESETCONTENT); }
    // Empty when there is no such entry.
    CString GetLBText(int index) const;
    LPARAM GetItemData(int index) const { return SendMessage(CB_GETITEMDATA, index); }
    void SetItemData(int index, LPARAM data) const { SendMessage(CB_SETITEMDATA, index, data); }

    // These search from the entry after the given one, ignoring case: for a prefix, and for the whole text.
    int FindString(int after, const CString& prefix) const { return SendForInt(CB_FINDSTRING, after, prefix.c_str()); }
    int FindStringExact(int after, const CString& text) const;
    int SelectString(int after, const CString& prefix) const;

    int GetCurSel() const { return SendForInt(CB_GETCURSEL); }
    int SetCurSel(int index) const { return SendForInt(CB_SETCURSEL, index); }

    // The edit field; null for a drop-down list.
    CWindow GetEditField() const;
    EditSelection GetEditSel() const;
    void SetEditSel(int start, int end) const { SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
    void LimitText(int length) const { SendMessage(CB_LIMITTEXT, length); }

    // The index -1 is the edit field.
    void SetItemHeight(int index, int height) const { SendMessage(CB_SETITEMHEIGHT, index, height); }
    void SetDroppedWidth(int width) const { SendMessage(CB_SETDROPPEDWIDTH, width); }
    bool GetDroppedState() const { return SendMessage(CB_GETDROPPEDSTATE) != 0; }
};

class CScrollBar : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWindow parent, int id);

    int GetScrollPos() const { return CWnd::GetScrollPos(SB_CTL); }
    int SetScrollPos(int position, bool redraw = true) const { return CWnd::SetScrollPos(SB_CTL, position, redraw); }
    void SetScrollRange(int minimum, int maximum, bool redraw = true) const;
    SCROLLINFO GetScrollInfo() const { return CWnd::GetScrollInfo(SB_CTL); }
    void SetScrollInfo(const SCROLLINFO& info, bool redraw = true) const { CWnd::SetScrollInfo(SB_CTL, info, redraw); }
    int GetScrollLimit() const { return CWnd::GetScrollLimit(SB_CTL); }
};
