#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

// The parts of a seed that lie inside its containers: the members of a zip package, the streams of a compound file,
// the blocks of a native document, the chunks of a PNG picture, a deflated body. A mutation changes one part's plain
// bytes, and the file is built again around them, so that a reader gets past its container's checks.
class CSeedLayout
{
public:
    virtual ~CSeedLayout() = default;

    size_t GetPartCount() const { return m_parts.size(); }
    ByteSpan GetPart(size_t index) const { return m_parts.at(index); }
    // The whole file again, with part `index` replaced by `plain`.
    virtual ByteVector Rebuild(size_t index, ByteSpan plain) const = 0;

protected:
    std::vector<ByteVector> m_parts;
};

enum class SeedContainer
{
    None,
    Zip,
    Compound,
    NativeBlocks,
    Png,
    DeflatedBody, // a header, then one raw deflate stream to the end
};

// Null when the seed holds nothing of that container that can be taken apart and put together again.
std::unique_ptr<CSeedLayout> MakeSeedLayout(SeedContainer container, ByteSpan seed);

// zlib, whole buffers: `windowBits` 15 for a zlib stream, -15 for raw deflate. Nothing unless the stream ends.
std::optional<ByteVector> InflateWhole(ByteSpan bytes, int windowBits, size_t limit, size_t* consumed = nullptr);
ByteVector DeflateWhole(ByteSpan plain, int windowBits);

// A compound file of these streams, each named by its path ("Sub/Stream"); empty when one cannot be made.
ByteVector WriteCompoundFile(const std::vector<std::pair<CString, ByteVector>>& streams);
