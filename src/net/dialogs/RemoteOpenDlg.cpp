#include "net/dialogs/RemoteOpenDlg.h"

#include "framework/core/Handle.h"
#include "framework/core/Module.h"
#include "net/Paths.h"
#include "resources/ids/NetIds.h"
#include "resources/ids/ViewIds.h"
#include "ui/controls/ItemDataListCtrl.h"

#include <shellapi.h>

namespace
{
constexpr wchar_t kFilterSeparator = L'|';
// A name that nothing has registered, for the icon of an unknown type.
constexpr const wchar_t* kUnknownFileName = L"unknown.0411";
constexpr int kIconSize = 16;
constexpr int kInitialImages = 2;
constexpr int kColumnMargin = 24;
constexpr int kItemTextLimit = 260;

using CIconHandle = CUniqueHandle<HICON, DestroyIcon>;

CString ReadDefaultValue(HKEY root, const CString& key)
{
    wchar_t value[MAX_PATH * 2] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    return RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr, value, &size) ==
                   ERROR_SUCCESS
               ? CString(value)
               : CString();
}

// The small icon that the registry gives files of the extension; null when a step is missing.
CIconHandle ExtensionIcon(const CString& extension)
{
    const CString program = extension.IsEmpty() ? CString() : ReadDefaultValue(HKEY_CLASSES_ROOT, L"." + extension);
    const CString source =
        program.IsEmpty() ? CString() : ReadDefaultValue(HKEY_CLASSES_ROOT, program + L"\\DefaultIcon");
    if (source.IsEmpty())
        return {};
    const int comma = source.ReverseFind(L',');
    const CString file = comma < 0 ? source : source.Left(comma);
    const int index = comma < 0 ? 0 : _wtoi(source.Mid(comma + 1).c_str());
    HICON small = nullptr;
    ExtractIconExW(file.c_str(), index, nullptr, &small, 1);
    return CIconHandle(small);
}

CIconHandle ShellIcon(const wchar_t* path, DWORD attributes)
{
    SHFILEINFOW info{};
    SHGetFileInfoW(path, attributes, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
    return CIconHandle(info.hIcon);
}

// Only a dot in the last part of the address counts: in "v1.2/readme" the dot belongs to a folder, and the file has
// no extension.
CString ExtensionOf(const CString& address)
{
    const int dot = address.ReverseFind(L'.');
    const int slash = std::max(address.ReverseFind(L'/'), address.ReverseFind(L'\\'));
    return dot > slash ? address.Mid(dot + 1) : CString();
}

void SortUnique(std::vector<CString>& addresses)
{
    // Equal names are ordered by their addresses, so that equal addresses lie together even among other addresses
    // of that name.
    std::ranges::stable_sort(addresses, [](const CString& a, const CString& b) {
        const int byName = CRemoteOpenDlg::GetDisplayName(a).CompareNoCase(CRemoteOpenDlg::GetDisplayName(b).View());
        return byName != 0 ? byName < 0 : a.CompareNoCase(b.View()) < 0;
    });
    std::vector<CString> kept;
    for (CString& address : addresses)
        if (kept.empty() || !EqualsNoCase(kept.back(), address))
            kept.push_back(std::move(address));
    addresses = std::move(kept);
}
} // namespace

// ---- Enter in an address box

UINT CReturnEdit::GetReturnMessage()
{
    static const UINT message = RegisterWindowMessageW(L"EDIT_RETURN");
    return message;
}

void CReturnEdit::OnKeyUp(UINT key, UINT repeatCount, UINT flags)
{
    CEdit::OnKeyUp(key, repeatCount, flags);
    if (key == VK_RETURN)
        ::PostMessageW(::GetParent(::GetParent(GetSafeHwnd())), GetReturnMessage(), 0, 0);
}

// ---- The dialog

BEGIN_MESSAGE_MAP(CRemoteOpenDlg, CDialog)
    ON_NOTIFY(NM_RETURN, IDC_REMOTE_LIST, OnListOpen)
    ON_NOTIFY(NM_DBLCLK, IDC_REMOTE_LIST, OnListOpen)
    ON_NOTIFY(LVN_GETDISPINFOW, IDC_REMOTE_LIST, OnGetDisplayInfo)
    ON_CBN_SELCHANGE(IDC_REMOTE_FILTER, OnFilterSelected)
END_MESSAGE_MAP()

CRemoteOpenDlg::CRemoteOpenDlg(UINT templateId, CPictureRequest& request, CWindow parent)
    : CDialog(templateId, parent), m_request(request), m_list(std::make_unique<CItemDataListCtrl>())
{
}

CRemoteOpenDlg::~CRemoteOpenDlg()
{
    if (m_images)
        ImageList_Destroy(m_images);
}

CString CRemoteOpenDlg::GetDisplayName(const CString& address)
{
    std::wstring_view text = address.View();
    while (text.size() > 1 && text.back() == L'/')
        text.remove_suffix(1);
    const size_t slash = text.rfind(L'/');
    return CString(slash == std::wstring_view::npos ? text : text.substr(slash + 1));
}

int CRemoteOpenDlg::CreateToolbar(UINT systemImages)
{
    const CWindow placeholder = GetDlgItem(IDC_REMOTE_TOOLBAR);
    const CRect place = ScreenToClient(placeholder.GetWindowRect());
    placeholder.ShowWindow(SW_HIDE);
    m_toolbar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_TRANSPARENT | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE, place,
                     *this, IDC_REMOTE_TOOLBAR);
    m_toolbar.SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    return m_toolbar.AddSystemImages(systemImages);
}

bool CRemoteOpenDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list->SubclassDlgItem(IDC_REMOTE_LIST, *this);
    m_filterBox.SubclassDlgItem(IDC_REMOTE_FILTER, *this);
    const CString filter = m_filter.IsEmpty() ? LoadText(IDS_PICTURE_FILTER) : m_filter;
    // Name and patterns alternate up to the closing "||"; text after the last "|" is no part. A name without patterns
    // ends the list too: chosen, it would show no file at all.
    std::vector<CString> parts = Split(filter.View(), kFilterSeparator);
    if (!parts.empty())
        parts.pop_back();
    for (size_t index = 0; index + 1 < parts.size() && !parts[index].IsEmpty() && !parts[index + 1].IsEmpty();
         index += 2)
    {
        m_filterBox.AddString(parts[index]);
        m_patterns.push_back(parts[index + 1]);
    }
    m_filterBox.SetCurSel(0);
    return true;
}

CString CRemoteOpenDlg::GetCurrentFilter() const
{
    const int chosen = m_filterBox.GetCurSel();
    return chosen >= 0 && chosen < static_cast<int>(m_patterns.size()) ? m_patterns[static_cast<size_t>(chosen)]
                                                                       : CString();
}

const CRemoteItem* CRemoteOpenDlg::GetItem(int index) const
{
    return dynamic_cast<const CRemoteItem*>(m_list->GetItemObject(index));
}

void CRemoteOpenDlg::FillList(std::vector<CString> folders, std::vector<CString> files)
{
    SortUnique(folders);
    SortUnique(files);
    m_list->DeleteAllItems();
    if (m_images)
        ImageList_Destroy(m_images);
    m_images = nullptr;

    std::vector<CString> extensions;
    int widest = 0;
    const auto add = [&](const CString& address, CRemoteItem::Kind kind, int icon) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = m_list->GetItemCount();
        item.pszText = LPSTR_TEXTCALLBACKW;
        item.cchTextMax = kItemTextLimit;
        item.iImage = I_IMAGECALLBACK;
        const int index = m_list->InsertItem(item);
        if (index < 0)
            return;
        m_list->SetItemObject(index, std::make_unique<CRemoteItem>(kind, icon, address));
        const CString name = GetDisplayName(address);
        widest = std::max(widest, static_cast<int>(m_list->SendMessage(LVM_GETSTRINGWIDTHW, 0,
                                                                       reinterpret_cast<LPARAM>(name.c_str()))));
    };
    for (const CString& folder : folders)
        add(folder, CRemoteItem::Kind::Folder, 0);
    for (const CString& file : files)
    {
        const CString extension = ExtensionOf(file);
        auto known =
            std::ranges::find_if(extensions, [&](const CString& other) { return EqualsNoCase(other, extension); });
        if (known == extensions.end())
            known = extensions.insert(extensions.end(), extension);
        add(file, CRemoteItem::Kind::File, 1 + static_cast<int>(known - extensions.begin()));
    }

    m_images = ImageList_Create(kIconSize, kIconSize, ILC_COLORDDB | ILC_MASK, kInitialImages, 0);
    ImageList_AddIcon(m_images, ShellIcon(GetTempFolder().c_str(), FILE_ATTRIBUTE_DIRECTORY).Get());
    const CIconHandle unknown = ShellIcon(kUnknownFileName, FILE_ATTRIBUTE_NORMAL);
    for (const CString& extension : extensions)
    {
        const CIconHandle icon = ExtensionIcon(extension);
        ImageList_AddIcon(m_images, icon ? icon.Get() : unknown.Get());
    }
    m_list->SetImageList(m_images, LVSIL_SMALL);
    m_list->SetColumnWidth(0, widest + kColumnMargin);
    m_list->EnsureVisible(0);
}

LRESULT CRemoteOpenDlg::OnListOpen()
{
    OpenSelectedItem();
    return 0;
}

LRESULT CRemoteOpenDlg::OnGetDisplayInfo(NMLVDISPINFOW& info)
{
    const CRemoteItem* item = GetItem(info.item.iItem);
    if (!item)
        return 0;
    if (info.item.mask & LVIF_IMAGE)
        info.item.iImage = item->icon;
    if (info.item.mask & LVIF_TEXT && info.item.iSubItem == 0 && info.item.pszText && info.item.cchTextMax > 0)
        lstrcpynW(info.item.pszText, GetDisplayName(item->address).c_str(), info.item.cchTextMax);
    return 0;
}

void CRemoteOpenDlg::OnFilterSelected()
{
    OnFilterChanged();
}
