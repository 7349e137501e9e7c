#pragma once

#include "framework/core/File.h"
#include "imaging/codecs/ImgStream.h"
#include "imaging/codecs/Picture.h"

enum class GifDisposal
{
    Unspecified = 0,
    Keep = 1,
    RestoreBackground = 2,
    RestorePrevious = 3
};

// One image of a GIF file.
struct GifImage
{
    CDecodedPicture picture;
    CPoint position; // on the logical screen
    int delay = 0;   // hundredths of a second
    int transparent = kNoTransparency;
    GifDisposal disposal = GifDisposal::Unspecified;
};

// Both read from the stream's position.
// The first image; one of 8 bits is placed on the logical screen.
DecodeResult LoadGifDib(CImgMemStream& stream);
// All images, each at its own size; none for damaged data.
std::vector<GifImage> LoadGifFrames(CImgMemStream& stream);
// Of the logical screen; zero for other data.
CSize GetGifSize(ByteSpan bytes);

// Writes a PackedDib of at most 8 bits. The transparent colour is 0x00RRGGBB. A failure leaves no new file.
bool SaveDibAsGif(const CString& path, HGLOBAL dib, int transparentColour = kNoTransparency,
                  Placement placement = Placement::Beside);

namespace GifFormat
{
constexpr uint8_t kImageIntroducer = ',';
constexpr uint8_t kExtensionIntroducer = '!';
constexpr uint8_t kTrailer = ';';
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kGraphicControlSize = 4;
constexpr uint8_t kHasColourTable = 0x80;
constexpr uint8_t kIsInterlaced = 0x40;
constexpr uint8_t kHasTransparency = 0x01;
} // namespace GifFormat
