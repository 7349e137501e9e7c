#include "net/Urls.h"

#include "framework/core/CodePage.h"
#include "framework/net/Internet.h"
#include "net/mime/Base64.h"

#include <atomic>

namespace
{
constexpr std::wstring_view kSchemeEnd = L"://";
constexpr uint16_t kHttpPort = 80;
constexpr uint16_t kHttpsPort = 443;
constexpr uint16_t kFtpPort = 21;

UrlService ToUrlService(InternetService service)
{
    switch (service)
    {
    case InternetService::Ftp: return UrlService::Ftp;
    case InternetService::Gopher: return UrlService::Gopher;
    case InternetService::Http: return UrlService::Http;
    case InternetService::Https: return UrlService::Https;
    case InternetService::File: return UrlService::File;
    default: return UrlService::Other;
    }
}

bool IsSeparator(wchar_t unit)
{
    return unit == L'\\' || unit == L'/';
}

// ":port" when the port is not the scheme's usual one.
CString PortSuffix(uint16_t port, uint16_t usual)
{
    return port == usual || port == 0 ? CString() : CString::Formatted(L":%d", port);
}

CString FtpLogin(const UrlParts& parts)
{
    if (parts.user.IsEmpty())
        return {};
    return parts.password.IsEmpty() ? parts.user + L'@' : parts.user + L':' + parts.password + L'@';
}

CString BuildUrl(const UrlParts& parts)
{
    switch (parts.service)
    {
    case UrlService::Http: return L"http://" + parts.server + PortSuffix(parts.port, kHttpPort) + parts.object;
    case UrlService::Https: return L"https://" + parts.server + PortSuffix(parts.port, kHttpsPort) + parts.object;
    case UrlService::Ftp:
        return L"ftp://" + FtpLogin(parts) + parts.server + PortSuffix(parts.port, kFtpPort) + parts.object;
    case UrlService::File: return parts.server.IsEmpty() ? parts.object : L"file://" + parts.server + parts.object;
    default: return {};
    }
}

// "C:\" or "\\server\" of a local path. A share path has no drive letter: its root is the server's, as in
// GetUrlServerRoot, since its first three characters would cut the server's name in two.
CString GetLocalRoot(const CString& path)
{
    if (path.StartsWith(L"\\\\"))
    {
        const int serverEnd = path.Find(L'\\', 2);
        return serverEnd < 0 ? path + L'\\' : path.Left(serverEnd + 1);
    }
    constexpr int kDriveRootLength = 3;
    return path.Left(kDriveRootLength);
}

// A base that names a page stands for its folder.
CString GetBaseFolder(const CString& base)
{
    CString folder = base;
    folder.TrimRight(L" ");
    if (folder.IsEmpty() || IsSeparator(folder.Last()))
        return folder;
    const int cut = std::max(folder.ReverseFind(L'\\'), folder.ReverseFind(L'/'));
    return cut < 0 ? folder : folder.Left(cut + 1);
}

CString ComposeRootedReference(const UrlParts& base, const CString& reference)
{
    if (base.service == UrlService::File && base.server.IsEmpty())
    {
        CString path = GetLocalRoot(base.object) + reference.Mid(1);
        path.Replace(L'/', L'\\');
        const std::optional<UrlParts> folded = ParseUrlEx(path);
        return folded ? folded->object : path;
    }
    UrlParts parts = base;
    parts.object = reference;
    CString result = BuildUrl(parts);
    result.Replace(L'\\', L'/');
    return result;
}

bool AppendDecodedBytes(std::string& bytes, CString& text)
{
    if (bytes.empty())
        return true;
    const CString decoded = DecodeText(bytes, CP_ACP);
    bytes.clear();
    text += decoded;
    return !decoded.IsEmpty();
}

// The value of the two hexadecimal digits at `index`, or -1.
int HexByteAt(const CString& text, int index)
{
    const int high = HexDigitValue(text[index]);
    const int low = HexDigitValue(text[index + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The escape "%uXXXX" at `index`; -1 when the four are not all digits.
int UnicodeEscapeAt(const CString& text, int index)
{
    const int high = HexByteAt(text, index + 2);
    const int low = HexByteAt(text, index + 4);
    return high < 0 || low < 0 ? -1 : high << 8 | low;
}

// A drive path or a UNC path below its share's server.
std::optional<WebBaseUrlParts> SplitLocalPath(const CString& path)
{
    WebBaseUrlParts split;
    if (path.StartsWith(L"\\\\"))
    {
        const int serverEnd = path.Find(L'\\', 2);
        if (serverEnd <= 2)
            return std::nullopt;
        split.root = path.Left(serverEnd + 1);
    }
    else if (path.GetLength() >= 3 && IsAsciiLetter(path[0]) && path[1] == L':' && path[2] == L'\\')
        split.root = path.Left(3);
    else
        return std::nullopt;
    const int last = path.ReverseFind(L'\\');
    split.folder = path.Left(last + 1);
    split.file = path.Mid(last + 1);
    return split;
}

struct WebScheme
{
    UrlService service;
    std::wstring_view prefix;
    uint16_t usualPort; // 0: the port is not kept
};

constexpr WebScheme kWebSchemes[] = {
    {UrlService::Ftp, L"ftp://", kFtpPort},
    {UrlService::Gopher, L"gopher://", 0},
    {UrlService::Http, L"http://", kHttpPort},
    {UrlService::Https, L"https://", kHttpsPort},
};

// 1 or 0 once read; -1 before.
std::atomic<int> g_urlEncodingUtf8{-1};
} // namespace

std::optional<UrlParts> ParseUrlEx(const CString& address)
{
    const std::optional<CParsedUrl> parsed = AfxParseURLEx(address);
    if (!parsed)
        return std::nullopt;
    return UrlParts{
        ToUrlService(parsed->service), parsed->server, parsed->object, parsed->port, parsed->user, parsed->password};
}

std::optional<UrlParts> ParseUrl(const CString& address)
{
    std::optional<UrlParts> parts = ParseUrlEx(address);
    if (parts)
    {
        parts->user.Empty();
        parts->password.Empty();
    }
    return parts;
}

CString ComposeUrl(const CString& base, const CString& reference)
{
    const CString folder = GetBaseFolder(base);
    const CString target = Trimmed(reference);
    if (target.IsEmpty())
        return {};
    if (const std::optional<UrlParts> absolute = ParseUrlEx(target))
        return BuildUrl(*absolute);
    if (IsSeparator(target[0]))
    {
        if (const std::optional<UrlParts> baseParts = ParseUrlEx(folder))
            return ComposeRootedReference(*baseParts, target);
    }
    const std::optional<UrlParts> joined = ParseUrlEx(folder + target);
    return joined ? BuildUrl(*joined) : CString();
}

std::optional<WebBaseUrlParts> SplitWebBaseUrl(const CString& address)
{
    const std::optional<UrlParts> parts = ParseUrlEx(address);
    if (!parts)
        return std::nullopt;
    if (parts->service == UrlService::File)
        return parts->server.IsEmpty() ? SplitLocalPath(parts->object) : std::nullopt;
    const auto scheme = std::ranges::find(kWebSchemes, parts->service, &WebScheme::service);
    if (scheme == std::end(kWebSchemes) || parts->server.IsEmpty())
        return std::nullopt;

    WebBaseUrlParts split;
    // The port stays, or references under the base would be fetched from the usual port.
    split.root =
        scheme->prefix + parts->server + (scheme->usualPort ? PortSuffix(parts->port, scheme->usualPort) : CString());
    const CString full = split.root + parts->object;
    const int last = full.ReverseFind(L'/');
    if (last < split.root.GetLength())
        return std::nullopt;
    split.folder = full.Left(last + 1);
    split.file = full.Mid(last + 1);
    split.root += L'/';
    return split;
}

CString GetUrlServerRoot(const CString& address)
{
    if (address.IsEmpty())
        return {};
    if (const int schemeEnd = address.Find(kSchemeEnd); schemeEnd >= 0)
    {
        const int rootEnd = address.Find(L'/', schemeEnd + static_cast<int>(kSchemeEnd.size()));
        return rootEnd < 0 ? address + L'/' : address.Left(rootEnd + 1);
    }
    if (address.Mid(1, 2) == L":\\")
        return address.Left(3);
    if (address.StartsWith(L"\\\\"))
    {
        constexpr int kShortestServerEnd = 4;
        const int serverEnd = address.Find(L'\\', 2);
        return serverEnd < kShortestServerEnd ? address + L'\\' : address.Left(serverEnd + 1);
    }
    return {};
}

namespace
{
constexpr std::wstring_view kDataScheme = L"data:";
constexpr std::wstring_view kBase64Parameter = L"base64";
constexpr int kFirstNonAscii = 0x80;
// Base64 writes each group of three bytes as four characters.
constexpr std::size_t kBase64GroupChars = 4;
constexpr std::size_t kBase64GroupBytes = 3;

// Each escape is its byte and each other character its own; a character outside ASCII is no byte of the data.
std::optional<ByteVector> PercentDecodeBytes(std::wstring_view text)
{
    ByteVector bytes;
    bytes.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index)
    {
        const wchar_t unit = text[index];
        const int high = unit == L'%' && index + 2 < text.size() ? HexDigitValue(text[index + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[index + 2]) : -1;
        if (low >= 0)
        {
            bytes.push_back(static_cast<uint8_t>(high << 4 | low));
            index += 2;
        }
        else if (unit < kFirstNonAscii)
            bytes.push_back(static_cast<uint8_t>(unit));
        else
            return std::nullopt;
    }
    return bytes;
}
} // namespace

bool IsDataUrl(std::wstring_view address)
{
    return StartsWithNoCase(Trimmed(address), kDataScheme);
}

std::optional<DataUrlContent> DecodeDataUrl(std::wstring_view address, size_t maxBytes)
{
    const std::wstring_view text = Trimmed(address);
    if (!StartsWithNoCase(text, kDataScheme))
        return std::nullopt;
    const std::size_t comma = text.find(L',');
    if (comma == std::wstring_view::npos)
        return std::nullopt;
    const std::wstring_view header = text.substr(kDataScheme.size(), comma - kDataScheme.size());
    const std::wstring_view payload = text.substr(comma + 1);
    const std::size_t lastParameter = header.rfind(L';');
    const bool isBase64 = lastParameter != std::wstring_view::npos &&
                          EqualsNoCase(Trimmed(header.substr(lastParameter + 1)), kBase64Parameter);
    // The payload is never shorter than what it holds, so a longer one is not decoded at all.
    if (isBase64 ? payload.size() / kBase64GroupChars > maxBytes / kBase64GroupBytes : payload.size() > maxBytes)
        return std::nullopt;

    std::optional<ByteVector> bytes = PercentDecodeBytes(payload);
    if (!bytes)
        return std::nullopt;
    DataUrlContent content;
    content.mediaType = ToLower(Trimmed(header.substr(0, header.find(L';'))));
    if (isBase64)
    {
        const std::wstring units(bytes->begin(), bytes->end());
        content.bytes = Base64Decode(units);
    }
    else
        content.bytes = std::move(*bytes);
    if (content.bytes.size() > maxBytes)
        return std::nullopt;
    return content;
}

CString UnescapeUrl(const CString& address)
{
    constexpr int kFirstHighByte = 0x80;
    CString text;
    std::string lead; // a lead byte that waits for its trail byte
    const int length = address.GetLength();
    int index = 0;
    for (;;)
    {
        const int percent = address.Find(L'%', index);
        const int literalEnd = percent < 0 || percent + 2 >= length ? length : percent;
        if (literalEnd > index)
        {
            if (!lead.empty())
                return address; // text between a lead byte and its trail byte
            text += address.Mid(index, literalEnd - index);
        }
        if (literalEnd == length)
            return text; // a lead byte at the end is dropped

        if (ToLower(address[percent + 1]) == L'u')
        {
            if (!lead.empty())
                return address;
            if (percent + 6 > length)
                return text + address.Mid(percent);
            // The escape names a UTF-16 code unit, so it is taken as it stands. A trip through the ANSI code
            // page would turn a character that the code page lacks into "?", and a Latin-1 letter into a stray
            // lead byte of a double-byte code page.
            const int unit = UnicodeEscapeAt(address, percent);
            if (unit < 0)
                text += address.Mid(percent, 2);
            else
                text += static_cast<wchar_t>(unit);
            index = percent + (unit < 0 ? 2 : 6);
            continue;
        }
        const int byte = HexByteAt(address, percent + 1);
        if (byte < 0)
        {
            if (!lead.empty())
                return address;
            const int copied = HexDigitValue(address[percent + 1]) < 0 ? 2 : 3;
            text += address.Mid(percent, copied);
            index = percent + copied;
            continue;
        }
        index = percent + 3;
        if (!lead.empty())
        {
            if (byte < kFirstHighByte)
                return address; // a trail byte must be high
            lead += static_cast<char>(byte);
            if (!AppendDecodedBytes(lead, text))
                return address;
        }
        else if (byte < kFirstHighByte)
            text += static_cast<wchar_t>(byte);
        else
        {
            lead += static_cast<char>(byte);
            // A single-byte code page has no lead bytes.
            if (!IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(byte)) && !AppendDecodedBytes(lead, text))
                return address;
        }
    }
}

bool IsUrlEncodingUtf8()
{
    int cached = g_urlEncodingUtf8.load();
    if (cached < 0)
    {
        DWORD value = 1;
        DWORD size = sizeof(value);
        const LSTATUS status =
            RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
                         L"UrlEncoding", RRF_RT_REG_DWORD, nullptr, &value, &size);
        cached = status == ERROR_SUCCESS && value == 0;
        g_urlEncodingUtf8.store(cached);
    }
    return cached == 1;
}

CString EscapeUrlUtf8(const CString& address)
{
    if (const std::optional<CParsedUrl> parsed = AfxParseURL(address);
        parsed && (parsed->service == InternetService::File || parsed->service == InternetService::Unknown))
        return address;
    constexpr wchar_t kFirstEscaped = 0x00FF;
    CString escaped;
    const std::wstring_view text = address;
    for (size_t index = 0; index < text.size(); ++index)
    {
        if (text[index] < kFirstEscaped)
        {
            escaped += text[index];
            continue;
        }
        // A surrogate pair is one character of four bytes.
        const bool isPair =
            IS_HIGH_SURROGATE(text[index]) && index + 1 < text.size() && IS_LOW_SURROGATE(text[index + 1]);
        for (const char byte : ToUtf8(text.substr(index, isPair ? 2 : 1)))
            escaped.AppendFormat(L"%%%02X", static_cast<uint8_t>(byte));
        index += isPair;
    }
    return escaped;
}
