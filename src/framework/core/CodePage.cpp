#include "framework/core/CodePage.h"

#include "framework/core/Bytes.h"
#include "framework/core/Numeric.h"

namespace
{
bool IsUtf16(UINT codePage)
{
    return codePage == kCodePageUtf16 || codePage == kCodePageUtf16BigEndian;
}

// The system refuses flags and a loss report for the Unicode and the stateful code pages.
bool CanReportLoss(UINT codePage)
{
    constexpr UINT kFirstStatefulCodePage = 50000;
    return (codePage == CP_ACP ? GetACP() : codePage) < kFirstStatefulCodePage;
}

std::wstring InByteOrder(std::wstring text, UINT codePage)
{
    if (codePage == kCodePageUtf16BigEndian)
        for (wchar_t& unit : text)
            unit = MAKEWORD(HIBYTE(unit), LOBYTE(unit));
    return text;
}
} // namespace

CString DecodeText(std::string_view bytes, UINT codePage)
{
    if (bytes.empty())
        return {};
    if (IsUtf16(codePage))
    {
        std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
        return InByteOrder(std::move(text), codePage);
    }
    std::wstring text(MultiByteToWideChar(codePage, 0, bytes.data(), CountOf(bytes), nullptr, 0), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), CountOf(bytes), text.data(), CountOf(text));
    return text;
}

std::string EncodeText(std::wstring_view text, UINT codePage, bool* lossy)
{
    if (lossy)
        *lossy = false;
    if (text.empty())
        return {};
    if (IsUtf16(codePage))
        return std::string(AsChars(AsBytes(InByteOrder(std::wstring(text), codePage))));

    const bool report = lossy && CanReportLoss(codePage);
    BOOL replaced = FALSE;
    const auto convert = [&](char* bytes, int size) {
        return WideCharToMultiByte(codePage, report ? WC_NO_BEST_FIT_CHARS : 0, text.data(), CountOf(text), bytes, size,
                                   nullptr, report ? &replaced : nullptr);
    };
    std::string bytes(convert(nullptr, 0), '\0');
    convert(bytes.data(), CountOf(bytes));
    if (lossy)
        *lossy = replaced || bytes.empty();
    return bytes;
}

CString FromLatin1(std::string_view bytes)
{
    const ByteSpan values = AsBytes(bytes);
    return std::wstring(values.begin(), values.end());
}

CString DecodeMarkedText(std::string_view bytes, UINT codePage)
{
    constexpr std::pair<std::string_view, UINT> kMarks[] = {
        {"\xFF\xFE", kCodePageUtf16}, {"\xFE\xFF", kCodePageUtf16BigEndian}, {"\xEF\xBB\xBF", CP_UTF8}};
    for (const auto& [mark, markedCodePage] : kMarks)
        if (bytes.starts_with(mark))
            return DecodeText(bytes.substr(mark.size()), markedCodePage);
    return DecodeText(bytes, codePage);
}
