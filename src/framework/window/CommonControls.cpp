#include "framework/window/CommonControls.h"

namespace
{
using Comparison = std::function<int(LPARAM, LPARAM)>;

// The controls only read the texts that they are given, though their structures do not say so.
wchar_t* AsItemText(const CString& text)
{
    return const_cast<wchar_t*>(text.c_str());
}

// No control tells the length of an item's text: the buffer grows until the text fits.
template <class Item, class Fetch>
CString FetchItemText(Item item, Fetch fetch)
{
    constexpr int kFirstCapacity = 256;
    for (int capacity = kFirstCapacity;; capacity *= 2)
    {
        std::wstring buffer(capacity, L'\0');
        item.pszText = buffer.data();
        item.cchTextMax = capacity;
        fetch(item);
        CString text = item.pszText == LPSTR_TEXTCALLBACKW ? nullptr : item.pszText;
        if (text.GetLength() < capacity - 1)
            return text;
    }
}

// An exception must not pass through the control: it waits here until the sort is over.
class CSort
{
public:
    explicit CSort(const Comparison& compare) : m_compare(compare) {}

    static int CALLBACK Compare(LPARAM first, LPARAM second, LPARAM self)
    {
        CSort& sort = *reinterpret_cast<CSort*>(self);
        try
        {
            return sort.m_failure ? 0 : sort.m_compare(first, second);
        }
        catch (...)
        {
            sort.m_failure = std::current_exception();
            return 0;
        }
    }

    void RethrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    const Comparison& m_compare;
    std::exception_ptr m_failure;
};

TTTOOLINFOW DescribeTool(HWND window, UINT_PTR id)
{
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = id;
    return tool;
}

TVITEMW DescribeTreeItem(HTREEITEM handle, UINT mask)
{
    TVITEMW item{};
    item.mask = TVIF_HANDLE | mask;
    item.hItem = handle;
    return item;
}

LVITEMW DescribeListItem(int index, UINT mask, int column = 0)
{
    LVITEMW item{};
    item.mask = mask;
    item.iItem = index;
    item.iSubItem = column;
    return item;
}
} // namespace

void EnsureCommonControls()
{
    static constexpr INITCOMMONCONTROLSEX kClasses{sizeof kClasses,
                                                   ICC_WIN95_CLASSES | ICC_COOL_CLASSES | ICC_USEREX_CLASSES};
    [[maybe_unused]] static const bool registered = InitCommonControlsEx(&kClasses);
}

bool CSpinButtonCtrl::Create(DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(UPDOWN_CLASSW, nullptr, style, rect, parent, id);
}

bool CProgressCtrl::Create(DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(PROGRESS_CLASSW, nullptr, style, rect, parent, id);
}

void CSliderCtrl::SetRange(int minimum, int maximum) const
{
    SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
    SendMessage(TBM_SETRANGEMAX, TRUE, maximum);
}

bool CTabCtrl::Create(DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(WC_TABCONTROLW, nullptr, style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, const CString& text, LPARAM data) const
{
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = AsItemText(text);
    item.lParam = data;
    return SendForInt(TCM_INSERTITEMW, index, &item);
}

LPARAM CTabCtrl::GetItemData(int index) const
{
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    SendMessage(TCM_GETITEMW, index, &item);
    return item.lParam;
}

CRect CTabCtrl::AdjustRect(bool larger, CRect rect) const
{
    SendMessage(TCM_ADJUSTRECT, larger, &rect);
    return rect;
}

bool CListCtrl::Create(DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(WC_LISTVIEWW, nullptr, style, rect, parent, id);
}

void CListCtrl::SetImageList(HIMAGELIST images, int kind) const
{
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    SendMessage(LVM_SETIMAGELIST, kind, images);
}

int CListCtrl::InsertColumn(int column, const CString& heading, int format, int width) const
{
    LVCOLUMNW description{};
    description.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM | (width >= 0 ? LVCF_WIDTH : 0);
    description.fmt = format;
    description.cx = width;
    description.pszText = AsItemText(heading);
    description.iSubItem = column;
    return SendForInt(LVM_INSERTCOLUMNW, column, &description);
}

int CListCtrl::InsertItem(int index, const CString& text, int image, LPARAM data) const
{
    LVITEMW item = DescribeListItem(index, LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
    item.pszText = AsItemText(text);
    item.iImage = image;
    item.lParam = data;
    return InsertItem(item);
}

CString CListCtrl::GetItemText(int index, int column) const
{
    return FetchItemText(DescribeListItem(index, LVIF_TEXT, column),
                         [&](LVITEMW& item) { SendMessage(LVM_GETITEMTEXTW, index, &item); });
}

void CListCtrl::SetItemText(int index, int column, const CString& text) const
{
    LVITEMW item = DescribeListItem(index, LVIF_TEXT, column);
    item.pszText = AsItemText(text);
    SetItem(item);
}

LPARAM CListCtrl::GetItemData(int index) const
{
    LVITEMW item = DescribeListItem(index, LVIF_PARAM);
    GetItem(item);
    return item.lParam;
}

void CListCtrl::SetItemData(int index, LPARAM data) const
{
    LVITEMW item = DescribeListItem(index, LVIF_PARAM);
    item.lParam = data;
    SetItem(item);
}

void CListCtrl::SetItemState(int index, UINT state, UINT mask) const
{
    LVITEMW item = DescribeListItem(index, LVIF_STATE);
    item.state = state;
    item.stateMask = mask;
    SendMessage(LVM_SETITEMSTATE, index, &item);
}

std::vector<int> CListCtrl::GetSelectedItems() const
{
    std::vector<int> items;
    for (int item = GetSelectedItem(); m_hWnd && item >= 0; item = GetNextItem(item, LVNI_SELECTED))
        items.push_back(item);
    return items;
}

void CListCtrl::SelectItem(int index) const
{
    SetItemState(-1, 0, LVIS_SELECTED);
    if (index < 0)
        return;
    SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(index);
}

int CListCtrl::HitTest(CPoint point) const
{
    LVHITTESTINFO test{};
    test.pt = point;
    return SendForInt(LVM_HITTEST, 0, &test);
}

CRect CListCtrl::GetItemRect(int index, int part) const
{
    CRect rect(part, 0, 0, 0);
    return SendMessage(LVM_GETITEMRECT, index, &rect) ? rect : CRect();
}

bool CTreeCtrl::Create(DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CWnd::Create(WC_TREEVIEWW, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCTW& insertion) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, &insertion));
}

HTREEITEM CTreeCtrl::InsertItem(const CString& text, HTREEITEM parent, HTREEITEM after) const
{
    TVINSERTSTRUCTW insertion{};
    insertion.hParent = parent;
    insertion.hInsertAfter = after;
    insertion.item.mask = TVIF_TEXT;
    insertion.item.pszText = AsItemText(text);
    return InsertItem(insertion);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return FetchItemText(DescribeTreeItem(item, TVIF_TEXT),
                         [this](TVITEMW& query) { SendMessage(TVM_GETITEMW, 0, &query); });
}

LPARAM CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMW query = DescribeTreeItem(item, TVIF_PARAM);
    SendMessage(TVM_GETITEMW, 0, &query);
    return query.lParam;
}

void CTreeCtrl::SetItemData(HTREEITEM item, LPARAM data) const
{
    TVITEMW change = DescribeTreeItem(item, TVIF_PARAM);
    change.lParam = data;
    SendMessage(TVM_SETITEMW, 0, &change);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    return SendForInt(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask) & mask;
}

void CTreeCtrl::SortChildren(HTREEITEM parent, const Comparison& compare) const
{
    CSort sort(compare);
    TVSORTCB request{parent, &CSort::Compare, reinterpret_cast<LPARAM>(&sort)};
    SendMessage(TVM_SORTCHILDRENCB, 0, &request);
    sort.RethrowFailure();
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT relation) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, relation, item));
}

int CComboBoxEx::InsertItem(int index, const CString& text, int image, int indent, LPARAM data) const
{
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
    item.iItem = index;
    item.pszText = AsItemText(text);
    item.iImage = image;
    item.iSelectedImage = image;
    item.iIndent = indent;
    item.lParam = data;
    return SendForInt(CBEM_INSERTITEMW, 0, &item);
}

CString CComboBoxEx::GetItemText(int index) const
{
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    return FetchItemText(item, [this](COMBOBOXEXITEMW& query) { SendMessage(CBEM_GETITEMW, 0, &query); });
}

bool CToolTipCtrl::Create(CWindow parent, DWORD style)
{
    return CreateEx(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CRect(), parent);
}

bool CToolTipCtrl::AddTool(CWindow window, const CString& text) const
{
    TTTOOLINFOW tool = DescribeTool(window.GetParent(), reinterpret_cast<UINT_PTR>(window.GetSafeHwnd()));
    tool.uFlags |= TTF_IDISHWND;
    tool.lpszText = AsItemText(text);
    return SendMessage(TTM_ADDTOOLW, 0, &tool);
}

bool CToolTipCtrl::AddTool(CWindow window, const CString& text, const CRect& rect, UINT id) const
{
    TTTOOLINFOW tool = DescribeTool(window, id);
    tool.rect = rect;
    tool.lpszText = AsItemText(text);
    return SendMessage(TTM_ADDTOOLW, 0, &tool);
}

bool CToolBarCtrl::Create(DWORD style, const CRect& rect, CWindow parent, int id)
{
    if (!CWnd::Create(TOOLBARCLASSNAMEW, nullptr, style, rect, parent, id))
        return false;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return true;
}

int CToolBarCtrl::AddSystemImages(UINT strip) const
{
    const TBADDBITMAP images{HINST_COMMCTRL, strip};
    return SendForInt(TB_ADDBITMAP, 0, &images);
}

bool CToolBarCtrl::AddButtons(std::span<const TBBUTTON> buttons) const
{
    return SendMessage(TB_ADDBUTTONSW, buttons.size(), buttons.data());
}
