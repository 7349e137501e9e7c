#include "net/dialogs/HttpOpenDlg.h"

#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/window/WinApp.h"
#include "imaging/store/PictureLoading.h"
#include "model/CurrentDocument.h"
#include "model/util/Charset.h"
#include "net/Urls.h"
#include "net/dialogs/FavoritesMenu.h"
#include "net/download/DownloadList.h"
#include "net/download/Downloads.h"
#include "resources/ids/NetIds.h"
#include "ui/controls/ItemDataListCtrl.h"

namespace
{
constexpr std::wstring_view kHttpScheme = L"http://";
constexpr std::wstring_view kHttpsScheme = L"https://";
constexpr std::wstring_view kTokenSeparators = L"<>,'\";\r?# ";
constexpr size_t kMostAddresses = 50;
constexpr int kCacheReadRetries = 10; // after the first try
constexpr DWORD kCacheReadPauseMs = 500;
constexpr size_t kAddressCapacity = 2048;
const UINT g_editReturnMessage = CReturnEdit::GetReturnMessage();

bool IsWebAddress(std::wstring_view text)
{
    return text.starts_with(kHttpScheme) || text.starts_with(kHttpsScheme);
}

bool Contains(std::wstring_view text, std::wstring_view part)
{
    return text.find(part) != std::wstring_view::npos;
}

bool EndsWithAnyNoCase(std::wstring_view text, std::initializer_list<std::wstring_view> ends)
{
    return std::ranges::any_of(ends, [&](std::wstring_view end) { return EndsWithNoCase(text, end); });
}

// Whether a line can name anything that the list shows.
bool IsLineExamined(std::wstring_view line, std::wstring_view patterns)
{
    const size_t dot = line.rfind(L'.');
    if (dot != std::wstring_view::npos && Contains(patterns, line.substr(dot)))
        return true;
    return Contains(patterns, L".*") || Contains(line, kHttpsScheme) || Contains(line, kHttpScheme) ||
           Contains(line, L".htm");
}

std::vector<std::wstring_view> Tokens(std::wstring_view line)
{
    std::vector<std::wstring_view> tokens;
    while (!line.empty())
    {
        const size_t end = line.find_first_of(kTokenSeparators);
        if (end != 0)
            tokens.push_back(line.substr(0, end));
        if (end == std::wstring_view::npos)
            break;
        line.remove_prefix(end + 1);
    }
    return tokens;
}

// The page's bytes in the charset that it names, else in the system's code page. A charset whose own code page the
// system lacks ("euc-kr" names one) is read with the relative that it has.
CString DecodePage(const ByteVector& bytes)
{
    const std::string_view text = AsChars(bytes);
    const UINT codePage = GetInstalledCodePage(DetectMetaCharset(text));
    CString decoded = codePage ? DecodeText(text, codePage) : CString();
    return decoded.IsEmpty() ? DecodeText(text, CP_ACP) : decoded;
}

// The picture loader reads an address from the document's downloads, so the chosen picture is fetched into them.
// Without a document there is nothing to record it in, and the loader's own look-up decides.
bool FetchIntoDownloads(const CString& address)
{
    if (!g_pCurrentDoc)
        return true;
    const CString cached = DownloadUrlToCache(nullptr, address, DownloadProgress::Shown);
    if (cached.IsEmpty())
        return false;
    CDownloadList& downloads = g_pCurrentDoc->GetDownloadList();
    downloads.AddAddress(address);
    return downloads.SetLocalPath(address, cached);
}

// The cache may not have let the file go yet.
std::optional<ByteVector> ReadCachedPage(const CString& path)
{
    for (int attempt = 0;; ++attempt)
    {
        if (std::optional<ByteVector> bytes = ReadFileBytes(path))
            return bytes;
        if (attempt >= kCacheReadRetries)
            return std::nullopt;
        Sleep(kCacheReadPauseMs);
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CHttpOpenDlg, CRemoteOpenDlg)
    ON_BN_CLICKED(IDC_REMOTE_FAVORITES, OnFavorites)
    ON_CBN_SELCHANGE(IDC_REMOTE_ADDRESS, OnAddressChosen)
    ON_COMMAND(ID_REMOTE_BACK, OnBack)
    ON_COMMAND(ID_REMOTE_FORWARD, OnForward)
    ON_REGISTERED_MESSAGE(g_editReturnMessage, OnAddressReturn)
END_MESSAGE_MAP()

CHttpOpenDlg::CHttpOpenDlg(CPictureRequest& request, CWindow parent) : CRemoteOpenDlg(IDD_HTTP_OPEN, request, parent) {}

CHttpOpenDlg::PageLinks CHttpOpenDlg::FindLinks(const CString& text, const CString& base, const CString& patterns)
{
    PageLinks links;
    const auto absolute = [&](std::wstring_view token) {
        return IsWebAddress(token) ? CString(token) : ComposeUrl(base, CString(token));
    };
    for (const CString& line : Split(text.View(), L'\n'))
    {
        if (!IsLineExamined(line.View(), patterns.View()))
            continue;
        for (const std::wstring_view token : Tokens(line.View()))
        {
            if (Contains(token, L".htm"))
            {
                if (CString page = absolute(token); !page.IsEmpty())
                    links.pages.push_back(std::move(page));
            }
            else if (EndsWithAnyNoCase(token, {L".gif", L".jpg"}) && !Contains(token, L"="))
            {
                if (CString picture = absolute(token); !picture.IsEmpty())
                    links.pictures.push_back(std::move(picture));
            }
            else if ((Contains(token, kHttpScheme) || Contains(token, kHttpsScheme)) &&
                     !EndsWithAnyNoCase(token, {L".swf", L".ico", L".cab"}))
                links.pages.emplace_back(token);
        }
    }
    return links;
}

bool CHttpOpenDlg::OnInitDialog()
{
    CRemoteOpenDlg::OnInitDialog();
    const int first = CreateToolbar(IDB_HIST_SMALL_COLOR);
    const TBBUTTON buttons[] = {
        {first + HIST_BACK, ID_REMOTE_BACK, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
        {first + HIST_FORWARD, ID_REMOTE_FORWARD, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    };
    m_toolbar.AddButtons(buttons);
    m_addressBox.SubclassDlgItem(IDC_REMOTE_ADDRESS, *this);
    m_addressEdit.SubclassWindow(m_addressBox.GetEditField());
    m_favorites = BuildFavoritesMenu(m_favoritesMenu);
    UpdateButtons();
    return true;
}

bool CHttpOpenDlg::Go(CString address, bool addToHistory)
{
    const CWaitCursor wait;
    if (!IsWebAddress(address.View()))
        address = CString(kHttpScheme) + address;
    const CString cached = DownloadUrlToCache(nullptr, address, DownloadProgress::Hidden);
    const std::optional<ByteVector> bytes = cached.IsEmpty() ? std::nullopt : ReadCachedPage(cached);
    if (!bytes)
    {
        MessageBoxIfEnabled(LoadText(IDS_HTTP_URL_NOT_FOUND).View());
        return false;
    }
    ShowPage(*bytes, address);
    PutAddressFirst(address);
    if (addToHistory && !m_current.IsEmpty())
    {
        m_back.push_back(m_current);
        m_forward.clear();
    }
    m_current = address;
    UpdateButtons();
    return true;
}

void CHttpOpenDlg::ShowPage(const ByteVector& bytes, const CString& address)
{
    PageLinks links = FindLinks(DecodePage(bytes), address, GetCurrentFilter());
    FillList(std::move(links.pages), std::move(links.pictures));
}

void CHttpOpenDlg::PutAddressFirst(const CString& address)
{
    if (const int same = m_addressBox.FindStringExact(-1, address); same >= 0)
        m_addressBox.DeleteString(same);
    m_addressBox.InsertString(0, address);
    m_addressBox.SetCurSel(0);
    if (m_addressBox.GetCount() > static_cast<int>(kMostAddresses))
        m_addressBox.DeleteString(m_addressBox.GetCount() - 1);
}

void CHttpOpenDlg::UpdateButtons()
{
    m_toolbar.EnableButton(ID_REMOTE_BACK, !m_back.empty());
    m_toolbar.EnableButton(ID_REMOTE_FORWARD, !m_forward.empty());
}

void CHttpOpenDlg::OnFavorites()
{
    const CRect button = GetDlgItem(IDC_REMOTE_FAVORITES).GetWindowRect();
    const UINT command =
        m_favoritesMenu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, CPoint(button.right, button.bottom), *this);
    if (const int64_t index = int64_t{command} - kFirstFavoriteCommand;
        command != 0 && IsValidIndex(m_favorites, index))
        Go(m_favorites[static_cast<size_t>(index)], true);
}

void CHttpOpenDlg::OnAddressChosen()
{
    const int chosen = m_addressBox.GetCurSel();
    if (chosen >= 0)
        Go(m_addressBox.GetLBText(chosen), true);
}

LRESULT CHttpOpenDlg::OnAddressReturn(WPARAM, LPARAM)
{
    CString address = m_addressBox.GetWindowText();
    if (!IsWebAddress(address.View()))
        address = CString(kHttpScheme) + address;
    if (ParseUrl(address))
        Go(address, true);
    return 0;
}

// A page that cannot be fetched leaves both lists as they were.
void CHttpOpenDlg::OnBack()
{
    const CString current = m_current;
    if (!m_back.empty() && Go(CString(m_back.back()), false))
    {
        m_back.pop_back();
        m_forward.push_back(current);
    }
    UpdateButtons();
}

void CHttpOpenDlg::OnForward()
{
    const CString current = m_current;
    if (!m_forward.empty() && Go(CString(m_forward.back()), false))
    {
        m_forward.pop_back();
        m_back.push_back(current);
    }
    UpdateButtons();
}

void CHttpOpenDlg::OnOK()
{
    const std::vector<int> selected = m_list->GetSelectedItems();
    if (selected.empty() || m_isFetching)
        return;
    for (const int index : selected)
    {
        const CRemoteItem* item = GetItem(index);
        if (!item)
            continue;
        if (item->kind == CRemoteItem::Kind::Folder)
        {
            Go(item->address, true);
            return;
        }
        // The loader takes no longer address.
        if (static_cast<size_t>(item->address.GetLength()) >= kAddressCapacity)
            return;
        m_request.path = item->address;
    }
    m_isFetching = true;
    const bool fetched = FetchIntoDownloads(m_request.path);
    m_isFetching = false;
    if (m_isCancelPending)
    {
        OnCancel();
        return;
    }
    if (!fetched)
    {
        MessageBoxIfEnabled(LoadText(IDS_HTTP_URL_NOT_FOUND).View());
        return;
    }
    m_favoritesMenu.DestroyMenu();
    EndDialog(IDOK);
}

void CHttpOpenDlg::OnCancel()
{
    if (m_isFetching)
    {
        m_isCancelPending = true;
        return;
    }
    m_favoritesMenu.DestroyMenu();
    EndDialog(IDCANCEL);
}
