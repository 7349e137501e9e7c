#include "net/Urls.h"

namespace
{
constexpr std::wstring_view kSchemeEnd = L"://";
constexpr std::wstring_view kFileScheme = L"file://";

// The root ends with the first slash from `host` on.
BaseUrlParts SplitAtServer(const CString& address, int host, BaseUrlKind kind)
{
    const int rootEnd = address.Find(L'/', host);
    if (rootEnd < 0)
        return {address + L'/', address + L'/', kind};
    return {address.Left(rootEnd + 1), address.Left(address.ReverseFind(L'/') + 1), kind};
}

BaseUrlKind KindOfScheme(const CString& address)
{
    constexpr std::pair<std::wstring_view, BaseUrlKind> kSchemes[] = {
        {L"http://", BaseUrlKind::Http}, {L"https://", BaseUrlKind::Https}, {L"ftp://", BaseUrlKind::Ftp}};
    for (const auto& [scheme, kind] : kSchemes)
        if (address.View().starts_with(scheme))
            return kind;
    return BaseUrlKind::Other;
}

std::optional<BaseUrlParts> SplitFileAddress(const CString& address)
{
    constexpr int kDriveRootLength = 3;
    const int afterScheme = static_cast<int>(kFileScheme.size());
    const int start = afterScheme + (address[afterScheme] == L'/');
    const CString path = address.Mid(start);
    if (path.GetLength() < 2)
        return std::nullopt;
    // "C:/", "C:\\" and "C/" name a drive, anything else a server.
    const BaseUrlKind kind = path[1] == L':' || path[1] == L'/' ? BaseUrlKind::Drive : BaseUrlKind::Server;
    if (path[1] != L':' || path[2] == L'/')
        return SplitAtServer(address, start, kind);
    if (path[2] != L'\\')
        return std::nullopt;
    return BaseUrlParts{path.Left(kDriveRootLength), path.Left(path.ReverseFind(L'\\') + 1), kind};
}
} // namespace

std::optional<BaseUrlParts> SplitLocalBaseUrl(const CString& address)
{
    if (StartsWithNoCase(address, kFileScheme))
        return SplitFileAddress(address);
    const int schemeEnd = address.Find(kSchemeEnd);
    if (schemeEnd < 0)
        return std::nullopt;
    return SplitAtServer(address, schemeEnd + static_cast<int>(kSchemeEnd.size()), KindOfScheme(address));
}
