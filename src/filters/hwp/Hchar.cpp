#include "filters/hwp/Hchar.h"

#include <windows.h>

#include <array>

namespace
{
constexpr UINT kKoreanCodePage = 949;
constexpr UINT kJohabCodePage = 1361;

constexpr std::uint16_t kHangulBit = 0x8000;
constexpr wchar_t kFirstSyllable = 0xAC00;
constexpr int kVowelCount = 21;
constexpr int kFinalCount = 28;
constexpr int kSyllableCount = 11172;
// Above this, code page 1361 holds symbols and Hanja, which hchar keeps elsewhere.
constexpr std::uint16_t kJohabSymbolStart = 0xD400;

struct Row
{
    std::uint16_t first;
    std::uint16_t last;
    std::uint8_t lead;  // the lead byte of code page 949 of the first
    int rowLength;      // hchars for each lead byte
    std::uint8_t trail; // the trail byte of the first of each row
};

// The parts of hchar that follow rows of code page 949.
constexpr std::array<Row, 4> kKsRows = {{
    {0x1F00, 0x1FBF, 0xAA, 96, 0xA0}, // kana
    {0x3400, 0x375F, 0xA1, 96, 0xA0}, // symbols, full-width forms, Greek
    {0x3760, 0x37BF, 0xAC, 96, 0xA0}, // Cyrillic
    {0x4000, 0x5317, 0xCA, 94, 0xA1}, // Hanja
}};

struct Run
{
    std::uint16_t first;
    std::uint16_t last;
    wchar_t unicode; // of the first
};

// Symbols that real files keep outside those rows; they take precedence.
constexpr std::array<Run, 7> kSymbolRuns = {{
    {0x0477, 0x048D, 0x02C7},
    {0x0521, 0x0559, 0x0391},
    {0x0701, 0x0751, 0x0401},
    {0x1FC0, 0x1FC2, 0x3001},
    {0x2B80, 0x2B8D, 0x326E},
    {0x2C21, 0x2C3A, 0x24D0},
    {0x2C40, 0x2C4D, 0x3260},
}};

constexpr std::array<std::pair<std::uint16_t, wchar_t>, 26> kSymbolSingles = {{
    {0x007F, 0x00A1}, {0x1FD1, 0x3013}, {0x2058, 0x25B3}, {0x2059, 0x25BD}, {0x205A, 0x25CB}, {0x2512, 0x266D},
    {0x251A, 0x266C}, {0x2520, 0x2669}, {0x2524, 0x266A}, {0x2530, 0x25CF}, {0x2543, 0x25CE}, {0x2584, 0x261C},
    {0x2586, 0x261E}, {0x2F00, 0x25A1}, {0x2F06, 0x25A0}, {0x2F20, 0x25C7}, {0x2F26, 0x25C6}, {0x2F36, 0x25B2},
    {0x2F46, 0x25BC}, {0x2F56, 0x25C0}, {0x2F60, 0x25B7}, {0x2F66, 0x25B6}, {0x340D, 0xFF5E}, {0xD3C5, 0xD55C},
    {0x0081, 0x201C}, {0x0082, 0x201D},
}};

constexpr std::array<std::pair<std::uint16_t, wchar_t>, 2> kSingleQuotes = {{{0x0083, 0x2018}, {0x0084, 0x2019}}};

// Ranges that keep their Unicode values.
constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 7> kSameValue = {{
    {0x0020, 0x007E},
    {0x00A1, 0x017F},
    {0x2010, 0x2017},
    {0x2020, 0x2046},
    {0x2100, 0x2132},
    {0x2190, 0x21D9},
    {0x2200, 0x2312},
}};

wchar_t FromCodePage(UINT codePage, std::uint8_t lead, std::uint8_t trail)
{
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t result[2] = {};
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, 2, result, 2) != 1)
        return kReplacementChar;
    return result[0];
}

std::optional<std::uint16_t> ToCodePage(UINT codePage, wchar_t code)
{
    char bytes[4] = {};
    BOOL defaulted = FALSE;
    if (WideCharToMultiByte(codePage, 0, &code, 1, bytes, sizeof bytes, nullptr, &defaulted) != 2 || defaulted)
        return std::nullopt;
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) << 8 | static_cast<std::uint8_t>(bytes[1]));
}

// -1 where the stored value is none of the letters.
int InitialIndex(int stored)
{
    return stored >= 2 && stored <= 20 ? stored - 2 : -1;
}

int VowelIndex(int stored)
{
    if (stored >= 3 && stored <= 7)
        return stored - 3;
    if (stored >= 10 && stored <= 15)
        return stored - 5;
    if (stored >= 18 && stored <= 23)
        return stored - 7;
    if (stored >= 26 && stored <= 29)
        return stored - 9;
    return -1;
}

int FinalIndex(int stored)
{
    if (stored == 1)
        return 0;
    if (stored >= 2 && stored <= 17)
        return stored - 1;
    if (stored >= 19 && stored <= 29)
        return stored - 2;
    return -1;
}

constexpr int kNoInitial = 1;
constexpr int kNoVowel = 2;
constexpr int kNoFinal = 1;

wchar_t HangulToUnicode(std::uint16_t hchar)
{
    const int initial = hchar >> 10 & 0x1F;
    const int vowel = hchar >> 5 & 0x1F;
    const int final = hchar & 0x1F;
    const int i = InitialIndex(initial);
    const int v = VowelIndex(vowel);
    const int f = FinalIndex(final);
    if (i >= 0 && v >= 0 && f >= 0)
        return static_cast<wchar_t>(kFirstSyllable + (i * kVowelCount + v) * kFinalCount + f);
    const int filled = (initial != kNoInitial) + (vowel != kNoVowel) + (final != kNoFinal);
    if (filled == 1 && hchar < kJohabSymbolStart)
        return FromCodePage(kJohabCodePage, static_cast<std::uint8_t>(hchar >> 8), static_cast<std::uint8_t>(hchar));
    return kReplacementChar; // archaic Hangul
}

std::uint16_t SyllableToHchar(int index)
{
    const int i = index / (kVowelCount * kFinalCount);
    const int v = index / kFinalCount % kVowelCount;
    const int f = index % kFinalCount;
    const int vowel = v < 5 ? v + 3 : v < 11 ? v + 5 : v < 17 ? v + 7 : v + 9;
    const int final = f == 0 ? 1 : f < 17 ? f + 1 : f + 2;
    return static_cast<std::uint16_t>(kHangulBit | (i + 2) << 10 | vowel << 5 | final);
}
} // namespace

wchar_t HcharToUnicode(std::uint16_t hchar)
{
    for (const auto& [stored, code] : kSymbolSingles)
        if (stored == hchar)
            return code;
    for (const auto& [stored, code] : kSingleQuotes)
        if (stored == hchar)
            return code;
    for (const Run& run : kSymbolRuns)
        if (hchar >= run.first && hchar <= run.last)
            return static_cast<wchar_t>(run.unicode + (hchar - run.first));
    for (const auto& [first, last] : kSameValue)
        if (hchar >= first && hchar <= last)
            return static_cast<wchar_t>(hchar);
    if (hchar & kHangulBit)
        return HangulToUnicode(hchar);
    for (const Row& row : kKsRows)
        if (hchar >= row.first && hchar <= row.last)
        {
            const int k = hchar - row.first;
            const int trail = row.trail + k % row.rowLength;
            if (trail < 0xA1 || trail > 0xFE)
                return kReplacementChar;
            return FromCodePage(kKoreanCodePage, static_cast<std::uint8_t>(row.lead + k / row.rowLength),
                                static_cast<std::uint8_t>(trail));
        }
    return kReplacementChar;
}

std::optional<std::uint16_t> UnicodeToHchar(wchar_t code)
{
    if (code >= 0x20 && code <= 0x7E)
        return static_cast<std::uint16_t>(code);
    for (const auto& [stored, unicode] : kSymbolSingles)
        if (unicode == code && stored >= 0x0081 && stored <= 0x0084)
            return stored;
    for (const auto& [stored, unicode] : kSingleQuotes)
        if (unicode == code)
            return stored;
    if (code >= kFirstSyllable && code < kFirstSyllable + kSyllableCount)
        return SyllableToHchar(code - kFirstSyllable);
    if (const std::optional<std::uint16_t> johab = ToCodePage(kJohabCodePage, code);
        johab && *johab >= kHangulBit && *johab < kJohabSymbolStart)
        return johab; // a lone letter
    if (const std::optional<std::uint16_t> ks = ToCodePage(kKoreanCodePage, code))
    {
        const int lead = *ks >> 8;
        const int trail = *ks & 0xFF;
        for (const Row& row : kKsRows)
        {
            const int rows =
                (row.last - row.first + 1) / row.rowLength + ((row.last - row.first + 1) % row.rowLength != 0);
            if (lead < row.lead || lead >= row.lead + rows || trail < row.trail)
                continue;
            const int hchar = row.first + (lead - row.lead) * row.rowLength + trail - row.trail;
            if (hchar <= row.last && trail - row.trail < row.rowLength)
                return static_cast<std::uint16_t>(hchar);
        }
    }
    if (code >= 0xA1 && code <= 0x17F)
        return static_cast<std::uint16_t>(code);
    return std::nullopt;
}
