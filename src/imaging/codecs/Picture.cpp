#include "imaging/codecs/Picture.h"

#include "framework/core/Numeric.h"
#include "imaging/codecs/Bmp.h"
#include "imaging/codecs/Decoder.h"
#include "imaging/codecs/Gif.h"
#include "imaging/codecs/Jpeg.h"
#include "imaging/codecs/Metafile.h"
#include "imaging/codecs/Png.h"
#include "imaging/codecs/Tiff.h"

namespace
{
bool HasNumberAt(ByteSpan bytes, size_t offset, uint32_t number)
{
    return bytes.size() >= offset + sizeof number && CByteReader(bytes.subspan(offset)).ReadU32() == number;
}

bool IsEnhanced(HANDLE metafile)
{
    return GetObjectType(metafile) == OBJ_ENHMETAFILE;
}

void DeleteEitherMetafile(HANDLE metafile)
{
    if (IsEnhanced(metafile))
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(metafile));
    else if (GetObjectType(metafile) == OBJ_METAFILE)
        DeleteMetaFile(static_cast<HMETAFILE>(metafile));
}

CDecodedPicture CopyPackedDib(ByteSpan bytes)
{
    return CDecodedPicture(IsValidPackedDib(bytes) ? CopyToGlobalMemory(bytes).Detach() : nullptr);
}
} // namespace

void FreePicture(HGLOBAL picture)
{
    if (const auto metafile = GetMetafileDescriptor(picture))
        DeleteEitherMetafile(metafile->handle);
    GlobalFree(picture);
}

CDecodedPicture WrapMetafile(HANDLE metafile, const RECT& bounds, int byteCount)
{
    CDecodedPicture picture(metafile ? GlobalAlloc(GHND, sizeof(MetafileDescriptor)) : nullptr);
    if (picture)
        *CGlobalLock(picture.Get()).As<MetafileDescriptor>() = {
            .handle = metafile, .bounds = bounds, .byteCount = byteCount};
    else
        DeleteEitherMetafile(metafile);
    return picture;
}

std::optional<MetafileDescriptor> GetMetafileDescriptor(HGLOBAL picture)
{
    const CGlobalLock lock(picture);
    const auto* descriptor = lock.As<MetafileDescriptor>();
    return descriptor && descriptor->size == MetafileDescriptor::kSignature ? std::optional(*descriptor) : std::nullopt;
}

PictureType DetectPictureType(ByteSpan bytes)
{
    const std::string_view text = AsChars(bytes);
    if (text.substr(0, text.find('\0')).find("GIF8") != std::string_view::npos)
        return PictureType::Gif;
    if (text.starts_with("\xFF\xD8\xFF"))
        return PictureType::Jpeg;
    if (text.starts_with("BM"))
        return PictureType::Bmp;
    if (text.starts_with("II") || text.starts_with("MM"))
        return PictureType::Tiff;
    if (text.starts_with("\x89PNG"))
        return PictureType::Png;
    if (HasNumberAt(bytes, 0, kPlaceableMetafileKey) || HasMetafileHeader(bytes))
        return PictureType::Wmf;
    if (HasNumberAt(bytes, offsetof(ENHMETAHEADER, dSignature), ENHMETA_SIGNATURE))
        return PictureType::Emf;
    return HasNumberAt(bytes, 0, sizeof(BITMAPINFOHEADER)) ? PictureType::Decoded : PictureType::Unknown;
}

PictureType GetPictureTypeOfData(HGLOBAL data)
{
    return DetectPictureType(CGlobalLock(data).GetBytes());
}

PictureType GetPictureTypeByName(std::wstring_view path)
{
    constexpr std::pair<const wchar_t*, PictureType> kExtensions[] = {
        {L".jpg", PictureType::Jpeg}, {L".jpeg", PictureType::Jpeg}, {L".gif", PictureType::Gif},
        {L".tif", PictureType::Tiff}, {L".tiff", PictureType::Tiff}, {L".png", PictureType::Png},
        {L".bmp", PictureType::Bmp},  {L".wmf", PictureType::Wmf},   {L".emf", PictureType::Emf}};
    for (const auto& [extension, type] : kExtensions)
        if (EndsWithNoCase(path, extension))
            return type;
    return PictureType::Unknown;
}

DecodeResult DecodePictureStream(CImgMemStream& stream, PictureType typeHint, CSize requestedSize)
{
    const ByteSpan bytes = stream.GetReader().PeekRest();
    const PictureType detected = DetectPictureType(bytes);
    switch (detected != PictureType::Unknown ? detected : typeHint)
    {
    case PictureType::Jpeg: return {LoadJpegDib(stream, requestedSize)};
    case PictureType::Gif: return LoadGifDib(stream);
    case PictureType::Tiff: return {LoadTiffDib(stream)};
    case PictureType::Png: return LoadPngDib(stream);
    case PictureType::Bmp: return {LoadBmpDib(stream)};
    case PictureType::Wmf: return {LoadWmfPicture(stream)};
    case PictureType::Emf:
        return {
            LoadEmfPicture(stream, std::exchange(g_bUseDrawingBounds, false) ? EmfBounds::Drawing : EmfBounds::Frame)};
    case PictureType::Decoded: return {TryDecode([&] { return CopyPackedDib(bytes); })};
    default: return {};
    }
}

DecodeResult DecodePictureBytes(ByteSpan bytes, PictureType typeHint, CSize requestedSize)
{
    CImgMemStream stream;
    return stream.AttachBuffer(bytes) ? DecodePictureStream(stream, typeHint, requestedSize) : DecodeResult();
}

CSize GetPictureSize(HGLOBAL data, PictureType type)
{
    const CGlobalLock lock(data);
    switch (type != PictureType::Unknown ? type : DetectPictureType(lock.GetBytes()))
    {
    case PictureType::Jpeg: return GetJpegSize(lock.GetBytes());
    case PictureType::Gif: return GetGifSize(lock.GetBytes());
    case PictureType::Wmf:
    case PictureType::Emf:
    case PictureType::Decoded: return GetDecodedPictureSize(data);
    default: return {};
    }
}

CSize GetDecodedPictureSize(HGLOBAL picture)
{
    if (const CDib dib(picture); dib)
        return dib.GetSize();
    const RECT bounds = GetMetafileDescriptor(picture).value_or(MetafileDescriptor()).bounds;
    return {SaturateTo<int>(int64_t{bounds.right} - bounds.left), SaturateTo<int>(int64_t{bounds.bottom} - bounds.top)};
}

int GetDibBitCount(HGLOBAL picture)
{
    const CDib dib(picture);
    return dib ? dib.GetBitCount() : 0;
}

CDecodedPicture CopyPicture(HGLOBAL picture)
{
    const auto metafile = GetMetafileDescriptor(picture);
    if (!metafile)
        return CopyPackedDib(CGlobalLock(picture).GetBytes());
    const HANDLE copy = IsEnhanced(metafile->handle)
                            ? HANDLE{CopyEnhMetaFileW(static_cast<HENHMETAFILE>(metafile->handle), nullptr)}
                            : HANDLE{CopyMetaFileW(static_cast<HMETAFILE>(metafile->handle), nullptr)};
    return WrapMetafile(copy, metafile->bounds, metafile->byteCount);
}

PictureType GetTypeByNameOrData(std::wstring_view name, HGLOBAL data)
{
    const PictureType type = GetPictureTypeByName(name);
    return type != PictureType::Unknown ? type : GetPictureTypeOfData(data);
}
