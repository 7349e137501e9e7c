#include "WordTesting.h"
#include "filters/word/parser/WordParser.h"
#include "filters/word/records/WordUnits.h"
#include "framework/core/ComPtr.h"
#include "framework/core/File.h"
#include "framework/ole/StreamFile.h"
#include "support/TempFolder.h"

namespace
{
using StreamMap = std::map<std::wstring, ByteVector>;

const wchar_t* const kStreamNames[] = {L"WordDocument", L"1Table", L"0Table", L"Data"};

CString FixturePath(std::wstring_view name)
{
    return CString(L"tests\\filters\\word\\fixtures\\") + name;
}

// As the filter opens documents.
CComPtr<IStorage> OpenStorage(const CString& path)
{
    CComPtr<IStorage> storage;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_PRIORITY, nullptr, 0, storage.Receive())))
        storage.Reset();
    return storage;
}

StreamMap ReadStreams(const CString& path)
{
    StreamMap streams;
    CComPtr<IStorage> storage = OpenStorage(path);
    EXPECT_TRUE(storage);
    for (const wchar_t* name : kStreamNames)
    {
        if (std::optional<COleStreamFile> stream = COleStreamFile::OpenStream(*storage, name))
            streams[name] = stream->ReadToEnd();
    }
    return streams;
}

CString WriteCompoundFile(const CString& path, const StreamMap& streams)
{
    CComPtr<IStorage> storage;
    EXPECT_TRUE(SUCCEEDED(
        StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.Receive())));
    for (const auto& [name, bytes] : streams)
        COleStreamFile::CreateStream(*storage, name.c_str()).WriteBytes(bytes);
    return path;
}

class CRecordingClient : public IWordParserClient
{
public:
    int StyleIdFromIstd(int istd) override { return istd + 1; }
    int CharFormatIndexFromChp(const CWordChp& chp) override
    {
        lastChp = chp;
        return 7;
    }
    int ParaFormatIndexFromPap(const CWordPap& pap) override
    {
        lastPap = pap;
        return 9;
    }
    int GetCurrentPageNumber() override { return 3; }

    CWordChp lastChp;
    CWordPap lastPap;
};

// A parser over a file, with the text of its pieces and the file position of each character.
struct ParsedDocument
{
    CWordPropertySet properties;
    CRecordingClient client;
    std::unique_ptr<CWordParser> parser;
    std::wstring text;
    std::vector<uint32_t> positions;
    std::vector<int> pieceOf;

    bool Open(const CString& path)
    {
        CComPtr<IStorage> storage = OpenStorage(path);
        if (!storage)
            return false;
        parser = std::make_unique<CWordParser>(*storage, properties);
        parser->SetClient(&client);
        if (!parser->Open())
            return false;
        ReadText();
        return true;
    }

    void ReadText()
    {
        for (size_t i = 0; i + 1 < parser->pieceCps.size(); ++i)
        {
            const CWordPcd& piece = parser->pieces[i];
            const size_t count = parser->pieceCps[i + 1] - parser->pieceCps[i];
            const size_t width = piece.IsCompressed() ? 1 : 2;
            const ByteVector bytes = parser->ReadMain(piece.GetTextOffset(), count * width);
            for (size_t c = 0; c < count && (c + 1) * width <= bytes.size(); ++c)
            {
                text += width == 1 ? static_cast<wchar_t>(bytes[c])
                                   : static_cast<wchar_t>(bytes[2 * c] | bytes[2 * c + 1] << 8);
                positions.push_back(static_cast<uint32_t>(piece.GetTextOffset() + c * width));
                pieceOf.push_back(static_cast<int>(i));
            }
        }
    }

    uint32_t PositionOf(std::wstring_view what) const
    {
        const size_t at = text.find(what);
        EXPECT_NE(at, std::wstring::npos) << CString(what).c_str();
        return at == std::wstring::npos ? 0 : positions[at];
    }

    const CWordChp& CharacterAt(std::wstring_view what)
    {
        const size_t at = text.find(what);
        parser->currentPiece = pieceOf.at(at);
        EXPECT_GT(parser->FindCharacterRun(static_cast<int32_t>(positions[at])), static_cast<int32_t>(positions[at]));
        EXPECT_EQ(parser->ApplyCharacterRun(), 7);
        return client.lastChp;
    }

    const CWordPap& ParagraphAt(std::wstring_view what) { return ParagraphAt(text.find(what)); }

    const CWordPap& ParagraphAt(size_t at)
    {
        parser->currentPiece = pieceOf.at(at);
        EXPECT_GT(parser->FindParagraphRun(static_cast<int32_t>(positions[at]), parser->currentPiece),
                  static_cast<int32_t>(positions[at]));
        EXPECT_EQ(parser->ApplyParagraphRun(false), 0);
        EXPECT_EQ(parser->ApplyParagraphRun(true), 9);
        return client.lastPap;
    }

    // Asks for the properties of every character, as the converter does.
    void WalkAllRuns()
    {
        for (size_t at = 0; at < positions.size(); ++at)
        {
            parser->currentPiece = pieceOf[at];
            if (parser->FindParagraphRun(static_cast<int32_t>(positions[at]), pieceOf[at]) != kNoRun)
                parser->ApplyParagraphRun(false);
            if (parser->FindCharacterRun(static_cast<int32_t>(positions[at])) != kNoRun)
                parser->ApplyCharacterRun();
        }
    }
};

void Put32(ByteVector& bytes, size_t offset, uint32_t value)
{
    if (offset + 4 <= bytes.size())
        PutUInt32LE(bytes.data() + offset, value);
}
} // namespace

TEST(WordParserTest, ReadsRunsParagraphsAndTables)
{
    ParsedDocument document;
    ASSERT_TRUE(document.Open(FixturePath(L"basic.doc")));
    CWordParser& parser = *document.parser;
    EXPECT_EQ(parser.sections.size(), 1u);
    EXPECT_FALSE(parser.styles.empty());
    EXPECT_NE(document.text.find(L"한글 right"), std::wstring::npos);

    std::vector<CString> faces;
    for (int i = 0; i < static_cast<int>(parser.fonts.size()); ++i)
    {
        if (const LOGFONTW* font = parser.GetFontDesc(i))
            faces.emplace_back(font->lfFaceName);
    }
    EXPECT_NE(std::ranges::find(faces, CString(L"바탕")), faces.end());

    EXPECT_EQ(document.CharacterAt(L"Bold title").fBold, 1);
    EXPECT_EQ(document.CharacterAt(L"Hanging").fBold, 0);
    EXPECT_EQ(document.CharacterAt(L"italic").fItalic, 1);
    EXPECT_EQ(document.ParagraphAt(L"Bold title").jc, 1);
    EXPECT_EQ(document.ParagraphAt(L"한글").jc, 2);
    const CWordPap& hanging = document.ParagraphAt(L"Hanging");
    EXPECT_EQ(hanging.dxaLeft, 720);
    EXPECT_EQ(hanging.dxaLeft1, -360);

    const auto mark = std::ranges::find(parser.bookmarkNames, CString(L"mark1"));
    ASSERT_NE(mark, parser.bookmarkNames.end());
    const size_t index = mark - parser.bookmarkNames.begin();
    // The writer makes a point of the anchor.
    EXPECT_EQ(parser.bookmarkStarts[index], static_cast<int32_t>(document.text.find(L"bookmarked")));
    EXPECT_EQ(parser.bookmarkEnds[index], parser.bookmarkStarts[index]);
}

TEST(WordParserTest, ReadsNotesListsAndRows)
{
    ParsedDocument document;
    ASSERT_TRUE(document.Open(FixturePath(L"rich.doc")));
    CWordParser& parser = *document.parser;
    EXPECT_EQ(parser.footnoteRefs.GetCount(), 1u);
    EXPECT_EQ(parser.GetStoryLength(WordStory::Footnotes) > 0, true);
    EXPECT_FALSE(parser.lists.empty());
    EXPECT_FALSE(parser.levels.empty());
    EXPECT_FALSE(parser.overrides.empty());
    EXPECT_NE(document.ParagraphAt(L"second").ilfo, 0);

    // The row's properties come with the mark that ends it.
    document.ParagraphAt(document.text.find(L"black\x07") + 6);
    const CWordTap& tap = document.properties.tap;
    EXPECT_EQ(document.client.lastPap.fTtp, 1);
    EXPECT_EQ(tap.itcMac, 3);
    EXPECT_EQ(tap.rgtc[0].verticalRestart, 1);
    EXPECT_EQ(tap.rgtc[1].verticalRestart, 0);
}

TEST(WordParserTest, NestedBookmarksKeepTheirEnds)
{
    const CTempFolder folder;
    StreamMap streams = ReadStreams(FixturePath(L"basic.doc"));
    ByteVector& table = streams[L"1Table"];
    ByteVector& fib = streams[L"WordDocument"];
    const auto append = [&](FibTable which, const ByteVector& bytes) {
        Put32(fib, FibFcOffset(which), static_cast<uint32_t>(table.size()));
        Put32(fib, FibLcbOffset(which), static_cast<uint32_t>(bytes.size()));
        table.insert(table.end(), bytes.begin(), bytes.end());
    };
    // "outer" covers 0 to 20 and "inner" 5 to 10; the ends are sorted, so each start names its end.
    append(FibTable::SttbfBkmk, Hex("FFFF 0200 0000 0500 6F00750074006500 7200 0500 69006E006E006500 7200"));
    append(FibTable::PlcfBkf, Hex("00000000 05000000 28000000 0100 0000 0000 0000"));
    append(FibTable::PlcfBkl, Hex("0A000000 14000000 28000000"));
    ParsedDocument document;
    ASSERT_TRUE(document.Open(WriteCompoundFile(folder.PathOf(L"nested.doc"), streams)));
    const CWordParser& parser = *document.parser;
    EXPECT_EQ(parser.bookmarkNames, std::vector<CString>({L"outer", L"inner"}));
    EXPECT_EQ(parser.bookmarkStarts, std::vector<int32_t>({0, 5}));
    EXPECT_EQ(parser.bookmarkEnds, std::vector<int32_t>({20, 10}));
}

TEST(WordParserTest, ReadsSectionProperties)
{
    ParsedDocument document;
    ASSERT_TRUE(document.Open(FixturePath(L"sections.doc")));
    CWordParser& parser = *document.parser;
    ASSERT_EQ(parser.sections.size(), 2u);
    const CWordSep& first = *parser.sections[0];
    EXPECT_EQ(first.xaPage, 11906u);
    EXPECT_EQ(first.yaPage, 16838u);
    EXPECT_EQ(first.dxaLeft, 1800);
    EXPECT_EQ(first.dyaTop, 1440);
    EXPECT_EQ(first.ccolM1, 1);
    EXPECT_EQ(first.dxaColumns, 720);
    const CWordSep& second = *parser.sections[1];
    EXPECT_EQ(second.dmOrientPage, 2);
    EXPECT_EQ(second.xaPage, 16838u);
    EXPECT_EQ(second.ccolM1, 0);
    // The default record starts as the first section, and the break into the second switches to it.
    EXPECT_EQ(document.properties.sep.ccolM1, 1);
    EXPECT_TRUE(parser.SwitchSection(parser.sectionCps[1] - 1));
    EXPECT_EQ(document.properties.sep.dmOrientPage, 2);
    EXPECT_EQ(parser.sectionPages[1], 3);
    EXPECT_FALSE(parser.SwitchSection(parser.sectionCps[1] - 1));
}

TEST(WordParserTest, SwitchesSections)
{
    ParsedDocument document;
    ASSERT_TRUE(document.Open(FixturePath(L"basic.doc")));
    CWordParser& parser = *document.parser;
    const int32_t last = parser.sectionCps.back();
    // A break at the last CP starts no section after it.
    EXPECT_FALSE(parser.SwitchSection(last - 1));
    EXPECT_EQ(parser.sectionPages.back(), 3);
}

TEST(WordParserTest, RefusesWhatItCannotRead)
{
    const CTempFolder folder;
    const StreamMap good = ReadStreams(FixturePath(L"basic.doc"));
    const auto variant = [&](const wchar_t* name, auto change) {
        StreamMap streams = good;
        change(streams);
        return WriteCompoundFile(folder.PathOf(name), streams);
    };
    const CString cases[] = {
        folder.Write(L"text.doc", "not a compound file"),
        variant(L"notable.doc", [](StreamMap& streams) { streams.erase(L"1Table"); }),
        variant(L"othertable.doc",
                [](StreamMap& streams) {
                    streams[L"0Table"] = streams[L"1Table"];
                    streams.erase(L"1Table");
                }),
        variant(L"encrypted.doc", [](StreamMap& streams) { streams[L"WordDocument"][11] |= 0x01; }),
        variant(L"ident.doc", [](StreamMap& streams) { streams[L"WordDocument"][0] = 0; }),
        variant(L"shortfib.doc", [](StreamMap& streams) { streams[L"WordDocument"].resize(600); }),
        variant(L"shorttable.doc", [](StreamMap& streams) { streams[L"1Table"].resize(100); }),
        variant(L"nosections.doc", [](StreamMap& streams) { Put32(streams[L"WordDocument"], 206, 0); }),
    };
    for (const CString& path : cases)
    {
        ParsedDocument document;
        EXPECT_FALSE(document.Open(path)) << path.c_str();
    }
    // Without a data stream a document still opens, and a good file opens after the bad ones.
    ParsedDocument noData;
    EXPECT_TRUE(noData.Open(variant(L"nodata.doc", [](StreamMap& streams) { streams.erase(L"Data"); })));
    ParsedDocument again;
    EXPECT_TRUE(again.Open(FixturePath(L"basic.doc")));
}

TEST(WordParserTest, DamageNeverReadsOutside)
{
    const CTempFolder folder;
    const StreamMap good = ReadStreams(FixturePath(L"rich.doc"));
    const size_t tableSize = good.at(L"1Table").size();
    int opened = 0;
    for (size_t offset = kFibFcLcbOffset; offset < kFibSize; offset += 12)
    {
        for (const uint32_t value : {0xFFFFFFF0u, static_cast<uint32_t>(tableSize - 2), 1u})
        {
            StreamMap streams = good;
            Put32(streams[L"WordDocument"], offset, value);
            // Counts and lengths inside the tables too.
            Put32(streams[L"1Table"], (offset * 7) % tableSize, value);
            ParsedDocument document;
            if (document.Open(WriteCompoundFile(folder.PathOf(L"damaged.doc"), streams)))
            {
                ++opened;
                document.WalkAllRuns();
            }
        }
    }
    // The formatted pages and the property groups in the main stream.
    const size_t mainSize = good.at(L"WordDocument").size();
    for (size_t offset = kFibSize; offset < mainSize; offset += 61)
    {
        StreamMap streams = good;
        Put32(streams[L"WordDocument"], offset, 0xFFFFFFFF);
        // The count byte of the page, where the stream holds it.
        if (const size_t countAt = (offset & ~size_t{511}) + 511; countAt < mainSize)
            streams[L"WordDocument"][countAt] = static_cast<uint8_t>(offset);
        ParsedDocument document;
        if (document.Open(WriteCompoundFile(folder.PathOf(L"damaged.doc"), streams)))
        {
            ++opened;
            document.WalkAllRuns();
        }
    }
    EXPECT_GT(opened, 0);
}

TEST(WordParserTest, PieceModifiers)
{
    ParsedDocument document;
    ASSERT_TRUE(document.Open(FixturePath(L"basic.doc")));
    CWordParser& parser = *document.parser;
    CWordChp& chp = document.properties.chp;
    const auto applyPrm0 = [&](int isprm, uint8_t value) {
        parser.pieces[0].modifier = static_cast<int16_t>(isprm << 1 | value << 8);
        parser.currentPiece = 0;
        parser.ApplyPieceModifier();
    };
    // 0 is off and 1 on, whatever the run had.
    const std::tuple<int16_t, uint8_t, int16_t> toggles[] = {{1, 0, 0}, {1, 1, 1}, {0, 1, 1}, {1, 0x81, 0}};
    for (const auto& [before, value, after] : toggles)
    {
        chp.fBold = before;
        applyPrm0(85, value);
        EXPECT_EQ(chp.fBold, after);
    }
    // 0x80 and 0x81 follow the style, not what the run's page set.
    CWordChp plainStyle = document.properties.MakeChp();
    plainStyle.fBold = 0;
    for (const auto& [value, after] : {std::pair<uint8_t, int16_t>{0x80, 0}, {0x81, 1}})
    {
        chp.fBold = 1;
        parser.pieces[0].modifier = static_cast<int16_t>(85 << 1 | value << 8);
        parser.ApplyPieceModifier(&plainStyle);
        EXPECT_EQ(chp.fBold, after);
    }
    applyPrm0(5, 2);
    EXPECT_EQ(document.properties.pap.jc, 2);

    parser.propertyGroups.push_back(std::make_unique<CWordBlob>(Hex("0324 03  3608 01")));
    parser.pieces[0].modifier = static_cast<int16_t>((parser.propertyGroups.size() - 1) << 1 | 1);
    parser.ApplyPieceModifier();
    EXPECT_EQ(document.properties.pap.jc, 3);
    EXPECT_EQ(chp.fItalic, 1);
    // A group's toggle also refers to the style: 0x81 over an italic style turns italic off.
    parser.propertyGroups.push_back(std::make_unique<CWordBlob>(Hex("3608 81")));
    parser.pieces[0].modifier = static_cast<int16_t>((parser.propertyGroups.size() - 1) << 1 | 1);
    CWordChp italicStyle = document.properties.MakeChp();
    italicStyle.fItalic = 1;
    parser.ApplyPieceModifier(&italicStyle);
    EXPECT_EQ(chp.fItalic, 0);

    parser.pieces[0].modifier = 0x7FFF; // a group that is not there
    parser.ApplyPieceModifier();
    EXPECT_EQ(document.properties.pap.jc, 3);
}

TEST(WordParserTest, PageEntriesWithoutProperties)
{
    ParsedDocument document;
    ASSERT_TRUE(document.Open(FixturePath(L"basic.doc")));
    CWordParser& parser = *document.parser;
    parser.currentPiece = 99;
    // One paragraph entry: offset 0 means the Normal style without modifiers.
    parser.papxPage = {};
    PutUInt32LE(parser.papxPage.data(), 0x400);
    PutUInt32LE(parser.papxPage.data() + 4, 0x500);
    parser.papxPage[511] = 1;
    parser.papxEntry = 0;
    document.properties.pap.jc = 3;
    EXPECT_EQ(parser.ApplyParagraphRun(false), 0);
    EXPECT_EQ(document.properties.pap.istd, 0);
    EXPECT_NE(document.properties.pap.jc, 3);
    // A PAPX of length 0 is refused and changes nothing.
    parser.papxPage[8] = 0x20;
    document.properties.pap.jc = 3;
    EXPECT_EQ(parser.ApplyParagraphRun(false), kNoRun);
    EXPECT_EQ(document.properties.pap.jc, 3);
    // A count that does not fit the page gives no entry.
    parser.papxPage[511] = 200;
    EXPECT_EQ(parser.ApplyParagraphRun(false), kNoRun);

    parser.chpxPage = {};
    PutUInt32LE(parser.chpxPage.data(), 0x400);
    PutUInt32LE(parser.chpxPage.data() + 4, 0x500);
    parser.chpxPage[511] = 1;
    parser.chpxPage[0x100] = 3;
    parser.chpxPage[0x101] = 0x35; // bold, at the page's FCs if the offset were taken as one
    parser.chpxEntry = 0;
    parser.ApplyCharacterRun();
    EXPECT_EQ(document.client.lastChp.fBold, 0);
    parser.chpxPage[8] = 0x80;
    parser.chpxPage[0x102] = 0x08;
    parser.chpxPage[0x103] = 0x01;
    parser.ApplyCharacterRun();
    EXPECT_EQ(document.client.lastChp.fBold, 1);
}

TEST(WordParserTest, ReadsDrawingShapes)
{
    const CTempFolder folder;
    const ByteVector drawingGroup = Hex("0F00 00F0 18000000  0000 06F0 10000000 00000000 00000000 00000000 00000000");
    // The inner group ends in a shape, its properties and an anchor for the group's last member that stand in the
    // group itself, outside any shape container.
    const ByteVector drawing = Hex("0F00 02F0 B6000000"
                                   "  1000 08F0 08000000 00000000 00000000"
                                   "  0F00 03F0 9E000000"
                                   "    0F00 04F0 10000000  0200 0AF0 08000000 00040000 05000000"
                                   "    0F00 03F0 7E000000"
                                   "      0F00 04F0 10000000  0200 0AF0 08000000 01040000 03000000"
                                   "      0F00 04F0 28000000  1200 0AF0 08000000 02040000 02000000"
                                   "                          0000 0FF0 10000000 01000000 02000000 03000000 04000000"
                                   "      1200 0AF0 08000000 03040000 00000000"
                                   "      1300 0BF0 06000000 7F00 04000400"
                                   "      0000 0FF0 10000000 05000000 06000000 07000000 08000000");
    const auto withDrawing = [&](const ByteVector& content, const wchar_t* name) {
        StreamMap streams = ReadStreams(FixturePath(L"basic.doc"));
        ByteVector& table = streams[L"1Table"];
        Put32(streams[L"WordDocument"], FibFcOffset(FibTable::DggInfo), static_cast<uint32_t>(table.size()));
        Put32(streams[L"WordDocument"], FibLcbOffset(FibTable::DggInfo), static_cast<uint32_t>(content.size()));
        table.insert(table.end(), content.begin(), content.end());
        return WriteCompoundFile(folder.PathOf(name), streams);
    };

    // A drawing group without drawings.
    ParsedDocument empty;
    ASSERT_TRUE(empty.Open(withDrawing(drawingGroup, L"group.doc")));
    EXPECT_TRUE(empty.parser->shapes.empty());

    ByteVector content = drawingGroup;
    content.push_back(0); // the drawing's label
    content.insert(content.end(), drawing.begin(), drawing.end());
    ParsedDocument document;
    ASSERT_TRUE(document.Open(withDrawing(content, L"shapes.doc")));
    const auto& shapes = document.parser->shapes;
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0]->patriarch, 1);
    EXPECT_EQ(shapes[2]->shapeId, 0x403);
    EXPECT_EQ(shapes[2]->shapeType, 1);
    ASSERT_EQ(shapes[2]->properties.size(), 1u);
    const CEscherShapeRecord& group = *shapes[1];
    EXPECT_EQ(group.shapeId, 0x401);
    ASSERT_TRUE(group.children);
    ASSERT_EQ(group.children->size(), 1u);
    const CEscherShapeRecord& member = *group.children->front();
    EXPECT_EQ(member.shapeType, 1);
    EXPECT_EQ(member.childAnchor, (std::array<int32_t, 4>{5, 6, 7, 8}));

    // Slack after the last whole record of the picture store and of the drawing group is left alone.
    ByteVector slack = Hex("0F00 00F0 25000000  0000 06F0 10000000 00000000 00000000 00000000 00000000"
                           "  0F00 01F0 03000000 000000  0000");
    slack.push_back(0);
    slack.insert(slack.end(), drawing.begin(), drawing.end());
    ParsedDocument slackened;
    ASSERT_TRUE(slackened.Open(withDrawing(slack, L"slack.doc")));
    EXPECT_EQ(slackened.parser->shapes.size(), 3u);

    // Records that do not fill their drawing's container exactly make the drawing unreadable.
    ByteVector uneven = content;
    uneven[drawingGroup.size() + 1 + 4] = 0x81;
    ParsedDocument damaged;
    EXPECT_FALSE(damaged.Open(withDrawing(uneven, L"uneven.doc")));
}

TEST(WordParserTest, PieceTableWithPropertyGroups)
{
    const CTempFolder folder;
    StreamMap streams = ReadStreams(FixturePath(L"basic.doc"));
    ByteVector& table = streams[L"1Table"];
    ByteVector& fib = streams[L"WordDocument"];
    const CWordFibView view(fib);
    const ByteVector plain(table.begin() + view.GetFc(FibTable::Clx),
                           table.begin() + view.GetFc(FibTable::Clx) + view.GetLcb(FibTable::Clx));
    ASSERT_EQ(plain.front(), 2); // no groups
    ByteVector grouped = Hex("01 0000  01 0300 032401");
    grouped.insert(grouped.end(), plain.begin(), plain.end());
    Put32(fib, FibFcOffset(FibTable::Clx), static_cast<uint32_t>(table.size()));
    Put32(fib, FibLcbOffset(FibTable::Clx), static_cast<uint32_t>(grouped.size()));
    table.insert(table.end(), grouped.begin(), grouped.end());
    ParsedDocument document;
    ASSERT_TRUE(document.Open(WriteCompoundFile(folder.PathOf(L"groups.doc"), streams)));
    const CWordParser& parser = *document.parser;
    ASSERT_EQ(parser.propertyGroups.size(), 2u);
    EXPECT_EQ(parser.propertyGroups[0]->GetLength(), 0u);
    EXPECT_EQ(parser.propertyGroups[1]->bytes, Hex("032401"));
    EXPECT_EQ(parser.pieces.size(), 1u);
}
