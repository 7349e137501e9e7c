#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/Handle.h"
#include "imaging/codecs/PictureType.h"

class CArchive;
class CPictureEntry;

// Numbers, colours and pictures as the Word format has them.

// Little-endian values of file bytes. A value that does not lie wholly inside the bytes throws CArchiveException.
uint16_t ReadLE16(ByteSpan bytes, size_t offset);
uint32_t ReadLE32(ByteSpan bytes, size_t offset);
inline int16_t ReadLE16Signed(ByteSpan bytes, size_t offset)
{
    return static_cast<int16_t>(ReadLE16(bytes, offset));
}
inline int32_t ReadLE32Signed(ByteSpan bytes, size_t offset)
{
    return static_cast<int32_t>(ReadLE32(bytes, offset));
}

// Store little-endian values into a buffer that the caller has made large enough.
void PutUInt32LE(uint8_t* at, uint32_t value);
void PutUInt16LE(uint8_t* at, uint16_t value);

// Both give the number of bytes written.
size_t WriteZeroBytes(CArchive& archive, size_t count);
size_t WriteUInt32(CArchive& archive, uint32_t value);

// The owning arrays of the records need nothing more than this; it stays for the code that empties them by name.
template <class Array>
void DeleteObArrayContents(Array& array)
{
    Array().swap(array);
}

// A 16.16 fixed-point number of the drawing format.
double FixedToDouble(int32_t value);
int HundredthsMmToTwips(int hundredths);

// Word's colour index (ico) of an RGB colour: 0, automatic, for a colour that has none.
uint8_t RgbToWordColorIndex(COLORREF color);
// The border type (brcType) of an editor border line style 0 to 9; 0 for none.
uint8_t BorderStyleToBrcType(int lineStyle);
// The fill pattern of a paragraph that a shading's pattern (ipat) shows; none for a clear or an unknown one.
std::optional<uint8_t> ParagraphPatternOf(int ipat);
// The first ipat that shows the fill pattern; none for a pattern that no shading shows.
std::optional<int> ShadingIpatOf(uint8_t pattern);

constexpr uint32_t kPlaceableMetafileKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kBitmapFileHeaderSize = 14;
constexpr size_t kBitmapInfoHeaderSize = 40;

bool IsPlaceableMetafile(ByteSpan bytes);

// What a picture becomes in the drawing's picture store.
struct CPreparedBlip
{
    ByteVector bytes; // as stored
    PictureType blipType = PictureType::Unknown;
    size_t uncompressedSize = 0; // of a metafile; the bytes are then zlib-compressed
    bool compressed = false;
};

// Bitmaps lose their file header, and become PNG when their header is not the plain one; GIF and TIFF become PNG;
// metafiles are compressed. Nothing when the picture has no bytes or cannot be converted.
std::optional<CPreparedBlip> PrepareBlipData(const CPictureEntry& entry);
std::optional<CPreparedBlip> PrepareBlipData(ByteSpan bytes, PictureType type);

// An 8 x 8 one-bit packed bitmap of a fill pattern 0 to 47, white with black set bits; null for another index.
CGlobalMemory MakePatternDib(int pattern);
