#pragma once

#include "framework/core/String.h"

enum class UrlService
{
    Other,
    File,
    Http,
    Https,
    Ftp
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

// Splits an address. A local path has the service File.
std::optional<UrlParts> ParseUrl(const CString& address);
// The scheme and host, or the root of a path, with the closing separator; empty when there is none.
CString GetUrlServerRoot(const CString& address);
// Decodes the percent escapes; a malformed address comes back unchanged.
CString UnescapeUrl(const CString& address);

// What relative addresses on a page are resolved against.
struct BaseUrlParts
{
    CString root;
    CString folder;
};

// For the address of a local or remote page; nothing when it has no "://".
std::optional<BaseUrlParts> SplitLocalBaseUrl(const CString& address);

// For an internet address; nothing for a local path or when it has no "://".
std::optional<BaseUrlParts> SplitWebBaseUrl(const CString& address);
// An absolute address from a base address or folder and a reference that may be relative to it.
CString ComposeUrl(const CString& base, const CString& reference);
