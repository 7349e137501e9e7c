#include "framework/core/CompoundFile.h"
#include "framework/core/ByteWriter.h"

#include <gtest/gtest.h>

namespace
{
constexpr size_t kSectorSize = 512;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kTableSector = 0xFFFFFFFD;
constexpr uint8_t kStorage = 1;
constexpr uint8_t kStream = 2;
constexpr uint8_t kRoot = 5;

struct TestEntry
{
    std::wstring_view name;
    uint8_t type;
    uint32_t left, right, child, start, size;
};

// Sector 0 is the table, sector 1 the directory, and the streams' sectors follow. `links` are the table's entries
// from sector 2 on; no stream is small enough for the mini stream.
// With a mini table, streams below 4096 bytes live in the root's stream, in 64-byte pieces.
ByteVector MakeCompoundFile(std::span<const TestEntry> entries, std::span<const uint32_t> links,
                            std::span<const std::string_view> sectors, uint32_t directoryLink = kEndOfChain,
                            uint32_t miniTableSector = kEndOfChain)
{
    constexpr uint32_t kMiniStreamCutoff = 4096;
    const bool hasMiniTable = miniTableSector != kEndOfChain;
    CByteWriter file;
    file.WriteBytes(AsBytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    file.WriteZeros(16);
    for (const uint16_t value : {0x3E, 3, 0xFFFE, 9, 6, 0, 0, 0, 0, 0})
        file.WriteU16(value);
    for (const uint32_t value :
         {1u, 1u, 0u, hasMiniTable ? kMiniStreamCutoff : 0u, miniTableSector, hasMiniTable ? 1u : 0u, kEndOfChain, 0u})
        file.WriteU32(value);
    while (file.GetSize() < kSectorSize)
        file.WriteU32(file.GetSize() == 76 ? 0 : kFree);

    file.WriteU32(kTableSector);
    file.WriteU32(directoryLink);
    for (const uint32_t link : links)
        file.WriteU32(link);
    file.AlignTo(kSectorSize);
    while (file.GetSize() < 2 * kSectorSize)
        file.WriteU32(kFree);

    for (const TestEntry& entry : entries)
    {
        const size_t start = file.GetSize();
        file.WriteUtf16(entry.name);
        file.WriteZeros(64 - (file.GetSize() - start));
        file.WriteU16(static_cast<uint16_t>((entry.name.size() + 1) * sizeof(wchar_t)));
        file.WriteU8(entry.type);
        file.WriteU8(1);
        for (const uint32_t value : {entry.left, entry.right, entry.child})
            file.WriteU32(value);
        file.WriteZeros(36);
        file.WriteU32(entry.start);
        file.Write<uint64_t>(entry.size);
    }
    file.AlignTo(kSectorSize);
    for (const std::string_view sector : sectors)
    {
        file.WriteBytes(AsBytes(sector));
        file.AlignTo(kSectorSize);
    }
    return file.TakeBytes();
}

const std::string kLongText(700, 'x');

const TestEntry kSoundEntries[] = {
    {L"Root Entry", kRoot, kFree, kFree, 1, kEndOfChain, 0},
    {L"Text", kStream, kFree, 2, kFree, 2, 700},
    {L"Sub", kStorage, kFree, kFree, 3, 0, 0},
    {L"Inner", kStream, kFree, kFree, kFree, 4, 5},
};
} // namespace

TEST(CompoundFileTest, FindsStreamsInStoragesAndFollowsTheirChains)
{
    const uint32_t links[] = {3, kEndOfChain, kEndOfChain};
    const std::string_view sectors[] = {std::string_view(kLongText).substr(0, 512),
                                        std::string_view(kLongText).substr(512), "inner"};
    const ByteVector bytes = MakeCompoundFile(kSoundEntries, links, sectors);
    const CCompoundFile file(bytes);
    EXPECT_TRUE(file.IsWellFormed());
    EXPECT_EQ(AsChars(file.FindStream(L"Text").value()), kLongText);
    EXPECT_EQ(AsChars(file.FindStream(L"TEXT").value()), kLongText) << "names compare without case";
    EXPECT_FALSE(file.FindStream(L"Sub")) << "a storage is no stream";
    const std::optional<uint32_t> storage = file.Find(CCompoundFile::kRoot, L"sub");
    ASSERT_TRUE(storage);
    EXPECT_EQ(file.ListStreams(*storage), std::vector<CString>{L"Inner"});
    EXPECT_EQ(AsChars(file.ReadStream(file.Find(*storage, L"INNER").value())), "inner");
}

TEST(CompoundFileTest, ReadsSmallStreamsFromTheRootsStream)
{
    const std::string text(100, 'y');
    // Sector 2 is the mini table (mini sector 0 leads to 1), sector 3 the root's stream.
    const TestEntry entries[] = {
        {L"Root Entry", kRoot, kFree, kFree, 1, 3, 128},
        {L"Small", kStream, kFree, kFree, kFree, 0, static_cast<uint32_t>(text.size())},
    };
    const uint32_t links[] = {kEndOfChain, kEndOfChain};
    std::string miniTable;
    for (const uint32_t link : {1u, kEndOfChain})
        miniTable.append(reinterpret_cast<const char*>(&link), sizeof link);
    const std::string_view sectors[] = {miniTable, text};
    const ByteVector bytes = MakeCompoundFile(entries, links, sectors, kEndOfChain, 2);
    EXPECT_TRUE(IsWellFormedCompoundFile(bytes));
    EXPECT_EQ(AsChars(CCompoundFile(bytes).FindStream(L"Small").value()), text) << "exactly its size, from two pieces";
}

// A reader that followed such a file could go round for ever; this one refuses it, and reads what it can.
TEST(CompoundFileTest, TellsOfChainsAndBranchesThatRunInACircleOrNowhere)
{
    const std::string_view sectors[] = {kLongText, "", "inner"};
    const uint32_t circularStream[] = {3, 2, kEndOfChain};
    EXPECT_FALSE(IsWellFormedCompoundFile(MakeCompoundFile(kSoundEntries, circularStream, sectors)));
    const uint32_t sound[] = {3, kEndOfChain, kEndOfChain};
    EXPECT_FALSE(IsWellFormedCompoundFile(MakeCompoundFile(kSoundEntries, sound, sectors, 1)))
        << "the directory's chain";

    TestEntry branches[std::size(kSoundEntries)];
    std::ranges::copy(kSoundEntries, branches);
    branches[3].left = 1;
    const ByteVector bytes = MakeCompoundFile(branches, sound, sectors);
    EXPECT_FALSE(IsWellFormedCompoundFile(bytes));
    EXPECT_EQ(AsChars(CCompoundFile(bytes).FindStream(L"Text").value()).size(), kLongText.size());
    const uint32_t nowhere[] = {7, kEndOfChain, kEndOfChain};
    EXPECT_FALSE(IsWellFormedCompoundFile(MakeCompoundFile(kSoundEntries, nowhere, sectors)))
        << "a chain out of the file";
    branches[3].left = 99;
    EXPECT_FALSE(IsWellFormedCompoundFile(MakeCompoundFile(branches, sound, sectors))) << "an entry that is not there";

    ByteVector counted = MakeCompoundFile(kSoundEntries, sound, sectors);
    constexpr size_t kIndexSectorCountOffset = 72;
    counted[kIndexSectorCountOffset + 3] = 0x7F;
    EXPECT_FALSE(IsWellFormedCompoundFile(counted)) << "a header that counts more sectors than the file has";

    EXPECT_FALSE(IsWellFormedCompoundFile(AsBytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 and nothing else")));
}
