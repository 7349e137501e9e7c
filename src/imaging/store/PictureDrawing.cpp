#include "imaging/store/PictureDrawing.h"

#include "framework/core/File.h"
#include "framework/gdi/DC.h"
#include "imaging/codecs/Gif.h"
#include "imaging/codecs/Jpeg.h"
#include "imaging/store/PictureLoading.h"
#include "imaging/tools/DibTools.h"

namespace
{
constexpr int kWholePercent = 100;

CSize ScaleSize(CSize size, CSize numerator, CSize denominator)
{
    return {std::max(MulDiv(size.cx, numerator.cx, denominator.cx), 1),
            std::max(MulDiv(size.cy, numerator.cy, denominator.cy), 1)};
}

CSize ScaleSize(CSize size, int percent)
{
    return ScaleSize(size, {percent, percent}, {kWholePercent, kWholePercent});
}

CSize GetDotsPerInch(const CDC& dc)
{
    return {dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY)};
}

// Only the tiles that can be seen are drawn. One of them has its corner at `origin`.
void DrawTiles(CDC& dc, const CRect& target, const CDib& dib, CPoint origin, CSize tile)
{
    const CScopedDCState state(dc);
    dc.IntersectClipRect(target);
    const bool hasClipBox = GetObjectType(dc) == OBJ_DC || GetObjectType(dc) == OBJ_MEMDC;
    const CRect area = hasClipBox ? target & dc.GetClipBox() : target;
    const auto firstEdge = [](int64_t from, int origin, int step) {
        return from - ((from - origin) % step + step) % step;
    };
    for (int64_t y = firstEdge(area.top, origin.y, tile.cy); y < area.bottom; y += tile.cy)
        for (int64_t x = firstEdge(area.left, origin.x, tile.cx); x < area.right; x += tile.cx)
            StretchDib(dc, dib, CRect(CPoint(static_cast<int>(x), static_cast<int>(y)), tile),
                       CropRect(dib.GetSize(), nullptr));
}

// Few large tiles are drawn faster than many small ones.
// The tile is drawn at 24 bits whatever the picture's depth: metafiles have no depth of their own and 16-bit pictures
// no palette, so one depth serves every kind, and washing out then lightens a tile's pixels the same way for all.
CDecodedPicture RepeatIntoTile(HGLOBAL picture, CSize scaled)
{
    constexpr int kWantedSide = 200;
    const auto repeated = [](int side) { return side * std::max(kWantedSide / side, 1); };
    return RenderToDib({repeated(scaled.cx), repeated(scaled.cy)}, 24, [&](CDC& dc, const CRect& whole) {
        for (int y = 0; y < whole.bottom; y += scaled.cy)
            for (int x = 0; x < whole.right; x += scaled.cx)
                DrawPicture(dc, picture, CRect(CPoint(x, y), scaled));
    });
}
} // namespace

CRect FitRect(CSize size, const CRect& bounds)
{
    if (size.cx <= 0 || size.cy <= 0)
        return {};
    const double scale = std::min(1.0 * bounds.Width() / size.cx, 1.0 * bounds.Height() / size.cy);
    const CSize fitted(static_cast<int>(size.cx * scale), static_cast<int>(size.cy * scale));
    return {bounds.TopLeft() + CSize((bounds.Width() - fitted.cx) / 2, (bounds.Height() - fitted.cy) / 2), fitted};
}

void DrawPictureTransparent(CDC& dc, HGLOBAL picture, HGLOBAL maskPicture, const CRect& target, const CRect* crop,
                            int transparent)
{
    const CDib dib(picture), mask(maskPicture);
    if (dib && mask)
        StretchDibMasked(dc, dib, mask, target, CropRect(dib.GetSize(), crop), transparent);
}

CDecodedPicture MakeBackgroundTile(HGLOBAL data, PictureType type, int scalePercent, bool washedOut)
{
    constexpr int kLeastSide = 100;
    CDecodedPicture picture = DecodePicture(type, data, {}, DecodeProgress::Shown).picture;
    if (!picture || scalePercent <= 0)
        return {};
    const CSize size = GetDecodedPictureSize(picture.Get());
    const int bits = GetDibBitCount(picture.Get());
    if (scalePercent != kWholePercent || size.cx < kLeastSide || size.cy < kLeastSide || bits == 0 || bits == 16)
        picture = RepeatIntoTile(picture.Get(), ScaleSize(size, scalePercent));
    if (washedOut)
        WashOut(picture.Get());
    return picture;
}

void DrawTiled(CDC& dc, const CRect& target, HGLOBAL picture)
{
    if (const CDib dib(picture); dib)
        DrawTiles(dc, target, dib, CPoint(), dib.GetSize());
}

void DrawTiledScaled(CDC& dc, const CRect& target, HGLOBAL picture, int scalePercent)
{
    if (const CDib dib(picture); dib)
        DrawTiles(dc, target, dib, target.TopLeft(),
                  ScaleSize(ScaleSize(dib.GetSize(), scalePercent), GetDotsPerInch(dc), GetDotsPerInch(CClientDC())));
}

void WashOut(HGLOBAL picture)
{
    CDib dib(picture);
    if (!dib)
        return;
    const auto lightened = [](RGBQUAD colour) {
        const auto lighten = [](int value) { return 0xF0 | value >> 4; };
        return MakeQuad(lighten(colour.rgbRed), lighten(colour.rgbGreen), lighten(colour.rgbBlue));
    };
    std::ranges::transform(dib.GetPalette(), dib.GetPalette().begin(), lightened);
    for (int y = 0; !dib.IsIndexed() && y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
            dib.SetColour(x, y, lightened(dib.GetColour(x, y)));
}

bool WriteGlobalToFile(const CString& path, HGLOBAL data, Placement placement)
{
    const CGlobalLock lock(data);
    return lock && WriteFileBytes(path, lock.GetBytes(), placement);
}

bool SavePictureAs(const CPictureRequest& request, CSize size, int transparentColour, Placement placement)
{
    const PictureType target = GetPictureTypeByName(request.path);
    if (target != PictureType::Unknown && target == request.type)
        return WriteGlobalToFile(request.path, request.data.Get(), placement);
    if (target != PictureType::Jpeg && target != PictureType::Gif)
        return false;

    CDecodedPicture picture = DecodePicture(request.type, request.data.Get(), {}, DecodeProgress::Shown).picture;
    if (GetMetafileDescriptor(picture.Get()))
        picture = RenderPictureToDib(picture.Get(), size, target == PictureType::Gif ? 8 : 24);
    if (target == PictureType::Jpeg)
        return SaveDibAsJpeg(request.path, picture.Get(), placement);
    if (GetDibBitCount(picture.Get()) > 8)
        picture = ConvertDibTo332(picture.Get());
    return SaveDibAsGif(request.path, picture.Get(), transparentColour, placement);
}
