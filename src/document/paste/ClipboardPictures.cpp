#include "document/paste/ClipboardPictures.h"

#include "document/EditorState.h"
#include "editsvc/clipboard/ClipboardFormats.h"
#include "framework/core/ByteWriter.h"
#include "framework/core/Numeric.h"
#include "imaging/tools/DibTools.h"
#include "model/Units.h"

namespace
{
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kHundredthMillimetresPerInch = 2540;
constexpr int kTrueColorBits = 24;

CGlobalMemory CopyBytes(ByteSpan bytes)
{
    return bytes.empty() ? CGlobalMemory() : CopyToGlobalMemory(bytes);
}

CGlobalMemory CopyBlock(HGLOBAL block)
{
    return CopyBytes(CGlobalLock(block).GetBytes());
}

CGlobalMemory CopyEnhancedMetafile(HENHMETAFILE metafile)
{
    ByteVector bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    bytes.resize(GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data()));
    return CopyBytes(bytes);
}

// A picture that states no extent gets an inch.
int16_t ExtentToPixels(int extent, int dpi)
{
    return SaturateTo<int16_t>(int64_t{extent != 0 ? extent : kHundredthMillimetresPerInch} * dpi /
                               kHundredthMillimetresPerInch);
}

// The header holds pixel bounds and no checksum, as the metafile loader expects of it.
CGlobalMemory MakePlaceableMetafile(HGLOBAL block)
{
    const CGlobalLock lock(block);
    const auto* picture = lock.As<METAFILEPICT>();
    ByteVector records(picture ? GetMetaFileBitsEx(picture->hMF, 0, nullptr) : 0);
    if (records.empty() || !GetMetaFileBitsEx(picture->hMF, static_cast<UINT>(records.size()), records.data()))
        return {};

    const CSize dpi = GetEditorState().screenDpi;
    CByteWriter file;
    file.WriteU32(kPlaceableKey);
    file.WriteU16(0); // handle
    file.WriteI16(0); // left
    file.WriteI16(0); // top
    file.WriteI16(ExtentToPixels(picture->xExt, dpi.cx));
    file.WriteI16(ExtentToPixels(picture->yExt, dpi.cy));
    file.WriteU16(kTwipsPerInch);
    file.WriteU32(0); // reserved
    file.WriteU16(0); // checksum
    file.WriteBytes(records);
    return CopyBytes(file.GetBytes());
}

// A bitmap of 256 colours or fewer holds only indexes, whose colours come with it or are the system's.
void SetColorTable(HGLOBAL dib, int bitCount)
{
    std::array<PALETTEENTRY, 256> colors{};
    const UINT count = 1u << bitCount;
    const auto palette = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
    if (!palette || GetPaletteEntries(palette, 0, count, colors.data()) == 0)
        return;

    const CGlobalLock lock(dib);
    auto* table = reinterpret_cast<RGBQUAD*>(lock.As<BITMAPINFOHEADER>() + 1);
    for (UINT index = 0; index < count; ++index)
        table[index] = {colors[index].peBlue, colors[index].peGreen, colors[index].peRed, 0};
}

CGlobalMemory CopyBitmap(HBITMAP bitmap)
{
    BITMAP description{};
    if (!GetObjectW(bitmap, sizeof description, &description))
        return {};
    const int bitCount = description.bmPlanes * description.bmBitsPixel;
    // Deeper bitmaps are taken at 24 bits: that keeps every colour of a 16- or 32-bit screen bitmap, whose own layouts
    // would need colour masks and carry a fourth byte that a screen bitmap leaves undefined.
    const bool hasPalette = bitCount <= 8;
    const CDecodedPicture dib = BitmapToDib(bitmap, hasPalette ? bitCount : kTrueColorBits);
    if (dib && hasPalette && IsValidPackedDib(CGlobalLock(dib.Get()).GetBytes()))
        SetColorTable(dib.Get(), bitCount);
    return CopyBlock(dib.Get());
}

CPictureRequest MakeRequest(CGlobalMemory data, PictureType type)
{
    CPictureRequest request;
    request.data = std::move(data);
    request.type = type;
    return request;
}
} // namespace

CPictureRequest ReadClipboardPicture(UINT format)
{
    const HANDLE handle = GetClipboardData(format);
    if (!handle)
        return {};
    if (format == CF_ENHMETAFILE)
        return MakeRequest(CopyEnhancedMetafile(static_cast<HENHMETAFILE>(handle)), PictureType::Emf);
    if (format == CF_METAFILEPICT)
        return MakeRequest(MakePlaceableMetafile(handle), PictureType::Wmf);
    if (format == CF_BITMAP)
        return MakeRequest(CopyBitmap(static_cast<HBITMAP>(handle)), PictureType::Bmp);

    const ClipboardFormats& formats = GetClipboardFormats();
    const std::pair<UINT, PictureType> blockFormats[] = {{CF_DIB, PictureType::Decoded},
                                                         {formats.gif, PictureType::Gif},
                                                         {formats.png, PictureType::Png},
                                                         {formats.jfif, PictureType::Jpeg}};
    for (const auto& [blockFormat, type] : blockFormats)
    {
        if (format == blockFormat)
            return MakeRequest(CopyBlock(handle), type);
    }
    return {};
}
