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

// A local file goes only when the server has it: after a refused upload it may be the only copy.
bool MoveToServer(CFtpConnection& connection, const CString& localPath, const CString& remoteName)
{
    if (!connection.PutFile(localPath, remoteName))
        return false;
    DeleteFileW(localPath.c_str());
    return true;
}

bool IsWebPage(const CString& path)
{
    return EndsWithNoCase(path, L".htm") || EndsWithNoCase(path, L".html");
}

// The folder that holds the pictures of a web page; nothing for a page without one.
std::optional<CString> FindPictureFolder(const CString& pagePath)
{
    const CString folder = pagePath.Left(pagePath.ReverseFind(L'.')) + L".files";
    return FolderExists(folder) ? std::optional(folder) : std::nullopt;
}

// A picture that fails stays in its local folder and does not make the upload fail: the page is on the server.
void MovePicturesToServer(CFtpConnection& connection, const CString& pagePath, const CString& localFolder)
{
    // The first two fail for a folder that an earlier save has filled, which serves as well.
    const CString name = GetFileNameOf(localFolder);
    connection.RemoveDirectory(name);
    connection.CreateDirectory(name);
    if (!connection.SetCurrentDirectory(name))
        return;
    for (CFileFind find(localFolder + L"\\*"); find.Next();)
    {
        if (!find.IsDirectory())
            MoveToServer(connection, find.GetFilePath(), find.GetFileName());
    }
    DeleteFileW(pagePath.c_str());
    RemoveDirectoryW(localFolder.c_str());
}

// True when the server has the file itself, whatever became of its pictures.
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
    const CString remoteName = remotePath.Mid(lastSlash + 1);
    if (!connection.SetCurrentDirectory(lastSlash > 0 ? remotePath.Left(lastSlash) : L"/"))
        return false;
    if (!IsWebPage(localPath))
        return MoveToServer(connection, localPath, remoteName);

    // A web page leaves the disk only with its picture folder; a page without one stays where it was saved.
    if (!connection.PutFile(localPath, remoteName))
        return false;
    if (const std::optional<CString> pictures = FindPictureFolder(localPath))
        MovePicturesToServer(connection, localPath, *pictures);
    return true;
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
