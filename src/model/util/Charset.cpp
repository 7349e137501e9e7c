#include "model/util/Charset.h"

#include "html/reader/TagAttrList.h"

#include <bit>

namespace
{
// EUC-JP has two numbers, and a system may know only the second.
constexpr UINT kCodePageEucJp = 51932;
constexpr UINT kCodePageJis = 20932;
// The code pages up to this one come with every system, or stand for the system's own.
constexpr UINT kLastBasicCodePage = 1000;

std::string_view UpToZero(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

bool IsInstalled(UINT codePage)
{
    return codePage <= kLastBasicCodePage || !EncodeText(L"a", codePage).empty();
}

CString GetDeclaredCharset(std::wstring_view metaTag)
{
    const CTagAttrList attributes(metaTag);
    CString charset;
    if (attributes.GetValue(L"http-equiv") == L"content-type")
        charset = ExtractCharsetFromContentType(attributes.GetValue(L"content"));
    return charset.IsEmpty() ? attributes.GetValue(L"charset") : charset;
}

CString FindDeclaredCharset(const CString& page)
{
    for (int end = page.Find(L"<head"); end >= 0;)
    {
        const int start = page.Find(L"<meta", end);
        end = start >= 0 ? page.Find(L'>', start) : -1;
        if (end < 0)
            break;
        if (CString charset = GetDeclaredCharset(page.Mid(start, end + 1 - start)); !charset.IsEmpty())
            return charset;
    }
    return {};
}
} // namespace

// The bytes are widened one for one, not with the system's code page: the tags and names looked for are ASCII, and a
// double-byte system code page would let a stray lead byte swallow the letter after it, so that what is found
// would depend on the machine.
UINT DetectMetaCharset(std::string_view html)
{
    if (const UINT codePage = CharsetToCodePage(FindDeclaredCharset(FromLatin1(UpToZero(html)).MakeLower())))
        return codePage;
    return IsValidUtf8(html) ? CP_UTF8 : 0;
}

CString ExtractCharsetFromContentType(std::wstring_view content)
{
    std::vector<CString> parts = Split(ToLower(content), L'=');
    for (std::size_t index = 0; index + 1 < parts.size(); ++index)
    {
        if (!parts[index].TrimRight().EndsWith(L"charset"))
            continue;
        const std::wstring_view value = Trimmed(parts[index + 1]);
        return value.substr(0, value.find_first_of(L" \t;\n\r"));
    }
    return {};
}

// The leading one bits of a byte tell its role: none for ASCII, one for a continuation, else the sequence's length.
bool IsValidUtf8(std::string_view bytes)
{
    constexpr int kLongestSequence = 4;
    int expected = 0;
    for (const char byte : UpToZero(bytes))
    {
        const int ones = std::countl_one(static_cast<std::uint8_t>(byte));
        if ((ones == 1) != (expected > 0) || ones > kLongestSequence)
            return false;
        expected = std::max(expected, ones) - (ones > 0);
    }
    return true;
}

CString Cp949ToString(std::string_view bytes)
{
    return DecodeText(UpToZero(bytes), kCodePageKorean);
}

CString OemToString(std::string_view bytes)
{
    return DecodeText(UpToZero(bytes), CP_OEMCP);
}

CString Utf8ToString(std::string_view bytes)
{
    return FromUtf8(UpToZero(bytes));
}

CString CodePageToString(std::string_view bytes, UINT codePage)
{
    const UINT installed = GetInstalledCodePage(codePage);
    const CString text = installed != 0 || codePage == CP_ACP ? DecodeText(UpToZero(bytes), installed) : CString();
    return text.IsEmpty() ? OemToString(bytes) : text;
}

CString SwapUtf16Bytes(std::wstring_view text)
{
    CString swapped = text;
    for (wchar_t& unit : swapped)
        unit = MAKEWORD(HIBYTE(unit), LOBYTE(unit));
    return swapped;
}

std::string WideToCp949(std::wstring_view text)
{
    return EncodeText(text, kCodePageKorean);
}

std::string WideToUtf8(std::wstring_view text)
{
    return ToUtf8(text);
}

std::string WideToCodePage(UINT codePage, std::wstring_view text)
{
    return EncodeText(text, GetInstalledCodePage(codePage));
}

UINT GetInstalledCodePage(UINT codePage)
{
    for (const UINT candidate :
         {codePage, codePage == kCodePageEucJp ? kCodePageJis : codePage, CodePageToFamily(codePage)})
    {
        if (IsInstalled(candidate))
            return candidate;
    }
    return 0;
}
