#include "framework/gdi/GlyphAdvances.h"

#include "framework/gdi/DC.h"

#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace
{
constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
constexpr COLORREF kWhite = RGB(255, 255, 255);
// How often the probe character is repeated: enough that an advance one pixel off moves the ink by several.
constexpr int kProbeCopies = 8;

// The advance of a glyph as monochrome output hints it; -1 for a font without outlines.
int GetMonochromeAdvance(HDC dc, UINT code)
{
    GLYPHMETRICS metrics{};
    if (::GetGlyphOutlineW(dc, code, GGO_BITMAP, &metrics, 0, nullptr, &kIdentity) == GDI_ERROR)
        return -1;
    return metrics.gmCellIncX;
}

// The rightmost column that text output inks when it draws the text; -1 when it inks none.
int FindInkRight(HFONT font, std::wstring_view text, CSize size, int x)
{
    CBitmap bitmap;
    const auto* pixels = static_cast<const RGBQUAD*>(bitmap.CreateDIBSection(size.cx, -size.cy));
    if (!pixels)
        return -1;
    CBitmapDC target(bitmap);
    ::PatBlt(target, 0, 0, size.cx, size.cy, WHITENESS);
    const CScopedSelect selected(target, font);
    ::SetBkMode(target, TRANSPARENT);
    ::SetTextColor(target, RGB(0, 0, 0));
    ::TextOutW(target, x, 0, text.data(), static_cast<int>(text.size()));
    ::GdiFlush();
    for (int column = size.cx - 1; column >= 0; --column)
    {
        for (int row = 0; row < size.cy; ++row)
        {
            const RGBQUAD pixel = pixels[row * size.cx + column];
            if (RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue) != kWhite)
                return column;
        }
    }
    return -1;
}

// The advance that text output gives the character when it spaces a row of them itself; -1 when it cannot be seen.
int ProbeDrawnAdvance(HDC dc, wchar_t code)
{
    TEXTMETRICW metrics{};
    const HFONT font = static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
    if (!font || !::GetTextMetricsW(dc, &metrics))
        return -1;
    const int margin = metrics.tmMaxCharWidth + metrics.tmHeight;
    const CSize size(2 * margin + metrics.tmMaxCharWidth * kProbeCopies, metrics.tmHeight);
    const int one = FindInkRight(font, {&code, 1}, size, margin);
    const int row = FindInkRight(font, std::wstring(kProbeCopies, code), size, margin);
    if (one < 0 || row < one)
        return -1;
    return (row - one) / (kProbeCopies - 1);
}

// Whether text output spaces the selected font by its monochrome glyphs; decided once for each font, with a
// character whose two advances differ.
bool IsSpacedByMonochromeGlyphs(HDC dc, wchar_t probe, int monochromeAdvance)
{
    static std::map<std::array<char, sizeof(LOGFONTW)>, bool> known;
    LOGFONTW logFont{};
    if (!::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof logFont, &logFont))
        return false;
    std::array<char, sizeof(LOGFONTW)> key;
    std::memcpy(key.data(), &logFont, sizeof logFont);
    const auto [entry, isNew] = known.try_emplace(key, false);
    if (isNew)
        entry->second = ProbeDrawnAdvance(dc, probe) == monochromeAdvance;
    return entry->second;
}
} // namespace

bool GetDrawnCharWidths(HDC dc, UINT first, UINT last, std::span<int> widths)
{
    const size_t count = last - first + 1;
    if (widths.size() < count)
        return false;
    if (!::GetCharWidthW(dc, first, last, widths.data()) && !::GetCharWidth32W(dc, first, last, widths.data()))
        return false;

    // A printer or a metafile scales its glyphs as they are outlined.
    if (::GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY)
        return true;
    std::vector<int> monochrome(count);
    size_t probe = count;
    for (size_t index = 0; index < count; ++index)
    {
        monochrome[index] = GetMonochromeAdvance(dc, first + static_cast<UINT>(index));
        if (monochrome[index] < 0)
            return true;
        if (monochrome[index] != widths[index] && ::iswgraph(static_cast<wint_t>(first + index)) &&
            (probe == count ||
             std::abs(monochrome[index] - widths[index]) > std::abs(monochrome[probe] - widths[probe])))
            probe = index;
    }
    if (probe < count && IsSpacedByMonochromeGlyphs(dc, static_cast<wchar_t>(first + probe), monochrome[probe]))
        std::copy(monochrome.begin(), monochrome.end(), widths.begin());
    return true;
}
