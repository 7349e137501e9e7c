#pragma once

#include "framework/core/Bytes.h"

enum class TiffCompression
{
    None = 1,
    ModifiedHuffman = 2,
    FaxGroup3 = 3,
    FaxGroup4 = 4,
    Lzw = 5,
    PackBits = 32773
};

constexpr bool IsFaxCoding(TiffCompression compression)
{
    return compression >= TiffCompression::ModifiedHuffman && compression <= TiffCompression::FaxGroup4;
}

// A strip or a tile of one plane.
struct TiffBlock
{
    ByteSpan data; // may run on beyond the block's end
    int width = 0;
    int rows = 0;
    size_t rowSize = 0;
    bool isLowBitFirst = false;
};

// The block's rows, or fewer when its data ends. In fax rows a set bit is black. Throws at a code that makes no sense.
ByteVector DecodeTiffBlock(TiffCompression compression, const TiffBlock& block);
