// Opening an HTML page, and the addresses that its references are resolved against.

#include "control/view/TavoView.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/File.h"
#include "framework/core/NamedPaths.h"
#include "framework/core/ScopeGuard.h"
#include "html/forms/SelectFrameDlg.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlLoader.h"
#include "model/Units.h"
#include "model/page/PageArray.h"
#include "net/Urls.h"

namespace
{
constexpr CRect kPrintMarginsInMillimetres(30, 20, 30, 15);
// How many framesets in a row open their first frame by themselves. A frame may name a frameset, or the page itself.
constexpr int kMaxUnchosenFramesets = 8;
int g_unchosenFramesets = 0;

constexpr std::pair<std::wstring_view, UrlService> kSchemes[] = {
    {L"http://", UrlService::Http}, {L"https://", UrlService::Https}, {L"ftp://", UrlService::Ftp}};

bool IsRemote(UrlService service)
{
    return service == UrlService::Http || service == UrlService::Https || service == UrlService::Ftp;
}

// Up to and including the last separator from `firstIndex` on; without one, the whole text and a separator.
CString CutAfterLast(const CString& text, wchar_t separator, int firstIndex)
{
    const int last = text.ReverseFind(separator);
    return last >= firstIndex ? text.Left(last + 1) : text + separator;
}

CString GetFolderOfLocalPath(CString path)
{
    path.Replace(L'/', L'\\');
    const bool beginsWithServerName = path.GetLength() > 2 && IsAsciiLetter(path[0]) && IsAsciiLetter(path[1]);
    if (beginsWithServerName)
        path.Insert(0, L"\\\\");
    return CutAfterLast(path, L'\\', 0);
}

void SetPrintMargins(CPage& page)
{
    const CRect& wanted = kPrintMarginsInMillimetres;
    const CRect margins(MillimetresToTwips(wanted.left), MillimetresToTwips(wanted.top),
                        MillimetresToTwips(wanted.right), MillimetresToTwips(wanted.bottom));
    page.GetColumns().SetMargins(page.GetSetup(), margins);
    if (CFrame* body = page.GetBodyFrames().GetHead())
    {
        CRect rect(CPoint(), page.GetPaperSize());
        rect.DeflateRect(margins);
        body->SetRect(rect);
    }
}
} // namespace

bool CTavoWordDoc::OpenHtml(const CString& pathOrAddress)
{
    if (pathOrAddress.IsEmpty())
        return false;
    // A frame of a page may name a share that the page did not come from. Asking whether the file is there would
    // connect to that machine already.
    if (!MayOpenNamedPath(pathOrAddress.View()))
        return false;
    CString address = FileExists(pathOrAddress) ? GetFullPath(pathOrAddress) : pathOrAddress;
    std::optional<UrlParts> url = ParseUrl(address);
    if (!url)
    {
        address.Insert(0, L"http://");
        url = ParseUrl(address);
    }
    if (!url)
        return false;

    // A relative path leads where the current folder is.
    if (!MayOpenNamedPath(address.View()))
        return false;
    m_source = address;
    const bool isDownload = IsRemote(url->service);
    const CString file = isDownload ? DownloadPageToTempFile(address) : address;
    if (file.IsEmpty())
        return false;
    m_isSourceRemote = isDownload;
    // Every fetched copy goes once it is read, whatever the scheme: nothing reads it again, and a page fetched over a
    // secure connection is not left in the shared temporary folder.
    const CScopeGuard deleteDownload([&file, isDownload] {
        if (isDownload)
            DeleteFileW(file.c_str());
    });
    SetBaseUrl(address);
    // A page from the network is a stranger's, as a received message is: a path of the user's disk in it is neither
    // opened nor kept to be sent or uploaded later. Only what the page's own download fetched is read.
    std::optional<CReceivedContent> fromNetwork;
    if (isDownload)
        fromNetwork.emplace(GetFolderOf(file).View());

    if (CSelectFrameDlg frames(m_view, file, m_baseUrl, address); frames.ReadFrameset())
    {
        if (GetEditorState().enableMsgBox)
            return frames.DoModal() == IDOK && OpenHtml(frames.GetSelectedPath());
        // With message boxes off the host waits for the call and nobody is there to choose.
        if (g_unchosenFramesets >= kMaxUnchosenFramesets)
            return false;
        const CScopedValue nested(g_unchosenFramesets, g_unchosenFramesets + 1);
        return OpenHtml(frames.GetFirstFramePath());
    }

    // A page that declares no base of its own has none, whatever an earlier page declared.
    m_declaredBase.Empty();
    CHtmlLoader loader;
    const std::unique_ptr<CHtmlDoc> page = loader.LoadFile(*this, file);
    return page && ImportHtmlPage(*page);
}

bool CTavoWordDoc::ImportHtmlPage(CHtmlDoc& page)
{
    const bool wasPageLayout = !IsWebLayout();
    // The page's tables are fitted to the printed text width too.
    SetPrintMargins(*m_bodyPages->GetPage(1));
    EnterWebLayout();
    const bool isImported = page.ImportIntoDocument(*this);
    if (!isImported && wasPageLayout)
        LeaveWebLayout();

    WidenWebPageForFrames();
    if (IsWebLayout())
        m_engine->FitWebPageWidth(true);
    return isImported;
}

void CTavoWordDoc::WidenWebPageForFrames()
{
    CPage* page = m_webPages->GetPage(1);
    CFrame* body = page ? page->GetBodyFrames().GetHead() : nullptr;
    if (!body)
        return;

    int missingWidth = 0;
    for (const CFrame& frame : *m_floatingFrames)
    {
        if (frame.IsInline())
            missingWidth = std::max(missingWidth, frame.GetWidth() - body->GetWidth());
    }
    if (missingWidth == 0)
        return;

    page->GetSetup().paperWidth += missingWidth;
    page->GetColumns().SetMargins(page->GetSetup(), page->GetColumns().GetMargins());
    CRect rect = body->GetRect();
    rect.right += missingWidth;
    body->SetRect(rect);
}

CString CTavoWordDoc::GetDeclaredBaseRoot() const
{
    return GetUrlServerRoot(m_declaredBase);
}

void CTavoWordDoc::SetBaseUrl(std::wstring_view pathOrAddress)
{
    const CString text = Trimmed(pathOrAddress);
    for (const auto& [scheme, service] : kSchemes)
    {
        if (StartsWithNoCase(text, scheme))
        {
            m_sourceService = service;
            m_baseUrl = CutAfterLast(text, L'/', static_cast<int>(scheme.size()));
            return;
        }
    }
    m_sourceService = UrlService::File;
    m_baseUrl = GetFolderOfLocalPath(text);
}

void CTavoWordDoc::SetServiceServers(std::wstring_view list)
{
    m_serviceServers.clear();
    for (CString& server : Split(list, L','))
    {
        if (server.Trim().IsEmpty())
            break;
        m_serviceServers.push_back(std::move(server));
    }
}

bool CTavoWordDoc::IsServiceServerAddress(std::wstring_view address) const
{
    if (m_serviceServers.empty())
        return false;
    CString host = address;
    if (host.FindOneOf(L"/\\") >= 0)
        host = ParseUrl(host).value_or(UrlParts()).server;
    host.Trim();
    // A listed name stands for that host and the hosts below it: "example.test" does not take in "evilexample.test".
    return std::ranges::any_of(m_serviceServers, [&](const CString& server) {
        if (!EndsWithNoCase(host, server))
            return false;
        const int before = host.GetLength() - server.GetLength() - 1;
        return before < 0 || server[0] == L'.' || host[before] == L'.';
    });
}
