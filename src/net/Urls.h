#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

enum class UrlService
{
    Other,
    File,
    Http,
    Https,
    Ftp,
    Gopher
};

struct UrlParts
{
    UrlService service = UrlService::Other;
    CString server;
    CString object; // the path, with the query
    uint16_t port = 0;
    CString user;
    CString password;
};

// Splits an absolute address, with its login; "./" and "../" are folded. A local path has the service File and a
// path with backslashes. Nothing for a relative reference.
std::optional<UrlParts> ParseUrlEx(const CString& address);
// The same without the login.
std::optional<UrlParts> ParseUrl(const CString& address);
// An absolute address from a base address or folder and a reference that may be relative to it; a base that names a
// page stands for its folder. Empty when it cannot be made.
CString ComposeUrl(const CString& base, const CString& reference);
// The scheme and host, or the root of a path, with the closing separator; empty when there is none.
CString GetUrlServerRoot(const CString& address);
// Decodes the percent escapes; a malformed address comes back unchanged.
CString UnescapeUrl(const CString& address);

// What a "data:" address holds: its media type in lower case without parameters ("image/png"; empty when it names
// none) and its bytes.
struct DataUrlContent
{
    CString mediaType;
    ByteVector bytes;
};
bool IsDataUrl(std::wstring_view address);
// The bytes are percent-decoded, then base64-decoded when the address says ";base64". Nothing for another address, for
// one without its comma, for a percent-encoded one that holds a character no byte is, and for one that holds more than
// `maxBytes`.
std::optional<DataUrlContent> DecodeDataUrl(std::wstring_view address, size_t maxBytes);

// Whether the browser sends addresses as UTF-8. Read once for the process.
bool IsUrlEncodingUtf8();
// Writes every character from U+00FF up as its UTF-8 bytes in percent escapes; local addresses are unchanged.
CString EscapeUrlUtf8(const CString& address);

// Where a page lies, as its address tells.
enum class BaseUrlKind
{
    Other,
    Drive,  // a drive path, or a "file:" address rooted at a drive
    Server, // a "file:" address rooted at a server
    Http,
    Https,
    Ftp,
};

// What relative addresses on a page are resolved against.
struct BaseUrlParts
{
    CString root;
    CString folder;
    BaseUrlKind kind = BaseUrlKind::Other;
};

// For the address of a local or remote page; nothing when it has no "://".
std::optional<BaseUrlParts> SplitLocalBaseUrl(const CString& address);

// The root is "http://server/", with a port that is not the usual one; the folder ends with its last separator.
struct WebBaseUrlParts : BaseUrlParts
{
    CString file;
};

// For an absolute web or FTP address, or a drive or UNC path; nothing otherwise.
std::optional<WebBaseUrlParts> SplitWebBaseUrl(const CString& address);
