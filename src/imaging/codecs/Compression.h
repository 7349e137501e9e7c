#pragma once

#include "framework/core/Bytes.h"

// zlib over blocks in memory. Output grows only as it is produced, and never beyond the limit.

constexpr size_t kLargestInflatedSize = 512 << 20;

ByteVector ZCompressBuffer(ByteSpan bytes);
// Nothing unless the bytes start with a whole zlib stream of at most `limit` bytes of output.
std::optional<ByteVector> ZUncompressBuffer(ByteSpan bytes, size_t limit = kLargestInflatedSize);
// These two give what could be read, also of a damaged stream or one without its trailer.
ByteVector GunzipBuffer(ByteSpan bytes, size_t limit = kLargestInflatedSize);
ByteVector InflateRawBuffer(ByteSpan bytes, size_t limit = kLargestInflatedSize);
