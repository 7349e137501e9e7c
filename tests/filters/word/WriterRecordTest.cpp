#include "WordTesting.h"
#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/FkpBuilder.h"
#include "filters/word/writer/RunLists.h"
#include "filters/word/writer/WriterRecords.h"
#include "framework/core/Archive.h"
#include "framework/core/File.h"
#include "model/format/CharFormat.h"
#include "model/format/FormatTable.h"

namespace
{
template <class Record>
ByteVector Written(const Record& record, size_t& reported)
{
    CMemFile file;
    CArchive archive(file, CArchive::Mode::Store);
    reported = record.Write(archive);
    return file.Detach();
}

std::string HexOf(std::span<const uint8_t> bytes)
{
    std::string text;
    for (const uint8_t byte : bytes)
    {
        static constexpr char kDigits[] = "0123456789abcdef";
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

TEST(WriterRecordTest, PictureUidsAreTheMd4OfAllTheBytes)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "e33b4ddc9c38f2199c3e7b164fcc0536"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(HexOf(ComputePictureUid(AsBytes(text))), digest) << text;
    // Pictures that agree in their first 64 bytes still differ.
    const std::string a = std::string(64, 'x') + "a";
    const std::string b = std::string(64, 'x') + "b";
    EXPECT_NE(ComputePictureUid(AsBytes(a)), ComputePictureUid(AsBytes(b)));
}

// A last block may end inside a byte: its high bits are hashed, and the ones below them are not.
TEST(WriterRecordTest, TheDigestTakesThePartOfALastByteThatItIsGiven)
{
    const auto digest = [](std::array<uint8_t, 2> data, size_t bits) {
        Md4State state;
        Md4Init(state);
        EXPECT_TRUE(MDupdate(state, data.data(), bits));
        return state.buffer;
    };
    EXPECT_EQ(digest({0x61, 0x00}, 8), digest({0x61, 0xFF}, 8));
    EXPECT_NE(digest({0x61, 0xF0}, 12), digest({0x61, 0x00}, 12));
    EXPECT_EQ(digest({0x61, 0xF0}, 12), digest({0x61, 0xF7}, 12));
    EXPECT_NE(digest({0x61, 0xF0}, 12), digest({0x61, 0xE0}, 12));
}

TEST(WriterRecordTest, FixedRecordsHaveTheirSizes)
{
    size_t reported = 0;
    CWordClx clx;
    clx.SetCharCount(7);
    EXPECT_EQ(Written(clx, reported), Hex("02 10000000 00000000 07000000 5000 00040000 0000"));
    EXPECT_EQ(reported, 21u);

    const ByteVector font = Written(CWordFfn(L"Times New Roman"), reported);
    EXPECT_EQ(font.size(), 72u);
    EXPECT_EQ(reported, 72u);
    EXPECT_EQ(font[0], 71);

    const uint32_t cps[] = {0, 10, 20, 30};
    EXPECT_EQ(Written(CWordPlc32(cps, {3, 4, 5}), reported).size(), 28u);
    EXPECT_EQ(Written(CWordPageDesc(), reported), Hex("01000000 0420 FFFF 0100 00000000"));
}

TEST(WriterRecordTest, CharacterBlocksHoldOnlyWhatDiffersFromTheDefault)
{
    CCharFormat plain;
    // The two fonts and the script hint: cb 11.
    EXPECT_EQ(CChpxRunList::BuildFormatBlock(plain, 'a'), Hex("0B 504A0000 4F4A0000 6F2801"));
    CCharFormat mark;
    mark.latinSize = 240;
    EXPECT_EQ(CChpxRunList::BuildFormatBlock(mark, 13), Hex("07 434A1800 6F2801"));
    CCharFormat spaced;
    spaced.latinSize = 220;
    spaced.letterSpacing = 10;
    spaced.attributes.Set(CharAttr::Bold);
    const ByteVector block = CChpxRunList::BuildFormatBlock(spaced, 'a');
    EXPECT_EQ(ByteVector(block.begin() + 1, block.begin() + 8), Hex("350801 40881600"));
}

TEST(WriterRecordTest, EqualFormatsShareOneBlock)
{
    CCharFormatTable formats;
    CChpxRunList chars(&formats);
    chars.AddRun(RunKind::Text, 'a', 0, 0);
    chars.paraFormat = 1;
    chars.AddRun(RunKind::Text, 'b', 0, 0);
    chars.AddRun(RunKind::Paragraph, 13, 0, 0);
    ASSERT_EQ(chars.GetCount(), 3);
    EXPECT_TRUE(chars[0].HasBlock());
    EXPECT_FALSE(chars[1].HasBlock());
    EXPECT_TRUE(chars[2].HasBlock());
    EXPECT_EQ(chars.FindBlockOf(0, RunKind::Text), chars[0].block);
}

// A long text of one format is a few runs, not an item for each character; a mark and a picture stay runs of their
// own, so that the paragraph pass still sees where paragraphs end and pictures start.
TEST(WriterRecordTest, NeighboursOfOneFormatAreOneRun)
{
    CCharFormatTable formats;
    CChpxRunList chars(&formats);
    const std::wstring text(10000, L'a');
    for (const wchar_t c : text)
        chars.AddRun(RunKind::Text, c, 0, 0);
    chars.AddRun(RunKind::Text, WordChar::kPicture, 0, 0);
    chars.AddRun(RunKind::Text, 'b', 0, 0);
    chars.AddRun(RunKind::Paragraph, WordChar::kParagraphMark, 0, 0);
    chars.AddRun(RunKind::Paragraph, WordChar::kParagraphMark, 0, 0);
    chars.AddRun(RunKind::Text, 'c', 0, 0);
    chars.AddRun(RunKind::Text, 'd', 1, 0);
    EXPECT_EQ(chars.GetCharCount(), 10006);
    std::vector<int> lengths;
    for (int i = 0; i < chars.GetCount(); ++i)
        lengths.push_back(chars[i].length);
    EXPECT_EQ(lengths, (std::vector<int>{10000, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(chars.GetText()[10000], WordChar::kPicture);
    EXPECT_EQ(chars.GetLastCharacter(), 'd');
}

// A page of runs without blocks holds 101 of them; the next one goes to the next page.
TEST(WriterRecordTest, PagesTakeRunsUpTo511Bytes)
{
    CChpxRunList chars;
    CPapxRunList paragraphs;
    CLvcRunList listRuns;
    ChpxRun mark;
    mark.kind = RunKind::Paragraph;
    for (int i = 0; i < 150; ++i)
        listRuns.AddRun(mark, 2);
    CFkpBuilder page(FkpKind::Lvc, chars, paragraphs, listRuns);
    int next = 0, used = 0, properties = 0;
    page.SelectRuns(next, used, properties);
    page.LayOut(next, used, properties);
    EXPECT_EQ(page.GetRunCount(), 101);
    EXPECT_EQ(next, 101);
    EXPECT_EQ(page.fcs.front(), 1024u);
    EXPECT_EQ(page.fcStart, 1024u + 4 * 101);
    const ByteVector image = page.Serialize();
    ASSERT_EQ(image.size(), 512u);
    EXPECT_EQ(image[511], 101);
}

TEST(WriterRecordTest, CharacterPagesPlaceBlocksDownFromByte510)
{
    CCharFormatTable formats;
    CChpxRunList chars(&formats);
    CPapxRunList paragraphs;
    CLvcRunList listRuns;
    chars.AddRun(RunKind::Text, 'a', 0, 0);
    chars.paraFormat = 1; // a run of its own
    chars.AddRun(RunKind::Text, 'b', 0, 0);
    CFkpBuilder page(FkpKind::Chpx, chars, paragraphs, listRuns);
    int next = 0, used = 0, properties = 0;
    page.SelectRuns(next, used, properties);
    page.LayOut(next, used, properties);
    ASSERT_EQ(page.GetRunCount(), 2);
    EXPECT_EQ(page.shared[1], 1);
    const ByteVector image = page.Serialize();
    const uint8_t offset = image[12];
    EXPECT_EQ(image[13], offset);                  // the second run points at the same block
    EXPECT_EQ(2 * offset + 12 + page.pad[0], 511); // the block and its pad byte end at byte 510
    EXPECT_EQ(image[2 * offset], 11);
}

TEST(WriterRecordTest, ListLevelParagraphsHaveTheirIndents)
{
    int count = 0;
    const ByteVector level0 = CPapxRunList::BuildListLevelPapx(0, false, &count);
    EXPECT_EQ(ByteVector(level0.begin(), level0.begin() + 8), Hex("0F842003 118470FE"));
}
} // namespace
