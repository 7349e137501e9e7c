#include "control/TavoXCtrl.h"

#include "control/EditorModule.h"
#include "control/automation/HostText.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/window/WinApp.h"
#include "net/Paths.h"
#include "net/Urls.h"
#include "net/download/Downloads.h"
#include "resources/ids/CommandIds.h"

#include <exdisp.h>

namespace
{
constexpr std::wstring_view kUnsafeNameChars = L"\n\t\\/:*?\"<>|";
constexpr std::wstring_view kHttpOpenExtensions[] = {L"tvd", L"tvs", L"htm", L"html", L"hwp", L"doc",
                                                     L"txt", L"gul", L"xls", L"hgn",  L"ppt", L"mht"};
constexpr std::wstring_view kFtpSitesSection = L"FTP Sites";
constexpr int kMaxFtpSites = 10;
constexpr DWORD kMaxDirectoryLength = MAX_PATH;

// The extension after the last dot, without it; empty when there is none.
CString ExtensionOf(const CString& name)
{
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString AppendToFolder(CString folder, const CString& name)
{
    if (!folder.IsEmpty() && folder.Last() != L'\\')
        folder += L'\\';
    return folder + name;
}

FILETIME Now()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return now;
}

// Whether the file was written at or after `since`.
bool WrittenSince(const CString& path, const FILETIME& since)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return !path.IsEmpty() && GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           CompareFileTime(&data.ftLastWriteTime, &since) >= 0;
}

// The host of a stored site entry "server,user,port".
CString SiteServer(const CString& entry)
{
    const int comma = entry.Find(L',');
    return comma < 0 ? entry : entry.Left(comma);
}

CString SiteValueName(int index)
{
    return CString::Formatted(L"ftp%i", index);
}

std::vector<CString> ReadFtpSites()
{
    std::vector<CString> sites;
    for (int index = 0; index < kMaxFtpSites; ++index)
    {
        CString site = AfxGetApp().GetProfileString(CString(kFtpSitesSection), SiteValueName(index));
        if (site.IsEmpty())
            break;
        sites.push_back(std::move(site));
    }
    return sites;
}

// The path of an FTP address: "//" in front of a bare name, "/" in front of a relative path. A host's backslashes
// become slashes first, since FTP separates folders with "/": "dir\\a.htm" goes into folder "dir", not into a file
// whose name holds a backslash.
CString FtpObjectPath(CString path)
{
    path.Replace(L'\\', L'/');
    const int slash = path.Find(L'/');
    const bool onlyLeadingSlash = slash == 0 && path.Find(L'/', 1) < 0;
    if (slash < 0 || onlyLeadingSlash)
        return L"//" + path;
    return slash == 0 ? path : L"/" + path;
}
} // namespace

// ---- Properties

bool CTavoXCtrl::GetIsDirty()
{
    const CApiCall call(*this);
    return call && m_pDoc->IsModified();
}

void CTavoXCtrl::SetIsDirty(bool value)
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(value);
}

CString CTavoXCtrl::GetCurrentFileName()
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetPathName() : CString();
}

void CTavoXCtrl::SetCurrentFileName(const CString& value)
{
    const CApiCall call(*this);
    if (!call)
        return;
    // No name makes the document untitled: its path is empty and only its title reads "Untitled". A path made of the
    // word itself would let Save write a file of that name into the work folder without asking, and would list it
    // among the recent files.
    if (value.IsEmpty())
        return m_pDoc->ClearPathName();
    CString path = value;
    if (path.FindOneOf(L"/\\") < 0)
        path = AppendToFolder(CTavoWordDoc::GetWorkDirectory(), path);
    const int split = path.ReverseFind(L'\\');
    const CString folder = path.Left(split + 1);
    const CString name = path.Mid(split + 1);
    // A value that ends in "\\" names a folder, under which the document could never be saved: it gets the untitled
    // name, as a name that no file may have does.
    if (name.IsEmpty() || name.FindOneOf(kUnsafeNameChars) >= 0)
        return m_pDoc->ClearPathName();
    if (SetCurrentDirectoryW(folder.c_str()))
        m_pDoc->SetPathName(folder + name, true);
}

CString CTavoXCtrl::GetWorkDirectory()
{
    const CApiCall call(*this);
    if (!call)
        return {};
    std::array<wchar_t, kMaxDirectoryLength> buffer{};
    const DWORD length = GetCurrentDirectoryW(kMaxDirectoryLength, buffer.data());
    return length > 0 && length < kMaxDirectoryLength ? CString(buffer.data(), static_cast<int>(length)) : CString();
}

void CTavoXCtrl::SetWorkDirectory(const CString& value)
{
    SetCurrentDirectoryW(value.c_str());
}

CString CTavoXCtrl::GetFileName()
{
    return m_options->FileName;
}

void CTavoXCtrl::SetFileName(const CString& value)
{
    m_options->FileName = value;
    SetModifiedFlag(true);
}

void CTavoXCtrl::SetDefaultFileFormat(const CString& open, const CString& save)
{
    m_options->defaultOpenFormat = ToLower(open);
    m_options->defaultSaveFormat = ToLower(save);
}

// ---- The commands of the File menu

void CTavoXCtrl::QuitApp()
{
    {
        const CApiCall call(*this);
        if (call && m_pDoc->IsModified() && AskToSaveChanges() && (!m_pDoc || !SaveDocument()))
            return;
    }
    if (m_pWebBrowser)
        m_pWebBrowser->Quit();
    else
        PostQuitMessage(0);
}

bool CTavoXCtrl::NewDocument()
{
    if (!m_pView || !m_pDoc)
        return false;
    const int serial = m_pDoc->GetSerialNumber();
    m_pView->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    return m_pDoc && m_pDoc->GetSerialNumber() != serial;
}

bool CTavoXCtrl::SaveDocument()
{
    const CApiCall call(*this);
    if (!call)
        return false;
    const FILETIME start = Now();
    m_pView->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    return m_pDoc && !m_pDoc->IsModified() && WrittenSince(m_pDoc->GetPathName(), start);
}

bool CTavoXCtrl::OpenDocument()
{
    const CApiCall call(*this);
    if (!call)
        return false;
    const int serial = m_pDoc->GetSerialNumber();
    m_pView->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    return m_pDoc && m_pDoc->GetSerialNumber() != serial && !m_pDoc->GetPathName().IsEmpty();
}

// ---- Opening

bool CTavoXCtrl::OpenFileDirect(const CString& fileName)
{
    const CApiCall call(*this);
    return call && !fileName.IsEmpty() && m_pDoc->OpenFile(fileName);
}

bool CTavoXCtrl::OpenHtmlSite(const CString& siteName)
{
    const CApiCall call(*this);
    return call && !siteName.IsEmpty() && m_pDoc->OpenHtmlSite(siteName);
}

bool CTavoXCtrl::OpenHttpFile(const CString& address)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    const CString extension = ExtensionOf(address);
    const auto isOpenable = [&](std::wstring_view known) { return EqualsNoCase(extension, known); };
    if (address.ReverseFind(L'.') < 0 || !std::ranges::any_of(kHttpOpenExtensions, isOpenable))
        return false;

    const CString absolute = ComposeUrl(m_options->pageAddress, address);
    const bool isHtml = EqualsNoCase(extension, L"htm") || EqualsNoCase(extension, L"html");
    if (isHtml && !StartsWithNoCase(absolute, L"file://"))
        return OpenHtmlSite(absolute);

    // An address without a folder names no file on a server: there is nothing to download it from.
    const int separator = std::max(absolute.ReverseFind(L'\\'), absolute.ReverseFind(L'/'));
    if (separator < 0)
        return false;
    // The server's name for the file becomes a name in a folder of ours.
    const CString name = ToSafeFileName(absolute.Mid(separator + 1));
    const CTempFolderClaim folder =
        name.IsEmpty() || name.FindOneOf(kUnsafeNameChars) >= 0 ? CTempFolderClaim() : GetTempHtmlFolder();
    if (!folder)
        return false;
    const CString local = folder.GetPath() + L"\\" + name;
    if (!DownloadUrlToFile(&GetControllingUnknown(), absolute, local, DownloadProgress::Shown))
        return false;
    const bool opened = OpenFileDirect(local);
    if (opened && m_pDoc && !EqualsNoCase(extension, L"mht"))
        m_pDoc->SetPathName(name, true);
    ::DeleteFileW(local.c_str());
    return opened;
}

bool CTavoXCtrl::InsertMasterPage(const CString& fileName)
{
    const CApiCall call(*this);
    return call && FileExists(fileName) && GetEditorModule().InsertMasterPageFile(fileName);
}

bool CTavoXCtrl::PBFileOpen(int, int, int, int, const CString&, const CString&, const CString&, const CString&, int,
                            const CString&, int)
{
    return false;
}

bool CTavoXCtrl::SBAccessLoadDirect(const CString&, const CString&, const CString&, const CString&, const CString&)
{
    return false;
}

// ---- Saving

bool CTavoXCtrl::SaveFileDirect(const CString& fileName, const CString& fileType)
{
    const CApiCall call(*this);
    // An empty name names no file: it is refused before any save is tried.
    if (!call || fileName.IsEmpty())
        return false;
    const CString type = ToUpper(fileType);
    bool saved = false;
    if (type == L"TVD")
        saved = m_pDoc->OnSaveDocument(fileName);
    else if (type == L"HTML" || type == L"HTM")
        saved = m_pDoc->SaveAsType(fileName, DocFileType::Html);
    else if (type == L"TXT")
        saved = m_pDoc->SaveAsType(fileName, DocFileType::Text);
    else if (type == L"DOC")
        saved = m_pDoc->SaveAsType(fileName, DocFileType::Word);
    else if (type == L"HWP")
        saved = m_pDoc->SaveAsType(fileName, DocFileType::Hwp);
    else if (type == L"MHT")
        saved = m_pDoc->SaveMhtFile(fileName);
    // A page saved as MHT is a copy (to send by mail, say): the document stays unsaved, and the host still asks to
    // save it.
    if (saved && m_pDoc && type != L"MHT")
        m_pDoc->SetModifiedFlag(false);
    return saved;
}

bool CTavoXCtrl::SaveFTPDirect(const CString& pathName, const CString& server, const CString& user, const CString& pass)
{
    const CApiCall call(*this);
    const bool hasDrive = pathName.GetLength() >= 2 && pathName[1] == L':';
    const CString name = GetFileNameOf(pathName);
    if (!call || pathName.IsEmpty() || hasDrive || name.IsEmpty())
        return false;
    const int dot = name.ReverseFind(L'.');
    const CString extension = dot < 0 ? CString() : name.Mid(dot);
    const bool isHtml = EqualsNoCase(extension, L".htm") || EqualsNoCase(extension, L".html");
    const CTempFolderClaim folder = GetTempHtmlFolder();
    if (!folder)
        return false;
    const CString local = isHtml ? folder.GetPath() + L"\\" + name : MakeTempFilePath(folder.GetPath());

    if (!SaveFileDirect(local, extension.Mid(1)) || !m_pDoc)
        return false;
    m_pDoc->SetFtpLocation({L"ftp://" + server + FtpObjectPath(pathName), user, pass});
    bool uploaded = false;
    {
        const CWaitCursor wait;
        uploaded = m_pDoc->UploadToFtp(local);
    }
    if (m_pView)
        m_pView->SetFocus();
    return uploaded;
}

// ---- Files of the host

bool CTavoXCtrl::DeleteFile(const CString& fileName)
{
    return ::DeleteFileW(fileName.c_str());
}

void CTavoXCtrl::SetFTP(const CString& server, const CString& username, const CString& password, int port)
{
    const CApiCall call(*this);
    if (!call)
        return;
    m_ftpServer = server;
    m_ftpPassword = password;
    const CString entry = CString::Formatted(L"%s,%s,%i", server, username, port);
    std::vector<CString> sites = ReadFtpSites();
    // The first entry is replaced only when it is for this very server. Were it enough that it begins with the name,
    // a shorter name, or an empty one, would overwrite the saved entry of another server.
    if (!sites.empty() && EqualsNoCase(SiteServer(sites.front()), server))
        sites.front() = entry;
    else
        sites.insert(sites.begin(), entry);
    for (size_t index = 0; index < sites.size(); ++index)
        AfxGetApp().WriteProfileString(CString(kFtpSitesSection), SiteValueName(static_cast<int>(index)), sites[index]);
}
