#pragma once

#include "imaging/codecs/Picture.h"

// Both give a MetafileDescriptor, or null.

// The bounds are those of the placeable header, in the metafile's own units.
CDecodedPicture LoadWmfPicture(ByteSpan bytes);

enum class EmfBounds
{
    Frame,  // in screen pixels
    Drawing // in the metafile's device units, when the drawing starts at the origin
};
CDecodedPicture LoadEmfPicture(ByteSpan bytes, EmfBounds bounds = EmfBounds::Frame);

constexpr uint32_t kPlaceableMetafileKey = 0x9AC6CDD7;
// Whether the bytes start with the header of a Windows metafile.
bool HasMetafileHeader(ByteSpan bytes);
