#include "model/font/SymbolText.h"

#include "framework/core/String.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/text/CharCell.h"

namespace
{

struct SymbolChar
{
    wchar_t code;
    wchar_t unicode;
};

// The bullets of the built-in lists, and those that imported lists commonly use.
constexpr SymbolChar kWingdings[] = {
    {0x6C, 0x25CF}, // black circle
    {0x6D, 0x274D}, // shadowed white circle
    {0x6E, 0x25A0}, // black square
    {0x6F, 0x25A1}, // white square
    {0x71, 0x2751}, // shadowed white square
    {0x75, 0x25C6}, // black diamond
    {0x76, 0x2756}, // black diamond minus white X
    {0x9F, 0x2022}, // bullet
    {0xA1, 0x25CB}, // white circle
    {0xA7, 0x25AA}, // black small square
    {0xA8, 0x25FB}, // white medium square
    {0xD8, 0x27A2}, // arrowhead
    {0xFC, 0x2714}, // check mark
};

constexpr SymbolChar kSymbol[] = {
    {0xB7, 0x2022}, // bullet
    {0xA8, 0x2663}, // club
    {0xA9, 0x2666}, // diamond
    {0xAA, 0x2665}, // heart
    {0xAB, 0x2660}, // spade
    {0xDE, 0x21D2}, // rightwards double arrow
};

std::span<const SymbolChar> FindTable(std::wstring_view faceName)
{
    if (EqualsNoCase(faceName, L"Wingdings"))
        return kWingdings;
    if (EqualsNoCase(faceName, L"Symbol"))
        return kSymbol;
    return {};
}

} // namespace

wchar_t GetSymbolTextCode(std::wstring_view faceName, wchar_t code)
{
    // Word keeps the characters of symbol fonts in the private-use block.
    constexpr wchar_t kFirstPrivateSymbol = 0xF000, kLastPrivateSymbol = 0xF0FF;
    const wchar_t local =
        code >= kFirstPrivateSymbol && code <= kLastPrivateSymbol ? static_cast<wchar_t>(code & 0xFF) : code;
    for (const SymbolChar& symbol : FindTable(faceName))
    {
        if (symbol.code == local)
            return symbol.unicode;
    }
    return code;
}

wchar_t GetCellTextCode(const CCharCell& cell, const CCharFormatTable& formats, const CFontTable& fonts)
{
    return GetSymbolTextCode(fonts.GetFaceName(formats.GetAt(cell.formatIndex).latinFont), cell.code);
}
