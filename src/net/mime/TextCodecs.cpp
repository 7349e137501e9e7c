#include "net/mime/TextCodecs.h"

#include "document/MessageBoxes.h"
#include "framework/core/CodePage.h"
#include "framework/core/Exception.h"
#include "framework/core/File.h"
#include "model/util/Charset.h"
#include "net/CodePages.h"

#include <winsock2.h>

namespace
{
constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kBase64Pad = -1;
constexpr int kNotBase64 = -2;
constexpr int kBase64LineLength = 76;
// The bytes of one encoded word; the next character that would reach 40 starts a new word.
constexpr size_t kLongestWordBytes = 39;

CString EncodeBase64(ByteSpan bytes, bool breakLines)
{
    if (bytes.empty())
        return {};
    const size_t length = 4 * ((bytes.size() + 2) / 3);
    std::wstring out;
    out.reserve(length + 2 * (length / kBase64LineLength));
    int column = 0;
    for (size_t index = 0; index < bytes.size(); index += 3)
    {
        if (breakLines && column == kBase64LineLength)
        {
            out += L"\r\n";
            column = 0;
        }
        const size_t count = std::min<size_t>(3, bytes.size() - index);
        const uint32_t group = uint32_t{bytes[index]} << 16 | (count > 1 ? uint32_t{bytes[index + 1]} << 8 : 0) |
                               (count > 2 ? bytes[index + 2] : 0);
        out += static_cast<wchar_t>(kBase64Alphabet[group >> 18 & 63]);
        out += static_cast<wchar_t>(kBase64Alphabet[group >> 12 & 63]);
        out += count > 1 ? static_cast<wchar_t>(kBase64Alphabet[group >> 6 & 63]) : L'=';
        out += count > 2 ? static_cast<wchar_t>(kBase64Alphabet[group & 63]) : L'=';
        column += 4;
    }
    return CString(std::move(out));
}

// The charset in which a header text is written, and its code page: UTF-8 when the charset cannot hold the text.
std::pair<CString, UINT> ChooseHeaderCharset(std::wstring_view text, std::wstring_view charset)
{
    const CString lower = ToLower(charset);
    const UINT codePage = LabelledCodePage(lower);
    bool lossy = true;
    if (codePage != 0 && codePage != CP_UTF8)
        EncodeText(text, codePage, &lossy);
    if (codePage == 0 || lossy)
        return {L"utf-8", CP_UTF8};
    return {lower, codePage};
}

// The charset and the bytes of one encoded word; nothing when it has no two "?" marks, an unknown encoding or no
// bytes.
std::optional<std::pair<CString, std::string>> DecodeWordBytes(std::wstring_view word)
{
    const std::wstring_view inner = word.substr(2, word.size() - 4);
    const size_t firstMark = inner.find(L'?');
    const size_t secondMark = firstMark == std::wstring_view::npos ? firstMark : inner.find(L'?', firstMark + 1);
    if (secondMark == std::wstring_view::npos)
        return std::nullopt;
    const std::wstring_view charset = inner.substr(0, firstMark);
    const std::wstring_view encoding = inner.substr(firstMark + 1, secondMark - firstMark - 1);
    const std::wstring_view data = inner.substr(secondMark + 1);
    ByteVector bytes(data.size() + 1);
    int count = 0;
    if (EqualsNoCase(encoding, L"B"))
        count = Base64Decode(data, bytes);
    else if (EqualsNoCase(encoding, L"Q"))
    {
        // In this form "_" stands for a blank, so that the word holds none.
        std::wstring text(data);
        std::ranges::replace(text, L'_', L' ');
        count = QuotedPrintableDecode(text, bytes);
        if (count < 0)
            count = static_cast<int>(std::find(bytes.begin(), bytes.end(), uint8_t{0}) - bytes.begin());
    }
    if (count <= 0)
        return std::nullopt;
    return std::pair(ToLower(charset), std::string(AsChars(ByteSpan(bytes).first(static_cast<size_t>(count)))));
}

// Where the encoded word that begins at `start` ends, after its "?="; npos when it is not whole. Its data holds no
// "?", so the first "?=" after the encoding ends it.
size_t FindEncodedWordEnd(std::wstring_view text, size_t start)
{
    const size_t charsetEnd = text.find(L'?', start + 2);
    const size_t encodingEnd = charsetEnd == std::wstring_view::npos ? charsetEnd : text.find(L'?', charsetEnd + 1);
    const size_t dataEnd = encodingEnd == std::wstring_view::npos ? encodingEnd : text.find(L"?=", encodingEnd + 1);
    return dataEnd == std::wstring_view::npos ? dataEnd : dataEnd + 2;
}

// The words of a line that begins and ends with an encoded word: mail programs write several on one line, and the
// white space between two of them goes. A line that is not a row of whole words is taken as one word.
std::vector<std::wstring_view> SplitEncodedWords(std::wstring_view line)
{
    std::vector<std::wstring_view> words;
    for (size_t start = 0; start < line.size();)
    {
        const size_t end = FindEncodedWordEnd(line, start);
        if (end == std::wstring_view::npos)
            return {line};
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(L" \t", end);
        if (start != std::wstring_view::npos && line.substr(start, 2) != L"=?")
            return {line};
    }
    return words;
}

// Neighbouring words of one charset are converted together, for a character may be split between them.
std::optional<CString> DecodeEncodedWords(std::wstring_view line)
{
    CString decoded;
    CString charset;
    std::string bytes;
    const auto convert = [&] {
        if (!bytes.empty())
            decoded += DecodeCharsetText(bytes, charset);
    };
    for (const std::wstring_view word : SplitEncodedWords(line))
    {
        std::optional<std::pair<CString, std::string>> decodedWord = DecodeWordBytes(word);
        if (!decodedWord)
            return std::nullopt;
        if (decodedWord->first != charset)
        {
            convert();
            charset = decodedWord->first;
            bytes.clear();
        }
        bytes += decodedWord->second;
    }
    convert();
    return decoded;
}

CString GetHostNameForId()
{
    char name[100] = {};
    if (gethostname(name, sizeof(name)) != 0 || name[0] == 0)
        return L"localhost";
    CString host = DecodeText(name, CP_ACP);
    if (host.IsEmpty() || HasNonCp1252Chars(host))
        return L"localhost";
    host.MakeLower();
    host.Replace(L' ', L'_');
    return host;
}
} // namespace

int Base64CharValue(int unit)
{
    if (unit >= 'A' && unit <= 'Z')
        return unit - 'A';
    if (unit >= 'a' && unit <= 'z')
        return unit - 'a' + 26;
    if (unit >= '0' && unit <= '9')
        return unit - '0' + 52;
    if (unit == '+')
        return 62;
    if (unit == '/')
        return 63;
    return unit == '=' ? kBase64Pad : kNotBase64;
}

CString Base64Encode(ByteSpan bytes)
{
    return EncodeBase64(bytes, true);
}

int Base64Decode(std::wstring_view text, std::span<uint8_t> buffer)
{
    CBase64Decoder decoder;
    ByteVector bytes;
    decoder.Decode(text, bytes);
    // A buffer too small takes nothing: a caller that is told of the failure should not find half a picture in it.
    if (bytes.size() > buffer.size())
        return -1;
    std::ranges::copy(bytes, buffer.begin());
    if (!decoder.IsFinished() && bytes.size() < buffer.size())
        buffer[bytes.size()] = 0;
    return static_cast<int>(bytes.size());
}

ByteVector Base64Decode(std::wstring_view text)
{
    ByteVector bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    CBase64Decoder().Decode(text, bytes);
    return bytes;
}

void CBase64Decoder::Decode(std::wstring_view text, ByteVector& bytes)
{
    for (const wchar_t unit : text)
    {
        if (m_finished)
            return;
        if (Base64CharValue(unit) == kNotBase64)
            continue;
        m_group[m_gathered++] = unit;
        if (m_gathered < 4)
            continue;
        m_gathered = 0;
        const int v0 = std::max(Base64CharValue(m_group[0]), 0);
        const int v1 = std::max(Base64CharValue(m_group[1]), 0);
        bytes.push_back(static_cast<uint8_t>((v0 << 2 | v1 >> 4) & 0xFF));
        if (m_group[2] == L'=')
        {
            m_finished = true;
            return;
        }
        const int v2 = std::max(Base64CharValue(m_group[2]), 0);
        bytes.push_back(static_cast<uint8_t>((v1 << 4 | v2 >> 2) & 0xFF));
        if (m_group[3] == L'=')
        {
            m_finished = true;
            return;
        }
        bytes.push_back(static_cast<uint8_t>((v2 << 6 | std::max(Base64CharValue(m_group[3]), 0)) & 0xFF));
    }
}

CString Base64EncodeFile(const CString& path)
{
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    if (!bytes)
        MessageBoxIfEnabled(GetSystemErrorText(GetLastError()));
    return bytes ? Base64Encode(*bytes) : CString();
}

CString Base64EncodeUtf8(std::wstring_view text)
{
    return EncodeBase64(AsBytes(ToUtf8(text)), false);
}

int QuotedPrintableDecode(std::wstring_view text, std::span<uint8_t> buffer, QpMalformed malformed)
{
    if (buffer.empty())
        return -1;
    const size_t room = buffer.size() - 1;
    size_t count = 0;
    constexpr wchar_t kLastByte = 0xFF;
    for (size_t index = 0; index < text.size() && text[index] != 0 && count < room; ++index)
    {
        const wchar_t unit = text[index];
        if (unit > kLastByte)
            continue;
        if (unit != L'=')
        {
            buffer[count++] = static_cast<uint8_t>(unit);
            continue;
        }
        const wchar_t next = index + 1 < text.size() ? text[index + 1] : 0;
        if (next > kLastByte)
        {
            ++index;
            continue;
        }
        if (next == L'\r' || next == L'\n')
        {
            while (index + 1 < text.size() && (text[index + 1] == L'\r' || text[index + 1] == L'\n'))
                ++index;
            continue;
        }
        const wchar_t last = index + 2 < text.size() ? text[index + 2] : 0;
        if (HexDigitValue(next) < 0 || last > kLastByte || HexDigitValue(last) < 0)
        {
            if (malformed == QpMalformed::Fail)
                return -1;
            // A soft line break, its line end gone with it; at the end of a body its line end was the delimiter's.
            size_t end = std::min(text.find_first_not_of(L" \t", index + 1), text.size());
            if (end < text.size() && text[end] != L'\r' && text[end] != L'\n')
            {
                buffer[count++] = '=';
                continue;
            }
            while (end < text.size() && (text[end] == L'\r' || text[end] == L'\n'))
                ++end;
            index = end - 1;
            continue;
        }
        buffer[count++] = static_cast<uint8_t>(HexDigitValue(next) * 16 + HexDigitValue(last));
        index += 2;
    }
    buffer[count] = 0;
    return static_cast<int>(count);
}

CString EncodeHeaderWord(std::wstring_view text, std::wstring_view charset)
{
    if (std::ranges::all_of(text, [](wchar_t unit) { return unit < 0x80; }))
        return CString(text);
    const auto [name, codePage] = ChooseHeaderCharset(text, charset);
    const CString prefix = L"=?" + name + L"?B?";
    CString words;
    std::string gathered;
    const auto emit = [&] {
        if (!words.IsEmpty())
            words += L"\r\n\t";
        words += prefix + Base64Encode(AsBytes(gathered)) + L"?=";
        gathered.clear();
    };
    for (size_t index = 0; index < text.size();)
    {
        const size_t length =
            IS_HIGH_SURROGATE(text[index]) && index + 1 < text.size() && IS_LOW_SURROGATE(text[index + 1]) ? 2 : 1;
        const std::string bytes = EncodeText(text.substr(index, length), codePage);
        if (!gathered.empty() && gathered.size() + bytes.size() > kLongestWordBytes)
            emit();
        gathered += bytes;
        index += length;
    }
    if (!gathered.empty())
        emit();
    return words;
}

CString DecodeHeaderText(std::wstring_view text)
{
    CString decoded;
    size_t start = 0;
    while (start <= text.size() && !text.empty())
    {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring_view::npos)
            end = text.size();
        const std::wstring_view line = Trimmed(text.substr(start, end - start));
        start = end + 2;
        if (line.empty())
            continue;
        if (line.size() >= 4 && line.starts_with(L"=?") && line.ends_with(L"?="))
        {
            const std::optional<CString> words = DecodeEncodedWords(line);
            if (!words)
                return {};
            decoded += *words;
        }
        else
            decoded += line;
    }
    decoded.Replace(L'?', L'_');
    return decoded;
}

bool HasNonCp1252Chars(std::wstring_view text)
{
    if (text.empty())
        return false;
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(kCodePageWestern, WC_COMPOSITECHECK | WC_DEFAULTCHAR, text.data(),
                        static_cast<int>(text.size()), nullptr, 0, nullptr, &usedDefault);
    return usedDefault;
}

CString MakeContentId()
{
    constexpr std::wstring_view kDigits = L"0123456789abcdef";
    constexpr int kIdLength = 30;
    constexpr int kFirstMark = 12;
    constexpr int kSecondMark = 21;
    CString id;
    for (int index = 0; index < kIdLength; ++index)
        id += index == kFirstMark || index == kSecondMark ? L'$' : kDigits[static_cast<size_t>(rand() % 16)];
    return id + L'@' + GetHostNameForId();
}

std::string Iso2022KrToEucKr(std::string_view bytes)
{
    constexpr std::string_view kDesignator = "\x1B\x24\x29\x43";
    constexpr char kShiftOut = 0x0E;
    constexpr char kShiftIn = 0x0F;
    const size_t designator = bytes.find(kDesignator);
    if (designator == std::string_view::npos)
        return std::string(bytes);
    std::string result;
    result.reserve(bytes.size());
    bool doubleByte = false;
    for (size_t index = 0; index < bytes.size(); ++index)
    {
        if (index == designator)
        {
            index += kDesignator.size() - 1;
            continue;
        }
        const char byte = bytes[index];
        if (!doubleByte)
        {
            if (byte == kShiftOut)
                doubleByte = true;
            else
                result += byte;
        }
        else if (byte == kShiftIn)
            doubleByte = false;
        else
            result += static_cast<char>(byte | 0x80);
    }
    return result;
}

std::string Iso2022JpToShiftJis(std::string_view bytes)
{
    enum class CharacterSet
    {
        Ascii,
        Kanji,      // JIS X 0208, two bytes a character
        Katakana,   // the half-width forms of JIS X 0201
        Supplement, // JIS X 0212, two bytes a character
    };
    constexpr char kEscape = 0x1B;
    constexpr std::pair<std::string_view, CharacterSet> kDesignators[] = {
        {"$B", CharacterSet::Kanji}, {"$@", CharacterSet::Kanji}, {"$(D", CharacterSet::Supplement},
        {"(B", CharacterSet::Ascii}, {"(J", CharacterSet::Ascii}, {"(I", CharacterSet::Katakana},
    };
    const auto isJisByte = [](char byte) { return byte >= 0x21 && byte <= 0x7E; };
    std::string result;
    result.reserve(bytes.size());
    CharacterSet set = CharacterSet::Ascii;
    for (size_t index = 0; index < bytes.size();)
    {
        const char byte = bytes[index];
        if (byte == kEscape)
        {
            const std::string_view rest = bytes.substr(index + 1);
            const auto designator =
                std::ranges::find_if(kDesignators, [&](const auto& entry) { return rest.starts_with(entry.first); });
            if (designator != std::end(kDesignators))
            {
                set = designator->second;
                index += 1 + designator->first.size();
                continue;
            }
        }
        const bool pair = index + 1 < bytes.size() && isJisByte(byte) && isJisByte(bytes[index + 1]);
        if (set == CharacterSet::Kanji && pair)
        {
            const int row = static_cast<uint8_t>(byte);
            const int cell = static_cast<uint8_t>(bytes[index + 1]);
            result += static_cast<char>(((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0));
            result += static_cast<char>(cell + ((row & 1) ? (cell < 0x60 ? 0x1F : 0x20) : 0x7E));
            index += 2;
        }
        else if (set == CharacterSet::Supplement && pair)
        {
            result += '?';
            index += 2;
        }
        else
        {
            result +=
                set == CharacterSet::Katakana && byte >= 0x21 && byte <= 0x5F ? static_cast<char>(byte | 0x80) : byte;
            ++index;
        }
    }
    return result;
}

CString DecodeCodePageText(std::string_view bytes, UINT codePage)
{
    constexpr UINT kCodePageUsAscii = 20127;
    constexpr UINT kFirstIso2022Japanese = 50220;
    constexpr UINT kLastIso2022Japanese = 50222;
    constexpr UINT kCodePageIso2022Korean = 50225;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xEF\xBB\xBF"))
        return DecodeMarkedText(bytes, CP_ACP);
    if (codePage == 0 || codePage == kCodePageUsAscii)
        return IsValidUtf8(bytes) ? FromUtf8(bytes) : DecodeText(bytes, CP_ACP);
    if (codePage == kCodePageUtf16 || codePage == kCodePageUtf16BigEndian)
        return DecodeText(bytes, codePage);
    if (codePage == CP_UTF8)
        return FromUtf8(bytes);
    if (codePage == kCodePageIso2022Korean)
        return CodePageToString(Iso2022KrToEucKr(bytes), kCodePageKorean);
    if (codePage >= kFirstIso2022Japanese && codePage <= kLastIso2022Japanese)
        return CodePageToString(Iso2022JpToShiftJis(bytes), kCodePageShiftJis);
    return CodePageToString(bytes, codePage);
}

CString DecodeCharsetText(std::string_view bytes, std::wstring_view charset)
{
    return DecodeCodePageText(bytes, CharsetToCodePage(Trimmed(charset)));
}

CString PlainTextToHtml(std::wstring_view text)
{
    CString html;
    html.GetBuffer(static_cast<int>(text.size() + text.size() / 4 + 16));
    html.ReleaseBuffer(0);
    // Empty lines open the block of the next line, where a reader keeps them.
    CString emptyLines;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = std::min(text.find_first_of(L"\r\n", start), text.size());
        const std::wstring_view line = text.substr(start, end - start);
        if (end + 1 < text.size() && text[end] == L'\r' && text[end + 1] == L'\n')
            ++end;
        start = end + 1;
        if (line.empty())
        {
            emptyLines += L"<br>";
            continue;
        }
        html += L"<div>" + emptyLines;
        emptyLines.Empty();
        bool afterBlank = true; // a blank at the start of a line is kept too
        for (const wchar_t unit : line)
        {
            switch (unit)
            {
            case L'&': html += L"&amp;"; break;
            case L'<': html += L"&lt;"; break;
            case L'>': html += L"&gt;"; break;
            case L'\t': html += L"&nbsp;&nbsp;&nbsp;&nbsp;"; break;
            case L' ': html += afterBlank ? L"&nbsp;" : L" "; break;
            default: html += unit; break;
            }
            afterBlank = unit == L' ' || unit == L'\t';
        }
        html += L"</div>";
    }
    if (!emptyLines.IsEmpty())
        html += L"<div>" + emptyLines + L"</div>";
    return html;
}
