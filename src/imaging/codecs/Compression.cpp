#include "imaging/codecs/Compression.h"

#include "framework/core/ScopeGuard.h"

#define ZLIB_CONST
#include <zlib.h>

namespace
{
// zlib takes the kind of wrapper in the argument for the window size.
constexpr int kZlibWrapper = MAX_WBITS;
constexpr int kGzipWrapper = 16 + MAX_WBITS;
constexpr int kNoWrapper = -MAX_WBITS;

struct Inflated
{
    ByteVector bytes;
    bool isWhole = false;
};

Inflated Inflate(ByteSpan input, int wrapper, size_t limit)
{
    constexpr size_t kLeastStep = 4096;
    z_stream stream{input.data(), static_cast<uInt>(input.size())};
    if (inflateInit2(&stream, wrapper) != Z_OK)
        throw std::bad_alloc();
    const CScopeGuard end = [&] { inflateEnd(&stream); };

    // One byte more than the limit tells a stream that ends there from one that goes on.
    ByteVector bytes;
    int result = Z_OK;
    while (result == Z_OK && stream.total_out <= limit)
    {
        bytes.resize(std::min(std::max({2 * bytes.size(), 2 * input.size(), kLeastStep}), limit + 1));
        stream.next_out = bytes.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(bytes.size() - stream.total_out);
        result = inflate(&stream, Z_NO_FLUSH);
    }
    bytes.resize(std::min<size_t>(stream.total_out, limit));
    return {std::move(bytes), result == Z_STREAM_END && stream.total_out <= limit};
}
} // namespace

ByteVector ZCompressBuffer(ByteSpan bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    ByteVector packed(size);
    if (compress(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK)
        throw std::bad_alloc();
    packed.resize(size);
    return packed;
}

std::optional<ByteVector> ZUncompressBuffer(ByteSpan bytes, size_t limit)
{
    Inflated result = Inflate(bytes, kZlibWrapper, limit);
    return result.isWhole ? std::optional(std::move(result.bytes)) : std::nullopt;
}

ByteVector GunzipBuffer(ByteSpan bytes, size_t limit)
{
    return Inflate(bytes, kGzipWrapper, limit).bytes;
}

ByteVector InflateRawBuffer(ByteSpan bytes, size_t limit)
{
    return Inflate(bytes, kNoWrapper, limit).bytes;
}
