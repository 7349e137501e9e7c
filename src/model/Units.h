#pragma once

// The model measures in twips, and character sizes in twentieths of a point, which is the same.
constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;
constexpr int kTenthMillimetresPerInch = 254;
constexpr int kFullZoom = 100; // percent

// "No colour": no fill, no line, or the default of whoever draws.
constexpr COLORREF kNoColor = 0xFFFFFFFF;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kLightGray = RGB(192, 192, 192);

inline int MillimetresToTwips(int millimetres)
{
    return MulDiv(millimetres, kTwipsPerInch * 10, kTenthMillimetresPerInch);
}

inline int TwipsToMillimetres(int twips)
{
    return MulDiv(twips, kTenthMillimetresPerInch, kTwipsPerInch * 10);
}

inline int TwipsToPixels(int twips, int dpi, int zoom = kFullZoom)
{
    return MulDiv(twips, dpi * zoom, kTwipsPerInch * kFullZoom);
}

inline int PixelsToTwips(int pixels, int dpi, int zoom = kFullZoom)
{
    return MulDiv(pixels, kTwipsPerInch * kFullZoom, dpi * zoom);
}
