#include "ui/bars/BarTheme.h"

#include "document/EditorOptions.h"
#include "framework/core/Flags.h"
#include "ui/bars/ImageToolBar.h"

namespace
{

constexpr int kMaxChannel = 255;
constexpr int kPaletteScreenColors = 256;

struct BandColors
{
    COLORREF top;
    COLORREF middle;
    COLORREF bottom;
    COLORREF line;
};

struct Scheme
{
    BarTheme theme;
    COLORREF systemMix; // what the caption colour of the matching system scheme comes to
    COLORREF base;
    BandColors band;
};

constexpr Scheme kSchemes[] = {
    {BarTheme::Blue, 0xF0C5AC, 0xF5C2A3, {0xFEECDD, 0xF9DBC4, 0xE2A981, 0x9C613B}},
    {BarTheme::Silver, 0xE6E6E6, 0xE5D7D7, {0xFAF4F3, 0xECE2E1, 0xB59799, 0x947C7C}},
    {BarTheme::Olive, 0xCCDCD6, 0xAADADA, {0xDEF7F4, 0xACDED1, 0x91C6B7, 0x588060}},
};

std::array<COLORREF, ToNumber(BarColor::Count)> g_colors;

COLORREF& Entry(BarColor which)
{
    return g_colors[ToNumber(which)];
}

template <class Combine>
COLORREF CombineChannels(COLORREF first, COLORREF second, Combine combine)
{
    const auto channel = [&](int a, int b) { return std::min(combine(a, b), kMaxChannel); };
    return RGB(channel(GetRValue(first), GetRValue(second)), channel(GetGValue(first), GetGValue(second)),
               channel(GetBValue(first), GetBValue(second)));
}

COLORREF MixColors(COLORREF first, COLORREF second, int percent)
{
    return CombineChannels(first, second,
                           [=](int a, int b) { return MulDiv(a, percent, 100) + MulDiv(b, 100 - percent, 100); });
}

bool IsHighContrast()
{
    static const bool highContrast = [] {
        HIGHCONTRASTW setting{};
        setting.cbSize = sizeof setting;
        return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
               (setting.dwFlags & HCF_HIGHCONTRASTON);
    }();
    return highContrast;
}

BandColors GetShadesOf(COLORREF base)
{
    return {LightenColor(140, base), LightenColor(115, base), DarkenColor(40, base), DarkenColor(110, base)};
}

// The colour that the host gave the bars in place of the scheme's.
std::optional<COLORREF> GetChosenBarColor()
{
    if (g_toolBarColor == CLR_NONE || g_toolBarColor == g_defaultToolBarColor)
        return std::nullopt;
    return g_toolBarColor;
}

// The shades of the chosen colour, or the configured scheme, or else the one whose base colour the system gives.
BandColors GetBandColors(COLORREF base)
{
    const BarTheme theme = GetEditorOptions().ui.theme;
    if (GetChosenBarColor())
        return GetShadesOf(base);
    for (const Scheme& scheme : kSchemes)
    {
        if (theme == BarTheme::Default ? scheme.base == base : scheme.theme == theme)
            return scheme.band;
    }
    return GetShadesOf(base);
}

void SetBandColors(const BandColors& band)
{
    Entry(BarColor::BandTop) = band.top;
    Entry(BarColor::BandMiddle) = band.middle;
    Entry(BarColor::BandBottom) = band.bottom;
    Entry(BarColor::BandLine) = band.line;
}

void UseSchemeColors(const ThemeBaseColors& colors)
{
    SetBandColors(GetBandColors(colors.base));
    Entry(BarColor::ButtonFrame) = 0x840204;
    Entry(BarColor::HotTop) = 0xDBEFFA;
    Entry(BarColor::HotBottom) = 0x97D4FF;
    Entry(BarColor::PressedTop) = 0x6B97F2;
    Entry(BarColor::PressedBottom) = 0xA3CAF9;
    Entry(BarColor::Checked) = 0xC2EEFF;
}

void UseSystemColors(const ThemeBaseColors& colors)
{
    const COLORREF selection = GetSelectionColor();
    SetBandColors(
        {colors.light, BlendColors(colors.base, colors.light, 100), colors.base, GetSysColor(COLOR_BTNSHADOW)});
    Entry(BarColor::ButtonFrame) = GetSysColor(COLOR_HIGHLIGHT);
    Entry(BarColor::HotTop) = Entry(BarColor::HotBottom) = Entry(BarColor::Checked) = selection;
    Entry(BarColor::PressedTop) = Entry(BarColor::PressedBottom) = DarkenColor(20, selection);
}

TRIVERTEX MakeVertex(CPoint point, COLORREF color)
{
    const auto widen = [](BYTE channel) { return static_cast<COLOR16>(channel << 8); };
    return {point.x, point.y, widen(GetRValue(color)), widen(GetGValue(color)), widen(GetBValue(color)), 0};
}

} // namespace

COLORREF DarkenColor(int amount, COLORREF color)
{
    return CombineChannels(color, color, [=](int a, int) { return MulDiv(a, kMaxChannel - amount, kMaxChannel); });
}

COLORREF LightenColor(int amount, COLORREF color)
{
    return CombineChannels(color, color, [=](int a, int) { return a + (kMaxChannel - a) * amount / kMaxChannel; });
}

COLORREF BlendColors(COLORREF first, COLORREF second, int weight)
{
    if (second == CLR_NONE)
        return CLR_NONE;
    return CombineChannels(first, second,
                           [=](int a, int b) { return (a * (kMaxChannel - weight) + b * weight) / (kMaxChannel + 1); });
}

COLORREF MixColors70(COLORREF first, COLORREF second)
{
    return MixColors(first, second, 70);
}

// Unlike the other mix, each share is cut off rather than rounded.
COLORREF MixColors86(COLORREF first, COLORREF second)
{
    return CombineChannels(first, second, [](int a, int b) { return 86 * a / 100 + 14 * b / 100; });
}

bool HasManyColors()
{
    static const int count = CClientDC().GetDeviceCaps(NUMCOLORS);
    return count < 0 || count > kPaletteScreenColors;
}

bool IsThemed()
{
    return GetEditorOptions().ui.theme != BarTheme::None;
}

COLORREF GetSelectionColor()
{
    if (IsHighContrast())
        return GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    return HasManyColors() ? MixColors70(window, GetSysColor(COLOR_HIGHLIGHT)) : window;
}

ThemeBaseColors GetThemeBaseColors()
{
    if (const std::optional<COLORREF> chosen = GetChosenBarColor())
        return {*chosen, LightenColor(100, *chosen)};
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    if (!IsThemed())
        return {GetSysColor(COLOR_MENU), BlendColors(GetSysColor(COLOR_MENU), window, 220)};

    COLORREF base =
        GetNearestColor(CClientDC(), MixColors70(DarkenColor(10, window), GetSysColor(COLOR_ACTIVECAPTION)));
    if (const auto* scheme = std::ranges::find(kSchemes, base, &Scheme::systemMix); scheme != std::end(kSchemes))
        base = scheme->base;
    return {base, LightenColor(100, base)};
}

COLORREF GetBarBaseColor()
{
    return GetThemeBaseColors().base;
}

void RefreshThemeColors()
{
    const ThemeBaseColors colors = GetThemeBaseColors();
    Entry(BarColor::Base) = colors.base;
    Entry(BarColor::Light) = colors.light;
    if (IsThemed())
        UseSchemeColors(colors);
    else
        UseSystemColors(colors);
    Entry(BarColor::Caption) = DarkenColor(10, GetSysColor(COLOR_ACTIVECAPTION));
    Entry(BarColor::Text) = GetSysColor(COLOR_WINDOWTEXT);
    Entry(BarColor::GrayText) = GetSysColor(COLOR_GRAYTEXT);
}

COLORREF ThemeColor(BarColor which)
{
    return Entry(which);
}

void FillGradient(CDC& dc, const CRect& rect, COLORREF first, COLORREF second, GradientAxis axis)
{
    if (first == second)
        return dc.FillSolidRect(rect, first);
    TRIVERTEX corners[] = {MakeVertex(rect.TopLeft(), first), MakeVertex(rect.BottomRight(), second)};
    GRADIENT_RECT mesh{0, 1};
    GdiGradientFill(dc, corners, std::size(corners), &mesh, 1,
                    axis == GradientAxis::Vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void PaintBandBackground(CDC& dc, const CRect& rect)
{
    const int middle = rect.top + rect.Height() / 2;
    const int lastLine = rect.bottom - 1;
    FillGradient(dc, CRect(rect.left, rect.top, rect.right, middle), ThemeColor(BarColor::BandTop),
                 ThemeColor(BarColor::BandMiddle), GradientAxis::Vertical);
    FillGradient(dc, CRect(rect.left, middle, rect.right, lastLine), ThemeColor(BarColor::BandMiddle),
                 ThemeColor(BarColor::BandBottom), GradientAxis::Vertical);
    dc.FillSolidRect(CRect(rect.left, lastLine, rect.right, rect.bottom), ThemeColor(BarColor::BandLine));
}

CBrush CreateBarBackgroundBrush()
{
    constexpr int kHeight = 20;
    constexpr int kGradientWidth = 700;
    constexpr int kWidthMultiple = 8;
    const int width = (GetSystemMetrics(SM_CXFULLSCREEN) / kWidthMultiple + 2) * kWidthMultiple;
    const ThemeBaseColors colors = GetThemeBaseColors();

    CBitmapDC dc(CClientDC(), CSize(width, kHeight));
    dc.FillSolidRect(0, 0, width, kHeight, colors.light);
    FillGradient(dc, CRect(0, 0, std::min(width, kGradientWidth), kHeight), colors.base, colors.light,
                 GradientAxis::Horizontal);
    CBrush brush;
    brush.CreatePatternBrush(dc.TakeBitmap());
    return brush;
}

COLORREF TintBitmapGrey(HBITMAP bitmap, int strength, COLORREF tint)
{
    RecolorBitmap(bitmap, [=](COLORREF color) {
        const int grey = (GetRValue(color) + GetGValue(color) + GetBValue(color)) / 3;
        return BlendColors(tint, RGB(grey, grey, grey), strength);
    });
    return CBitmapDC(bitmap).GetPixel(0, 0);
}
