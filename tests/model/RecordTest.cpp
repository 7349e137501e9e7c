#include "ModelTesting.h"

#include "model/DocSummary.h"
#include "model/format/FontTable.h"
#include "model/format/StyleSheet.h"
#include "model/page/NoteSettings.h"

namespace
{
const char kLineRecord[] = "0B000000 28000000 00000000 01000000 00000000 00000000 00000000 80000100 00000000 00000000 "
                           "00000000 03000000";
const char kCellsRecord[] = "1B000000 04000000 03000000 00004100 000000AC 00000A00";

ByteVector GetLineBytes()
{
    return FromHex(std::string(kLineRecord) + kCellsRecord);
}

std::unique_ptr<CFrame> ReadFrame(const ByteVector& bytes, int version = kCurrentFormatVersion)
{
    CMemRecordArchive archive(bytes);
    archive.SetVersion(version);
    std::unique_ptr<CFrame> frame = CFrame::ReadFrame(archive);
    EXPECT_THROW(archive.Skip(1), CArchiveException);
    return frame;
}

// Offsets in a frame's record, header included.
constexpr std::size_t kLengthAt = 4, kFlagsAt = 8 + 15, kNameLengthAt = 8 + 80;
} // namespace

TEST(Record, WritesTheExactBytes)
{
    CCharFormat bold;
    bold.attributes = CharAttr::Bold;
    EXPECT_EQ(Store(bold),
              FromHex("21000000 27000000 0000 0000 0000 0000 C800 C800 0000 0080 0000 0000 00 00 0000 0000 "
                      "0000 00000000 FFFFFF00 00 00 00"));

    const std::unique_ptr<CLine> line = MakeLine(L"A가\n");
    line->SetFlag(LineFlag::Laid);
    EXPECT_EQ(Store(*line), GetLineBytes());

    CNoteOptions footnotes;
    const ByteVector notes = Store(footnotes);
    // The separator line's records follow the back character.
    ASSERT_GE(notes.size(), 8u + 35u);
    EXPECT_EQ(ByteVector(notes.begin(), notes.begin() + 8), FromHex("20000000 23000000"));
    EXPECT_EQ(ByteVector(notes.begin() + 8 + 33, notes.begin() + 8 + 35), FromHex("2900"));

    CPageSetup setup;
    setup.gutter = 7;
    EXPECT_EQ(Store(setup),
              FromHex("06000000 22000000 822E0000 C6410000 04 00 00000000" + std::string(32, '0') + "07000000"));
}

TEST(Record, PayloadsHaveTheirFixedSizes)
{
    const auto sizeOf = [](auto&& object) { return Store(object).size() - 8; };
    EXPECT_EQ(sizeOf(CParaFormat()), 150u);
    EXPECT_EQ(sizeOf(CFontEntry()), 94u);
    EXPECT_EQ(sizeOf(CColumnSet()), 1102u);
    EXPECT_EQ(sizeOf(CDocSummary()), 68u);
    EXPECT_EQ(sizeOf(CFrame()), 84u);

    CParaFormat format;
    format.AddTab(0x1234, '.', TabKind::Decimal);
    const ByteVector bytes = Store(format);
    EXPECT_EQ(bytes[8], 0x43);
    EXPECT_EQ(bytes[8 + 29], 0x34);
    EXPECT_EQ(bytes[8 + 69], '.');
    EXPECT_EQ(bytes[8 + 109], 3);
}

TEST(Record, ShortPayloadKeepsTheRestAndLongOneLosesItsTail)
{
    CPageSetup setup;
    setup.gutter = 99;
    Load(setup, FromHex("06000000 0A000000 01000000 02000000 0B 01"));
    EXPECT_EQ(setup.GetSize(), CSize(1, 2));
    EXPECT_EQ(setup.orientation, PaperOrientation::Landscape);
    EXPECT_EQ(setup.gutter, 99);
    Load(setup, FromHex("06000000 00000000"));
    EXPECT_EQ(setup.paperWidth, 1);

    ByteVector longer = FromHex(std::string(kLineRecord) + "FFFFFFFF" + kCellsRecord);
    SetInt(longer, kLengthAt, 44);
    CLine line;
    Load(line, longer);
    EXPECT_EQ(Store(line), GetLineBytes());

    CDocSummary summary;
    summary.texts[0] = L"kept";
    Load(summary, FromHex("01000000 04000000 05000000"));
    EXPECT_EQ(summary.numbers[0], 5);
    EXPECT_EQ(summary.texts[0], L"kept");

    // Counts that add up to nothing are followed by no text, even where one of them is positive.
    ByteVector counts = FromHex("01000000 44000000" + std::string(136, '0'));
    SetInt(counts, 8 + 28, -4);
    SetInt(counts, 8 + 32, 4);
    summary.texts[1] = L"also";
    Load(summary, counts);
    EXPECT_EQ(summary.texts[0], L"kept");
    EXPECT_EQ(summary.texts[1], L"also");
}

TEST(Record, TextsInsideTheLengthAreReadOnce)
{
    const std::string payload = "07000000 02000000 2900";
    for (const std::string& record : {"0A000000" + payload, "08000000" + payload, "0C000000" + payload + "FFFF"})
    {
        const ByteVector bytes = FromHex("20000000" + record + "2A");
        CMemRecordArchive archive(bytes);
        int number = 0;
        CString text;
        CRecordText stored(text);
        ASSERT_TRUE(archive.ExchangeRecordWithTexts(RecordTag::NoteOptions, {&stored}, StoredEncoding::ByVersion,
                                                    number, stored));
        EXPECT_EQ(number, 7);
        EXPECT_EQ(text, L")");
        EXPECT_EQ(archive.ReadBytes(1), ByteVector{0x2A}) << record;
    }

    // Counts that add up to nothing are followed by no text, even where one of them is positive.
    const ByteVector bytes = FromHex("20000000 0C000000 07000000 FEFFFFFF 02000000 2A");
    CMemRecordArchive archive(bytes);
    int number = 0;
    CString first = L"(", second = L")";
    CRecordText storedFirst(first), storedSecond(second);
    ASSERT_TRUE(archive.ExchangeRecordWithTexts(RecordTag::NoteOptions, {&storedFirst, &storedSecond},
                                                StoredEncoding::ByVersion, number, storedFirst, storedSecond));
    EXPECT_EQ(first, L"(");
    EXPECT_EQ(second, L")");
    EXPECT_EQ(archive.ReadBytes(1), ByteVector{0x2A});
}

// A mark's texts come back as they were stored, the empty back character of an imported note included; a record
// whose texts have no bytes, as older files hold for an empty text, leaves the texts as they were.
TEST(Record, NoteMarkTextsSurviveTheirRecord)
{
    for (const auto& [frontText, backText] :
         {std::pair(L"", L""), std::pair(L"(", L""), std::pair(L"", L">"), std::pair(L"[", L"]")})
    {
        CNoteOptions stored;
        stored.frontCharacter = frontText;
        stored.backCharacter = backText;
        CNoteOptions read;
        Load(read, Store(stored));
        EXPECT_EQ(read.frontCharacter, CString(frontText)) << backText;
        EXPECT_EQ(read.backCharacter, CString(backText)) << frontText;
    }

    CNoteOptions older;
    older.backCharacter.Empty();
    ByteVector bytes = Store(older);
    ASSERT_GE(bytes.size(), 8u + 35u);
    SetInt(bytes, 4, 33);
    SetInt(bytes, 8 + 29, 0);
    bytes.erase(bytes.begin() + 8 + 33, bytes.begin() + 8 + 35);
    CNoteOptions read;
    Load(read, bytes);
    EXPECT_EQ(read.backCharacter, CString(L")"));
}

TEST(Record, WrongTagIsReportedOnceAndChangesNothing)
{
    CDialogWatcher dialogs;
    dialogs.Answer(IDOK);
    ByteVector bytes = GetLineBytes();
    SetInt(bytes, 0, 12);
    CLine line;
    line.SetY(5);
    EXPECT_THROW(Load(line, bytes), CArchiveException);
    EXPECT_EQ(line.GetY(), 5);
    ASSERT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_EQ(dialogs.GetSeen()[0].title, L"read");
    EXPECT_TRUE(dialogs.GetSeen()[0].text.Contains(L"read err 11"));
}

TEST(Record, ImpossibleLengthsAndCutStreamsFailTheLoad)
{
    CPageArray pages;
    CFrame& body = *pages.GetPage(1)->CreateBodyFrames();
    body.SetName(L"n");
    FillLines(body.EnsureLines(), L"ab\n");
    const ByteVector whole = Store(pages);

    constexpr std::size_t kFrameAt = 12 + 19 + 12, kLinesAt = kFrameAt + 92 + 2, kCellsAt = kLinesAt + 12 + 48;
    for (const std::size_t offset : {kLengthAt, std::size_t{8}, kFrameAt + kLengthAt, kFrameAt + kNameLengthAt,
                                     kLinesAt + kLengthAt, kCellsAt + 8})
    {
        ByteVector damaged = whole;
        SetInt(damaged, offset, INT_MAX);
        EXPECT_THROW(Load(pages, damaged), CArchiveException) << offset;
    }
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_THROW(Load(pages, {whole.begin(), whole.begin() + size}), CArchiveException) << size;

    // More columns than a band can hold are limited; the pages still open.
    ByteVector manyColumns = whole;
    manyColumns[whole.size() - 1102 + 16] = 200;
    ASSERT_NO_THROW(Load(pages, manyColumns));
    EXPECT_EQ(pages.GetPage(1)->GetColumns().GetColumnCount(0), CColumnSet::kMaxColumns);
}

TEST(Record, EndlessNestingFailsTheLoad)
{
    std::unique_ptr<CFrame> frame = MakeFrame(CFrameType::Group, 1);
    for (int depth = 0; depth < kMaxFrameNesting; ++depth)
    {
        std::unique_ptr<CFrame> outer = MakeFrame(CFrameType::Group, depth + 2);
        outer->GetMembers()->AddTail(std::exchange(frame, nullptr));
        frame = std::move(outer);
    }
    EXPECT_TRUE(ReadFrame(Store(*frame->GetMembers()->GetHead())));
    EXPECT_THROW(ReadFrame(Store(*frame)), CArchiveException);
}

TEST(Record, OldFilesHoldKoreanCodes)
{
    CCharFormatTable formats;
    CLine old;
    old.GetCells().AppendCell({0, 0xB0A1});
    old.GetCells().AppendCell({0, L'a'});
    old.GetCells().AppendCell(MakeCharCell(formats, 0xB0A1, 0, CellKind::Anchor));
    const ByteVector bytes = Store(old);
    CMemRecordArchive archive(bytes);
    archive.SetVersion(99);
    archive.SetCharFormats(formats);
    CLineList lines;
    lines.AddTail(std::make_unique<CLine>())->Serialize(archive);
    EXPECT_EQ(Describe(lines), L"가a\xB0A1");

    CFontEntry font;
    Load(font, FromHex("27000000 3E000000" + std::string(56, '0') + "B1BCB8B2" + std::string(56, '0') + "0003"), 99);
    EXPECT_EQ(CString(font.GetFaceName()), L"굴림");
    EXPECT_EQ(font.flags.Bits(), 3);
}

TEST(Record, FrameNameDependsOnTheVersion)
{
    CFrame frame;
    frame.SetName(L"box");
    ByteVector bytes = Store(frame);
    EXPECT_EQ(ReadFrame(bytes)->GetName(), L"box");
    SetInt(bytes, kLengthAt, 84 + 6);
    EXPECT_EQ(ReadFrame(bytes, 105)->GetName(), L"box");
    EXPECT_EQ(ReadFrame(bytes, 100)->GetName(), L"");
}

TEST(Record, PlainFrameCannotClaimToBeAPictureAndKeepsUnknownContent)
{
    CFrame frame(static_cast<CFrameType>(77));
    ByteVector bytes = Store(frame);
    bytes[8 + 79] = 1;
    for (const std::uint8_t byte : FromHex("63000000 03000000 010203"))
        bytes.push_back(byte);
    ByteVector lying = bytes;
    SetInt(lying, kFlagsAt, ToNumber(FrameFlag::Picture));
    EXPECT_EQ(Store(*ReadFrame(lying)), bytes);
}

TEST(Record, LongListsAndLongLinesSurvive)
{
    CLineList lines;
    lines.AddTail(MakeLine(CString(L'x', 9000)));
    while (lines.GetCount() < 40000)
        lines.AddTail(MakeLine(L"a\n"));
    CLineList copy;
    Load(copy, Store(lines));
    EXPECT_EQ(copy.GetCount(), 40000);
    EXPECT_TRUE(Describe(copy) == Describe(lines));
}
