#pragma once

#include "framework/gdi/DC.h"

// The colours of the bars, from the configured scheme and the system's colours, and the painting that the bars share.

enum class BarColor
{
    Base,
    Light,
    BandTop,
    BandMiddle,
    BandBottom,
    BandLine, // also the dots of the gripper
    Caption,
    ButtonFrame,
    HotTop,
    HotBottom,
    PressedTop,
    PressedBottom,
    Checked,
    Text,
    GrayText,
    Count
};

// False when the scheme is "none".
bool IsThemed();
// Computes the colours anew; the rebars do so whenever they paint.
void RefreshThemeColors();
COLORREF ThemeColor(BarColor which);

struct ThemeBaseColors
{
    COLORREF base;
    COLORREF light;
};

ThemeBaseColors GetThemeBaseColors();
COLORREF GetBarBaseColor();
COLORREF GetSelectionColor();

// Amounts and weights run from 0 to 255.
COLORREF DarkenColor(int amount, COLORREF color);
COLORREF LightenColor(int amount, COLORREF color);
// The weight is that of the second colour; when that is CLR_NONE, so is the result.
COLORREF BlendColors(COLORREF first, COLORREF second, int weight);
// 70 or 86 percent of the first colour, and the rest of the second.
COLORREF MixColors70(COLORREF first, COLORREF second);
COLORREF MixColors86(COLORREF first, COLORREF second);

// Whether the screen shows more than 256 colours.
bool HasManyColors();

enum class GradientAxis
{
    Horizontal,
    Vertical
};

// The first colour is at the left or the top.
void FillGradient(CDC& dc, const CRect& rect, COLORREF first, COLORREF second, GradientAxis axis);
// The background of a toolbar and its band.
void PaintBandBackground(CDC& dc, const CRect& rect);
// What lies behind the bands: from the base colour at the left to the light one.
CBrush CreateBarBackgroundBrush();
// Turns a bitmap grey, and tints it; `strength` is the share of the grey. Gives the new colour of its first pixel.
COLORREF TintBitmapGrey(HBITMAP bitmap, int strength, COLORREF tint);
