#pragma once

#include "framework/core/ByteReader.h"
#include "framework/core/ByteWriter.h"

#include <zlib.h>

// The blocks of a native file by plain zlib, so that the reader and the writer are not checked only against each other.

inline ByteVector DeflateBlock(ByteSpan plain)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    ByteVector compressed(size);
    compress(compressed.data(), &size, plain.data(), static_cast<uLong>(plain.size()));
    CByteWriter block;
    block.WriteU16(static_cast<uint16_t>(size));
    block.WriteBytes({compressed.data(), size});
    return block.TakeBytes();
}

inline ByteVector InflateBlock(CByteReader& file)
{
    const ByteSpan compressed = file.ReadBytes(file.ReadU16());
    uLongf size = 65536;
    ByteVector plain(size);
    const bool isGood =
        uncompress(plain.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) == Z_OK;
    plain.resize(isGood ? size : 0);
    return plain;
}
