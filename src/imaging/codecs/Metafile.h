#pragma once

#include "imaging/codecs/ImgStream.h"
#include "imaging/codecs/Picture.h"

// Both read from the stream's position, and give a MetafileDescriptor or null.

// The bounds are those of the placeable header, in the metafile's own units.
CDecodedPicture LoadWmfPicture(CImgMemStream& stream);

enum class EmfBounds
{
    Frame,  // in screen pixels
    Drawing // in the metafile's device units, when the drawing starts at the origin
};
CDecodedPicture LoadEmfPicture(CImgMemStream& stream, EmfBounds bounds = EmfBounds::Frame);

constexpr uint32_t kPlaceableMetafileKey = 0x9AC6CDD7;
// Whether the bytes start with the header of a Windows metafile.
bool HasMetafileHeader(ByteSpan bytes);
