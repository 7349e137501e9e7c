#include "control/attachments/AttachBar.h"

#include "control/TavoXCtrl.h"
#include "document/AttachFileList.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/CommonDialogs.h"
#include "framework/window/Menu.h"
#include "model/CurrentDocument.h"
#include "net/Paths.h"
#include "net/dialogs/AttachmentDialogs.h"
#include "net/download/Downloads.h"
#include "resources/ids/AttachmentIds.h"
#include "resources/ids/CommandIds.h"

#include <shellapi.h>

namespace
{
constexpr CRect kLabelRect(0, 0, 70, 14);
constexpr CRect kListRect(0, 0, 600, 46);
constexpr CSize kBarSize(3000, 50);
constexpr CSize kIconSize(16, 16);
constexpr int kInitialIcons = 2;
constexpr int kListTopGap = 1;
constexpr std::wstring_view kHttpPrefix = L"http://";
constexpr std::wstring_view kUnsafeNameChars = L"\\/:*?\"<>|";

// The item data of the list: the whole path or address.
struct CAttachEntry : CObject
{
    explicit CAttachEntry(CString path) : path(std::move(path)) {}
    CString path;
};

bool IsAddress(std::wstring_view entry)
{
    return StartsWithNoCase(entry, kHttpPrefix);
}

// What the list shows and a copy is called: the part after the last '/' of an address, or after the last '\' of a
// path, without the marks that would show its characters in another order.
CString DisplayNameOf(const CString& entry)
{
    const int separator = entry.ReverseFind(IsAddress(entry) ? L'/' : L'\\');
    return WithoutDirectionMarks(separator < 0 ? entry.View()
                                               : entry.View().substr(static_cast<size_t>(separator) + 1));
}

// For an address: an empty file of the same type, whose icon the shell can tell. Empty when none is needed.
CString MakeIconProbe(const CString& address)
{
    const CString folder = IsAddress(address) ? GetTempFolder() : CString();
    wchar_t path[MAX_PATH] = {};
    if (folder.IsEmpty() || !GetTempFileNameW(folder.c_str(), L"tvword", 0, path))
        return {};
    CString probe = path;
    const int dot = address.ReverseFind(L'.');
    const CString extension = dot > address.ReverseFind(L'/') ? address.Mid(dot) : CString();
    if (!extension.IsEmpty() && extension.FindOneOf(kUnsafeNameChars) < 0 &&
        MoveFileW(path, (probe + extension).c_str()))
        probe += extension;
    return probe;
}

IUnknown* ControllingUnknownOfCurrentDocument()
{
    CTavoXCtrl* control = g_pCurrentDoc ? g_pCurrentDoc->GetControl() : nullptr;
    return control ? &control->GetControllingUnknown() : nullptr;
}

// Asks before an existing file is replaced; false when the user keeps it.
bool MayWrite(const CString& path)
{
    return !FileExists(path) || MessageBoxIfEnabled(CString::Formatted(LoadText(IDS_ATTACH_REPLACE), path),
                                                    MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

void ReportSaveFailure(const CString& path)
{
    MessageBoxIfEnabled(CString::Formatted(LoadText(IDS_ATTACH_SAVE_FAILED), path), MB_OK | MB_ICONWARNING);
}

// Copies or downloads one attachment into a folder that ends with '\'.
void SaveEntryToFolder(const CString& entry, const CString& folder)
{
    if (!IsAddress(entry))
    {
        const CString target = folder + DisplayNameOf(entry);
        if (EqualsNoCase(target, entry) || !MayWrite(target))
            return;
        if (!CopyFileW(entry.c_str(), target.c_str(), FALSE))
            ReportSaveFailure(target);
        return;
    }
    const CString cached = DownloadUrlToCache(ControllingUnknownOfCurrentDocument(), entry, DownloadProgress::Shown);
    if (cached.IsEmpty())
        return ReportSaveFailure(entry);
    CString name = DisplayNameOf(entry);
    if (name.IsEmpty() || name.FindOneOf(kUnsafeNameChars) >= 0)
        name = GetFileNameOf(cached);
    const CString target = folder + name;
    if (MayWrite(target) && !CopyFileW(cached.c_str(), target.c_str(), FALSE))
        ReportSaveFailure(target);
}
} // namespace

// ---- The list

BEGIN_MESSAGE_MAP(CAttachListCtrl, CItemDataListCtrl)
    ON_NOTIFY_REFLECT(NM_SETFOCUS, OnSetFocusNotify)
    ON_NOTIFY_REFLECT(NM_KILLFOCUS, OnKillFocusNotify)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

CAttachListCtrl::CAttachListCtrl() = default;

CAttachListCtrl::~CAttachListCtrl()
{
    if (m_images)
        ImageList_Destroy(m_images);
}

void CAttachListCtrl::ResetImages()
{
    HIMAGELIST images = ImageList_Create(kIconSize.cx, kIconSize.cy, ILC_COLORDDB | ILC_MASK, kInitialIcons, 0);
    if (GetSafeHwnd())
        SetImageList(images, LVSIL_SMALL);
    if (m_images)
        ImageList_Destroy(m_images);
    m_images = images;
    m_icons.clear();
}

void CAttachListCtrl::ReleaseImages()
{
    if (GetSafeHwnd())
        SetImageList(nullptr, LVSIL_SMALL);
    if (m_images)
        ImageList_Destroy(m_images);
    m_images = nullptr;
    m_icons.clear();
}

int CAttachListCtrl::FindIcon(int systemIndex) const
{
    const auto icon = std::ranges::find(m_icons, systemIndex, &std::pair<int, int>::second);
    return icon == m_icons.end() ? -1 : icon->first;
}

int CAttachListCtrl::AddIcon(const CString& pathOrAddress)
{
    const CString probe = MakeIconProbe(pathOrAddress);
    SHFILEINFOW info{};
    const CString& asked = probe.IsEmpty() ? pathOrAddress : probe;
    const bool found = SHGetFileInfoW(asked.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON) != 0;
    if (!probe.IsEmpty())
        ::DeleteFileW(probe.c_str());
    if (!found || !info.hIcon)
        return I_IMAGENONE;
    const CScopeGuard destroyIcon([&] { DestroyIcon(info.hIcon); });
    if (const int cached = FindIcon(info.iIcon); cached >= 0)
        return cached;
    const int image = m_images ? ImageList_ReplaceIcon(m_images, -1, info.hIcon) : -1;
    if (image >= 0)
        m_icons.emplace_back(image, info.iIcon);
    return image >= 0 ? image : I_IMAGENONE;
}

int CAttachListCtrl::AddFile(const CString& pathOrAddress)
{
    const CString entry = CString(Trimmed(pathOrAddress));
    if (entry.IsEmpty() || !GetSafeHwnd())
        return -1;
    const int item = InsertItem(GetItemCount(), DisplayNameOf(entry), AddIcon(entry));
    if (item >= 0)
        SetItemObject(item, std::make_unique<CAttachEntry>(entry));
    return item;
}

void CAttachListCtrl::Clear()
{
    if (GetSafeHwnd())
        DeleteAllItems();
    m_icons.clear();
}

CString CAttachListCtrl::GetPathAt(int index) const
{
    const auto* entry = static_cast<const CAttachEntry*>(GetItemObject(index));
    return entry ? entry->path : CString();
}

std::vector<CString> CAttachListCtrl::GetSelectedPaths() const
{
    std::vector<CString> paths;
    for (const int item : GetSelectedItems())
        paths.push_back(GetPathAt(item));
    return paths;
}

void CAttachListCtrl::OnSetFocusNotify(NMHDR&)
{
    m_hasFocus = true;
}

void CAttachListCtrl::OnKillFocusNotify(NMHDR&)
{
    m_hasFocus = false;
}

void CAttachListCtrl::OnClick(NMHDR&)
{
    m_hasFocus = true;
    SetFocus();
}

void CAttachListCtrl::OnDoubleClick(NMHDR&)
{
    OpenSelected();
}

void CAttachListCtrl::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    if (key != VK_DELETE)
        return CItemDataListCtrl::OnKeyDown(key, repeatCount, flags);
    NMHDR header{.hwndFrom = GetSafeHwnd(), .idFrom = static_cast<UINT_PTR>(GetDlgCtrlID()), .code = NM_KEYDOWN};
    const CWindow owner = GetWindow(GW_OWNER) ? GetWindow(GW_OWNER) : GetParent();
    owner.SendMessage(WM_NOTIFY, header.idFrom, &header);
}

void CAttachListCtrl::OnContextMenu(CWindow, CPoint screenPoint)
{
    if (GetSelectedCount() == 0)
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_ATTACH_MENU))
        return;
    const CMenuHandle popup = menu.GetSubMenu(0);
    if (GetSelectedCount() > 1)
        popup.RemoveMenu(ID_ATTACH_OPEN, MF_BYCOMMAND);
    const UINT command = popup.TrackPopupMenu(TPM_RETURNCMD | TPM_BOTTOMALIGN, screenPoint, GetSafeHwnd());
    if (command == ID_ATTACH_OPEN)
        OpenSelected();
    else if (command == ID_ATTACH_SAVE)
        SaveSelected();
}

void CAttachListCtrl::SaveSelected()
{
    CSaveAttachmentsDlg dialog(GetSelectedPaths(), *this);
    if (dialog.DoModal() != IDOK)
        return;
    CString folder = dialog.GetFolder();
    if (folder.IsEmpty())
        return;
    if (folder.Last() != L'\\')
        folder += L'\\';
    for (const CString& entry : dialog.GetChosenEntries())
        SaveEntryToFolder(entry, folder);
}

void CAttachListCtrl::OpenSelected()
{
    const int item = GetSelectedItem();
    if (item < 0)
        return;
    const CString entry = GetPathAt(item);
    CAttachWarningDlg warning(entry, *this);
    if (warning.DoModal() != IDOK)
        return;
    if (warning.IsOpenChosen())
    {
        const bool isPage = EndsWithNoCase(entry, L".htm") || EndsWithNoCase(entry, L".html");
        ShellExecuteW(GetSafeHwnd(), isPage ? L"opennew" : L"open", entry.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    CFileDialog save(CFileDialog::Mode::Save, {}, DisplayNameOf(entry), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     LoadText(IDS_ATTACH_SAVE_FILTER), *this);
    if (save.DoModal() != IDOK)
        return;
    const CString target = save.GetPathName();
    const bool saved = IsAddress(entry) ? DownloadUrlToFile(ControllingUnknownOfCurrentDocument(), entry, target,
                                                            DownloadProgress::Shown)
                                        : CopyFileW(entry.c_str(), target.c_str(), FALSE);
    if (!saved)
        ReportSaveFailure(target);
}

// ---- The bar

BEGIN_MESSAGE_MAP(CAttachBar, CImageToolBar)
END_MESSAGE_MAP()

CAttachBar::CAttachBar() = default;
CAttachBar::~CAttachBar() = default;

int CAttachBar::OnCreate(CREATESTRUCTW& create)
{
    if (CImageToolBar::OnCreate(create) == -1)
        return -1;
    if (!m_label.Create(LoadText(IDS_ATTACH_LABEL), WS_CHILD | WS_VISIBLE | SS_SIMPLE, kLabelRect, *this,
                        ID_ATTACH_LABEL) ||
        !m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_AUTOARRANGE | LVS_SHAREIMAGELISTS | LVS_SMALLICON,
                       kListRect, *this, ID_ATTACH_LIST))
        return -1;
    m_list.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    const HFONT font = GetFont() ? GetFont() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_label.SetFont(font);
    m_list.SetFont(font);
    m_list.ResetImages();
    return 0;
}

void CAttachBar::OnDestroy()
{
    m_list.ReleaseImages();
    CImageToolBar::OnDestroy();
}

CSize CAttachBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    CImageToolBar::CalcFixedLayout(stretch, horizontal);
    return kBarSize;
}

void CAttachBar::LayoutControls()
{
    const int labelSlot = CommandToIndex(ID_ATTACH_LABEL);
    const int listSlot = CommandToIndex(ID_ATTACH_LIST);
    if (labelSlot < 0 || listSlot < 0 || !m_label.GetSafeHwnd() || !m_list.GetSafeHwnd())
        return;
    SetButtonInfo(labelSlot, {.id = ID_ATTACH_LABEL, .style = TBSTYLE_SEP, .image = kLabelRect.Width()});
    SetButtonInfo(listSlot, {.id = ID_ATTACH_LIST, .style = TBSTYLE_SEP, .image = kListRect.Width()});
    const CRect labelPlace = GetItemRect(labelSlot);
    const int labelTop = labelPlace.top + (labelPlace.Height() - kLabelRect.Height()) / 2;
    m_label.MoveWindow(labelPlace.left, labelTop, kLabelRect.Width(), kLabelRect.Height());
    const CRect listPlace = GetItemRect(listSlot);
    m_list.MoveWindow(listPlace.left, listPlace.top + kListTopGap, kListRect.Width(), kListRect.Height());
    // The slots only served to place the windows, which stay where they are.
    SetButtonInfo(labelSlot, {.id = ID_ATTACH_LABEL, .style = TBSTYLE_SEP, .image = 0});
    HideButton(ID_ATTACH_LABEL);
}

void CAttachBar::SetFiles(const CAttachFileList& files)
{
    Clear();
    for (const CString& file : files)
        m_list.AddFile(file);
}

void CAttachBar::Clear()
{
    if (m_list.GetItemCount() > 0)
    {
        m_list.Clear();
        m_list.ResetImages();
    }
}
