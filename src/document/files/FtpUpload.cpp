// Puts a saved document on an FTP server.

#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/net/Internet.h"
#include "net/Urls.h"

namespace
{
// These would end an FTP command and begin another.
bool BreaksCommand(std::wstring_view text)
{
    using namespace std::string_view_literals;
    return text.find_first_of(L"\r\n\0"sv) != std::wstring_view::npos;
}

// The local file goes only when the server has it.
bool MoveToServer(CFtpConnection& connection, const CString& localPath, const CString& remoteName)
{
    if (!connection.PutFile(localPath, remoteName))
        return false;
    DeleteFileW(localPath.c_str());
    return true;
}

// The folder that holds the pictures of a web page; nothing for another file and for a page without one.
std::optional<CString> FindPictureFolder(const CString& pagePath)
{
    if (!EndsWithNoCase(pagePath, L".htm") && !EndsWithNoCase(pagePath, L".html"))
        return std::nullopt;
    const CString folder = pagePath.Left(pagePath.ReverseFind(L'.')) + L".files";
    return FolderExists(folder) ? std::optional(folder) : std::nullopt;
}

bool MovePicturesToServer(CFtpConnection& connection, const CString& localFolder)
{
    // The first two fail for a folder that an earlier save has filled, which serves as well.
    const CString name = GetFileNameOf(localFolder);
    connection.RemoveDirectory(name);
    connection.CreateDirectory(name);
    const bool hasEntered = connection.SetCurrentDirectory(name);

    bool hasStoredAll = true;
    for (CFileFind find(localFolder + L"\\*"); find.Next();)
    {
        if (!find.IsDirectory() && !(hasEntered && MoveToServer(connection, find.GetFilePath(), find.GetFileName())))
            hasStoredAll = false;
    }
    RemoveDirectoryW(localFolder.c_str());
    return hasStoredAll;
}

bool Upload(const CString& localPath, const FtpLocation& location)
{
    const std::optional<UrlParts> url = ParseUrlEx(location.address);
    if (!url)
        return false;
    const CString remotePath = UnescapeUrl(url->object);
    // A login written into the address ("user:password@host") is the one to use when none was given apart.
    const bool loginApart = !location.user.IsEmpty();
    const CString user = loginApart ? location.user : UnescapeUrl(url->user);
    const CString password = loginApart ? location.password : UnescapeUrl(url->password);
    if (BreaksCommand(remotePath) || BreaksCommand(UnescapeUrl(location.address)) || BreaksCommand(user + password))
        return false;

    CInternetSession session(L"FTP Image Open Folder");
    CFtpConnection connection = session.GetFtpConnection(url->server, user, password, url->port);
    const int lastSlash = remotePath.ReverseFind(L'/');
    if (!connection.SetCurrentDirectory(lastSlash > 0 ? remotePath.Left(lastSlash) : L"/") ||
        !MoveToServer(connection, localPath, remotePath.Mid(lastSlash + 1)))
        return false;

    const std::optional<CString> pictures = FindPictureFolder(localPath);
    return !pictures || MovePicturesToServer(connection, *pictures);
}
} // namespace

bool CTavoWordDoc::UploadToFtp(const CString& localPath)
{
    try
    {
        if (!Upload(GetFullPath(localPath), m_ftpLocation))
            return false;
    }
    catch (const CInternetException&)
    {
        return false;
    }
    if (!IsInApiCall())
        m_isFtpDocument = true;
    return true;
}
