#include "framework/ole/MemoryStorage.h"
#include "framework/core/CompoundFile.h"
#include "framework/ole/StreamFile.h"

#include <gtest/gtest.h>

namespace
{
ByteVector Pattern(size_t size, uint8_t seed)
{
    ByteVector bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return bytes;
}

// The bytes that the storage leaves are a compound file that an independent reader takes apart again: a small
// stream in the mini stream, a large one whose chain needs several sectors of the allocation table, and a stream
// written in pieces with a seek back over what it held.
TEST(MemoryStorageTest, BytesAreTheCompoundFileThatWasWritten)
{
    const ByteVector small = Pattern(100, 1);
    const ByteVector large = Pattern(700 * 1024 + 3, 2);
    ByteVector pieces = Pattern(9000, 3);
    ByteVector file;
    {
        CMemoryStorage storage;
        COleStreamFile::CreateStream(storage.GetStorage(), L"Small").WriteBytes(small);
        COleStreamFile::CreateStream(storage.GetStorage(), L"Large").WriteBytes(large);
        COleStreamFile stream = COleStreamFile::CreateStream(storage.GetStorage(), L"Pieces");
        stream.WriteBytes(ByteSpan(pieces).first(5000));
        stream.WriteBytes(ByteSpan(pieces).subspan(5000));
        stream.Seek(10);
        const ByteVector patch(20, 0xEE);
        stream.WriteBytes(patch);
        std::fill_n(pieces.begin() + 10, 20, 0xEE);
        file = storage.Close();
    }
    ASSERT_TRUE(IsWellFormedCompoundFile(file));
    const CCompoundFile compound(file);
    EXPECT_EQ(compound.FindStream(L"Small"), small);
    EXPECT_EQ(compound.FindStream(L"Large"), large);
    EXPECT_EQ(compound.FindStream(L"Pieces"), pieces);
}
} // namespace
