#include "imaging/tools/DibDrawing.h"

#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "imaging/tools/DibTools.h"
#include "imaging/tools/MetafilePlayback.h"

void StretchDib(CDC& dc, const CDib& dib, const CRect& target, const CRect& source, DWORD operation)
{
    const CScopedStretchMode mode(dc, dib.GetBitCount() == 1 ? BLACKONWHITE : COLORONCOLOR);
    StretchDIBits(dc, target.left, target.top, target.Width(), target.Height(), source.left,
                  dib.GetHeight() - source.bottom, source.Width(), source.Height(), dib.GetBits(), dib.GetInfo(),
                  DIB_RGB_COLORS, operation);
}

void StretchDibMasked(CDC& dc, const CDib& dib, const CDib& mask, const CRect& target, const CRect& source,
                      int transparent)
{
    std::optional<CScopedValue<RGBQUAD>> whitened;
    if (const std::optional<uint8_t> clear = GetTransparentIndex(transparent);
        clear && *clear < dib.GetPalette().size())
        whitened.emplace(dib.GetPalette()[*clear], kWhiteQuad);
    StretchDib(dc, mask, target, source, SRCPAINT);
    StretchDib(dc, dib, target, source, SRCAND);
}

CRect CropRect(CSize size, const CRect* crop)
{
    if (!crop)
        return {CPoint(), size};
    const auto share = [](int64_t side, int thousandths) { return SaturateTo<int>(side * thousandths / 1000); };
    const CRect kept(share(size.cx, crop->left), share(size.cy, crop->top), share(size.cx, crop->right),
                     share(size.cy, crop->bottom));
    return kept & CRect(CPoint(), size);
}

bool DrawPicture(CDC& dc, HGLOBAL decodedPicture, const CRect& target, const CRect* crop)
{
    if (const CDib dib(decodedPicture); dib)
        StretchDib(dc, dib, target, CropRect(dib.GetSize(), crop));
    else if (const auto metafile = GetMetafileDescriptor(decodedPicture))
        PlayMetafileInto(dc, metafile->handle, target);
    else
        return false;
    return true;
}

CDecodedPicture RenderToDib(CSize size, int bitsPerPixel, const std::function<void(CDC&, const CRect&)>& draw)
{
    constexpr int64_t kMostPixels = 64 << 20;
    if (size.cx <= 0 || size.cy <= 0 || int64_t{size.cx} * size.cy > kMostPixels)
        return {};
    CBitmapDC dc(CClientDC(), size);
    if (!dc.IsValid())
        return {};
    const CRect whole(CPoint(), size);
    dc.FillSolidRect(whole, ToColorRef(kWhiteQuad));
    draw(dc, whole);
    return BitmapToDib(dc.TakeBitmap(), bitsPerPixel);
}

CDecodedPicture RenderPictureToDib(HGLOBAL decodedPicture, CSize size, int bitsPerPixel)
{
    return RenderToDib(size, bitsPerPixel,
                       [&](CDC& dc, const CRect& whole) { DrawPicture(dc, decodedPicture, whole); });
}
