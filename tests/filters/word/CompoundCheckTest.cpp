#include "WordTesting.h"
#include "document/TavoWordDoc.h"
#include "filters/word/WordFilter.h"
#include "filters/word/records/WordUnits.h"
#include "framework/core/CompoundFile.h"
#include "framework/core/File.h"
#include "model/DocBody.h"
#include "support/TempFolder.h"

namespace
{
constexpr size_t kSector = 512;

ByteVector Fixture()
{
    std::optional<ByteVector> bytes = ReadFileBytes(L"tests\\filters\\word\\fixtures\\basic.doc");
    EXPECT_TRUE(bytes);
    return bytes.value_or(ByteVector());
}

size_t SectorOffset(uint32_t sector)
{
    return (size_t{sector} + 1) * kSector;
}

// The first directory entry, the root, whose mini stream lies in the sector table, and the one after it.
size_t RootEntry(const ByteVector& file)
{
    return SectorOffset(ReadLE32(file, 0x30));
}

size_t SecondEntry(const ByteVector& file)
{
    return RootEntry(file) + 128;
}

TEST(CompoundCheckTest, RefusesWordFilesWhoseChainsOrLinksNeverEnd)
{
    const ByteVector good = Fixture();
    ASSERT_GT(good.size(), 3 * kSector);
    EXPECT_TRUE(IsWellFormedCompoundFile(good));

    ByteVector outside = good;
    PutUInt32LE(&outside[SecondEntry(outside) + 0x44], 0xFF7FFFFF);
    EXPECT_FALSE(IsWellFormedCompoundFile(outside)) << "a sibling past the entries";

    ByteVector circle = good;
    const uint32_t start = ReadLE32(circle, RootEntry(circle) + 0x74);
    const size_t fat = SectorOffset(ReadLE32(circle, 0x4C));
    PutUInt32LE(&circle[fat + 4 * start], start);
    EXPECT_FALSE(IsWellFormedCompoundFile(circle)) << "a chain that comes back to itself";

    ByteVector loopedTree = good;
    PutUInt32LE(&loopedTree[RootEntry(loopedTree) + 0x4C], 0); // the root is its own child
    EXPECT_FALSE(IsWellFormedCompoundFile(loopedTree));
}

TEST(CompoundCheckTest, AnImportOfSuchAFileEndsAndFails)
{
    ByteVector file = Fixture();
    PutUInt32LE(&file[SecondEntry(file) + 0x44], 0xFFFFFF01);
    CTempFolder folder;
    const CString path = folder.Write(L"looping.doc", ByteSpan(file));
    CDocBody body;
    CTavoWordDoc scratch;
    EXPECT_FALSE(CWordFilter(body, nullptr).Import(path, scratch));
    CDocBody again;
    EXPECT_TRUE(CWordFilter(again, nullptr).Import(L"tests\\filters\\word\\fixtures\\basic.doc", scratch));
}
} // namespace
