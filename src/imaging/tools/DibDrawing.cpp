#include "imaging/tools/DibDrawing.h"

#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"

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
