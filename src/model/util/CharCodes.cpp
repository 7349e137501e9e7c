#include "model/util/CharCodes.h"

#include "framework/core/CodePage.h"

namespace
{
constexpr std::uint16_t kFirstConvertedCode = 255;
// A code without a lead byte is a single-byte character, 0xFF among them (the last of a symbol face).
constexpr std::uint16_t kFirstDoubleByteCode = 0x100;

wchar_t CodeToUnicode(std::uint16_t code, UINT codePage)
{
    if (code < kFirstDoubleByteCode)
        return code;
    const char bytes[] = {static_cast<char>(HIBYTE(code)), static_cast<char>(LOBYTE(code))};
    return DecodeText({bytes, sizeof bytes}, codePage)[0];
}
} // namespace

std::vector<std::uint16_t> MultiByteToCodes(std::string_view bytes)
{
    std::vector<std::uint16_t> codes;
    for (bytes = bytes.substr(0, bytes.find('\0')); !bytes.empty(); bytes.remove_prefix(1))
    {
        std::uint16_t lead = 0;
        if (bytes.size() > 1 && ::IsDBCSLeadByte(bytes[0]))
            lead = static_cast<BYTE>(bytes[0]);
        if (lead != 0 || bytes.starts_with("\r\n"))
            bytes.remove_prefix(1);
        codes.push_back(MAKEWORD(bytes[0], lead));
    }
    return codes;
}

wchar_t Cp949CodeToUnicode(std::uint16_t code)
{
    return CodeToUnicode(code, kCodePageKorean);
}

wchar_t AnsiCodeToUnicode(std::uint16_t code)
{
    return CodeToUnicode(code, CP_ACP);
}

std::uint16_t UnicodeToAnsiCode(wchar_t unit)
{
    if (unit < kFirstConvertedCode)
        return unit;
    const std::vector<std::uint16_t> codes = MultiByteToCodes(EncodeText({&unit, 1}, CP_ACP));
    return codes.empty() ? 0 : codes.front();
}

std::uint16_t KsCodeAdvance(std::uint16_t code, int count)
{
    constexpr int kTrailHighBit = 0x80;
    constexpr int kRowEnd = 0x7F;     // of trail bytes without their high bit
    constexpr int kToNextRow = 0x122; // from there to trail byte 0xA1 of the next lead byte
    const bool staysInRow = (code & kRowEnd) + count < kRowEnd;
    return static_cast<std::uint16_t>(staysInRow ? code + count : (code & ~kTrailHighBit) + count + kToNextRow);
}
