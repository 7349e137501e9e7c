#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/Handle.h"
#include "framework/core/String.h"
#include "imaging/codecs/PictureType.h"

// Pictures travel in movable global memory, as the bytes of a file or decoded. A decoded picture is a PackedDib (a
// BITMAPINFOHEADER, the colours, the rows bottom-up) or a MetafileDescriptor; the block's first number tells which.
// A plain HGLOBAL argument is borrowed, and may be null.

struct MetafileDescriptor
{
    static constexpr int32_t kSignature = 28;

    int32_t size = kSignature;
    HANDLE handle = nullptr; // an HMETAFILE or an HENHMETAFILE; owned
    RECT bounds{};
    int32_t byteCount = 0; // 0 for an enhanced metafile
};

// Frees a decoded picture with the metafile that it may own.
void FreePicture(HGLOBAL picture);

// Owns a decoded picture that was made in this process. Bytes from outside are held as CGlobalMemory.
using CDecodedPicture = CUniqueHandle<HGLOBAL, FreePicture>;

// The transparent colour value of a picture that has none.
constexpr int kNoTransparency = -1;

// Any other negative value names a palette index; the rest are colours.
constexpr int MakeTransparentIndex(int index)
{
    return INT32_MIN | index;
}

constexpr std::optional<uint8_t> GetTransparentIndex(int transparent)
{
    return transparent < kNoTransparency ? std::optional(static_cast<uint8_t>(transparent)) : std::nullopt;
}

struct DecodeResult
{
    CDecodedPicture picture; // null when the data cannot be read
    int transparent = kNoTransparency;
};

// Set by a paste of office drawings: the next enhanced metafile to be decoded takes the bounds of its drawing.
inline bool g_bUseDrawingBounds = false;

class CImgMemStream;

// From the stream's position. The content wins over the hint. A JPEG may come out smaller, though not below
// `requestedSize`. The stream's progress bar is stepped.
DecodeResult DecodePictureStream(CImgMemStream& stream, PictureType typeHint = PictureType::Unknown,
                                 CSize requestedSize = {});
// The same over the caller's bytes, without progress.
DecodeResult DecodePictureBytes(ByteSpan bytes, PictureType typeHint = PictureType::Unknown, CSize requestedSize = {});

// Takes over an HMETAFILE or an HENHMETAFILE; null for a null handle.
CDecodedPicture WrapMetafile(HANDLE metafile, const RECT& bounds, int byteCount = 0);
// Nothing for a picture of another kind.
std::optional<MetafileDescriptor> GetMetafileDescriptor(HGLOBAL picture);

PictureType DetectPictureType(ByteSpan bytes);
PictureType GetPictureTypeOfData(HGLOBAL data);
PictureType GetPictureTypeByName(std::wstring_view path);
PictureType GetTypeByNameOrData(std::wstring_view name, HGLOBAL data);

// Whether the bytes are a PackedDib whose header, colours and rows all fit.
bool IsValidPackedDib(ByteSpan bytes);

// The size in pixels, read from the header of a JPEG or a GIF, or of a decoded picture; otherwise zero.
CSize GetPictureSize(HGLOBAL data, PictureType type = PictureType::Unknown);
CSize GetDecodedPictureSize(HGLOBAL picture);
// 0 for anything but a PackedDib.
int GetDibBitCount(HGLOBAL picture);
// A copy that owns its own metafile.
CDecodedPicture CopyPicture(HGLOBAL picture);
