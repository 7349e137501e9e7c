// Pictures as the drawing's picture store holds them.

#include "filters/word/records/WordUnits.h"
#include "imaging/codecs/Compression.h"
#include "imaging/codecs/Png.h"
#include "imaging/store/PictureStore.h"

namespace
{
bool HasBitmapFileHeader(ByteSpan bytes)
{
    return bytes.size() >= kBitmapFileHeaderSize && bytes[0] == 'B' && bytes[1] == 'M';
}

std::optional<CPreparedBlip> AsPng(HGLOBAL packedDib)
{
    ByteVector png = DibToPngMemory(packedDib);
    if (png.empty())
        return std::nullopt;
    return CPreparedBlip{std::move(png), PictureType::Png};
}

std::optional<CPreparedBlip> DibAsPng(ByteSpan dib)
{
    return AsPng(CopyToGlobalMemory(dib).Get());
}

// A bitmap without its file header; one of another header than the plain one becomes PNG.
std::optional<CPreparedBlip> PrepareBitmap(ByteSpan bytes)
{
    const ByteSpan dib = HasBitmapFileHeader(bytes) ? bytes.subspan(kBitmapFileHeaderSize) : bytes;
    if (dib.size() < 4)
        return std::nullopt;
    if (ReadLE32(dib, 0) != kBitmapInfoHeaderSize)
        return DibAsPng(dib);
    return CPreparedBlip{ByteVector(dib.begin(), dib.end()), PictureType::Bmp};
}

std::optional<CPreparedBlip> PrepareMetafile(ByteSpan bytes, PictureType type)
{
    if (type == PictureType::Wmf && IsPlaceableMetafile(bytes))
        bytes = bytes.size() > kPlaceableHeaderSize ? bytes.subspan(kPlaceableHeaderSize) : ByteSpan{};
    if (bytes.empty())
        return std::nullopt;
    ByteVector packed = ZCompressBuffer(bytes);
    if (packed.empty())
        return std::nullopt;
    return CPreparedBlip{std::move(packed), type, bytes.size(), true};
}

std::optional<CPreparedBlip> DecodeAsPng(ByteSpan bytes, PictureType type)
{
    const DecodeResult decoded = DecodePictureBytes(bytes, type);
    if (!decoded.picture || GetMetafileDescriptor(decoded.picture.Get()))
        return std::nullopt;
    return AsPng(decoded.picture.Get());
}
} // namespace

std::optional<CPreparedBlip> PrepareBlipData(ByteSpan bytes, PictureType type)
{
    if (bytes.empty())
        return std::nullopt;
    switch (type)
    {
    case PictureType::Bmp: return PrepareBitmap(bytes);
    case PictureType::Wmf:
    case PictureType::Emf: return PrepareMetafile(bytes, type);
    case PictureType::Gif:
    case PictureType::Tiff: return DecodeAsPng(bytes, type);
    case PictureType::Jpeg:
    case PictureType::Png: return CPreparedBlip{ByteVector(bytes.begin(), bytes.end()), type};
    case PictureType::Decoded:
        if (IsValidPackedDib(bytes))
            return CPreparedBlip{ByteVector(bytes.begin(), bytes.end()), PictureType::Bmp};
        return std::nullopt;
    case PictureType::Unknown: break;
    }
    return std::nullopt;
}

std::optional<CPreparedBlip> PrepareBlipData(const CPictureEntry& entry)
{
    const CGlobalLock lock(entry.GetData());
    if (!lock)
        return std::nullopt;
    return PrepareBlipData(lock.GetBytes(), entry.GetType());
}
