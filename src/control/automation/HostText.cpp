#include "control/automation/HostText.h"

#include "framework/core/File.h"
#include "model/util/Charset.h"
#include "net/Paths.h"
#include "net/mime/MimeParser.h"
#include "net/mime/TextCodecs.h"

namespace
{
constexpr uint8_t kUtf16LittleMark[] = {0xFF, 0xFE};
constexpr uint8_t kUtf16BigMark[] = {0xFE, 0xFF};
constexpr uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr std::wstring_view kDeviceNames[] = {L"con", L"prn", L"aux", L"nul"};
constexpr std::wstring_view kNumberedDeviceNames[] = {L"com", L"lpt"};

bool StartsWithBytes(ByteSpan bytes, ByteSpan mark)
{
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

CString Utf16FromBytes(ByteSpan bytes)
{
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return CString(std::move(text));
}

bool IsDeviceName(std::wstring_view name)
{
    const CString stem = ToLower(name.substr(0, name.find(L'.')));
    if (std::ranges::find(kDeviceNames, stem.View()) != std::end(kDeviceNames))
        return true;
    const auto isNumbered = [&](std::wstring_view device) {
        return stem.GetLength() == 4 && stem.StartsWith(device) && IsAsciiDigit(stem[3]);
    };
    return std::ranges::any_of(kNumberedDeviceNames, isNumbered);
}
} // namespace

CString DecodeHostText(ByteSpan bytes, std::wstring_view charset)
{
    if (StartsWithBytes(bytes, kUtf16LittleMark))
        return Utf16FromBytes(bytes.subspan(std::size(kUtf16LittleMark)));
    if (StartsWithBytes(bytes, kUtf16BigMark))
        return SwapUtf16Bytes(Utf16FromBytes(bytes.subspan(std::size(kUtf16BigMark))));
    if (StartsWithBytes(bytes, kUtf8Mark))
        return Utf8ToString(AsChars(bytes.subspan(std::size(kUtf8Mark))));
    if (Trimmed(charset).empty())
        return Utf16FromBytes(bytes);
    return DecodeCharsetText(AsChars(bytes), charset);
}

std::optional<CString> ReadHostTextFile(const CString& path, std::wstring_view charset)
{
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return DecodeHostText(*bytes, charset);
}

std::optional<CString> ReadHostTextPart(const CMimePart& part)
{
    // Only the part's own header names a charset.
    const bool namesCharset = !Trimmed(part.GetHeader().charset.View()).empty();
    // A body that is not encoded is the message's own characters, which the host passes as UTF-16. With no charset
    // to say how, its file holds them narrowed or in UTF-8, so the characters are taken as they stand.
    if (!namesCharset && !part.IsBodyEncoded())
    {
        std::wstring_view body = part.GetBody();
        if (body.starts_with(L'\uFEFF'))
            body.remove_prefix(1);
        return CString(body);
    }
    return ReadHostTextFile(part.GetFilePath(), namesCharset ? part.GetCharset().View() : std::wstring_view());
}

CString JoinBracketedNames(const std::vector<CString>& names)
{
    CString list;
    for (const CString& name : names)
        list += L"<" + name + L">";
    return list;
}

std::vector<CString> SplitBracketedNames(std::wstring_view list)
{
    std::vector<CString> names;
    while (!list.empty())
    {
        const size_t open = list.find(L'<');
        const size_t close = list.find(L'>');
        if (open == std::wstring_view::npos || close == std::wstring_view::npos || close < open)
            break;
        if (close > open + 1)
            names.emplace_back(list.substr(open + 1, close - open - 1));
        list.remove_prefix(close + 1);
    }
    return names;
}

CString ToSafeFileName(std::wstring_view name)
{
    const size_t separator = name.find_last_of(L"\\/");
    const std::wstring_view last = separator == std::wstring_view::npos ? name : name.substr(separator + 1);
    const CString shown = WithoutDirectionMarks(last);
    const std::wstring_view trimmed = Trimmed(shown.View());
    if (trimmed.empty() || trimmed == L"." || trimmed == L".." || trimmed.find(L':') != std::wstring_view::npos ||
        IsDeviceName(trimmed))
        return {};
    return CString(trimmed);
}
