#include "document/native/BlockArchive.h"
#include "NativeBlocks.h"
#include "document/native/MemRecordArchive.h"
#include "framework/core/Archive.h"

#include <gtest/gtest.h>

namespace
{
ByteVector Store(const std::function<void(CBlockArchive&)>& write)
{
    CMemFile file;
    CArchive archive(file, CArchive::Mode::Store);
    CBlockArchive blocks(archive);
    write(blocks);
    blocks.FlushBlock();
    return file.Detach();
}

class CLoader
{
public:
    explicit CLoader(ByteVector bytes) : m_file(std::move(bytes)) {}

    std::string Read(size_t count, size_t (CBlockArchive::*read)(void*, size_t) = &CBlockArchive::Read)
    {
        std::string text(count, '\0');
        text.resize((m_blocks.*read)(text.data(), count));
        return text;
    }

private:
    CMemFile m_file;
    CArchive m_archive{m_file, CArchive::Mode::Load};
    CBlockArchive m_blocks{m_archive};
};

ByteVector operator+(ByteVector first, ByteSpan second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
} // namespace

TEST(BlockArchiveTest, CutsWritesIntoBlocks)
{
    using Sizes = std::vector<size_t>;
    const std::pair<Sizes, Sizes> cases[] = {{{}, {}},
                                             {{4095, 1}, {4095, 1}},
                                             {{4096}, {4096}},
                                             {{2000, 2000, 2000}, {4000, 2000}},
                                             {{10000}, {4096, 4096, 1808}}};
    for (const auto& [writes, expected] : cases)
    {
        const ByteVector file = Store([&](CBlockArchive& blocks) {
            for (const size_t count : writes)
                blocks.Write(ByteVector(count, 'x').data(), count);
        });
        Sizes sizes;
        for (CByteReader reader(file); !reader.IsAtEnd();)
            sizes.push_back(InflateBlock(reader).size());
        EXPECT_EQ(sizes, expected);
    }
}

TEST(BlockArchiveTest, RawBytesLieUnframedBetweenBlocks)
{
    const ByteVector file = Store([](CBlockArchive& blocks) {
        blocks.Write("abc", 3);
        blocks.WriteRaw("RAW", 3);
        blocks.Write("de", 2);
    });
    EXPECT_EQ(file, DeflateBlock(AsBytes("abc")) + AsBytes("RAW") + DeflateBlock(AsBytes("de")));

    CLoader loader(file);
    EXPECT_EQ(loader.Read(3), "abc");
    EXPECT_EQ(loader.Read(3, &CBlockArchive::ReadRaw), "RAW");
    EXPECT_EQ(loader.Read(2), "de");
}

TEST(BlockArchiveTest, ReadsAcrossBlocksButNotBeyondTheLast)
{
    CLoader loader(DeflateBlock(AsBytes("abc")) + DeflateBlock(ByteVector(16384, 'z')));
    EXPECT_EQ(loader.Read(1), "a");
    EXPECT_EQ(loader.Read(5), "bczzz");
    EXPECT_THROW(loader.Read(16382), CArchiveException);
}

TEST(BlockArchiveTest, RefusesDamagedBlocks)
{
    const ByteVector good = DeflateBlock(AsBytes("abcdef"));
    const ByteVector cases[] = {
        {0x01},
        ByteVector{0x01, 0x20} + ByteVector(8193),
        ByteVector{0xFF, 0xFF} + ByteVector(70000),
        ByteVector(good.begin(), good.end() - 1),
        {0x03, 0x00, 1, 2, 3},
        DeflateBlock({}) + good,
        DeflateBlock(ByteVector(16385)),
    };
    for (const ByteVector& file : cases)
        EXPECT_THROW(CLoader(file).Read(1), CArchiveException) << file.size() << " bytes";
}

TEST(MemRecordArchiveTest, AShortReadFails)
{
    CMemRecordArchive records(AsBytes("abc"));
    char bytes[4] = {};
    EXPECT_THROW(records.Read(bytes, sizeof bytes), CArchiveException);
}
