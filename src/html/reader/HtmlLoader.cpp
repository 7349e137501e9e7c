#include "html/reader/HtmlLoader.h"

#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "html/HtmlState.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTokenizer.h"
#include "html/reader/Utf8Text.h"
#include "model/InputBudget.h"
#include "model/util/Charset.h"
#include "net/Paths.h"
#include "net/Urls.h"
#include "net/download/Downloads.h"
#include "resources/ids/DocumentIds.h"

namespace
{
constexpr UINT kCodePageEucKrAlias = 51949;
constexpr int kMaxErrorTextLength = 1024;
constexpr std::string_view kFileUrlPrefix = "file:///";
constexpr std::size_t kPlainFilePrefixLength = 7; // "file://"
constexpr std::size_t kTableEndLength = 8;        // "</table" and one more

std::string_view Bytes(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

char FoldAscii(char unit)
{
    return unit >= 'A' && unit <= 'Z' ? static_cast<char>(unit + 32) : unit;
}

// ASCII without regard to case; a match must end at or before `bound`.
std::size_t FindAscii(std::string_view data, std::string_view sought, std::size_t from,
                      std::size_t bound = std::string_view::npos)
{
    bound = std::min(bound, data.size());
    for (std::size_t index = from; index + sought.size() <= bound; ++index)
    {
        bool equal = true;
        for (std::size_t offset = 0; offset < sought.size() && equal; ++offset)
            equal = FoldAscii(data[index + offset]) == FoldAscii(sought[offset]);
        if (equal)
            return index;
    }
    return std::string_view::npos;
}

// The last match that begins before `before`.
std::size_t FindLastAscii(std::string_view data, std::string_view sought, std::size_t before)
{
    std::size_t found = std::string_view::npos;
    for (std::size_t index = FindAscii(data, sought, 0); index != std::string_view::npos && index < before;
         index = FindAscii(data, sought, index + 1))
        found = index;
    return found;
}

std::string_view TrimAscii(std::string_view text)
{
    const auto blank = [](char unit) { return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text after the first ":" that follows the key, up to the line's end; nothing when the key is absent.
std::optional<std::string_view> HeaderValue(std::string_view data, std::string_view key)
{
    const std::size_t found = FindAscii(data, key, 0);
    if (found == std::string_view::npos)
        return std::nullopt;
    const std::size_t colon = data.find(':', found + key.size());
    const std::size_t lineEnd = data.find('\n', found + key.size());
    if (colon == std::string_view::npos || (lineEnd != std::string_view::npos && lineEnd < colon))
        return std::string_view();
    const std::size_t end = lineEnd == std::string_view::npos ? data.size() : lineEnd;
    return TrimAscii(data.substr(colon + 1, end - colon - 1));
}

// A decimal offset; 0 when absent or not a number, and never past INT_MAX.
int OffsetValue(std::string_view data, std::string_view key)
{
    const std::optional<std::string_view> value = HeaderValue(data, key);
    if (!value || value->empty())
        return 0;
    return ParseInt(CString(FromLatin1(*value)));
}

struct ByteRange
{
    std::int64_t start = 0;
    std::int64_t end = 0;
};

std::optional<ByteRange> ChooseRange(const CHtmlLoader::ClipboardHeader& header, std::size_t size)
{
    const ByteRange pairs[] = {{header.startFragment, header.endFragment},
                               {header.startHtml, header.endHtml},
                               {header.startSelection, header.endSelection}};
    for (ByteRange range : pairs)
    {
        range.end = std::min<std::int64_t>(range.end, static_cast<std::int64_t>(size));
        if (range.start > 0 && range.start < range.end)
            return range;
    }
    return std::nullopt;
}

// Counts the tags of a page's source before it is parsed, so that a page whose tree would pass the budget costs only
// its text.
void CheckPageBudget(std::wstring_view text)
{
    CheckInputBound(text.size(), InputBudget::kMaxPageChars, InputBound::PageChars);
    size_t tags = 0;
    for (size_t open = text.find(L'<'); open != std::wstring_view::npos; open = text.find(L'<', open + 1))
    {
        if (open + 1 < text.size() && IsAsciiLetter(text[open + 1]))
            CheckInputBound(++tags, InputBudget::kMaxPageElements, InputBound::PageElements);
    }
}

void SetBaseFromSourceUrl(CTavoWordDoc& document, const CString& sourceUrl)
{
    // Addresses of the web and of FTP are the base as they are; a file address gives its local path. The schemes are
    // told by their prefixes rather than by the address parser: that parser also takes a bare drive or share path for
    // a file address, and cutting a scheme's length off such a path would spoil the base it already is.
    for (const wchar_t* scheme : {L"ftp://", L"http://", L"https://"})
    {
        if (StartsWithNoCase(sourceUrl, scheme))
        {
            document.SetBaseUrl(sourceUrl);
            return;
        }
    }
    if (StartsWithNoCase(sourceUrl, L"file:///"))
        document.SetBaseUrl(sourceUrl.Mid(static_cast<int>(kFileUrlPrefix.size())));
    else if (StartsWithNoCase(sourceUrl, L"file:"))
        document.SetBaseUrl(sourceUrl.Mid(static_cast<int>(kPlainFilePrefixLength)));
}

} // namespace

std::unique_ptr<CHtmlDoc> CHtmlLoader::ParseText(CTavoWordDoc& document, std::wstring_view text)
{
    return ParseText(&document, text);
}

std::unique_ptr<CHtmlDoc> CHtmlLoader::ParseText(CTavoWordDoc* document, std::wstring_view text)
{
    CheckPageBudget(text);
    // Until its META tags name one, the page names no charset.
    g_strLastHtmlCharset.Empty();
    auto html = std::make_unique<CHtmlDoc>();
    CHtmlTokenizer tokenizer(*html);
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    text = text.substr(0, static_cast<std::size_t>(length));
    while (tokenizer.GetPosition() < length)
    {
        const int position = tokenizer.GetPosition();
        tokenizer.SetPosition(position + 1);
        tokenizer.Feed(document, text[position], text);
    }
    tokenizer.Finish(document);
    html->FlushText(document);
    html->CloseOpenElements(document);
    tokenizer.FreeAttributeValues();
    tokenizer.SetPosition(0);
    html->availableWidth = CHtmlDoc::kPageWidth;
    html->availableHeight = CHtmlDoc::kPageHeight;
    html->SetChildExtents(CHtmlDoc::kPageWidth, CHtmlDoc::kPageHeight);
    return html;
}

CString CHtmlLoader::DecodePageBytes(std::span<const std::uint8_t> bytes)
{
    const std::string_view data = Bytes(bytes);
    if (data.size() <= 1)
        return DecodeText(data, CP_ACP);
    if (data.starts_with("\xFF\xFE"))
    {
        std::wstring text((data.size() - 2) / 2, L'\0');
        std::memcpy(text.data(), data.data() + 2, text.size() * sizeof(wchar_t));
        return CString(text.c_str());
    }
    if (data.starts_with("\xFE\xFF"))
    {
        std::wstring text((data.size() - 2) / 2, L'\0');
        for (std::size_t index = 0; index < text.size(); ++index)
            text[index] = static_cast<wchar_t>((static_cast<std::uint8_t>(data[2 + index * 2]) << 8) |
                                               static_cast<std::uint8_t>(data[3 + index * 2]));
        return CString(text.c_str());
    }
    if (data.size() >= 3 && data.starts_with("\xEF\xBB\xBF"))
        return Utf8ToString(data.substr(3));
    // A page that names no charset is UTF-8 when its bytes pass for it, else in the OEM code page, as text files are.
    // One that names UTF-16 has no UTF-16 mark here, so its bytes are not UTF-16: browsers read it as UTF-8.
    UINT codePage = DetectMetaCharset(data);
    if (codePage == kCodePageUtf16 || codePage == kCodePageUtf16BigEndian)
        return Utf8ToString(data);
    if (codePage == 0)
        return OemToString(data);
    if (codePage == kCodePageEucKrAlias)
        codePage = kCodePageKorean;
    CString text = CodePageToString(data, codePage);
    return text.IsEmpty() ? OemToString(data) : text;
}

std::unique_ptr<CHtmlDoc> CHtmlLoader::LoadFile(CTavoWordDoc& document, const CString& path)
{
    CString filePath = path;
    filePath.Replace(L'/', L'\\');
    ByteVector bytes;
    try
    {
        CFile file(filePath, FileMode::Read);
        bytes = file.ReadToEnd();
    }
    catch (const CFileException& error)
    {
        MessageBoxIfEnabled(LoadText(IDS_CANNOT_OPEN_FILE) + L"\n" +
                                GetSystemErrorText(error.GetSystemError()).Left(kMaxErrorTextLength),
                            MB_OK | MB_ICONERROR);
        return nullptr;
    }
    const CString text = DecodePageBytes(bytes);
    return ParseText(&document, text.View());
}

bool CHtmlLoader::ReadClipboardHeader(std::string_view data, ClipboardHeader& header)
{
    data = data.substr(0, data.find('\0'));
    // The first key whose value is a usable offset gives the header's length; StartHTML may be -1.
    int headerLength = 0;
    for (const std::string_view key : {"StartHTML", "StartFragment", "StartSelection"})
    {
        headerLength = OffsetValue(data, key);
        if (headerLength > 0)
            break;
    }
    if (headerLength <= 0 || static_cast<std::size_t>(headerLength) > data.size())
        return false;
    const std::string_view head = data.substr(0, static_cast<std::size_t>(headerLength));
    header.headerLength = headerLength;
    header.startHtml = OffsetValue(head, "StartHTML");
    header.endHtml = OffsetValue(head, "EndHTML");
    header.startFragment = OffsetValue(head, "StartFragment");
    header.endFragment = OffsetValue(head, "EndFragment");
    header.startSelection = OffsetValue(head, "StartSelection");
    header.endSelection = OffsetValue(head, "EndSelection");
    const std::optional<std::string_view> source = HeaderValue(head, "SourceURL");
    header.sourceUrl = source ? DecodeUtf8Bytes(*source) : CString();
    return true;
}

std::string CHtmlLoader::CutClipboardFragment(std::string_view data, const ClipboardHeader& header)
{
    data = data.substr(0, data.find('\0'));
    const std::optional<ByteRange> chosen = ChooseRange(header, data.size());
    if (!chosen || static_cast<std::size_t>(header.headerLength) > data.size())
        return {};
    const std::string_view body = data.substr(static_cast<std::size_t>(header.headerLength));
    const auto toBody = [&](std::int64_t offset) {
        return static_cast<std::size_t>(
            std::clamp<std::int64_t>(offset - header.headerLength, 0, static_cast<std::int64_t>(body.size())));
    };
    std::size_t start = toBody(chosen->start);
    std::size_t end = std::max(toBody(chosen->end), start);

    // A fragment that begins inside a table takes the whole table.
    const std::size_t cell = FindAscii(body, "<td", start, end);
    const std::size_t table = FindAscii(body, "<table", start, end);
    if (cell != std::string_view::npos && (table == std::string_view::npos || cell < table))
    {
        if (const std::size_t outer = FindLastAscii(body, "<table", start); outer != std::string_view::npos)
            start = outer;
        if (const std::size_t close = FindAscii(body, "</table", end); close != std::string_view::npos)
        {
            const std::size_t closeEnd = body.find('>', close);
            end = closeEnd == std::string_view::npos ? std::min(close + kTableEndLength, body.size()) : closeEnd + 1;
        }
    }

    std::string result;
    for (std::size_t link = FindAscii(body, "<link", 0, start); link != std::string_view::npos;
         link = FindAscii(body, "<link", link + 1, start))
    {
        const std::size_t close = body.find('>', link);
        if (close == std::string_view::npos)
            break;
        result.append(body.substr(link, close + 1 - link));
    }
    for (std::size_t style = FindAscii(body, "<style", 0, start); style != std::string_view::npos;
         style = FindAscii(body, "<style", style + 1, start))
    {
        const std::size_t closeTag = FindAscii(body, "</style", style);
        const std::size_t close = closeTag == std::string_view::npos ? closeTag : body.find('>', closeTag);
        if (close == std::string_view::npos)
            break;
        result.append(body.substr(style, close + 1 - style));
        style = close;
    }
    result.append(body.substr(start, end - start));
    return result;
}

std::unique_ptr<CHtmlDoc> CHtmlLoader::LoadClipboardHtml(CTavoWordDoc& document, std::string_view data)
{
    ClipboardHeader header;
    if (!ReadClipboardHeader(data, header))
        return nullptr;
    const std::string fragment = CutClipboardFragment(data, header);
    if (fragment.empty() && !ChooseRange(header, data.size()))
        return nullptr;
    SetBaseFromSourceUrl(document, header.sourceUrl);
    // The page is decoded as any UTF-8 text, so that one byte that UTF-8 never uses does not empty the paste.
    const CString text = Utf8ToString(fragment);
    return ParseText(&document, text.View());
}

CString DownloadPageToTempFile(const CString& address)
{
    const CTempFolderClaim folder = GetTempHtmlFolder();
    const CString path = folder ? MakeTempFilePath(folder.GetPath()) : CString();
    if (path.IsEmpty())
        return {};
    // The download hears the server's status: an error page is no page of the address.
    if (!DownloadUrlToFile(nullptr, address, path, DownloadProgress::Hidden))
        return {};
    return path;
}
