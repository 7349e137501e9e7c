#include "net/upload/FormPost.h"

#include "document/CustomerCode.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/window/WinApp.h"
#include "model/util/Charset.h"
#include "net/Paths.h"
#include "net/Urls.h"

#include <bcrypt.h>
#include <wininet.h>

namespace FormPost
{
namespace
{
constexpr wchar_t kItemSeparator = L',';
constexpr wchar_t kEdition6Separator = L'\x0E';
constexpr int kBoundaryHyphens = 27;
// 128 bits from the system's cryptographic source, so that no file can hold the boundary of its own request.
constexpr int kBoundaryBytes = 16;
constexpr std::wstring_view kHexDigits = L"0123456789abcdef";
constexpr std::wstring_view kCrLf = L"\r\n";
constexpr size_t kChunkSize = 1024;
constexpr DWORD kConnectionFlags = 2;
constexpr DWORD kRequestContext = 1;
constexpr DWORD kFirstErrorStatus = 400;

constexpr const wchar_t* kAcceptHeader = L"Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                                         L"application/vnd.ms-excel, application/vnd.ms-powerpoint, "
                                         L"application/msword, */*\r\n";
constexpr std::wstring_view kFixedHeadersBeforeType = L"Accept-Language: ko\r\n";
constexpr std::wstring_view kUserAgentHeader =
    L"User-Agent: Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 5.0; T312461)\r\n";
constexpr std::wstring_view kConnectionHeader = L"Connection: Keep-Alive\r\n";

CInternetHandle Own(HINTERNET handle)
{
    if (!handle)
        throw CInternetException(GetLastError());
    return CInternetHandle(handle);
}

void AddHeader(HINTERNET request, const CString& header, DWORD flags)
{
    // As a browser does, a header that is refused does not stop the post.
    HttpAddRequestHeadersW(request, header.c_str(), static_cast<DWORD>(header.GetLength()), flags);
}

bool WriteAll(HINTERNET request, std::span<const uint8_t> bytes)
{
    while (!bytes.empty())
    {
        const size_t count = std::min(bytes.size(), kChunkSize);
        DWORD written = 0;
        if (!InternetWriteFile(request, bytes.data(), static_cast<DWORD>(count), &written) || written == 0)
            return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

bool WriteText(HINTERNET request, const std::string& text)
{
    return WriteAll(request, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::optional<uint64_t> FileSize(const CString& path)
{
    try
    {
        const CFile file(path, FileMode::Read);
        return file.GetLength();
    }
    catch (const CException&)
    {
        return std::nullopt;
    }
}

std::optional<ByteVector> ReadFile(const CString& path, uint64_t expectedSize)
{
    try
    {
        CFile file(path, FileMode::Read);
        ByteVector bytes = file.ReadToEnd();
        if (bytes.size() != expectedSize)
            return std::nullopt;
        return bytes;
    }
    catch (const CException&)
    {
        return std::nullopt;
    }
}

DWORD QueryStatus(HINTERNET request)
{
    DWORD status = 0;
    DWORD size = sizeof(status);
    return HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ? status
                                                                                                             : 0;
}
} // namespace

std::vector<CString> CutItems(std::wstring_view hiddenInputs, CustomerCode edition)
{
    const wchar_t separator = edition == CustomerCode::Edition6 ? kEdition6Separator : kItemSeparator;
    std::vector<CString> items;
    for (CString& item : Split(hiddenInputs, separator))
        if (!item.IsEmpty())
            items.push_back(std::move(item));
    return items;
}

CString QuoteName(std::wstring_view name)
{
    CString quoted(L"\"");
    for (const wchar_t unit : name)
    {
        if (unit == L'"')
            quoted += L"%22";
        else if (unit == L'\r')
            quoted += L"%0D";
        else if (unit == L'\n')
            quoted += L"%0A";
        else
            quoted += unit;
    }
    return quoted + L'"';
}

bool CanRead(const CString& path)
{
    return FileSize(path).has_value();
}

CString DrawBoundary()
{
    std::array<uint8_t, kBoundaryBytes> random{};
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random.data(), kBoundaryBytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return {};
    CString boundary(std::wstring(kBoundaryHyphens, L'-'));
    for (const uint8_t byte : random)
    {
        boundary += kHexDigits[byte >> 4];
        boundary += kHexDigits[byte & 0xF];
    }
    return boundary;
}

CString BuildFieldPart(const CString& boundary, std::wstring_view name, std::wstring_view value)
{
    return L"--" + boundary + kCrLf + L"Content-Disposition: form-data; name=" + QuoteName(name) + kCrLf + kCrLf +
           CString(value) + kCrLf;
}

CString BuildFilePartHeader(const CString& boundary, const CString& field, const CString& fileName,
                            const CString& contentType)
{
    const CString type = contentType.IsEmpty() ? CString(L"application/octet-stream") : contentType;
    // The folders of the file are this machine's business: the server gets its name.
    const std::wstring_view path = fileName.View();
    const size_t separator = path.find_last_of(L"\\/");
    const std::wstring_view name = separator == std::wstring_view::npos ? path : path.substr(separator + 1);
    return L"--" + boundary + kCrLf + L"Content-Disposition: form-data; name=" + QuoteName(field) + L"; filename=" +
           QuoteName(WithoutDirectionMarks(name)) + kCrLf + L"Content-Type: " + type + kCrLf + kCrLf;
}

FormText BuildFormText(const std::vector<CString>& items, const CString& boundary, const CString& defaultFileField,
                       const std::vector<std::pair<CString, CString>>& extraAfter)
{
    FormText text;
    text.fileField = defaultFileField;
    // Without a marker the file parts come first, so every field follows them.
    CString collected;
    for (const CString& item : items)
    {
        const int equals = item.Find(L'=');
        // An item without "=", or starting with it, is a field without name or value.
        const CString name = equals > 0 ? item.Left(equals) : CString();
        const CString value = equals > 0 ? item.Mid(equals + 1) : CString();
        if (equals > 0 && value == kFileFieldMarker)
        {
            text.fileField = name;
            text.before += collected;
            collected.Empty();
            continue;
        }
        collected += BuildFieldPart(boundary, name, value);
    }
    text.after = collected;
    for (const auto& [name, value] : extraAfter)
        text.after += BuildFieldPart(boundary, name, value);
    text.after += L"--" + boundary + L"--" + kCrLf;
    return text;
}

bool CFormConnection::Open(const CString& action)
{
    // Only a web server takes a form; an address of another scheme is not posted to its host over HTTP.
    const std::optional<UrlParts> parts = ParseUrl(action);
    if (!parts || parts->server.IsEmpty() ||
        (parts->service != UrlService::Http && parts->service != UrlService::Https))
        return false;
    m_secure = parts->service == UrlService::Https;
    m_object = parts->object.IsEmpty() ? CString(L"/") : parts->object;
    m_session = Own(InternetOpenW(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    m_connection = Own(InternetConnectW(m_session.Get(), parts->server.c_str(), parts->port, nullptr, nullptr,
                                        INTERNET_SERVICE_HTTP, kConnectionFlags, 0));
    return true;
}

bool CFormConnection::Post(const CString& boundary, const CString& before, const std::vector<FilePart>& files,
                           const CString& after)
{
    // No random source, no boundary.
    if (boundary.IsEmpty())
        return false;
    // A text that cannot be converted would leave its part out of a body that still looked whole.
    bool converted = true;
    const auto encode = [&](std::wstring_view text) {
        std::string bytes = text.empty() ? std::string() : WideToCodePage(m_codePage, text);
        converted = converted && (text.empty() || !bytes.empty());
        return bytes;
    };
    const std::string crLf = encode(kCrLf);
    const std::string beforeBytes = encode(before.View());
    const std::string afterBytes = encode(after.View());
    std::vector<std::string> headers;
    std::vector<uint64_t> sizes;
    uint64_t total = beforeBytes.size() + afterBytes.size();
    for (const FilePart& file : files)
    {
        const std::optional<uint64_t> size = FileSize(file.localPath);
        if (!size)
            return false;
        headers.push_back(encode(file.header.View()));
        sizes.push_back(*size);
        total += headers.back().size() + *size + crLf.size();
    }
    if (!converted || total > MAXDWORD)
        return false;

    // A secure address is posted over a secure connection, with the usual check of the certificate.
    const DWORD flags = INTERNET_FLAG_EXISTING_CONNECT | (m_secure ? INTERNET_FLAG_SECURE : 0);
    const CInternetHandle request =
        Own(HttpOpenRequestW(m_connection.Get(), L"POST", m_object.c_str(), nullptr, nullptr, nullptr, flags, 0));
    HINTERNET handle = request.Get();
    // Replace, or add where the request holds no Accept line yet: the request is opened without accept types, and on
    // the system's own internet library a replace alone adds nothing then, so the list would never reach the server.
    AddHeader(handle, kAcceptHeader, HTTP_ADDREQ_FLAG_REPLACE | HTTP_ADDREQ_FLAG_ADD);
    AddHeader(handle, CString(kFixedHeadersBeforeType), HTTP_ADDREQ_FLAG_ADD);
    AddHeader(handle, L"Content-Type: multipart/form-data; boundary=" + boundary + kCrLf, HTTP_ADDREQ_FLAG_ADD);
    AddHeader(handle, L"Accept-Encoding: gzip, deflate\r\n", HTTP_ADDREQ_FLAG_ADD);
    if (!m_cookie.IsEmpty())
        AddHeader(handle, L"Cookie: " + m_cookie + kCrLf, HTTP_ADDREQ_FLAG_ADD);
    AddHeader(handle, CString(kUserAgentHeader), HTTP_ADDREQ_FLAG_ADD);
    AddHeader(handle, CString(kConnectionHeader), HTTP_ADDREQ_FLAG_ADD);

    INTERNET_BUFFERSW buffers{};
    buffers.dwStructSize = sizeof(buffers);
    buffers.dwBufferTotal = static_cast<DWORD>(total);
    if (!HttpSendRequestExW(handle, &buffers, nullptr, HSR_INITIATE, kRequestContext))
        throw CInternetException(GetLastError());

    if (!beforeBytes.empty() && !WriteText(handle, beforeBytes))
        return false;
    for (size_t index = 0; index < files.size(); ++index)
    {
        if (!WriteText(handle, headers[index]))
            return false;
        const std::optional<ByteVector> bytes = ReadFile(files[index].localPath, sizes[index]);
        if (!bytes || !WriteAll(handle, *bytes) || !WriteText(handle, crLf))
            return false;
    }
    if (!WriteText(handle, afterBytes))
        return false;
    if (!HttpEndRequestW(handle, nullptr, 0, 0))
        return false;
    const DWORD status = QueryStatus(handle);
    return status != 0 && status < kFirstErrorStatus;
}

void ReportFailure(const CInternetException& failure)
{
    AfxMessageBox(failure.GetErrorMessage(), MB_OK);
}
} // namespace FormPost
