#include "net/CodePages.h"

#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "model/util/Charset.h"

namespace
{
constexpr UINT kCodePageIso2022Japanese = 50220;
constexpr UINT kCodePageIso2022Korean = 50225;
constexpr UINT kCodePageGb18030 = 54936;
constexpr UINT kCodePageUtf7 = 65000;
// Converted at once; a chunk that loses a character is converted again character by character.
constexpr size_t kChunkLength = 256;

constexpr UINT kCodePageHzGb2312 = 52936;
constexpr UINT kFirstIso2022CodePage = 50220;
constexpr UINT kLastIso2022CodePage = 50229;

// Code pages whose text stays within seven bits by switching character sets in the stream.
bool IsSevenBitCodePage(UINT codePage)
{
    return (codePage >= kFirstIso2022CodePage && codePage <= kLastIso2022CodePage) || codePage == kCodePageHzGb2312 ||
           codePage == kCodePageUtf7;
}

bool HoldsEveryCharacter(UINT codePage)
{
    return codePage == kCodePageGb18030 || codePage == kCodePageUtf7 || codePage == CP_UTF8;
}

// The length of the character at `index`: a surrogate pair is one.
size_t CharacterLength(std::wstring_view text, size_t index)
{
    return IS_HIGH_SURROGATE(text[index]) && index + 1 < text.size() && IS_LOW_SURROGATE(text[index + 1]) ? 2 : 1;
}

uint32_t CodePointOf(std::wstring_view character)
{
    if (character.size() == 2)
        return 0x10000 + ((static_cast<uint32_t>(character[0]) - 0xD800) << 10) +
               (static_cast<uint32_t>(character[1]) - 0xDC00);
    return character[0];
}

void AppendWithReferences(std::wstring_view chunk, UINT codePage, std::string& bytes)
{
    for (size_t index = 0; index < chunk.size();)
    {
        const std::wstring_view character = chunk.substr(index, CharacterLength(chunk, index));
        bool lossy = false;
        // A character that the code page can only show by a look-alike (an "a" for an "a" with a ring) is written as
        // its reference: the page then shows the character itself, where the look-alike would change the text.
        const std::string converted = EncodeText(character, codePage, &lossy);
        if (lossy)
            bytes += "&#" + std::to_string(CodePointOf(character)) + ';';
        else
            bytes += converted;
        index += character.size();
    }
}
} // namespace

std::string WideToHtmlCodePage(std::wstring_view text, UINT codePage)
{
    if (codePage == kCodePageIso2022Japanese || codePage == kCodePageIso2022Korean || HoldsEveryCharacter(codePage))
        return EncodeText(text, codePage);
    if (!text.empty() && EncodeText(L"a", codePage).empty())
        return {};
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t start = 0; start < text.size();)
    {
        size_t length = std::min(kChunkLength, text.size() - start);
        if (start + length < text.size() && IS_HIGH_SURROGATE(text[start + length - 1]))
            ++length;
        const std::wstring_view chunk = text.substr(start, length);
        bool lossy = false;
        std::string converted = EncodeText(chunk, codePage, &lossy);
        if (lossy)
            AppendWithReferences(chunk, codePage, bytes);
        else
            bytes += converted;
        start += length;
    }
    return bytes;
}

UINT LabelledCodePage(std::wstring_view charset)
{
    const UINT named = CharsetToCodePage(charset);
    const UINT installed = GetInstalledCodePage(named);
    if (installed == 0 || (installed != named && (IsSevenBitCodePage(named) || IsSevenBitCodePage(installed))))
        return 0;
    return installed;
}

bool IsCp1252Text(std::wstring_view text)
{
    if (text.empty())
        return true;
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(kCodePageWestern, WC_NO_BEST_FIT_CHARS | WC_COMPOSITECHECK | WC_DEFAULTCHAR, text.data(),
                        static_cast<int>(text.size()), nullptr, 0, nullptr, &usedDefault);
    return !usedDefault;
}

CString ReadTextFile(const CString& path)
{
    const std::optional<ByteVector> file = ReadFileBytes(path);
    if (!file || file->empty())
        return {};
    const std::string_view bytes = AsChars(*file);
    if (bytes.size() == 1)
        return DecodeText(bytes, CP_ACP);
    if (bytes.starts_with("\xFF\xFE"))
        return DecodeText(bytes.substr(2), kCodePageUtf16);
    if (bytes.starts_with("\xFE\xFF"))
        return DecodeText(bytes.substr(2), kCodePageUtf16BigEndian);
    if (bytes.size() > 2 && bytes.starts_with("\xEF\xBB\xBF"))
        return FromUtf8(bytes.substr(3));
    if (IsValidUtf8(bytes))
        return FromUtf8(bytes);
    return OemToString(bytes);
}
