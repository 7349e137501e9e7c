#include "net/dialogs/FtpOpenDlg.h"

#include "control/TavoXCtrl.h"
#include "document/MessageBoxes.h"
#include "framework/core/Module.h"
#include "framework/net/Internet.h"
#include "framework/window/WinApp.h"
#include "imaging/store/PictureLoading.h"
#include "net/Urls.h"
#include "resources/ids/NetIds.h"
#include "ui/controls/ItemDataListCtrl.h"

#include <wininet.h>

namespace
{
constexpr const wchar_t* kAgent = L"FTP Image Open Folder";
constexpr const wchar_t* kSitesSection = L"FTP Sites";
constexpr const wchar_t* kSiteKeyPrefix = L"ftp";
constexpr int kMostSitesRead = 10;
constexpr std::wstring_view kFtpScheme = L"ftp://";
constexpr int kDefaultPort = 21;
constexpr int kHighestPort = 65535;
constexpr UINT_PTR kKeepAliveTimer = 101;
constexpr UINT kKeepAliveMs = 4000;
constexpr int kFolderCapacity = 2048;
// What a site record and the request hold.
constexpr int kHostCapacity = 259;
constexpr int kLoginCapacity = 19;
constexpr int kParentFolderImage = 8;

CString SiteKey(int index)
{
    return kSiteKeyPrefix + CString(std::to_wstring(index));
}

std::optional<CFtpOpenDlg::Site> ParseSite(const CString& value)
{
    const std::vector<CString> parts = Split(value.View(), L',');
    if (parts.size() < 3 || parts[0].IsEmpty())
        return std::nullopt;
    CFtpOpenDlg::Site site;
    site.host = parts[0];
    site.user = parts[1];
    site.port = _wtoi(parts[2].c_str());
    if (parts.size() > 3)
        site.folder = parts[3];
    return site;
}

CString SiteValue(const CFtpOpenDlg::Site& site)
{
    CString value = site.host + L',' + site.user + L',' + CString(std::to_wstring(site.port));
    return site.folder.IsEmpty() ? value : value + L',' + site.folder;
}

CString ExtensionOf(const CString& name)
{
    const int dot = name.ReverseFind(L'.');
    return dot > name.ReverseFind(L'/') ? name.Mid(dot) : CString();
}

bool IsSameHost(const CFtpOpenDlg::Site& known, const CFtpOpenDlg::Site& typed)
{
    return EqualsNoCase(known.host, typed.host) || EqualsNoCase(known.host, CString(kFtpScheme) + typed.host);
}

CString Lowered(CString text)
{
    text.MakeLower();
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CFtpOpenDlg, CRemoteOpenDlg)
    ON_BN_CLICKED(IDC_FTP_CONNECT, OnConnect)
    ON_CBN_SELCHANGE(IDC_FTP_HOST, OnSiteChosen)
    ON_CBN_EDITCHANGE(IDC_FTP_HOST, OnHostEdited)
    ON_COMMAND(ID_FTP_UP, OnUp)
    ON_CBN_SELCHANGE(IDC_REMOTE_ADDRESS, OnLookInChosen)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_REMOTE_LIST, OnItemChanged)
END_MESSAGE_MAP()

CFtpOpenDlg::CFtpOpenDlg(CPictureRequest& request, CWindow parent, Mode mode)
    : CRemoteOpenDlg(IDD_FTP_OPEN, request, parent), m_mode(mode)
{
}

CFtpOpenDlg::~CFtpOpenDlg() = default;

bool CFtpOpenDlg::OnInitDialog()
{
    CRemoteOpenDlg::OnInitDialog();
    const int first = CreateToolbar(IDB_VIEW_SMALL_COLOR);
    const TBBUTTON up[] = {{first + kParentFolderImage, ID_FTP_UP, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0}};
    m_toolbar.AddButtons(up);
    m_hostBox.SubclassDlgItem(IDC_FTP_HOST, *this);
    m_session = CInternetHandle(InternetOpenW(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));

    for (int index = 0; index < kMostSitesRead; ++index)
    {
        const std::optional<Site> site = ParseSite(AfxGetApp().GetProfileString(kSitesSection, SiteKey(index)));
        if (!site)
            break;
        m_sites.push_back(*site);
    }
    FillHostBox();
    for (HWND window = GetRequestedParent().GetSafeHwnd(); window && !m_control; window = ::GetParent(window))
        m_control = CWnd::FromHandleAs<CTavoXCtrl>(window);
    if (m_control)
        m_hostPasswordServer = m_control->GetFtpServer();
    if (!m_sites.empty())
    {
        ShowSite(m_sites.front());
        const CString hostPassword = GetHostPasswordFor(m_sites.front().host);
        SetDlgItemText(IDC_FTP_PASSWORD, hostPassword);
        GotoDlgCtrl(GetDlgItem(!hostPassword.IsEmpty()          ? IDC_FTP_CONNECT
                               : m_sites.front().user.IsEmpty() ? IDC_FTP_USER
                                                                : IDC_FTP_PASSWORD));
    }
    else
    {
        SetDlgItemText(IDC_FTP_PORT, CString(std::to_wstring(kDefaultPort)));
        GotoDlgCtrl(GetDlgItem(IDC_FTP_HOST));
    }
    if (m_mode == Mode::Save)
    {
        SetWindowText(LoadText(IDS_FTP_SAVE_CAPTION));
        SetDlgItemText(IDOK, LoadText(IDS_FTP_SAVE_BUTTON));
    }
    else
        EnableDlgItem(IDC_FTP_FILE_NAME, false);
    UpdateUpButton();
    if (!GetDlgItemText(IDC_FTP_PASSWORD).IsEmpty())
    {
        Connect();
        return true;
    }
    return false;
}

void CFtpOpenDlg::FillHostBox()
{
    m_hostBox.ResetContent();
    for (const Site& site : m_sites)
        m_hostBox.AddString(site.host);
    if (!m_sites.empty())
        m_hostBox.SetCurSel(0);
}

void CFtpOpenDlg::ShowSite(const Site& site)
{
    m_hostBox.SetWindowText(site.host);
    SetDlgItemText(IDC_FTP_USER, site.user);
    SetDlgItemText(IDC_FTP_PORT, CString(std::to_wstring(site.port)));
    m_siteFolder = site.folder;
}

void CFtpOpenDlg::OnSiteChosen()
{
    const int chosen = m_hostBox.GetCurSel();
    if (chosen < 0 || chosen >= static_cast<int>(m_sites.size()))
        return;
    const Site& site = m_sites[static_cast<size_t>(chosen)];
    ShowSite(site);
    if (IsHostPasswordShown())
        SetDlgItemText(IDC_FTP_PASSWORD, GetHostPasswordFor(site.host));
}

void CFtpOpenDlg::OnHostEdited()
{
    if (IsHostPasswordShown() && GetHostPasswordFor(m_hostBox.GetWindowText()).IsEmpty())
        SetDlgItemText(IDC_FTP_PASSWORD, CString());
}

CString CFtpOpenDlg::GetHostPasswordFor(const CString& host) const
{
    return m_control ? m_control->GetFtpPasswordFor(host.View()) : CString();
}

// Whether the password field is empty or holds what the host gave for its server, rather than what the user typed.
bool CFtpOpenDlg::IsHostPasswordShown() const
{
    const CString shown = GetDlgItemText(IDC_FTP_PASSWORD);
    return shown.IsEmpty() || shown == GetHostPasswordFor(m_hostPasswordServer);
}

void CFtpOpenDlg::OnConnect()
{
    Connect();
}

bool CFtpOpenDlg::Connect()
{
    Site site;
    site.host = m_hostBox.GetWindowText();
    site.user = GetDlgItemText(IDC_FTP_USER);
    site.password = GetDlgItemText(IDC_FTP_PASSWORD);
    site.port = _wtoi(GetDlgItemText(IDC_FTP_PORT).c_str());
    if (site.host.IsEmpty())
        return false;
    // The host's password goes to the server that it was given for, and to no other.
    if (!m_hostPasswordServer.IsEmpty() && !EqualsNoCase(site.host.View(), m_hostPasswordServer.View()) &&
        site.password == GetHostPasswordFor(m_hostPasswordServer))
    {
        site.password.Empty();
        SetDlgItemText(IDC_FTP_PASSWORD, CString());
    }
    // What a site record keeps is refused rather than cut.
    // So is a port that no connection can have, rather than wrapped to another one.
    if (site.host.GetLength() > kHostCapacity || site.user.GetLength() > kLoginCapacity ||
        site.password.GetLength() > kLoginCapacity || site.port < 0 || site.port > kHighestPort)
    {
        MessageBoxIfEnabled(LoadText(IDS_FTP_INVALID_ADDRESS).View());
        return false;
    }
    // The password of an anonymous login is a setting of its own, outside the sites, which are rewritten on every save.
    const CString user = site.user.IsEmpty() ? CString(kAnonymousFtpUser) : site.user;
    const CString password = !site.password.IsEmpty() ? site.password : GetAnonymousFtpPassword();
    const uint16_t port = static_cast<uint16_t>(site.port == 0 ? kDefaultPort : site.port);
    Disconnect();

    std::optional<UrlParts> parts = ParseUrl(site.host);
    if (!parts)
        parts = ParseUrl(CString(kFtpScheme) + site.host);
    if (!parts || parts->service != UrlService::Ftp || parts->server.IsEmpty())
    {
        MessageBoxIfEnabled(LoadText(IDS_FTP_INVALID_ADDRESS).View());
        return false;
    }
    {
        const CWaitCursor wait;
        HINTERNET connection = m_session
                                   ? InternetConnectW(m_session.Get(), parts->server.c_str(), port, user.c_str(),
                                                      password.c_str(), INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0)
                                   : nullptr;
        if (!connection)
        {
            const CString text = CInternetException(GetLastError()).GetErrorMessage();
            MessageBoxIfEnabled((text.IsEmpty() ? LoadText(IDS_FTP_EXCEPTION) : text).View());
        }
        m_connection = CInternetHandle(connection);
    }
    m_server = parts->server;
    m_login = site;
    m_loginUser = user;
    m_loginPassword = password;
    if (m_connection)
    {
        m_loginFolder = CurrentFolder();
        ListFolder(parts->object.IsEmpty() ? m_loginFolder : parts->object);
    }
    else
        m_list->DeleteAllItems();
    RememberSite(site);

    m_lookIn.clear();
    m_lookIn.push_back({site.host.Mid(site.host.ReverseFind(L'/') + 1), L"ftp://" + m_server + m_loginFolder, 0});
    for (int index = 0; const CRemoteItem* item = GetItem(index); ++index)
    {
        if (item->kind != CRemoteItem::Kind::Folder)
            break;
        m_lookIn.push_back({GetDisplayName(item->address), item->address, 1});
    }
    ShowLookIn(0);
    GoToSiteFolder();
    SetTimer(kKeepAliveTimer, kKeepAliveMs);
    return m_connection.Get() != nullptr;
}

void CFtpOpenDlg::Disconnect()
{
    KillTimer(kKeepAliveTimer);
    m_connection.Reset();
    m_lookIn.clear();
    ShowLookIn(-1);
}

CString CFtpOpenDlg::CurrentFolder() const
{
    if (!m_connection)
        return {};
    std::vector<wchar_t> folder(kFolderCapacity);
    DWORD length = kFolderCapacity;
    return FtpGetCurrentDirectoryW(m_connection.Get(), folder.data(), &length) ? CString(folder.data()) : CString();
}

// The server lists what is in its current folder: change to it, then ask for everything.
void CFtpOpenDlg::ListFolder(const CString& path)
{
    const CWaitCursor wait;
    m_list->DeleteAllItems();
    if (!m_connection || !FtpSetCurrentDirectoryW(m_connection.Get(), path.c_str()))
        return;
    CString folder = CurrentFolder();
    if (folder.IsEmpty() || folder.Last() != L'/')
        folder += L'/';
    const CString patterns = Lowered(GetCurrentFilter());
    const bool everything = patterns.Contains(L".*");
    std::vector<CString> folders;
    std::vector<CString> files;
    WIN32_FIND_DATAW entry{};
    HINTERNET found = FtpFindFirstFileW(m_connection.Get(), L"*", &entry, INTERNET_FLAG_RELOAD, 0);
    if (!found)
        return;
    const CInternetHandle find(found);
    do
    {
        const CString name = entry.cFileName;
        if (name.IsEmpty() || name == L"." || name == L"..")
            continue;
        const CString address = L"ftp://" + m_server + folder + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            folders.push_back(address);
        else if (const CString extension = Lowered(ExtensionOf(name));
                 everything || (!extension.IsEmpty() && patterns.Contains(extension)))
            files.push_back(address);
    } while (InternetFindNextFileW(find.Get(), &entry));
    FillList(std::move(folders), std::move(files));
}

bool CFtpOpenDlg::ChangeFolder(CString address)
{
    const std::optional<UrlParts> parts = m_connection ? ParseUrl(address) : std::nullopt;
    if (!parts || !FtpSetCurrentDirectoryW(m_connection.Get(), parts->object.IsEmpty() ? L"/" : parts->object.c_str()))
        return false;
    ListFolder(CurrentFolder());
    UpdateLookIn(address);
    UpdateUpButton();
    return true;
}

void CFtpOpenDlg::UpdateLookIn(const CString& address)
{
    std::erase_if(m_lookIn, [](const LookInEntry& entry) { return entry.indent >= 2; });
    const std::optional<UrlParts> parts = ParseUrl(address);
    const CString path = parts ? parts->object : CString();
    const bool rootLogin = m_loginFolder == L"/" || m_loginFolder == L"\\";
    if (path.GetLength() <= m_loginFolder.GetLength())
    {
        ShowLookIn(0);
        return;
    }
    const CString below = path.Mid(m_loginFolder.GetLength() + (rootLogin ? 0 : 1));
    std::vector<CString> names;
    for (CString& name : Split(below.View(), L'/'))
        if (!name.IsEmpty())
            names.push_back(std::move(name));
    if (names.empty())
    {
        ShowLookIn(0);
        return;
    }
    int selected = 0;
    const auto top = std::ranges::find_if(
        m_lookIn, [&](const LookInEntry& entry) { return entry.indent == 1 && entry.text == names.front(); });
    if (top != m_lookIn.end())
        selected = static_cast<int>(top - m_lookIn.begin());
    CString built = L"ftp://" + m_server + (rootLogin ? CString() : m_loginFolder) + L"/" + names.front();
    for (size_t index = 1; index < names.size(); ++index)
    {
        built += L"/" + names[index];
        m_lookIn.insert(m_lookIn.begin() + selected + static_cast<int>(index),
                        {names[index], built, static_cast<int>(index) + 1});
    }
    ShowLookIn(selected + static_cast<int>(names.size()) - 1);
}

void CFtpOpenDlg::ShowLookIn(int selected)
{
    const CWindow box = GetDlgItem(IDC_REMOTE_ADDRESS);
    // The folders show the list's folder icon; the list has replaced its icons if it listed anything since.
    box.SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(GetImages()));
    box.SendMessage(CB_RESETCONTENT);
    for (size_t index = 0; index < m_lookIn.size(); ++index)
    {
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_INDENT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = static_cast<INT_PTR>(index);
        item.pszText = const_cast<wchar_t*>(m_lookIn[index].text.c_str());
        item.iIndent = m_lookIn[index].indent;
        box.SendMessage(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    box.SendMessage(CB_SETCURSEL, selected);
    UpdateUpButton();
}

void CFtpOpenDlg::GoToSiteFolder()
{
    const CString current = CurrentFolder();
    if (m_siteFolder.IsEmpty() || current.IsEmpty() || !m_siteFolder.View().starts_with(current.View()))
        return;
    CString built = current == L"/" ? CString() : current;
    CString below = m_siteFolder.Mid(current.GetLength());
    below.Replace(L'\\', L'/'); // either separator divides the folders
    for (const CString& name : Split(below.View(), L'/'))
    {
        if (name.IsEmpty())
            continue;
        built += L"/" + name;
        if (!ChangeFolder(L"ftp://" + m_server + built))
            return;
    }
}

void CFtpOpenDlg::UpdateUpButton()
{
    const int selected = static_cast<int>(GetDlgItem(IDC_REMOTE_ADDRESS).SendMessage(CB_GETCURSEL));
    m_toolbar.EnableButton(ID_FTP_UP, selected > 0 && selected < static_cast<int>(m_lookIn.size()));
}

void CFtpOpenDlg::OnUp()
{
    const int selected = static_cast<int>(GetDlgItem(IDC_REMOTE_ADDRESS).SendMessage(CB_GETCURSEL));
    if (selected <= 0 || selected >= static_cast<int>(m_lookIn.size()))
        return;
    const CString& address = m_lookIn[static_cast<size_t>(selected)].address;
    ChangeFolder(address.Left(address.ReverseFind(L'/')));
}

void CFtpOpenDlg::OnLookInChosen()
{
    const int selected = static_cast<int>(GetDlgItem(IDC_REMOTE_ADDRESS).SendMessage(CB_GETCURSEL));
    if (selected > 0 && selected < static_cast<int>(m_lookIn.size()))
        ChangeFolder(CString(m_lookIn[static_cast<size_t>(selected)].address));
    else
        UpdateUpButton();
}

LRESULT CFtpOpenDlg::OnItemChanged(NMLISTVIEW& /*change*/)
{
    const CRemoteItem* item = GetItem(m_list->GetSelectedItem());
    if (item && item->kind == CRemoteItem::Kind::File)
        SetDlgItemText(IDC_FTP_FILE_NAME, item->address.Mid(item->address.ReverseFind(L'/') + 1));
    return 0;
}

void CFtpOpenDlg::OnTimer(UINT_PTR id)
{
    if (id == kKeepAliveTimer && m_connection && CurrentFolder().IsEmpty())
    {
        Disconnect();
        MessageBoxIfEnabled(LoadText(IDS_FTP_DISCONNECTED).View());
    }
    CRemoteOpenDlg::OnTimer(id);
}

void CFtpOpenDlg::OnFilterChanged()
{
    if (const CString current = CurrentFolder(); !current.IsEmpty())
        ChangeFolder(L"ftp://" + m_server + current);
}

void CFtpOpenDlg::OpenSelectedItem()
{
    const CRemoteItem* item = GetItem(m_list->GetSelectedItem());
    if (!item)
        return;
    if (item->kind == CRemoteItem::Kind::File)
        OnOK();
    else
        ChangeFolder(item->address);
}

void CFtpOpenDlg::RememberSite(const Site& site)
{
    const auto known = std::ranges::find_if(m_sites, [&](const Site& other) { return IsSameHost(other, site); });
    if (known == m_sites.end())
    {
        Site added = site;
        added.folder = m_siteFolder;
        m_sites.insert(m_sites.begin(), std::move(added));
    }
    else
    {
        known->password = site.password;
        known->folder = m_siteFolder;
        known->user = site.user;
        known->port = site.port;
        std::iter_swap(m_sites.begin(), known);
    }
    FillHostBox();
}

void CFtpOpenDlg::OnOK()
{
    if (m_list->GetItemCount() == 0 && !m_connection)
    {
        Connect();
        return;
    }
    CString address;
    const CString name = GetDlgItemText(IDC_FTP_FILE_NAME);
    const CString current = m_mode == Mode::Save && !name.IsEmpty() ? CurrentFolder() : CString();
    if (!current.IsEmpty())
        address = L"ftp://" + m_server + current + (current.Last() == L'/' ? L"" : L"/") + name;
    else
    {
        const CRemoteItem* item = GetItem(m_list->GetSelectedItem());
        if (!item)
        {
            Connect();
            return;
        }
        if (item->kind == CRemoteItem::Kind::Folder)
        {
            ChangeFolder(item->address);
            return;
        }
        address = item->address;
    }
    if (m_mode == Mode::Save)
    {
        const CString patterns = Lowered(GetCurrentFilter());
        const CString extension = Lowered(ExtensionOf(address));
        if (patterns != L"*.*" && (extension.IsEmpty() || !patterns.Contains(extension)))
            address += patterns.Mid(patterns.ReverseFind(L'.'));
    }
    m_request.path = address;
    if (const std::optional<UrlParts> parts = ParseUrl(address))
    {
        const int slash = parts->object.ReverseFind(L'/');
        m_siteFolder = slash <= 0 ? CString(L"/") : parts->object.Left(slash);
    }
    // The file lies on the server of the last connection, which a host typed with a folder names only in part.
    const auto site = std::ranges::find_if(m_sites, [&](const Site& other) { return IsSameHost(other, m_login); });
    if (site != m_sites.end())
        site->folder = m_siteFolder;
    m_request.userName = m_loginUser;
    m_request.password = m_loginPassword;
    m_request.port = static_cast<uint16_t>(m_login.port);
    Finish(IDOK);
}

void CFtpOpenDlg::OnCancel()
{
    Finish(IDCANCEL);
}

void CFtpOpenDlg::SaveSites()
{
    AfxGetApp().DeleteProfileSection(kSitesSection);
    for (size_t index = 0; index < m_sites.size(); ++index)
        AfxGetApp().WriteProfileString(kSitesSection, SiteKey(static_cast<int>(index)), SiteValue(m_sites[index]));
}

void CFtpOpenDlg::Finish(int result)
{
    Disconnect();
    m_session.Reset();
    SaveSites();
    EndDialog(result);
}
