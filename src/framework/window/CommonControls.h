#pragma once

#include "framework/window/Controls.h"

// The common controls. Create adds WS_CHILD. No control owns an image list that it is given, except a list control
// without LVS_SHAREIMAGELISTS, to which SetImageList therefore adds that style.

// Registers their window classes, once. Creating a window or a dialog does so.
void EnsureCommonControls();

class CSpinButtonCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWindow parent, int id);

    void SetBuddy(HWND buddy) const { SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy)); }
    void SetRange(int minimum, int maximum) const { SendMessage(UDM_SETRANGE32, minimum, maximum); }
    int GetPos() const { return SendForInt(UDM_GETPOS32); }
    void SetPos(int position) const { SendMessage(UDM_SETPOS32, 0, position); }
};

class CProgressCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWindow parent, int id);

    void SetRange(int minimum, int maximum) const { SendMessage(PBM_SETRANGE32, minimum, maximum); }
    int GetPos() const { return SendForInt(PBM_GETPOS); }
    void SetPos(int position) const { SendMessage(PBM_SETPOS, position); }
    void SetStep(int step) const { SendMessage(PBM_SETSTEP, step); }
    void StepIt() const { SendMessage(PBM_STEPIT); }
};

class CSliderCtrl : public CWnd
{
public:
    void SetRange(int minimum, int maximum) const;
    int GetPos() const { return SendForInt(TBM_GETPOS); }
    void SetPos(int position) const { SendMessage(TBM_SETPOS, TRUE, position); }
};

class CTabCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWindow parent, int id);

    int GetItemCount() const { return SendForInt(TCM_GETITEMCOUNT); }
    int InsertItem(int index, const CString& text, LPARAM data = 0) const;
    LPARAM GetItemData(int index) const;
    void DeleteItem(int index) const { SendMessage(TCM_DELETEITEM, index); }
    void DeleteAllItems() const { SendMessage(TCM_DELETEALLITEMS); }
    int GetCurSel() const { return SendForInt(TCM_GETCURSEL); }
    void SetCurSel(int index) const { SendMessage(TCM_SETCURSEL, index); }
    // From the control's rectangle to the area for a page, or with larger the other way.
    [[nodiscard]] CRect AdjustRect(bool larger, CRect rect) const;
    // The area for a page, in the client coordinates of the parent.
    CRect GetPageRect() const { return AdjustRect(false, GetRectInParent()); }
};

class CListCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWindow parent, int id);

    void SetExtendedStyle(DWORD style) const { SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
    // LVS_ICON, LVS_SMALLICON, LVS_LIST or LVS_REPORT.
    void SetView(DWORD view) const { ModifyStyle(LVS_TYPEMASK, view); }
    void SetImageList(HIMAGELIST images, int kind) const;

    int InsertColumn(int column, const CString& heading, int format = LVCFMT_LEFT, int width = -1) const;
    void SetColumnWidth(int column, int width) const { SendMessage(LVM_SETCOLUMNWIDTH, column, width); }

    int GetItemCount() const { return SendForInt(LVM_GETITEMCOUNT); }
    int InsertItem(const LVITEMW& item) const { return SendForInt(LVM_INSERTITEMW, 0, &item); }
    int InsertItem(int index, const CString& text, int image = I_IMAGENONE, LPARAM data = 0) const;
    bool DeleteItem(int index) const { return SendMessage(LVM_DELETEITEM, index) != 0; }
    void DeleteAllItems() const { SendMessage(LVM_DELETEALLITEMS); }
    bool GetItem(LVITEMW& item) const { return SendMessage(LVM_GETITEMW, 0, &item) != 0; }
    bool SetItem(const LVITEMW& item) const { return SendMessage(LVM_SETITEMW, 0, &item) != 0; }
    CString GetItemText(int index, int column = 0) const;
    void SetItemText(int index, int column, const CString& text) const;
    LPARAM GetItemData(int index) const;
    void SetItemData(int index, LPARAM data) const;
    UINT GetItemState(int index, UINT mask) const { return SendForInt(LVM_GETITEMSTATE, index, mask); }
    // The index -1 is every item.
    void SetItemState(int index, UINT state, UINT mask) const;

    int GetNextItem(int after, UINT flags) const { return SendForInt(LVM_GETNEXTITEM, after, flags); }
    int GetSelectedCount() const { return SendForInt(LVM_GETSELECTEDCOUNT); }
    // The first selected item; -1 when there is none.
    int GetSelectedItem() const { return GetNextItem(-1, LVNI_SELECTED); }
    std::vector<int> GetSelectedItems() const;
    // Makes it the only selected item, with the focus, and scrolls it into view.
    void SelectItem(int index) const;
    void EnsureVisible(int index) const { SendMessage(LVM_ENSUREVISIBLE, index, FALSE); }
    int HitTest(CPoint point) const;
    CRect GetItemRect(int index, int part = LVIR_BOUNDS) const;
};

class CTreeCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWindow parent, int id);

    void SetImageList(HIMAGELIST images, int kind) const { SendMessage(TVM_SETIMAGELIST, kind, images); }

    HTREEITEM InsertItem(const TVINSERTSTRUCTW& insertion) const;
    HTREEITEM InsertItem(const CString& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) const;
    void DeleteItem(HTREEITEM item) const { SendMessage(TVM_DELETEITEM, 0, item); }
    void DeleteAllItems() const { DeleteItem(TVI_ROOT); }
    CString GetItemText(HTREEITEM item) const;
    LPARAM GetItemData(HTREEITEM item) const;
    void SetItemData(HTREEITEM item, LPARAM data) const;
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    // By the items' data; the comparison returns less than, equal to or more than zero.
    void SortChildren(HTREEITEM parent, const std::function<int(LPARAM, LPARAM)>& compare) const;

    HTREEITEM GetNextItem(HTREEITEM item, UINT relation) const;
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    void SelectItem(HTREEITEM item) const { SendMessage(TVM_SELECTITEM, TVGN_CARET, item); }
    void Expand(HTREEITEM item, UINT action = TVE_EXPAND) const { SendMessage(TVM_EXPAND, action, item); }
    void EnsureVisible(HTREEITEM item) const { SendMessage(TVM_ENSUREVISIBLE, 0, item); }
};

// A combo box whose entries have images and indents.
class CComboBoxEx : public CComboBox
{
public:
    void SetImageList(HIMAGELIST images) const { SendMessage(CBEM_SETIMAGELIST, 0, images); }
    // The index -1 appends.
    int InsertItem(int index, const CString& text, int image, int indent = 0, LPARAM data = 0) const;
    void DeleteItem(int index) const { SendMessage(CBEM_DELETEITEM, index); }
    CString GetItemText(int index) const;
};

// Its tools watch the mouse themselves: nothing needs to be relayed.
class CToolTipCtrl : public CWnd
{
public:
    bool Create(CWindow parent, DWORD style = TTS_ALWAYSTIP);

    // A whole window.
    bool AddTool(CWindow window, const CString& text) const;
    // A rectangle of a window, known by an id.
    bool AddTool(CWindow window, const CString& text, const CRect& rect, UINT id) const;
    void Activate(bool active) const { SendMessage(TTM_ACTIVATE, active); }
};

// The bare toolbar control, for dialogs. The bars of a frame are CToolBar.
class CToolBarCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWindow parent, int id);

    void SetImageList(HIMAGELIST images) const { SendMessage(TB_SETIMAGELIST, 0, images); }
    // Adds one of the system's image strips, such as IDB_VIEW_SMALL_COLOR; returns the index of its first image.
    int AddSystemImages(UINT strip) const;
    bool AddButtons(std::span<const TBBUTTON> buttons) const;
    void EnableButton(UINT id, bool enable = true) const { SendMessage(TB_ENABLEBUTTON, id, enable); }
    void AutoSize() const { SendMessage(TB_AUTOSIZE); }
};
