#include "WordTesting.h"
#include "document/DocFileType.h"
#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/shape/Shape.h"
#include "editsvc/lists/ListDefArray.h"
#include "engine/CmdEngine.h"
#include "filters/word/WordFilter.h"
#include "filters/word/import/WordConverter.h"
#include "filters/word/parser/WordParser.h"
#include "filters/word/records/WordFib.h"
#include "filters/word/records/WordPropertySet.h"
#include "filters/word/records/WordUnits.h"
#include "framework/core/ComPtr.h"
#include "framework/core/File.h"
#include "framework/core/Handle.h"
#include "framework/ole/StreamFile.h"
#include "imaging/store/PictureStore.h"
#include "layout/flow/Navigation.h"
#include "layout/measure/TextMeasure.h"
#include "model/DocBody.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/font/SystemFontList.h"
#include "model/format/CharFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "shapegeom/extrusion/EffectBlocks.h"
#include "support/HostedEditor.h"
#include "support/TempFolder.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableRow.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
CString FixturePath(std::wstring_view name)
{
    return CString(L"tests\\filters\\word\\fixtures\\") + name;
}

using StreamMap = std::map<std::wstring, ByteVector>;

StreamMap ReadStreams(const CString& path)
{
    StreamMap streams;
    CComPtr<IStorage> storage;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, storage.Receive())))
        return streams;
    for (const wchar_t* name : {L"WordDocument", L"1Table", L"0Table", L"Data"})
    {
        if (std::optional<COleStreamFile> stream = COleStreamFile::OpenStream(*storage, name))
            streams[name] = stream->ReadToEnd();
    }
    return streams;
}

void WriteCompoundFile(const CString& path, const StreamMap& streams)
{
    CComPtr<IStorage> storage;
    ASSERT_TRUE(SUCCEEDED(
        StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.Receive())));
    for (const auto& [name, bytes] : streams)
        COleStreamFile::CreateStream(*storage, name.c_str()).WriteBytes(bytes);
}

// The bytes of text in a 16-bit piece of Word text.
ByteVector Utf16Bytes(std::wstring_view text)
{
    ByteVector bytes;
    for (const wchar_t c : text)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)});
    return bytes;
}

// The story start CPs of the header text in a document's table stream, changed in place.
class CHeaderCps
{
public:
    explicit CHeaderCps(StreamMap& streams)
    {
        const ByteVector& fib = streams[L"WordDocument"];
        if (fib.size() < kFibSize)
            return;
        constexpr uint8_t kSecondTable = 0x02; // fWhichTblStm, in the FIB's second flag byte
        m_table = &streams[fib[0x0B] & kSecondTable ? L"1Table" : L"0Table"];
        m_offset = Read(fib, FibFcOffset(FibTable::PlcfHdd));
        m_count = Read(fib, FibLcbOffset(FibTable::PlcfHdd)) / sizeof(int32_t);
        if (m_offset + m_count * sizeof(int32_t) > m_table->size())
            m_count = 0;
    }
    size_t GetCount() const { return m_count; }
    int32_t Get(size_t index) const { return static_cast<int32_t>(Read(*m_table, m_offset + 4 * index)); }
    void Set(size_t index, int32_t value)
    {
        for (size_t i = 0; i < 4; ++i)
            (*m_table)[m_offset + 4 * index + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }

private:
    static uint32_t Read(const ByteVector& bytes, size_t at)
    {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    }

    ByteVector* m_table = nullptr;
    size_t m_offset = 0;
    size_t m_count = 0;
};

uint32_t Read32(const ByteVector& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void Put32(ByteVector& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The piece table of a document: the CPs where pieces start (and the end), and each piece's descriptor.
struct PieceTable
{
    std::vector<uint32_t> cps;
    std::vector<ByteVector> descriptors;
};

ByteVector* TableStream(StreamMap& streams)
{
    const ByteVector& fib = streams[L"WordDocument"];
    if (fib.size() < kFibSize)
        return nullptr;
    constexpr uint8_t kSecondTable = 0x02; // fWhichTblStm, in the FIB's second flag byte
    return &streams[fib[0x0B] & kSecondTable ? L"1Table" : L"0Table"];
}

constexpr uint8_t kPieceTableMark = 2;

std::optional<PieceTable> ReadPieceTable(StreamMap& streams)
{
    const ByteVector* table = TableStream(streams);
    if (!table)
        return std::nullopt;
    const ByteVector& fib = streams[L"WordDocument"];
    const uint32_t at = Read32(fib, FibFcOffset(FibTable::Clx));
    const uint32_t length = Read32(fib, FibLcbOffset(FibTable::Clx));
    if (at + length > table->size() || length < 5 || (*table)[at] != kPieceTableMark)
        return std::nullopt;
    const ByteVector clx(table->begin() + at, table->begin() + at + length);
    const size_t count = (Read32(clx, 1) - 4) / 12;
    PieceTable pieces;
    for (size_t piece = 0; piece <= count; ++piece)
        pieces.cps.push_back(Read32(clx, 5 + 4 * piece));
    for (size_t piece = 0; piece < count; ++piece)
    {
        const auto start = clx.begin() + static_cast<ptrdiff_t>(5 + 4 * (count + 1) + 8 * piece);
        pieces.descriptors.emplace_back(start, start + 8);
    }
    return pieces;
}

// Writes the piece table, after a property group when one is given, at the end of the table stream.
void WritePieceTable(StreamMap& streams, const PieceTable& pieces, const ByteVector* grpprl = nullptr)
{
    ByteVector& table = *TableStream(streams);
    ByteVector rebuilt;
    if (grpprl)
    {
        rebuilt = {1, static_cast<uint8_t>(grpprl->size()), static_cast<uint8_t>(grpprl->size() >> 8)};
        rebuilt.insert(rebuilt.end(), grpprl->begin(), grpprl->end());
    }
    rebuilt.push_back(kPieceTableMark);
    Put32(rebuilt, static_cast<uint32_t>(4 * pieces.cps.size() + 8 * pieces.descriptors.size()));
    for (const uint32_t cp : pieces.cps)
        Put32(rebuilt, cp);
    for (const ByteVector& descriptor : pieces.descriptors)
        rebuilt.insert(rebuilt.end(), descriptor.begin(), descriptor.end());
    ByteVector fcLcb;
    Put32(fcLcb, static_cast<uint32_t>(table.size()));
    Put32(fcLcb, static_cast<uint32_t>(rebuilt.size()));
    ByteVector& fib = streams[L"WordDocument"];
    std::ranges::copy(fcLcb, fib.begin() + static_cast<ptrdiff_t>(FibFcOffset(FibTable::Clx)));
    table.insert(table.end(), rebuilt.begin(), rebuilt.end());
}

// The descriptor of a piece moved on to the text `chars` characters further; both kinds of text move on by two
// file units a character.
ByteVector MovedOn(ByteVector descriptor, int32_t chars)
{
    const uint32_t fc = Read32(descriptor, 2) + 2 * static_cast<uint32_t>(chars);
    for (int i = 0; i < 4; ++i)
        descriptor[2 + i] = static_cast<uint8_t>(fc >> (8 * i));
    return descriptor;
}

// The streams with a property group of the piece table that the text from a CP on takes; the piece that holds that
// CP is split there.
bool GiveTextFrom(StreamMap& streams, int32_t from, const ByteVector& grpprl)
{
    const std::optional<PieceTable> pieces = ReadPieceTable(streams);
    if (!pieces)
        return false;
    PieceTable written;
    const auto giveGroup = [](ByteVector& descriptor) {
        descriptor[6] = 1; // the first group
        descriptor[7] = 0;
    };
    for (size_t piece = 0; piece < pieces->descriptors.size(); ++piece)
    {
        ByteVector descriptor = pieces->descriptors[piece];
        const int32_t first = static_cast<int32_t>(pieces->cps[piece]);
        const int32_t end = static_cast<int32_t>(pieces->cps[piece + 1]);
        written.cps.push_back(pieces->cps[piece]);
        if (first < from && from < end)
        {
            written.descriptors.push_back(descriptor);
            descriptor = MovedOn(descriptor, from - first);
            written.cps.push_back(static_cast<uint32_t>(from));
            giveGroup(descriptor);
        }
        else if (first >= from)
            giveGroup(descriptor);
        written.descriptors.push_back(descriptor);
    }
    written.cps.push_back(pieces->cps.back());
    WritePieceTable(streams, written, &grpprl);
    return true;
}

// The streams with modifiers added after those of each section, written at the end of the main stream.
bool GiveSectionsModifiers(StreamMap& streams, const ByteVector& grpprl)
{
    ByteVector* table = TableStream(streams);
    if (!table)
        return false;
    ByteVector& main = streams[L"WordDocument"];
    const uint32_t at = Read32(main, FibFcOffset(FibTable::PlcfSed));
    const uint32_t length = Read32(main, FibLcbOffset(FibTable::PlcfSed));
    constexpr uint32_t kEntrySize = 12;
    constexpr uint32_t kSepxAt = 2; // in an entry
    if (length < 4 + kEntrySize || at + length > table->size())
        return false;
    const uint32_t count = (length - 4) / (4 + kEntrySize);
    for (uint32_t section = 0; section < count; ++section)
    {
        const size_t entry = at + 4 * (count + 1) + kEntrySize * section + kSepxAt;
        const uint32_t sepx = Read32(*table, entry);
        if (sepx + 2 > main.size())
            return false;
        const size_t own = main[sepx] | main[sepx + 1] << 8;
        if (sepx + 2 + own > main.size())
            return false;
        ByteVector written(main.begin() + sepx + 2, main.begin() + static_cast<ptrdiff_t>(sepx + 2 + own));
        written.insert(written.end(), grpprl.begin(), grpprl.end());
        ByteVector place;
        Put32(place, static_cast<uint32_t>(main.size()));
        std::ranges::copy(place, table->begin() + static_cast<ptrdiff_t>(entry));
        main.insert(main.end(), {static_cast<uint8_t>(written.size()), static_cast<uint8_t>(written.size() >> 8)});
        main.insert(main.end(), written.begin(), written.end());
    }
    return true;
}

// The streams with the characters at some CPs, in order, each read from the place of the character at another CP, in
// a piece of its own, as a file saved after an edit holds characters typed over: the text stays the same, while the
// place it is read from lies in another paragraph of the file. All CPs lie in the document's one piece.
bool ReadCharsFromElsewhere(StreamMap& streams, const std::vector<int32_t>& cps, int32_t from)
{
    const std::optional<PieceTable> pieces = ReadPieceTable(streams);
    if (!pieces || pieces->descriptors.size() != 1 || !std::ranges::is_sorted(cps))
        return false;
    const ByteVector& whole = pieces->descriptors.front();
    PieceTable written;
    int32_t next = 0;
    for (const int32_t cp : cps)
    {
        if (cp <= next || cp + 1 >= static_cast<int32_t>(pieces->cps.back()))
            return false;
        written.cps.insert(written.cps.end(), {static_cast<uint32_t>(next), static_cast<uint32_t>(cp)});
        written.descriptors.insert(written.descriptors.end(), {MovedOn(whole, next), MovedOn(whole, from)});
        next = cp + 1;
    }
    written.cps.insert(written.cps.end(), {static_cast<uint32_t>(next), pieces->cps.back()});
    written.descriptors.push_back(MovedOn(whole, next));
    WritePieceTable(streams, written);
    return true;
}

// Overwrites a few words of the stream, or cuts it short, as a damaged copy would.
void Damage(ByteVector& bytes, std::mt19937& random)
{
    if (bytes.empty())
        return;
    if (random() % 6 == 0)
        return bytes.resize(random() % bytes.size());
    const uint32_t values[] = {0xFFFFFFFF, 0x7FFFFFFF, 0, static_cast<uint32_t>(random())};
    for (int count = 1 << (random() % 4 * 2); count > 0; --count)
    {
        const size_t at = random() % bytes.size();
        const uint32_t value = values[random() % 4];
        for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The CP of the first character of a text in a document's main text; -1 when it holds none.
int32_t CpOfText(const CString& path, std::wstring_view wanted)
{
    CComPtr<IStorage> storage;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, storage.Receive())))
        return -1;
    CWordPropertySet properties;
    CWordParser parser(*storage, properties);
    if (!parser.Open())
        return -1;
    std::wstring text;
    for (size_t piece = 0; piece + 1 < parser.pieceCps.size() && piece < parser.pieces.size(); ++piece)
    {
        const bool narrow = parser.pieces[piece].IsCompressed();
        const int32_t count = parser.pieceCps[piece + 1] - parser.pieceCps[piece];
        const ByteVector bytes =
            parser.ReadMain(parser.pieces[piece].GetTextOffset(), static_cast<size_t>(count) * (narrow ? 1 : 2));
        for (size_t at = 0; at + (narrow ? 0 : 1) < bytes.size(); at += narrow ? 1 : 2)
            text += narrow ? static_cast<wchar_t>(bytes[at]) : static_cast<wchar_t>(bytes[at] | bytes[at + 1] << 8);
    }
    const size_t found = text.find(wanted);
    return found == std::wstring::npos ? -1 : static_cast<int32_t>(found);
}

// A Word document read into a staging body.
class WordImportTest : public CEditorHostTest
{
protected:
    bool Read(std::wstring_view name) { return CWordFilter(body, nullptr).Import(FixturePath(name), document); }

    std::vector<const CLine*> BodyLines()
    {
        std::vector<const CLine*> lines;
        for (const auto& page : body.GetBodyPages())
        {
            for (const CFrame& frame : page->GetBodyFrames())
            {
                if (frame.GetLines())
                {
                    for (const CLine& line : *frame.GetLines())
                        lines.push_back(&line);
                }
            }
        }
        return lines;
    }

    // The characters of the body; a paragraph end is a line feed.
    std::wstring BodyText()
    {
        std::wstring text;
        for (const CLine* line : BodyLines())
        {
            for (const CCharCell& cell : line->GetCells())
            {
                if (cell.IsText(body.GetCharFormats()))
                    text += cell.code == kParagraphEndCode ? L'\n' : cell.code;
            }
        }
        return text;
    }

    // The cells of the body, in order.
    std::vector<CCharCell> BodyCells()
    {
        std::vector<CCharCell> cells;
        for (const CLine* line : BodyLines())
            cells.insert(cells.end(), line->GetCells().begin(), line->GetCells().end());
        return cells;
    }

    // The text between the markers of a kind that carry this code.
    std::wstring MarkedText(CellKind kind, int code)
    {
        std::wstring text;
        bool inside = false;
        for (const CCharCell& cell : BodyCells())
        {
            const CCharFormat& format = body.GetCharFormats().GetAt(cell.formatIndex);
            if (format.kind == kind && cell.code == code)
                inside = format.flags.Has(CellFlag::BookmarkStart);
            else if (inside && cell.IsText(body.GetCharFormats()))
                text += cell.code;
        }
        return text;
    }

    // The text in front of the first marker of a kind with this code.
    std::wstring TextBefore(CellKind kind, int code)
    {
        std::wstring text;
        for (const CCharCell& cell : BodyCells())
        {
            if (body.GetCharFormats().GetAt(cell.formatIndex).kind == kind && cell.code == code)
                break;
            if (cell.IsText(body.GetCharFormats()))
                text += cell.code == kParagraphEndCode ? L'\n' : cell.code;
        }
        return text;
    }

    const CLine* LineStartingWith(std::wstring_view text)
    {
        for (const CLine* line : BodyLines())
        {
            std::wstring start;
            for (const CCharCell& cell : line->GetCells())
            {
                if (cell.IsText(body.GetCharFormats()))
                    start += cell.code;
            }
            if (start.starts_with(text))
                return line;
        }
        return nullptr;
    }

    const CParaFormat& ParagraphFormat(std::wstring_view text)
    {
        const CLine* line = LineStartingWith(text);
        EXPECT_TRUE(line) << std::string(text.begin(), text.end());
        return body.GetParaFormats().GetAt(line ? line->GetParaFormatIndex() : -1);
    }

    // The text of a cell's paragraphs, without their ends.
    std::wstring CellText(const CTableCell& cell)
    {
        std::wstring text;
        for (const CLine& line : cell.GetLines())
        {
            for (const CCharCell& cell : line.GetCells())
            {
                if (cell.IsText(body.GetCharFormats()) && cell.code != kParagraphEndCode)
                    text += cell.code;
            }
        }
        return text;
    }

    // The text of a header or footer frame of the body read, or of another, with '#' for a page number.
    std::wstring FrameText(const CFrame* frame, CDocBody* read = nullptr)
    {
        const CCharFormatTable& formats = (read ? *read : body).GetCharFormats();
        std::wstring text;
        if (!frame || !frame->GetLines())
            return text;
        for (const CLine& line : *frame->GetLines())
        {
            for (const CCharCell& cell : line.GetCells())
            {
                const CCharFormat& format = formats.GetAt(cell.formatIndex);
                if (format.kind == CellKind::Character && format.flags.Has(CellFlag::PageNumber))
                    text += L'#';
                else if (cell.IsText(formats) && cell.code != kParagraphEndCode)
                    text += cell.code;
            }
        }
        return text;
    }

    const CTable* FirstTable()
    {
        for (const CFrame& frame : body.GetFloatingFrames())
        {
            if (frame.GetTable())
                return frame.GetTable();
        }
        return nullptr;
    }

    CTavoWordDoc document;
    CDocBody body;
};
} // namespace

TEST_F(WordImportTest, ReadsParagraphsWithTheirOwnFormats)
{
    ASSERT_TRUE(Read(L"basic.doc"));
    EXPECT_EQ(BodyText(), L"Bold title\n한글 right\nHanging italic text\n바탕 font and red\nlink bookmarked\n");
    EXPECT_EQ(ParagraphFormat(L"Bold").alignment, ParaAlign::Center);
    EXPECT_EQ(ParagraphFormat(L"한글").alignment, ParaAlign::Right);
    const CParaFormat& hanging = ParagraphFormat(L"Hanging");
    EXPECT_EQ(hanging.leftIndent, 360);
    EXPECT_EQ(hanging.firstIndent, -360);
    for (const CLine* line : BodyLines())
    {
        EXPECT_TRUE(line->StartsParagraph());
        EXPECT_TRUE(line->EndsParagraph());
    }
}

// Tracked changes open as accepted: deleted text is left out and inserted text stays as plain text. The file keeps
// the mark of the paragraph whose sentence was deleted, which so stays as an empty one.
TEST_F(WordImportTest, OpensTrackedChangesAsAccepted)
{
    ASSERT_TRUE(Read(L"revisions.doc"));
    EXPECT_EQ(BodyText(), L"Revised September 28 then.\n\nKept.\n\nEnd.\n");
    const CTable* table = FirstTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(CellText(*table->GetRowAt(0)->GetCellAt(1)), L"Two ");
}

// From the table's second row on everything is deleted, the cell and row marks and the last paragraph's mark too:
// the row leaves its table, and the last paragraph leaves no empty line after it.
TEST_F(WordImportTest, LeavesOutRowsAndParagraphsDeletedWithTheirMarks)
{
    const int32_t secondRow = CpOfText(FixturePath(L"revisions.doc"), L"Three");
    ASSERT_GT(secondRow, 0);
    StreamMap streams = ReadStreams(FixturePath(L"revisions.doc"));
    const ByteVector deleted = {0x00, 0x08, 0x01}; // the deleted-revision mark, on
    ASSERT_TRUE(GiveTextFrom(streams, secondRow, deleted));
    const CString path = folder.PathOf(L"deleted-row.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));
    const CTable* table = FirstTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetRowCount(), 1);
    EXPECT_EQ(CellText(*table->GetRowAt(0)->GetCellAt(0)), L"One");
    // The table's anchor ends the text.
    EXPECT_EQ(BodyText(), L"Revised September 28 then.\n\nKept.\n\n");
    EXPECT_EQ(body.GetCharFormats().GetAt(BodyLines().back()->GetCellAt(0)->formatIndex).kind, CellKind::Anchor);
}

// Cells of one character, typed over in a file saved after the edit, read their characters from another paragraph
// of the file: a cell's properties are those of its mark, so each stays in its row and the table stays whole.
TEST_F(WordImportTest, KeepsCellsInTheirTableWhenTheirTextIsReadFromAnotherParagraph)
{
    const CString fixture = FixturePath(L"quotecell.doc");
    const int32_t outside = CpOfText(fixture, L"\"so");
    // A quote in a row's middle cell, and one that begins a row.
    const int32_t middle = CpOfText(fixture, L"\"\ac1");
    const int32_t first = CpOfText(fixture, L"\"\ab2");
    ASSERT_GT(outside, 0);
    ASSERT_GT(middle, outside);
    StreamMap streams = ReadStreams(fixture);
    ASSERT_TRUE(ReadCharsFromElsewhere(streams, {middle, first}, outside));
    const CString path = folder.PathOf(L"typed-over.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));
    const CTable* table = FirstTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetRowCount(), 3);
    const wchar_t* const expected[3][3] = {{L"a1", L"\"", L"c1"}, {L"\"", L"b2", L"c2"}, {L"a3", L"b3", L"c3"}};
    for (int row = 0; row < 3; ++row)
    {
        ASSERT_EQ(table->GetRowAt(row)->GetCellCount(), 3);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(CellText(*table->GetRowAt(row)->GetCellAt(column)), expected[row][column]);
    }
    // Nothing of the table stands beside it as paragraphs.
    const std::wstring text = BodyText();
    EXPECT_EQ(text.find(L"Say \"so\"."), 0u);
    EXPECT_EQ(text.find(L"b3"), std::wstring::npos);
    EXPECT_NE(text.find(L"After."), std::wstring::npos);
}

TEST_F(WordImportTest, MarksBookmarksAndLinksOverTheirText)
{
    ASSERT_TRUE(Read(L"basic.doc"));
    ASSERT_EQ(body.GetBookmarks().GetCount(), 1);
    const CBookmark& bookmark = *body.GetBookmarks().GetAt(0);
    EXPECT_EQ(bookmark.name, L"mark1");
    // The writer made it a point in front of the word.
    const std::wstring text = BodyText();
    EXPECT_EQ(MarkedText(CellKind::Bookmark, bookmark.id), L"");
    EXPECT_EQ(TextBefore(CellKind::Bookmark, bookmark.id), text.substr(0, text.find(L"bookmarked")));

    const CFieldHyper* link = nullptr;
    for (const auto& field : body.GetFields())
        link = link ? link : dynamic_cast<const CFieldHyper*>(field.get());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetLinkKind(), LinkKind::WebAddress);
    EXPECT_EQ(link->GetLink(), L"https://example.test/a_b.html");
    EXPECT_EQ(MarkedText(CellKind::Field, link->GetId()), L"link");
}

// A link's quoted argument is its address even when it starts with a backslash, and a file is linked as a file.
TEST_F(WordImportTest, LinksFilesAndNetworkPaths)
{
    const StreamMap streams = ReadStreams(FixturePath(L"basic.doc"));
    const std::wstring_view address = L"\"https://example.test/a_b.html\"";
    struct Case
    {
        std::wstring_view arguments;
        LinkKind kind;
        std::wstring_view link;
        std::wstring_view target;
    };
    const Case cases[] = {
        {L"\"\\\\\\\\srv\\\\pub\\\\a.doc\"", LinkKind::WebAddress, L"\\\\srv\\pub\\a.doc", L"_blank"},
        {L"\"notes/a_b.html\"", LinkKind::WebAddress, L"notes/a_b.html", L"_blank"},
        {L"\"a.doc\" \\l \"mark1\"", LinkKind::WebAddress, L"a.doc#mark1", L"_blank"},
        {L"\\l \"mark1\"", LinkKind::Bookmark, L"mark1", L"_self"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(CString(test.arguments).c_str());
        StreamMap changed = streams;
        ByteVector& text = changed[L"WordDocument"];
        const auto found = std::ranges::search(text, Utf16Bytes(address));
        ASSERT_FALSE(found.empty());
        // The instruction keeps its length: blanks follow the arguments.
        std::wstring arguments(test.arguments);
        ASSERT_LE(arguments.size(), address.size());
        arguments.resize(address.size(), L' ');
        const ByteVector bytes = Utf16Bytes(arguments);
        std::ranges::copy(bytes, found.begin());
        const CString path = folder.PathOf(L"file-link.doc");
        WriteCompoundFile(path, changed);
        CDocBody linked;
        ASSERT_TRUE(CWordFilter(linked, nullptr).Import(path, document));
        const CFieldHyper* link = nullptr;
        for (const auto& field : linked.GetFields())
            link = link ? link : dynamic_cast<const CFieldHyper*>(field.get());
        ASSERT_TRUE(link);
        EXPECT_EQ(link->GetLinkKind(), test.kind);
        EXPECT_EQ(link->GetLink(), CString(test.link));
        EXPECT_EQ(link->GetTarget(), CString(test.target));
        EXPECT_EQ(link->GetDisplayText(), L"link");
    }
}

TEST_F(WordImportTest, NumbersListParagraphs)
{
    ASSERT_TRUE(Read(L"rich.doc"));
    std::vector<std::wstring> numbers;
    for (const CLine* line : BodyLines())
    {
        std::wstring number;
        for (const CCharCell& cell : line->GetCells())
        {
            if (cell.GetKind(body.GetCharFormats()) == CellKind::Character &&
                cell.GetFlags(body.GetCharFormats()).Has(CellFlag::ListNumber))
                number += cell.code;
        }
        if (!number.empty())
        {
            numbers.push_back(number);
            EXPECT_GT(line->GetListDefNumber(), 0);
        }
    }
    EXPECT_EQ(numbers, (std::vector<std::wstring>{L"1.\t", L"2.\t", L"3.\t"}));
    EXPECT_EQ(body.GetListDefs().GetSize(), 1);
}

// A list whose first paragraph is on a second level that shows the first: its definition takes the prefix "(" and
// the suffix "." after the last number of "(1.1.".
TEST_F(WordImportTest, TakesTheSuffixOfAListLevelAfterItsLastNumber)
{
    ASSERT_TRUE(Read(L"levels.doc"));
    std::vector<std::wstring> numbers;
    int listDef = 0;
    for (const CLine* line : BodyLines())
    {
        std::wstring number;
        for (const CCharCell& cell : line->GetCells())
        {
            if (cell.GetKind(body.GetCharFormats()) == CellKind::Character &&
                cell.GetFlags(body.GetCharFormats()).Has(CellFlag::ListNumber))
                number += cell.code;
        }
        if (!number.empty())
        {
            numbers.push_back(number);
            listDef = listDef ? listDef : line->GetListDefNumber();
        }
    }
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0], L"(1.1.");
    const CListDef* def = body.GetListDefs().GetDef(listDef - 1);
    ASSERT_NE(def, nullptr);
    ASSERT_GE(def->GetLevelCount(), 2);
    EXPECT_EQ(def->GetLevel(1)->prefix.View(), L"(");
    EXPECT_EQ(def->GetLevel(1)->suffix.View(), L".");
}

// The paragraphs of a list take the indents of their levels over those of their style, which sets one for all of
// them: each number stands at its level's place, its text a hanging indent further in. A paragraph of that style
// outside the list keeps the style's indent.
TEST_F(WordImportTest, StepsEachListLevelToItsOwnIndent)
{
    ASSERT_TRUE(Read(L"steppedlist.doc"));
    const struct
    {
        std::wstring_view start;
        int left;
    } cases[] = {{L"1)\tFirst", 0}, {L"a)\tSecond", 720}, {L"i)\tThird", 1440}};
    for (const auto& [start, left] : cases)
    {
        const CParaFormat& format = ParagraphFormat(start);
        EXPECT_EQ(format.leftIndent, left) << ToUtf8(start);
        EXPECT_EQ(format.firstIndent, -360) << ToUtf8(start);
    }
    EXPECT_EQ(ParagraphFormat(L"After").leftIndent, 720);
    EXPECT_EQ(ParagraphFormat(L"After").firstIndent, 0);
}

// Paragraphs of a style that asks for no space between neighbours of that style lose the space on the side of such
// a neighbour and keep it beside another style; a style that does not ask keeps it, and so do paragraphs of cells
// side by side, which are not neighbours.
TEST_F(WordImportTest, LeavesOutTheSpaceBetweenNeighboursOfAStyleThatAsksForIt)
{
    constexpr int kBefore = 144, kAfter = 288;
    ASSERT_TRUE(Read(L"contextual.doc"));
    const struct
    {
        std::wstring_view start;
        int before, after;
    } cases[] = {{L"Before", kBefore, kAfter}, {L"First", kBefore, 0},      {L"Second", 0, 0},
                 {L"Third", 0, kAfter},        {L"After", kBefore, kAfter}, {L"Last", kBefore, kAfter}};
    for (const auto& [start, before, after] : cases)
    {
        const CParaFormat& format = ParagraphFormat(start);
        EXPECT_EQ(format.spaceBefore, before) << ToUtf8(start);
        EXPECT_EQ(format.spaceAfter, after) << ToUtf8(start);
    }
    const CTable* table = FirstTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetRowAt(0)->GetCellCount(), 2);
    for (int cell = 0; cell < 2; ++cell)
    {
        const CLine& line = *table->GetRowAt(0)->GetCellAt(cell)->GetLines().GetHead();
        const CParaFormat& format = body.GetParaFormats().GetAt(line.GetParaFormatIndex());
        EXPECT_EQ(format.spaceBefore, kBefore) << cell;
        EXPECT_EQ(format.spaceAfter, kAfter) << cell;
    }
}

TEST_F(WordImportTest, GivesEachSectionItsPages)
{
    ASSERT_TRUE(Read(L"sections.doc"));
    CPageArray& pages = body.GetBodyPages();
    ASSERT_GE(pages.GetCount(), 2);
    const CPage& first = *pages.GetPage(1);
    EXPECT_EQ(first.GetSetup().orientation, PaperOrientation::Portrait);
    ASSERT_EQ(first.GetBodyFrames().GetCount(), 2);
    EXPECT_EQ(first.GetBodyFrames().GetHead()->GetRect().Width(), 3793);
    const CPage& last = *pages.GetLastPage();
    EXPECT_EQ(last.GetSetup().orientation, PaperOrientation::Landscape);
    EXPECT_GT(last.GetPaperWidth(), last.GetPaperHeight());
    EXPECT_EQ(last.GetBodyFrames().GetCount(), 1);
    EXPECT_NE(BodyText().find(L"A landscape page."), std::wstring::npos);
}

TEST_F(WordImportTest, OpensInTheEditorAndIsLaidOut)
{
    for (const wchar_t* name : {L"basic.doc", L"rich.doc", L"headers.doc", L"picture.doc", L"shapes.doc", L"bands.doc",
                                L"line.doc", L"group.doc", L"notes.doc", L"nested.doc", L"sections.doc"})
    {
        ASSERT_TRUE(document.OpenByType(FixturePath(name), DocFileType::Word)) << name;
        const CLine* first = document.GetFirstLine();
        ASSERT_TRUE(first) << name;
        EXPECT_TRUE(first->HasValidPositions()) << name;
    }
    EXPECT_EQ(document.GetBodyPages().GetLastPage()->GetSetup().orientation, PaperOrientation::Landscape);
}

// Each page keeps the bottom margin of its own section, and the view stacks the pages 80 twips apart.
TEST_F(WordImportTest, FinishesEachPageByItsOwnSection)
{
    ASSERT_TRUE(document.OpenByType(FixturePath(L"headers.doc"), DocFileType::Word));
    const CPageArray& pages = document.GetBodyPages();
    ASSERT_EQ(pages.GetCount(), 3);
    const CCmdEngine& engine = document.GetEngine();
    EXPECT_EQ(engine.GetPagePos(1), CPoint(40, 40));
    EXPECT_EQ(engine.GetPagePos(2).y, 40 + 16838 + 80);
    EXPECT_EQ(engine.GetPagePos(3).y, 40 + 2 * (16838 + 80));
    // The two sections' bottom margins: 2.54 cm, then 2 cm on the landscape page; the body ends there.
    ASSERT_TRUE(document.OpenByType(FixturePath(L"sections.doc"), DocFileType::Word));
    const CPage& first = *document.GetBodyPages().GetPage(1);
    const CPage& last = *document.GetBodyPages().GetLastPage();
    EXPECT_NEAR(first.GetColumns().bottomMargin, 1440, 2);
    EXPECT_NEAR(last.GetColumns().bottomMargin, 1134, 2);
    for (const CPage* page : {&first, &last})
        EXPECT_EQ(page->GetBodyFrames().GetTail()->GetRect().bottom,
                  page->GetPaperHeight() - page->GetColumns().bottomMargin);
}

TEST_F(WordImportTest, BuildsTablesWithMergedAndDarkCells)
{
    ASSERT_TRUE(Read(L"rich.doc"));
    const CTable* table = FirstTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetRowCount(), 3);
    const CTableRow& first = *table->GetRowAt(0);
    ASSERT_EQ(first.GetCellCount(), 3);
    EXPECT_EQ(CellText(*first.GetCellAt(0)), L"merged");
    EXPECT_EQ(CellText(*first.GetCellAt(1)), L"a");
    EXPECT_EQ(CellText(*first.GetCellAt(2)), L"black");
    // The merged cell reaches over the three rows; the later rows have only their own two.
    EXPECT_EQ(first.GetCellAt(0)->GetBottom(), table->GetRowAt(2)->GetCellAt(0)->GetBottom());
    EXPECT_EQ(table->GetRowAt(1)->GetCellCount(), 2);
    EXPECT_EQ(CellText(*table->GetRowAt(2)->GetCellAt(1)), L"e");
    // The black cell is filled black, and its automatic text is white.
    const CShape* fill = first.GetCellAt(2)->GetFrame().GetShape();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->GetFill().GetColor(), kBlack);
    EXPECT_FALSE(first.GetCellAt(1)->GetFrame().GetShape());
    const CCharCell& dark = *first.GetCellAt(2)->GetLines().GetHead()->GetCellAt(0);
    EXPECT_EQ(body.GetCharFormats().GetAt(dark.formatIndex).textColor, kWhite);
    // The table stands in the text where it was, and the text goes on after it.
    const std::wstring text = BodyText();
    EXPECT_NE(text.find(L"third\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"After the table."), std::wstring::npos);
    EXPECT_EQ(text.find(L"merged"), std::wstring::npos);
}

// A cell's shading pattern is a pattern fill of its foreground over its background; a dense one draws the
// background over the foreground, and automatic colours give the pattern's grey or black hatching on white.
TEST_F(WordImportTest, ShadesCellsWithTheirPatterns)
{
    constexpr uint32_t kAuto = 0xFF000000;
    struct Case
    {
        uint32_t fore, back;
        uint16_t ipat;
        FillType type;
        int pattern;
        COLORREF color, backColor;
    };
    const Case cases[] = {
        {RGB(0, 0, 255), RGB(255, 255, 255), 2, FillType::Pattern, 0, RGB(0, 0, 255), kWhite},         // 5 percent
        {RGB(255, 0, 0), RGB(255, 255, 0), 9, FillType::Pattern, 4, RGB(255, 255, 0), RGB(255, 0, 0)}, // 60
        {kAuto, kAuto, 14, FillType::Pattern, 19, kWhite, kBlack},                      // dark horizontal lines
        {kAuto, kAuto, 8, FillType::Solid, kNoFillPattern, RGB(128, 128, 128), kWhite}, // 50 percent grey
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.ipat);
        StreamMap streams = ReadStreams(FixturePath(L"rich.doc"));
        // The shading of the row's three cells.
        ByteVector grpprl = {0x12, 0xD6, 30};
        for (int cell = 0; cell < 3; ++cell)
        {
            for (const uint32_t value : {test.fore, test.back})
            {
                for (int shift = 0; shift < 32; shift += 8)
                    grpprl.push_back(static_cast<uint8_t>(value >> shift));
            }
            grpprl.push_back(static_cast<uint8_t>(test.ipat));
            grpprl.push_back(0);
        }
        ASSERT_TRUE(GiveTextFrom(streams, 0, grpprl));
        const CString path = folder.PathOf(L"shaded.doc");
        WriteCompoundFile(path, streams);
        CDocBody shaded;
        ASSERT_TRUE(CWordFilter(shaded, nullptr).Import(path, document));
        const CTable* table = nullptr;
        for (const CFrame& frame : shaded.GetFloatingFrames())
            table = table ? table : frame.GetTable();
        ASSERT_TRUE(table);
        const CShape* shape = table->GetRowAt(0)->GetCellAt(1)->GetFrame().GetShape();
        ASSERT_TRUE(shape);
        const CFillStyle& fill = shape->GetFill();
        EXPECT_EQ(fill.GetType(), test.type);
        EXPECT_EQ(fill.GetColor(), test.color);
        if (test.type == FillType::Pattern)
        {
            EXPECT_EQ(fill.GetPattern(), test.pattern);
            EXPECT_EQ(fill.GetBackColor(), test.backColor);
        }
    }
}

// A row that ends before the table's right edge is completed by a cell that has only the row's right border, on its
// left; none is added where a cell merged down from an earlier row stands.
TEST_F(WordImportTest, CompletesAShortRowWithAFillerCell)
{
    CWordPropertySet properties;
    CWordConverter converter(body, properties);
    ASSERT_TRUE(converter.AddPage(true));
    CWordBrc red;
    red.borderType = 1;
    red.lineWidth = 8;
    red.color = RGB(255, 0, 0);
    red.colorIsRgb = 1;
    const auto row = [&](std::initializer_list<int16_t> bounds) {
        CWordConverter::TableRowText text;
        text.tap.itcMac = static_cast<int16_t>(bounds.size() - 1);
        std::ranges::copy(bounds, text.tap.rgdxaCenter.begin());
        for (int cell = 0; cell < text.tap.itcMac; ++cell)
            text.tap.cellBorders[cell][static_cast<size_t>(CellBorderSlot::Right)] = red;
        return text;
    };
    std::vector<CWordConverter::TableRowText> rows;
    rows.push_back(row({0, 1000, 2000}));
    rows.back().tap.rgtc[1].verticalMerge = rows.back().tap.rgtc[1].verticalRestart = 1;
    rows.push_back(row({0, 1000, 2000}));
    rows.back().tap.rgtc[1].verticalMerge = 1;
    rows.push_back(row({0, 1000}));
    const CFrame* frame = converter.BuildTable(std::move(rows));
    ASSERT_TRUE(frame && frame->GetTable());
    const CTable& table = *frame->GetTable();
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetRowAt(1)->GetCellCount(), 1);
    const CTableRow& last = *table.GetRowAt(2);
    ASSERT_EQ(last.GetCellCount(), 2);
    const CTableCell& filler = *last.GetCellAt(1);
    EXPECT_EQ(filler.GetLeft(), last.GetCellAt(0)->GetRight());
    EXPECT_EQ(filler.GetRight(), frame->GetRect().right);
    EXPECT_EQ(filler.GetTop(), last.GetCellAt(0)->GetTop());
    EXPECT_EQ(filler.GetBorders().left, last.GetCellAt(0)->GetBorders().right);
    EXPECT_EQ(filler.GetBorders().left.color, RGB(255, 0, 0));
    for (const CellEdge edge : {CellEdge::Top, CellEdge::Right, CellEdge::Bottom})
        EXPECT_EQ(filler.GetBorders()[edge].type, LineType::None);
}

// A floating table whose position names a side of the page or of the margins stands at that side; at the margin's
// left it stands where its cells put it, as at the column's.
TEST_F(WordImportTest, PlacesAFloatingTableAtTheSideItsPositionNames)
{
    struct Case
    {
        uint8_t pc;     // bits 4-5 the vertical base, 6-7 the horizontal one
        int16_t dxaAbs; // -12 inside, -16 outside
        int16_t dyaAbs; // -8 middle, -12 bottom
        PositionBase base;
        // Where the frame stands, from the page, its margins and the frame's rectangle as its cells give it.
        CPoint (*expected)(const CPage& page, const CRect& margins, const CRect& rect);
    };
    const auto middle = [](const CPage& page, CSize size) { return (page.GetPaperHeight() - size.cy) / 2; };
    const Case cases[] = {
        // the page: at its right edge, half way down
        {0x90, -16, -8, PositionBase::Page,
         [](const CPage& page, const CRect&, const CRect& rect) {
             return CPoint(page.GetPaperWidth() - rect.Width(), 0);
         }},
        // the margins: inside is their left, where the cells put the table; on their bottom
        {0x40, -12, -12, PositionBase::Margin,
         [](const CPage& page, const CRect& margins, const CRect& rect) {
             return CPoint(rect.left - margins.left,
                           page.GetPaperHeight() - margins.top - margins.bottom - rect.Height());
         }},
        // the left margin, half way down the page: measured from the page's edge
        {0x50, 0, -8, PositionBase::Page,
         [](const CPage&, const CRect&, const CRect& rect) { return CPoint(rect.left, 0); }},
        // the left margin below a paragraph: the margin itself
        {0x60, 0, 0, PositionBase::Paragraph, [](const CPage&, const CRect&, const CRect&) { return CPoint(0, 0); }},
        // against the right margin, half way down the page
        {0x50, -8, -8, PositionBase::Page,
         [](const CPage& page, const CRect& margins, const CRect& rect) {
             return CPoint(page.GetPaperWidth() - margins.right - rect.Width(), 0);
         }},
        // centred between the margins from the column, half way down the page
        {0x10, -4, -8, PositionBase::Page,
         [](const CPage& page, const CRect& margins, const CRect& rect) {
             return CPoint(margins.left + (page.GetPaperWidth() - margins.left - margins.right) / 2 - rect.Width() / 2,
                           0);
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(test.pc) << " " << test.dxaAbs);
        StreamMap streams = ReadStreams(FixturePath(L"rich.doc"));
        const auto word = [](int16_t value) {
            return std::array<uint8_t, 2>{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
        };
        const auto x = word(test.dxaAbs);
        const auto y = word(test.dyaAbs);
        // The table's position modifiers: its position code, then its horizontal and vertical place; then its first
        // boundary left of the text, as a cell's padding puts it.
        const auto boundary = word(-400);
        const ByteVector grpprl = {0x0D, 0x36, test.pc, 0x0E, 0x94, x[0],        x[1],       0x0F,
                                   0x94, y[0], y[1],    0x01, 0x96, boundary[0], boundary[1]};
        ASSERT_TRUE(GiveTextFrom(streams, 0, grpprl));
        const CString path = folder.PathOf(L"floating.doc");
        WriteCompoundFile(path, streams);
        CDocBody floating;
        ASSERT_TRUE(CWordFilter(floating, nullptr).Import(path, document));
        const CFrame* frame = nullptr;
        for (const CFrame& candidate : floating.GetFloatingFrames())
            frame = frame ? frame : (candidate.GetTable() ? &candidate : nullptr);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetPlacement(), FramePlacement::Floating);
        EXPECT_EQ(frame->GetPositionBase(), test.base);
        const CPage& page = *floating.GetBodyPages().GetPage(1);
        const CRect margins = page.GetColumns().GetMargins();
        ASSERT_LT(frame->GetRect().left, margins.left);
        CPoint expected = test.expected(page, margins, frame->GetRect());
        if (test.base == PositionBase::Page)
            expected.y = middle(page, frame->GetRect().Size());
        EXPECT_EQ(frame->GetOffset(), expected);
    }
}

// A floating table at the column's own edge stands where its cells put it; a gap too narrow for a word between the
// table and the text's edge is kept free of text by a wrap distance wider than the gap.
TEST_F(WordImportTest, PlacesAFloatingTableByItsCellsAndKeepsNarrowGapsFree)
{
    const auto word = [](int value) {
        return std::array<uint8_t, 2>{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    };
    // The table's position code and place across the page; its first boundary, when given, is moved to that place.
    const auto import = [&](uint8_t pc, int dxaAbs, std::optional<int> boundary, CDocBody& read) -> const CFrame* {
        StreamMap streams = ReadStreams(FixturePath(L"rich.doc"));
        const auto x = word(dxaAbs);
        ByteVector grpprl = {0x0D, 0x36, pc, 0x0E, 0x94, x[0], x[1]};
        if (boundary)
        {
            const auto left = word(*boundary);
            grpprl.insert(grpprl.end(), {0x01, 0x96, left[0], left[1]});
        }
        if (!GiveTextFrom(streams, 0, grpprl))
            return nullptr;
        const CString path = folder.PathOf(L"narrow.doc");
        WriteCompoundFile(path, streams);
        if (!CWordFilter(read, nullptr).Import(path, document))
            return nullptr;
        for (const CFrame& candidate : read.GetFloatingFrames())
        {
            if (candidate.GetTable())
                return &candidate;
        }
        return nullptr;
    };
    constexpr uint8_t kByColumnAndParagraph = 0x20;
    constexpr uint8_t kByMargins = 0x40;
    {
        SCOPED_TRACE("the column's edge");
        CDocBody read;
        constexpr int kBoundary = -400; // left of the text, as a cell's padding puts a table's first boundary
        const CFrame* frame = import(kByColumnAndParagraph, 0, kBoundary, read);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetPositionBase(), PositionBase::Paragraph);
        const CRect margins = read.GetBodyPages().GetPage(1)->GetColumns().GetMargins();
        EXPECT_LT(frame->GetRect().left, margins.left);
        EXPECT_EQ(frame->GetOffset().x, frame->GetRect().left - margins.left);
    }
    int width = 0;
    int textWidth = 0;
    {
        SCOPED_TRACE("200 twips right of the margin");
        CDocBody read;
        const CFrame* frame = import(kByMargins, 200, std::nullopt, read);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetOffset().x, 200);
        EXPECT_EQ(frame->GetMargins().left, 1134); // 200 widened by 14400 / 2540
        const CPage& page = *read.GetBodyPages().GetPage(1);
        const CRect margins = page.GetColumns().GetMargins();
        width = frame->GetRect().Width();
        textWidth = page.GetPaperWidth() - margins.left - margins.right;
    }
    {
        SCOPED_TRACE("100 twips left of the right margin");
        ASSERT_GT(textWidth - width - 100, 500);
        CDocBody read;
        const CFrame* frame = import(kByMargins, textWidth - width - 100, std::nullopt, read);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetMargins().right, 567);
        EXPECT_EQ(frame->GetMargins().left, 0);
    }
}

// A positioned paragraph placed across the page but measured from the margins stands where the page puts it; one
// placed by a side of the margins stands at that side of the text between them, which is not the page's middle when
// the margins differ.
TEST_F(WordImportTest, PlacesAPositionedParagraphAcrossThePageItNames)
{
    struct Case
    {
        uint8_t pc; // bits 4-5 the vertical base, 6-7 the horizontal one
        int16_t dxaAbs;
        PositionBase base;
        // The frame's offset, from the page, its margins and the frame's width.
        std::function<long(long paperWidth, const CRect& margins, long width)> expected;
    };
    const Case cases[] = {
        {0x80, 1000, PositionBase::Margin, [](long, const CRect& margins, long) { return 1000 - margins.left; }},
        // the page's right edge
        {0x80, -8, PositionBase::Margin,
         [](long paper, const CRect& margins, long w) { return paper - w - margins.left; }},
        // the page's left edge
        {0x80, 0, PositionBase::Margin, [](long, const CRect& margins, long) { return -margins.left; }},
        {0x90, 0, PositionBase::Page, [](long, const CRect&, long) { return 0; }},
        // the page's middle
        {0x90, -4, PositionBase::Page, [](long paper, const CRect&, long w) { return (paper - w) / 2; }},
        // right within the margins
        {0x40, -8, PositionBase::Margin,
         [](long paper, const CRect& margins, long w) { return paper - margins.left - margins.right - w; }},
        // the middle of the text, measured from the page
        {0x50, -4, PositionBase::Page,
         [](long paper, const CRect& margins, long w) {
             return margins.left + (paper - margins.left - margins.right - w) / 2;
         }},
    };
    constexpr int kWidth = 2000;
    // Margins of 2000 and 1000 twips: the text's middle lies 500 twips right of the page's.
    const ByteVector margins = Hex("21B0 D007  22B0 E803");
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(test.pc) << " " << test.dxaAbs);
        StreamMap streams = ReadStreams(FixturePath(L"basic.doc"));
        const auto x = static_cast<uint16_t>(test.dxaAbs);
        const ByteVector grpprl = {0x1B,
                                   0x26,
                                   test.pc,
                                   0x18,
                                   0x84,
                                   static_cast<uint8_t>(x),
                                   static_cast<uint8_t>(x >> 8),
                                   0x1A,
                                   0x84,
                                   static_cast<uint8_t>(kWidth),
                                   static_cast<uint8_t>(kWidth >> 8)};
        ASSERT_TRUE(GiveTextFrom(streams, 0, grpprl));
        ASSERT_TRUE(GiveSectionsModifiers(streams, margins));
        const CString path = folder.PathOf(L"positioned.doc");
        WriteCompoundFile(path, streams);
        CDocBody read;
        ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
        const CFrame* frame = nullptr;
        for (const CFrame& candidate : read.GetFloatingFrames())
            frame = frame ? frame : (candidate.IsTextBox() ? &candidate : nullptr);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetPositionBase(), test.base);
        EXPECT_TRUE(frame->HasFlag(FrameFlag::AutoHeight)); // grows as text is typed into it
        const CPage& page = *read.GetBodyPages().GetPage(1);
        const CRect pageMargins = page.GetColumns().GetMargins();
        ASSERT_EQ(pageMargins.left - pageMargins.right, 1000);
        EXPECT_EQ(frame->GetOffset().x, test.expected(page.GetPaperWidth(), pageMargins, frame->GetRect().Width()));
    }
}

// Inside and outside, down the page or the margins: on the first page, an odd one, inside is the top and outside the
// bottom.
TEST_F(WordImportTest, PlacesAPositionedParagraphInsideOrOutsideDownThePage)
{
    struct Case
    {
        uint8_t pc; // bits 4-5 the vertical base
        int16_t dyaAbs;
    };
    constexpr int16_t kInside = -16, kOutside = -20;
    const Case cases[] = {{0x10, kInside}, {0x10, kOutside}, {0x00, kInside}, {0x00, kOutside}};
    constexpr int kHeight = 1000;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(test.pc) << " " << test.dyaAbs);
        StreamMap streams = ReadStreams(FixturePath(L"basic.doc"));
        const auto y = static_cast<uint16_t>(test.dyaAbs);
        const ByteVector grpprl = {0x1B,
                                   0x26,
                                   test.pc,
                                   0x19,
                                   0x84,
                                   static_cast<uint8_t>(y),
                                   static_cast<uint8_t>(y >> 8),
                                   0x2B,
                                   0x44,
                                   static_cast<uint8_t>(kHeight),
                                   static_cast<uint8_t>(kHeight >> 8)};
        ASSERT_TRUE(GiveTextFrom(streams, 0, grpprl));
        const CString path = folder.PathOf(L"positioned.doc");
        WriteCompoundFile(path, streams);
        CDocBody read;
        ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
        const CFrame* frame = nullptr;
        for (const CFrame& candidate : read.GetFloatingFrames())
            frame = frame ? frame : (candidate.IsTextBox() ? &candidate : nullptr);
        ASSERT_TRUE(frame);
        const CPage& page = *read.GetBodyPages().GetPage(1);
        const CRect margins = page.GetColumns().GetMargins();
        const int h = frame->GetRect().Height();
        const bool fromPage = test.pc == 0x10;
        EXPECT_EQ(frame->GetPositionBase(), fromPage ? PositionBase::Page : PositionBase::Margin);
        const int room = fromPage ? page.GetPaperHeight() : page.GetPaperHeight() - margins.top - margins.bottom;
        const int edge = fromPage ? 512 : 0;
        EXPECT_EQ(frame->GetOffset().y, test.dyaAbs == kInside ? edge : room - edge - h);
    }
}

// A list in positioned paragraphs keeps its numbers in the frame that the paragraphs make.
TEST_F(WordImportTest, NumbersAListInPositionedParagraphs)
{
    // The number text of each numbered line.
    const auto numbers = [](CDocBody& read, const std::vector<const CLine*>& lines) {
        std::vector<std::wstring> found;
        for (const CLine* line : lines)
        {
            std::wstring number;
            for (const CCharCell& cell : line->GetCells())
            {
                if (read.GetCharFormats().GetAt(cell.formatIndex).flags.Has(CellFlag::ListNumber) && cell.code != L'\t')
                    number += cell.code;
            }
            if (!number.empty() && line->GetListDefNumber() > 0)
                found.push_back(number);
        }
        return found;
    };
    ASSERT_TRUE(Read(L"levels.doc"));
    const std::vector<std::wstring> unframed = numbers(body, BodyLines());
    ASSERT_FALSE(unframed.empty());

    StreamMap streams = ReadStreams(FixturePath(L"levels.doc"));
    constexpr int kWidth = 4000;
    const ByteVector grpprl = {0x1A, 0x84, static_cast<uint8_t>(kWidth), static_cast<uint8_t>(kWidth >> 8)};
    ASSERT_TRUE(GiveTextFrom(streams, 0, grpprl));
    const CString path = folder.PathOf(L"framedlist.doc");
    WriteCompoundFile(path, streams);
    CDocBody read;
    ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
    const CFrame* frame = nullptr;
    for (const CFrame& candidate : read.GetFloatingFrames())
        frame = frame ? frame : (candidate.IsTextBox() ? &candidate : nullptr);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->GetLines());
    std::vector<const CLine*> lines;
    for (const CLine& line : *frame->GetLines())
        lines.push_back(&line);
    EXPECT_EQ(numbers(read, lines), unframed);
}

// Rows placed elsewhere than the rows before them begin a table of their own.
TEST_F(WordImportTest, BeginsATableWhereItsRowsArePlacedElsewhere)
{
    // Where the table's second row begins: after the first row's three cell marks and its row end.
    int32_t secondRow = -1;
    {
        CComPtr<IStorage> storage;
        ASSERT_TRUE(SUCCEEDED(StgOpenStorage(FixturePath(L"rich.doc").c_str(), nullptr,
                                             STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, storage.Receive())));
        CWordPropertySet properties;
        CWordParser parser(*storage, properties);
        ASSERT_TRUE(parser.Open());
        int marks = 0;
        for (size_t piece = 0; piece + 1 < parser.pieceCps.size() && secondRow < 0; ++piece)
        {
            const bool narrow = parser.pieces[piece].IsCompressed();
            const int32_t first = parser.pieceCps[piece];
            const int32_t count = parser.pieceCps[piece + 1] - first;
            const ByteVector text =
                parser.ReadMain(parser.pieces[piece].GetTextOffset(), static_cast<size_t>(count) * (narrow ? 1 : 2));
            for (int32_t i = 0; i < count && secondRow < 0; ++i)
            {
                const size_t at = static_cast<size_t>(i) * (narrow ? 1 : 2);
                const wchar_t code = narrow ? text[at] : static_cast<wchar_t>(text[at] | text[at + 1] << 8);
                if (code == 7 && ++marks == 4)
                    secondRow = first + i + 1;
            }
        }
    }
    ASSERT_GT(secondRow, 0);
    StreamMap streams = ReadStreams(FixturePath(L"rich.doc"));
    // From the second row on, the rows float at the right of the page: the position code, then -8 (right).
    const ByteVector grpprl = {0x0D, 0x36, 0x90, 0x0E, 0x94, 0xF8, 0xFF};
    ASSERT_TRUE(GiveTextFrom(streams, secondRow, grpprl));
    const CString path = folder.PathOf(L"two-tables.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));
    std::vector<const CFrame*> tables;
    for (const CFrame& frame : body.GetFloatingFrames())
    {
        if (frame.GetTable())
            tables.push_back(&frame);
    }
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->GetTable()->GetRowCount(), 1);
    EXPECT_EQ(tables[0]->GetPlacement(), FramePlacement::Inline);
    EXPECT_EQ(tables[1]->GetTable()->GetRowCount(), 2);
    EXPECT_EQ(tables[1]->GetPlacement(), FramePlacement::Floating);
    EXPECT_EQ(CellText(*tables[0]->GetTable()->GetRowAt(0)->GetCellAt(1)), L"a");
    // The cells that continued the first row's merged cell are cells of their own in the new table.
    EXPECT_EQ(CellText(*tables[1]->GetTable()->GetRowAt(1)->GetCellAt(2)), L"e");
    EXPECT_NE(BodyText().find(L"After the table."), std::wstring::npos);
}

// A row of an exact height keeps it when the editor lays the table out, though its text needs more.
TEST_F(WordImportTest, KeepsTheExactHeightOfARow)
{
    StreamMap streams = ReadStreams(FixturePath(L"rich.doc"));
    constexpr int16_t kExact = -200; // twips; a line of the text needs more
    const ByteVector grpprl = {0x07, 0x94, static_cast<uint8_t>(kExact), static_cast<uint8_t>(kExact >> 8)};
    ASSERT_TRUE(GiveTextFrom(streams, 0, grpprl));
    const CString path = folder.PathOf(L"exact.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(document.OpenByType(path, DocFileType::Word));
    const CTable* table = nullptr;
    for (const CFrame& frame : document.GetFloatingFrames())
        table = table ? table : frame.GetTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetRowCount(), 3);
    for (int row = 0; row < table->GetRowCount(); ++row)
    {
        const CTableCell& cell = *table->GetRowAt(row)->GetLastCell();
        EXPECT_TRUE(cell.HasFlag(TableCellFlag::FixedHeight)) << row;
        EXPECT_EQ(cell.GetHeight(), -kExact) << row;
    }
}

// A row of an "at least" height has it within its cells' top and bottom paddings, and stands below the line over it.
// The least height that the row keeps when it is laid out again holds the paddings too, as the editor's text height
// of a cell does: without them the row shrank by its paddings.
TEST_F(WordImportTest, GivesAnAtLeastRowItsPaddingsAndItsTopBorder)
{
    StreamMap streams = ReadStreams(FixturePath(L"rich.doc"));
    constexpr int kAtLeast = 900;    // more than a paragraph of the text needs
    constexpr int kPadding = 60;     // twips above and below the text
    constexpr uint8_t kEighths = 12; // a line of 30 twips over the cells
    constexpr int kBorder = 30;
    const ByteVector grpprl = {0x07, 0x94, static_cast<uint8_t>(kAtLeast), static_cast<uint8_t>(kAtLeast >> 8),
                               // The row's default padding, at the top and bottom.
                               0x34, 0xD6, 6, 0, 1, 0x05, 3, static_cast<uint8_t>(kPadding), 0,
                               // A single line over the first three cells.
                               0x2F, 0xD6, 11, 0, 3, 0x01, 0, 0, 0, 0, kEighths, 1, 0, 0};
    ASSERT_TRUE(GiveTextFrom(streams, 0, grpprl));
    const CString path = folder.PathOf(L"at-least.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));
    const CFrame* frame = nullptr;
    for (const CFrame& each : body.GetFloatingFrames())
        frame = frame ? frame : (each.GetTable() ? &each : nullptr);
    ASSERT_TRUE(frame);
    const CTable& table = *frame->GetTable();
    ASSERT_EQ(table.GetRowCount(), 3);
    const CPage& page = *body.GetBodyPages().GetPage(1);
    EXPECT_EQ(frame->GetRect().top, page.GetColumns().topMargin + kBorder);
    for (int row = 0; row < table.GetRowCount(); ++row)
    {
        SCOPED_TRACE(row);
        const CTableCell& cell = *table.GetRowAt(row)->GetLastCell();
        EXPECT_EQ(cell.GetSetHeight(), kAtLeast + 2 * kPadding + kBorder);
        EXPECT_EQ(cell.GetFrame().GetRect().Height(), kAtLeast + 2 * kPadding + kBorder);
    }
}

// The text of a cell merged down over three rows is spread over them: the last row grows by what they lack.
TEST_F(WordImportTest, SpreadsAMergedCellOverTheRowsThatItSpans)
{
    StreamMap streams = ReadStreams(FixturePath(L"rich.doc"));
    constexpr int kTopPadding = 3000; // the merged first cell's, more than the three rows need
    const ByteVector grpprl = {
        0x32, 0xD6, 6, 0, 1, 0x01, 3, static_cast<uint8_t>(kTopPadding), static_cast<uint8_t>(kTopPadding >> 8)};
    ASSERT_TRUE(GiveTextFrom(streams, 0, grpprl));
    const CString path = folder.PathOf(L"spread.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));
    const CTable* table = FirstTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetRowCount(), 3);
    const CTableCell& merged = *table->GetRowAt(0)->GetCellAt(0);
    ASSERT_EQ(CellText(merged), L"merged");
    const auto height = [&](int row) { return table->GetRowAt(row)->GetLastCell()->GetFrame().GetRect().Height(); };
    // The first rows keep the height of their own text; the last takes the rest of the merged cell's.
    EXPECT_LT(height(0), kTopPadding);
    EXPECT_EQ(height(0), height(1));
    EXPECT_GT(height(2), height(1));
    EXPECT_GT(merged.GetFrame().GetRect().Height(), kTopPadding);
    EXPECT_EQ(merged.GetBottom(), table->GetRowAt(2)->GetCellAt(0)->GetBottom());
}

// A cell merged over rows of set heights sets the height of all of them; in a row that holds a floating object the
// cells keep their text at the top.
TEST_F(WordImportTest, GivesAMergedCellTheSetHeightsOfItsRows)
{
    ASSERT_TRUE(Read(L"aligned.doc"));
    const CTable* table = FirstTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetRowCount(), 3);
    const CTableCell& merged = *table->GetRowAt(0)->GetCellAt(0);
    ASSERT_EQ(CellText(merged), L"merged");
    int rowsSet = 0;
    for (int row = 0; row < 3; ++row)
    {
        const CTableCell& cell = *table->GetRowAt(row)->GetLastCell();
        EXPECT_GT(cell.GetSetHeight(), 0);
        rowsSet += cell.GetSetHeight();
    }
    // 1, 1.5 and 2 cm.
    EXPECT_NEAR(rowsSet, 2552, 60);
    EXPECT_EQ(merged.GetSetHeight(), rowsSet);
    EXPECT_EQ(merged.GetFrame().GetVerticalAlign(), VerticalAlign::Center);
    EXPECT_EQ(table->GetRowAt(0)->GetLastCell()->GetFrame().GetVerticalAlign(), VerticalAlign::Center);
    EXPECT_EQ(table->GetRowAt(1)->GetLastCell()->GetFrame().GetVerticalAlign(), VerticalAlign::Top);
    EXPECT_EQ(table->GetRowAt(2)->GetLastCell()->GetFrame().GetVerticalAlign(), VerticalAlign::Center);
}

TEST_F(WordImportTest, PutsFootnotesInTheNoteAreaWithTheirMarkers)
{
    ASSERT_TRUE(Read(L"rich.doc"));
    const auto isMarker = [&](const CCharCell& cell, CellFlag kind) {
        const CCharFormat& format = body.GetCharFormats().GetAt(cell.formatIndex);
        return format.kind == CellKind::NoteMark && format.flags == kind;
    };
    const std::vector<CCharCell> cells = BodyCells();
    ASSERT_EQ(
        std::ranges::count_if(cells, [&](const CCharCell& cell) { return isMarker(cell, CellFlag::FootnoteRef); }), 1);
    EXPECT_EQ(
        std::ranges::find_if(cells, [&](const CCharCell& cell) { return isMarker(cell, CellFlag::FootnoteRef); })->code,
        1);
    EXPECT_EQ(body.GetNoteSettings().GetFootnotes().noteCount, 1);
    EXPECT_EQ(BodyText().find(L"The note text."), std::wstring::npos);

    const CFrame* area = body.GetBodyPages().GetLastPage()->GetNoteFrame();
    ASSERT_TRUE(area);
    std::wstring text;
    bool marked = false;
    for (const CLine& line : *area->GetLines())
    {
        for (const CCharCell& cell : line.GetCells())
        {
            marked = marked || (isMarker(cell, CellFlag::FootnoteNumber) && cell.code == 1);
            if (cell.IsText(body.GetCharFormats()) && cell.code != kParagraphEndCode)
                text += cell.code;
        }
        EXPECT_EQ(line.GetNoteNumber(), 1);
    }
    EXPECT_TRUE(marked);
    EXPECT_NE(text.find(L"The note text."), std::wstring::npos);
}

TEST_F(WordImportTest, PutsHeadersAndFootersOnThePagesTheyServe)
{
    ASSERT_TRUE(Read(L"headers.doc"));
    CPageArray& pages = body.GetBodyPages();
    ASSERT_EQ(pages.GetCount(), 3);
    EXPECT_EQ(FrameText(pages.GetPage(1)->GetHeaderFrame()), L"Odd head");
    EXPECT_EQ(FrameText(pages.GetPage(2)->GetHeaderFrame()), L"Even head");
    EXPECT_EQ(FrameText(pages.GetPage(3)->GetHeaderFrame()), L"Odd head");
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(FrameText(pages.GetPage(number)->GetFooterFrame()), L"Page #") << number;
    EXPECT_EQ(BodyText(), L"First page.\nSecond page.\nThird page.\n");
    // Each paragraph is on the page that its break starts.
    for (int number = 1; number <= 3; ++number)
    {
        const CLine* line = pages.GetPage(number)->GetFirstLine();
        ASSERT_TRUE(line) << number;
        EXPECT_EQ(line->GetCellAt(0)->code, std::wstring_view(L"FST")[number - 1]) << number;
    }
}

// In a header, a note separator hides the text up to the next continuation mark; the text after that mark shows.
TEST_F(WordImportTest, ShowsHeaderTextAfterTheEndOfAHiddenStretch)
{
    StreamMap streams = ReadStreams(FixturePath(L"headers.doc"));
    ByteVector& text = streams[L"WordDocument"];
    const std::wstring_view head = L"Odd head";
    const std::wstring_view hidden = L"O\x03"
                                     L"d\x04head";
    auto found = std::ranges::search(text, Utf16Bytes(head));
    ByteVector replacement = Utf16Bytes(hidden);
    if (found.empty())
    {
        found = std::ranges::search(text, ByteVector(head.begin(), head.end()));
        replacement.assign(hidden.begin(), hidden.end());
    }
    ASSERT_FALSE(found.empty());
    std::ranges::copy(replacement, found.begin());
    const CString path = folder.PathOf(L"hidden-head.doc");
    WriteCompoundFile(path, streams);
    CDocBody read;
    ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
    EXPECT_EQ(FrameText(read.GetBodyPages().GetPage(1)->GetHeaderFrame(), &read), L"Ohead");
    EXPECT_EQ(FrameText(read.GetBodyPages().GetPage(2)->GetHeaderFrame(), &read), L"Even head");
}

// A later section whose stories are empty repeats those of the section before, also of one that starts no page of its
// own; with facing pages an even page without an even story has no header.
TEST_F(WordImportTest, RepeatsAndPairsHeadersAsTheirSectionsSay)
{
    ASSERT_TRUE(Read(L"continued.doc"));
    ASSERT_EQ(body.GetBodyPages().GetCount(), 1);
    EXPECT_EQ(FrameText(body.GetBodyPages().GetPage(1)->GetHeaderFrame()), L"Band head");

    // The even header of the first section made empty: its text becomes the odd header's.
    StreamMap streams = ReadStreams(FixturePath(L"headers.doc"));
    CHeaderCps cps(streams);
    ASSERT_GE(cps.GetCount(), 13u);
    cps.Set(7, cps.Get(6));
    const CString path = folder.PathOf(L"odd-only.doc");
    WriteCompoundFile(path, streams);
    CDocBody oddOnly;
    ASSERT_TRUE(CWordFilter(oddOnly, nullptr).Import(path, document));
    CPageArray& pages = oddOnly.GetBodyPages();
    ASSERT_EQ(pages.GetCount(), 3);
    EXPECT_EQ(FrameText(pages.GetPage(1)->GetHeaderFrame(), &oddOnly), L"Even headOdd head");
    EXPECT_EQ(pages.GetPage(2)->GetHeaderFrame(), nullptr);
    EXPECT_EQ(FrameText(pages.GetPage(3)->GetHeaderFrame(), &oddOnly), L"Even headOdd head");
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(FrameText(pages.GetPage(number)->GetFooterFrame(), &oddOnly), L"Page #") << number;
}

// A header that a landscape section repeats from a portrait one stands within the landscape page's margins.
TEST_F(WordImportTest, LaysARepeatedHeaderWithinTheMarginsOfItsPages)
{
    StreamMap streams = ReadStreams(FixturePath(L"turned.doc"));
    CHeaderCps cps(streams);
    ASSERT_GE(cps.GetCount(), 19u);
    // The second section's odd header made empty; its text goes to its even header, which is not used.
    cps.Set(13, cps.Get(14));
    const CString path = folder.PathOf(L"repeated.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));
    const CPageArray& pages = body.GetBodyPages();
    ASSERT_EQ(pages.GetCount(), 2);
    for (const CPage* page : {pages.GetPage(1), pages.GetLastPage()})
    {
        const CFrame* header = page->GetHeaderFrame();
        ASSERT_TRUE(header);
        EXPECT_EQ(FrameText(header), L"Portrait head");
        EXPECT_EQ(header->GetRect().left, page->GetBodyFrames().GetHead()->GetRect().left);
        EXPECT_EQ(header->GetRect().right, page->GetBodyFrames().GetTail()->GetRect().right);
    }
}

TEST_F(WordImportTest, KeepsInlinePicturesWithTheirOwnBytes)
{
    ASSERT_TRUE(Read(L"picture.doc"));
    const CPictureFrame* picture = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        picture = picture ? picture : frame.AsPicture();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->IsInline());
    const std::vector<CCharCell> cells = BodyCells();
    EXPECT_NE(std::ranges::find_if(cells,
                                   [&](const CCharCell& cell) {
                                       return cell.GetKind(body.GetCharFormats()) == CellKind::Anchor &&
                                              cell.code == ToAnchorId(picture->GetId());
                                   }),
              cells.end());
    const CPictureEntry* entry = body.GetPictures().FindById(picture->GetPictureId());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetType(), PictureType::Png);
    const std::optional<ByteVector> source = ReadFileBytes(FixturePath(L"dot.png"));
    ASSERT_TRUE(source);
    const CGlobalLock stored(entry->GetData());
    EXPECT_TRUE(std::ranges::equal(stored.GetBytes(), *source));
}

// An inline picture whose shape crops half on the left shows its right half.
TEST_F(WordImportTest, CropsAnInlinePictureByItsShape)
{
    StreamMap streams = ReadStreams(FixturePath(L"picture.doc"));
    ByteVector& data = streams[L"Data"];
    // The first property of the inline shape becomes cropFromLeft 0.5.
    constexpr uint8_t kProperties[] = {0x0B, 0xF0};
    const auto found = std::ranges::search(data, kProperties);
    ASSERT_FALSE(found.empty());
    const size_t first = static_cast<size_t>(found.begin() - data.begin()) + 6;
    ASSERT_LE(first + 6, data.size());
    PutUInt16LE(data.data() + first, 258);
    PutUInt32LE(data.data() + first + 2, 0x8000);
    // The descriptor in front of it cuts the same half, in twips; the frame is as wide as the rest.
    const uint16_t goalWidth = ReadLE16(data, 28);
    const uint16_t scaleX = ReadLE16(data, 32);
    PutUInt16LE(data.data() + 36, static_cast<uint16_t>(goalWidth / 2));
    const CString path = folder.PathOf(L"cropped.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));

    const CPictureFrame* picture = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        picture = picture ? picture : frame.AsPicture();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->IsInline());
    ASSERT_TRUE(picture->GetSourceRect());
    EXPECT_EQ(*picture->GetSourceRect(), CRect(500, 0, 500, 1000));
    EXPECT_EQ(picture->GetRect().Width(), (goalWidth - goalWidth / 2) * scaleX / 1000);
}

// An inline picture character whose shape has no picture after it shows the shape, at the picture's size.
TEST_F(WordImportTest, DrawsTheShapeOfAnInlinePictureWithoutItsPicture)
{
    StreamMap streams = ReadStreams(FixturePath(L"picture.doc"));
    ByteVector& data = streams[L"Data"];
    // The shape becomes a rectangle, and the store entry after its container another record.
    constexpr uint8_t kShape[] = {0x0A, 0xF0};
    constexpr uint8_t kEntry[] = {0x07, 0xF0};
    const auto shape = std::ranges::search(data, kShape);
    const auto entry = std::ranges::search(data, kEntry);
    ASSERT_FALSE(shape.empty());
    ASSERT_FALSE(entry.empty());
    PutUInt16LE(&*shape.begin() - 2, (1 << 4) | 2);
    PutUInt16LE(&*entry.begin(), 0xF010);
    const uint16_t goalWidth = ReadLE16(data, 28);
    const uint16_t scaleX = ReadLE16(data, 32);
    const CString path = folder.PathOf(L"shape-only.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));

    const CFrame* found = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        found = found ? found : &frame;
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->AsPicture());
    EXPECT_TRUE(found->IsInline());
    EXPECT_TRUE(found->IsTextBox());
    ASSERT_TRUE(found->GetShape());
    EXPECT_EQ(found->GetShape()->GetType(), ShapeType::Rectangle);
    EXPECT_EQ(found->GetRect().Width(), goalWidth * scaleX / 1000);
    const std::vector<CCharCell> cells = BodyCells();
    EXPECT_NE(std::ranges::find_if(cells,
                                   [&](const CCharCell& cell) {
                                       return cell.GetKind(body.GetCharFormats()) == CellKind::Anchor &&
                                              cell.code == ToAnchorId(found->GetId());
                                   }),
              cells.end());
}

// A descriptor of the older kind is followed by a plain metafile, which is kept whole; what follows it in place of
// a metafile (a bitmap, as older writers stored them) makes no picture.
TEST_F(WordImportTest, TakesOnlyAMetafileAfterAnOlderPictureDescriptor)
{
    // A metafile of a header and the closing record; a bitmap's info header.
    const ByteVector metafile = Hex("0100 0900 0003 0c000000 0000 03000000 0000 03000000 0000");
    const ByteVector bitmap = Hex("28000000 08000000 08000000 0100 1800 00000000 00000000 00000000 00000000 "
                                  "00000000 00000000");
    for (const ByteVector* follows : {&metafile, &bitmap})
    {
        SCOPED_TRACE(follows == &metafile ? "metafile" : "bitmap");
        StreamMap streams = ReadStreams(FixturePath(L"picture.doc"));
        ByteVector& data = streams[L"Data"];
        const uint16_t headerSize = ReadLE16(data, 4);
        ASSERT_LE(headerSize + follows->size(), data.size());
        constexpr uint16_t kAnisotropic = 8; // a mapping mode of a metafile picture
        PutUInt16LE(data.data() + 6, kAnisotropic);
        PutUInt32LE(data.data(), static_cast<uint32_t>(headerSize + follows->size()));
        std::ranges::copy(*follows, data.begin() + headerSize);
        const CString path = folder.PathOf(L"older.doc");
        WriteCompoundFile(path, streams);
        CDocBody read;
        ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));

        const CPictureFrame* picture = nullptr;
        for (const CFrame& frame : read.GetFloatingFrames())
            picture = picture ? picture : frame.AsPicture();
        if (follows == &bitmap)
        {
            EXPECT_FALSE(picture);
            continue;
        }
        ASSERT_TRUE(picture);
        const CPictureEntry* entry = read.GetPictures().FindById(picture->GetPictureId());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->GetType(), PictureType::Wmf);
        const CGlobalLock stored(entry->GetData());
        EXPECT_TRUE(std::ranges::equal(stored.GetBytes(), metafile));
    }
}

// A link whose result is only a picture is bound to the picture's frame, and marks no text.
TEST_F(WordImportTest, BindsALinkOverAPictureToItsFrame)
{
    ASSERT_TRUE(Read(L"linked.doc"));
    const CPictureFrame* picture = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        picture = picture ? picture : frame.AsPicture();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->HasFlag(FrameFlag::Hyperlink));
    std::vector<const CFieldHyper*> links;
    for (const auto& field : body.GetFields())
    {
        if (const auto* link = dynamic_cast<const CFieldHyper*>(field.get()))
            links.push_back(link);
    }
    ASSERT_EQ(links.size(), 1u);
    const CFieldHyper* link = links.front();
    EXPECT_EQ(link->GetFrameId(), picture->GetId());
    EXPECT_EQ(link->GetLinkKind(), LinkKind::WebAddress);
    EXPECT_EQ(link->GetLink().View(), L"https://example.test/dot");
    for (const CCharCell& cell : BodyCells())
        EXPECT_NE(cell.GetKind(body.GetCharFormats()), CellKind::Field);
    EXPECT_EQ(BodyText(), L"Before after.\n");
}

// A macro button that stands for a web page's anchor shows the words after the macro's name and its picture.
TEST_F(WordImportTest, ShowsTheTextOfAnAnchorsMacroButton)
{
    StreamMap streams = ReadStreams(FixturePath(L"linked.doc"));
    ByteVector& text = streams[L"WordDocument"];
    // The link's instruction becomes a macro button of the same length.
    const std::wstring_view link = L" HYPERLINK \"https://example.test/dot\"";
    const std::wstring_view button = L" MACROBUTTON HtmlResAnchor Go to top!";
    ASSERT_EQ(link.size(), button.size());
    ByteVector linkBytes;
    for (const wchar_t c : link)
        linkBytes.insert(linkBytes.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)});
    const auto found = std::ranges::search(text, linkBytes);
    ASSERT_FALSE(found.empty());
    auto at = found.begin();
    for (const wchar_t c : button)
    {
        *at++ = static_cast<uint8_t>(c);
        *at++ = static_cast<uint8_t>(c >> 8);
    }
    const CString path = folder.PathOf(L"button.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));
    EXPECT_EQ(BodyText(), L"Before Go to top!after.\n");
    int anchors = 0;
    for (const CCharCell& cell : BodyCells())
        anchors += cell.GetKind(body.GetCharFormats()) == CellKind::Anchor ? 1 : 0;
    // The picture of its result stands in the text; the link's data that the instruction still names is no picture.
    EXPECT_EQ(anchors, 1);
}

TEST_F(WordImportTest, SurvivesDamagedDocuments)
{
    // A copy that cannot be read is reported.
    dialogs.AllowUnexpected();
    std::mt19937 random(1234);
    for (const wchar_t* name : {L"basic.doc", L"rich.doc", L"headers.doc", L"picture.doc", L"shapes.doc", L"bands.doc",
                                L"line.doc", L"group.doc", L"notes.doc", L"nested.doc", L"sections.doc"})
    {
        const StreamMap streams = ReadStreams(FixturePath(name));
        ASSERT_FALSE(streams.empty()) << name;
        for (int copy = 0; copy < 40; ++copy)
        {
            StreamMap damaged = streams;
            auto stream = damaged.begin();
            std::advance(stream, random() % damaged.size());
            Damage(stream->second, random);
            const CString path = folder.PathOf(L"damaged.doc");
            WriteCompoundFile(path, damaged);
            CDocBody scratch;
            CWordFilter(scratch, nullptr).Import(path, document);
            if (copy % 8 == 0)
                document.OpenByType(path, DocFileType::Word);
        }
    }
    // What a damaged file left behind does not touch the next one.
    ASSERT_TRUE(Read(L"basic.doc"));
    EXPECT_EQ(BodyText(), L"Bold title\n한글 right\nHanging italic text\n바탕 font and red\nlink bookmarked\n");
}

TEST_F(WordImportTest, RefusesWhatIsNotAWordDocument)
{
    EXPECT_FALSE(CWordFilter(body, nullptr)
                     .Import(folder.Write(L"plain.doc", std::string_view("not a compound file")), document));
    StreamMap streams = ReadStreams(FixturePath(L"basic.doc"));
    streams.erase(L"1Table");
    streams.erase(L"0Table");
    const CString noTable = folder.PathOf(L"notable.doc");
    WriteCompoundFile(noTable, streams);
    CDocBody other;
    EXPECT_FALSE(CWordFilter(other, nullptr).Import(noTable, document));
}

TEST_F(WordImportTest, PlacesFloatingPicturesAndTextBoxes)
{
    ASSERT_TRUE(Read(L"shapes.doc"));
    const CPictureFrame* picture = nullptr;
    const CFrame* box = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
    {
        picture = picture ? picture : frame.AsPicture();
        box = box || !frame.IsTextBox() ? box : &frame;
    }
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->IsFloating());
    EXPECT_NEAR(picture->GetRect().Width(), 1134, 20); // 2 cm
    const CPictureEntry* entry = body.GetPictures().FindById(picture->GetPictureId());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetType(), PictureType::Png);

    ASSERT_TRUE(box);
    std::wstring text;
    for (const CLine& line : *box->GetLines())
    {
        for (const CCharCell& cell : line.GetCells())
        {
            if (cell.IsText(body.GetCharFormats()) && cell.code != kParagraphEndCode)
                text += cell.code;
        }
    }
    EXPECT_EQ(text, L"Inside the box");
    // The text of the box is not in the body, which holds the anchors of both.
    EXPECT_EQ(BodyText(), L"Text with a floating picture.\nAnd a box.\n");
    const std::vector<CCharCell> cells = BodyCells();
    EXPECT_EQ(
        std::ranges::count_if(
            cells, [&](const CCharCell& cell) { return cell.GetKind(body.GetCharFormats()) == CellKind::Anchor; }),
        2);
}

// A floating picture takes the properties of its shape: its place behind the text, its flips and its wrap distances.
TEST_F(WordImportTest, GivesAFloatingPictureItsShapesProperties)
{
    StreamMap streams = ReadStreams(FixturePath(L"shapes.doc"));
    ByteVector& table = streams[L"1Table"];
    // The picture's shape record (instance 75), then its properties.
    constexpr uint8_t kPictureShape[] = {0xB2, 0x04, 0x0A, 0xF0};
    const auto found = std::ranges::search(table, kPictureShape);
    ASSERT_FALSE(found.empty());
    const size_t shapeAt = static_cast<size_t>(found.begin() - table.begin());
    constexpr size_t kFlipVertical = 0x80;
    table[shapeAt + 12] |= kFlipVertical;
    const size_t propertiesAt = shapeAt + 16;
    ASSERT_EQ(ReadLE16(table, propertiesAt + 2), 0xF00B);
    // Five properties other than the picture's own become the wrap distances (in EMU) and the shape flag word.
    const std::pair<uint16_t, uint32_t> properties[] = {
        {900, 180000}, {901, 90000}, {902, 360000}, {903, 270000}, {831, 1}};
    constexpr uint16_t kPictureIndex = 260;
    const size_t propertyCount = ReadLE16(table, propertiesAt) >> 4;
    size_t given = 0;
    for (size_t i = 0; i < propertyCount && given < std::size(properties); ++i)
    {
        uint8_t* entry = table.data() + propertiesAt + 8 + 6 * i;
        if ((ReadLE16(table, propertiesAt + 8 + 6 * i) & 0x3FFF) == kPictureIndex)
            continue;
        PutUInt16LE(entry, properties[given].first);
        PutUInt32LE(entry + 2, properties[given].second);
        ++given;
    }
    ASSERT_EQ(given, std::size(properties));
    // The picture's anchor does not put it below the text; only its flag word does.
    const ByteVector& fib = streams[L"WordDocument"];
    const uint32_t anchors = ReadLE32(fib, FibFcOffset(FibTable::PlcSpaMom));
    const uint32_t anchorsSize = ReadLE32(fib, FibLcbOffset(FibTable::PlcSpaMom));
    constexpr size_t kAnchorSize = 26, kAnchorFlagsAt = 20;
    constexpr uint16_t kBelowText = 0x4000;
    const size_t count = (anchorsSize - 4) / (4 + kAnchorSize);
    for (size_t i = 0; i < count; ++i)
    {
        uint8_t* flags = table.data() + anchors + 4 * (count + 1) + kAnchorSize * i + kAnchorFlagsAt;
        PutUInt16LE(flags,
                    static_cast<uint16_t>(ReadLE16(table, static_cast<size_t>(flags - table.data())) & ~kBelowText));
    }
    const CString path = folder.PathOf(L"pictureshape.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));

    const CPictureFrame* picture = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        picture = picture ? picture : frame.AsPicture();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->HasFlag(FrameFlag::BehindText));
    // 0.5 cm, 0.25 cm, 1 cm and 0.75 cm.
    EXPECT_EQ(picture->GetMargins(), CRect(283, 142, 567, 425));
    ASSERT_TRUE(picture->GetShape());
    EXPECT_TRUE(picture->GetShape()->GetMirrors().mirroredVertical);
    // No line is drawn round a picture whose shape has none, and the picture fills its outline.
    EXPECT_EQ(picture->GetShape()->GetLine().GetColor(), kNoColor);
    EXPECT_EQ(picture->GetShape()->GetFill().GetType(), FillType::Picture);
}

TEST_F(WordImportTest, PutsOtherColumnsAfterAContinuousBreakInABandOfTheirOwn)
{
    ASSERT_TRUE(Read(L"bands.doc"));
    ASSERT_EQ(body.GetBodyPages().GetCount(), 1);
    const CPage& page = *body.GetBodyPages().GetPage(1);
    EXPECT_EQ(page.GetColumns().GetBandCount(), 3);
    EXPECT_EQ(page.GetColumns().GetColumnCount(1), 2);
    ASSERT_EQ(page.GetBodyFrames().GetCount(), 4);
    std::vector<std::wstring> texts;
    for (const CFrame& frame : page.GetBodyFrames())
    {
        std::wstring text;
        for (const CLine& line : *frame.GetLines())
        {
            for (const CCharCell& cell : line.GetCells())
            {
                if (cell.IsText(body.GetCharFormats()))
                    text += cell.code == kParagraphEndCode ? L'|' : cell.code;
            }
        }
        texts.push_back(text);
    }
    EXPECT_EQ(texts.front(), L"A title across the page.|");
    EXPECT_EQ(texts[1], L"Left column text.|More text in columns.|");
    EXPECT_EQ(texts.back(), L"Across the page again.|");
    const CFrame& title = *page.GetBodyFrames().GetHead();
    EXPECT_EQ(title.GetRect().bottom, page.GetBodyFrames().GetHead()->GetNext()->GetRect().top);
}

// A section mark ends its paragraph, even where the next section goes on in the same columns.
TEST_F(WordImportTest, EndsTheParagraphAtAContinuousSectionBreak)
{
    ASSERT_TRUE(Read(L"joined.doc"));
    EXPECT_EQ(BodyText(), L"Before the section.\nInside it.\nAfter it.\n");
    EXPECT_EQ(body.GetBodyPages().GetCount(), 1);
}

TEST_F(WordImportTest, ShadesAShapeThatIsShaded)
{
    ASSERT_TRUE(Read(L"gradient.doc"));
    const CFrame* shaded = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        if (frame.GetShape())
            shaded = &frame;
    ASSERT_TRUE(shaded);
    const CFillStyle& fill = shaded->GetShape()->GetFill();
    EXPECT_EQ(fill.GetType(), FillType::Gradient);
    EXPECT_NE(fill.GetGradient().gradientType, GradientType::None);
}

// A box that lets all through has no fill, where one of half the opacity is drawn with half its dots: a fill of
// half the dots over the first would hide what stands behind it.
TEST_F(WordImportTest, LeavesABoxThatLetsAllThroughUnfilled)
{
    ASSERT_TRUE(Read(L"seethrough.doc"));
    std::map<std::wstring, const CFillStyle*> fills;
    for (const CFrame& frame : body.GetFloatingFrames())
    {
        if (frame.GetShape())
            fills[FrameText(&frame)] = &frame.GetShape()->GetFill();
    }
    ASSERT_EQ(fills.size(), 2u);
    ASSERT_TRUE(fills.contains(L"Clear box") && fills.contains(L"Half box"));
    EXPECT_FALSE(fills[L"Clear box"]->IsPresent());
    EXPECT_TRUE(fills[L"Half box"]->IsPresent());
    EXPECT_EQ(fills[L"Half box"]->GetType(), FillType::Pattern);
}

// A fill type that the editor has no kind for (9, the background's) leaves the fill that the shape has.
TEST_F(WordImportTest, KeepsAShapesFillForAFillTypeWithoutAKind)
{
    StreamMap streams = ReadStreams(FixturePath(L"gradient.doc"));
    ByteVector& table = streams[L"1Table"];
    // The shaded shape's properties: the last one after its fill type becomes a second fill type.
    constexpr uint8_t kProperties[] = {0x0B, 0xF0};
    constexpr uint16_t kFillType = 384;
    bool given = false;
    for (auto at = table.begin(); !given;)
    {
        const auto found = std::search(at, table.end(), std::begin(kProperties), std::end(kProperties));
        if (found == table.end())
            break;
        const size_t header = static_cast<size_t>(found - table.begin()) - 2;
        const size_t count = ReadLE16(table, header) >> 4;
        std::optional<size_t> fillType;
        for (size_t i = 0; i < count; ++i)
        {
            const size_t entry = header + 8 + 6 * i;
            if ((ReadLE16(table, entry) & 0x3FFF) == kFillType)
                fillType = i;
        }
        if (fillType && *fillType + 1 < count)
        {
            const size_t last = header + 8 + 6 * (count - 1);
            PutUInt16LE(table.data() + last, kFillType);
            PutUInt32LE(table.data() + last + 2, 9);
            given = true;
        }
        at = found + 2;
    }
    ASSERT_TRUE(given);
    const CString path = folder.PathOf(L"background.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));
    const CFrame* shaded = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        shaded = frame.GetShape() ? &frame : shaded;
    ASSERT_TRUE(shaded);
    EXPECT_EQ(shaded->GetShape()->GetFill().GetType(), FillType::Gradient);
}

// The second colour of a gradient can be made from its first: lightened, darkened, or given as it is.
TEST_F(WordImportTest, DerivesAGradientsSecondColourFromItsFirst)
{
    const StreamMap original = ReadStreams(FixturePath(L"gradient.doc"));
    // The fill is blue; its back colour (property 387) is red.
    const ByteVector backColour = Hex("8301FF000000");
    const struct
    {
        uint32_t value;
        COLORREF expected;
    } cases[] = {
        {0x000000FF, RGB(255, 0, 0)},
        {0x106602F0, RGB(153, 153, 255)}, // the fill colour lightened by 0x66
        {0x108001F0, RGB(0, 0, 128)},     // darkened to 0x80 / 0xFF
        {0x108021F0, RGB(255, 255, 127)}, // darkened, then inverted
    };
    for (const auto& item : cases)
    {
        StreamMap streams = original;
        ByteVector& table = streams.at(L"1Table");
        const auto found = std::search(table.begin(), table.end(), backColour.begin(), backColour.end());
        ASSERT_NE(found, table.end());
        PutUInt32LE(&*(found + 2), item.value);
        const CString path = folder.PathOf(L"derived.doc");
        WriteCompoundFile(path, streams);
        CDocBody read;
        ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
        const CFrame* shaded = nullptr;
        for (const CFrame& frame : read.GetFloatingFrames())
            if (frame.GetShape())
                shaded = &frame;
        ASSERT_TRUE(shaded);
        EXPECT_EQ(shaded->GetShape()->GetFill().GetColor(), RGB(0, 0, 255));
        EXPECT_EQ(shaded->GetShape()->GetFill().GetBackColor(), item.expected) << std::hex << item.value;
    }
}

// A shape's perspective properties are carried in its perspective block as stored; the ids of the perspective and
// 3-D ranges that name no value make no block.
TEST_F(WordImportTest, KeepsTheValuesOfAShapesPerspective)
{
    const StreamMap original = ReadStreams(FixturePath(L"gradient.doc"));
    const ByteVector backColour = Hex("8301FF000000");
    std::unique_ptr<CDocBody> read;
    // The shape of the file with the back colour's property replaced by this one.
    const auto importWith = [&](uint16_t id, int32_t value) -> const CShape* {
        StreamMap streams = original;
        ByteVector& table = streams.at(L"1Table");
        const auto found = std::search(table.begin(), table.end(), backColour.begin(), backColour.end());
        if (found == table.end())
            return nullptr;
        found[0] = static_cast<uint8_t>(id);
        found[1] = static_cast<uint8_t>(id >> 8);
        PutUInt32LE(&*(found + 2), static_cast<uint32_t>(value));
        const CString path = folder.PathOf(L"perspective.doc");
        WriteCompoundFile(path, streams);
        read = std::make_unique<CDocBody>();
        if (!CWordFilter(*read, nullptr).Import(path, document))
            return nullptr;
        const CShape* shape = nullptr;
        for (const CFrame& frame : read->GetFloatingFrames())
            shape = frame.GetShape() ? frame.GetShape() : shape;
        return shape;
    };
    const struct
    {
        uint16_t id;
        int32_t value;
        double CShapePerspective::*field;
    } cases[] = {
        {0x0243, 0x00018000, &CShapePerspective::scaleXToX},
        {0x0248, -1200, &CShapePerspective::perspectiveY},
        {0x024B, 0x4000, &CShapePerspective::originY},
    };
    for (const auto& item : cases)
    {
        const CShape* shape = importWith(item.id, item.value);
        ASSERT_TRUE(shape);
        ASSERT_TRUE(shape->GetPerspective()) << std::hex << item.id;
        EXPECT_TRUE(shape->GetEffectFlags().Has(ShapeEffect::EffectPerspective));
        EXPECT_EQ(shape->GetPerspective()->*item.field, item.value) << std::hex << item.id;
    }
    for (const uint16_t unnamed : {0x0258, 0x028A, 0x02E0})
    {
        const CShape* shape = importWith(unnamed, 1);
        ASSERT_TRUE(shape);
        EXPECT_FALSE(shape->GetPerspective()) << std::hex << unnamed;
        EXPECT_FALSE(shape->GetEffectFlags().Has(ShapeEffect::EffectPerspective)) << std::hex << unnamed;
        EXPECT_FALSE(shape->Get3DProps()) << std::hex << unnamed;
        EXPECT_FALSE(shape->Get3DStyle()) << std::hex << unnamed;
    }
}

// The editor keeps no rotation: a half turn is drawn as both flips, a quarter turn as the flip that comes nearest.
TEST_F(WordImportTest, MirrorsAShapeTurnedHalfWayRound)
{
    const StreamMap original = ReadStreams(FixturePath(L"gradient.doc"));
    const ByteVector backColour = Hex("8301FF000000");
    const struct
    {
        int degrees;
        bool horizontal, vertical;
    } cases[] = {{180, true, true}, {90, false, true}, {270, false, true}, {0, false, false}};
    for (const auto& item : cases)
    {
        StreamMap streams = original;
        ByteVector& table = streams.at(L"1Table");
        const auto found = std::search(table.begin(), table.end(), backColour.begin(), backColour.end());
        ASSERT_NE(found, table.end());
        constexpr uint8_t kRotation = 4;
        found[0] = kRotation;
        found[1] = 0;
        PutUInt32LE(&*(found + 2), static_cast<uint32_t>(item.degrees) << 16);
        const CString path = folder.PathOf(L"turned-shape.doc");
        WriteCompoundFile(path, streams);
        CDocBody read;
        ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
        const CShape* shape = nullptr;
        for (const CFrame& frame : read.GetFloatingFrames())
            shape = frame.GetShape() ? frame.GetShape() : shape;
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->GetMirrors().mirroredHorizontal, item.horizontal) << item.degrees;
        EXPECT_EQ(shape->GetMirrors().mirroredVertical, item.vertical) << item.degrees;
    }
}

TEST_F(WordImportTest, DrawsLinesBetweenTheCornersThatTheirFlipsName)
{
    ASSERT_TRUE(Read(L"line.doc"));
    const CFrame* frame = nullptr;
    for (const CFrame& candidate : body.GetFloatingFrames())
        frame = frame || !candidate.Is(CFrameType::Line) ? frame : &candidate;
    ASSERT_TRUE(frame);
    const auto* line = dynamic_cast<const CDrawLine*>(frame->GetFigure());
    ASSERT_TRUE(line);
    const CRect rect = frame->GetRect();
    EXPECT_NEAR(rect.Width(), 2268, 30); // 4 cm
    // From bottom left up to top right.
    EXPECT_EQ(line->GetStart(), CPoint(0, rect.Height()));
    EXPECT_EQ(line->GetEnd(), CPoint(rect.Width(), 0));
    EXPECT_EQ(line->GetLine().GetColor(), RGB(255, 0, 0));
    EXPECT_NEAR(line->GetLine().GetWidth(), 57, 3); // 1 mm
}

// A line's rectangle is measured from what its anchor names: from the page it is the anchor's rectangle itself.
TEST_F(WordImportTest, PlacesALineFromItsAnchorsBase)
{
    StreamMap streams = ReadStreams(FixturePath(L"line.doc"));
    const ByteVector& main = streams.at(L"WordDocument");
    ByteVector& table = streams.at(L"1Table");
    const uint32_t fc = ReadLE32(main, FibFcOffset(FibTable::PlcSpaMom));
    ASSERT_EQ(ReadLE32(main, FibLcbOffset(FibTable::PlcSpaMom)), 4u * 2 + 26);
    const size_t flags = fc + 8 + 20;
    ASSERT_LE(flags + 2, table.size());
    const CRect anchor(ReadLE32Signed(table, fc + 12), ReadLE32Signed(table, fc + 16), ReadLE32Signed(table, fc + 20),
                       ReadLE32Signed(table, fc + 24));
    const struct
    {
        int bx, by;
        CSize shift; // from the anchor's rectangle
    } cases[] = {
        {1, 1, {0, 0}},       // page, page
        {0, 0, {1134, 1134}}, // margin, margin: 2 cm each way
    };
    for (const auto& item : cases)
    {
        const uint16_t word = ReadLE16(table, flags);
        const uint16_t patched = static_cast<uint16_t>((word & ~0x1E) | item.bx << 1 | item.by << 3);
        table[flags] = static_cast<uint8_t>(patched);
        table[flags + 1] = static_cast<uint8_t>(patched >> 8);
        const CString path = folder.PathOf(L"line.doc");
        WriteCompoundFile(path, streams);
        CDocBody read;
        ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
        const CFrame* line = nullptr;
        for (const CFrame& frame : read.GetFloatingFrames())
            line = line || !frame.Is(CFrameType::Line) ? line : &frame;
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetRect(), anchor + CPoint(item.shift.cx, item.shift.cy)) << item.bx << item.by;
    }
}

TEST_F(WordImportTest, MapsTheMembersOfAGroupOntoItsRectangle)
{
    ASSERT_TRUE(Read(L"group.doc"));
    const CFrame* group = nullptr;
    for (const CFrame& frame : body.GetFloatingFrames())
        group = group || !frame.IsGroup() ? group : &frame;
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetMembers()->GetCount(), 2);
    const CFrame& rect = *group->GetMembers()->GetHead();
    const CFrame& ellipse = *group->GetMembers()->GetTail();
    // 2 cm and 1 cm wide, 1 cm apart, spanning the group.
    EXPECT_EQ(rect.GetRect().left, group->GetRect().left);
    EXPECT_EQ(ellipse.GetRect().right, group->GetRect().right);
    EXPECT_NEAR(rect.GetRect().Width(), 1134, 20);
    EXPECT_NEAR(ellipse.GetRect().left - rect.GetRect().right, 567, 20);
    ASSERT_TRUE(rect.GetShape());
    EXPECT_EQ(rect.GetShape()->GetFill().GetColor(), RGB(0, 255, 0));
}

TEST_F(WordImportTest, NumbersNotesAndMakesCommentsMemos)
{
    ASSERT_TRUE(Read(L"notes.doc"));
    const CFrame* area = body.GetBodyPages().GetLastPage()->GetNoteFrame();
    ASSERT_TRUE(area);
    std::map<int, std::wstring> notes;
    for (const CLine& line : *area->GetLines())
    {
        for (const CCharCell& cell : line.GetCells())
        {
            if (cell.IsText(body.GetCharFormats()) && cell.code != kParagraphEndCode)
                notes[line.GetNoteNumber()] += cell.code;
        }
    }
    // The writer puts a tab after each note's number.
    EXPECT_EQ(notes, (std::map<int, std::wstring>{{1, L"\tFirst note."}, {2, L"\tSecond note."}}));
    EXPECT_EQ(body.GetNoteSettings().GetFootnotes().noteCount, 2);

    const CFieldHyper* memo = nullptr;
    for (const auto& field : body.GetFields())
    {
        const auto* link = dynamic_cast<const CFieldHyper*>(field.get());
        memo = memo || !link || link->GetLinkKind() != LinkKind::Memo ? memo : link;
    }
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->GetName(), L"Memo");
    EXPECT_NE(memo->GetLink().Find(L"Look here."), -1);
    // Both markers of the memo carry its id.
    const std::vector<CCharCell> cells = BodyCells();
    EXPECT_EQ(std::ranges::count_if(cells,
                                    [&](const CCharCell& cell) {
                                        return cell.GetKind(body.GetCharFormats()) == CellKind::Field &&
                                               !cell.IsText(body.GetCharFormats()) && cell.code == memo->GetId();
                                    }),
              2);
}

TEST_F(WordImportTest, KeepsNestedBookmarksOverTheirOwnText)
{
    ASSERT_TRUE(Read(L"notes.doc"));
    const CBookmark* outer = body.GetBookmarks().FindByName(L"outer");
    const CBookmark* inner = body.GetBookmarks().FindByName(L"inner");
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(MarkedText(CellKind::Bookmark, outer->id), L"Outer inner text");
    EXPECT_EQ(MarkedText(CellKind::Bookmark, inner->id), L"inner");
}

TEST_F(WordImportTest, AnchorsANestedTableInItsCell)
{
    ASSERT_TRUE(Read(L"nested.doc"));
    std::vector<const CTable*> tables;
    for (const CFrame& frame : body.GetFloatingFrames())
    {
        if (frame.GetTable())
            tables.push_back(frame.GetTable());
    }
    ASSERT_EQ(tables.size(), 2u);
    // The inner table is finished first.
    const CTable& inner = *tables.front();
    const CTable& outer = *tables.back();
    ASSERT_EQ(inner.GetRowCount(), 1);
    EXPECT_EQ(CellText(*inner.GetRowAt(0)->GetCellAt(0)), L"x");
    EXPECT_EQ(CellText(*inner.GetRowAt(0)->GetCellAt(1)), L"y");
    ASSERT_EQ(outer.GetRowCount(), 1);
    const CTableCell& holder = *outer.GetRowAt(0)->GetCellAt(1);
    EXPECT_EQ(CellText(holder), L"holds");
    bool anchored = false;
    for (const CLine& line : holder.GetLines())
    {
        for (const CCharCell& cell : line.GetCells())
            anchored = anchored || (cell.GetKind(body.GetCharFormats()) == CellKind::Anchor &&
                                    cell.code == ToAnchorId(inner.GetFrame().GetId()));
    }
    EXPECT_TRUE(anchored);
    EXPECT_EQ(BodyText(), L"Before.\n\nAfter.\n");
}

// Word's own hyphens, a symbol face's bullet and the marks of notes, in the cells and in the document's text.
TEST_F(WordImportTest, ReadsWordsOwnCharactersAsWhatTheyShow)
{
    ASSERT_TRUE(Read(L"glyphs.doc"));
    const std::wstring cells = BodyText();
    for (const std::wstring_view paragraph :
         {L"Hyphen\u00ADation and co\u2011operate.\n", L"Field\u2002\u2002space.\n", L"\u2022 Bullet.\n"})
        EXPECT_NE(cells.find(paragraph), std::wstring::npos) << ToUtf8(paragraph);

    ASSERT_TRUE(document.OpenByType(FixturePath(L"glyphs.doc"), DocFileType::Word));
    CMemFile file;
    ASSERT_TRUE(document.WriteLinesText(file, document.GetFirstLine()));
    const ByteSpan bytes = file.GetBytes();
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    for (const std::wstring_view words : {L"Hyphenation and", L"Noted1 and endedi.", L"i\tEnd."})
        EXPECT_NE(text.find(words), std::wstring::npos) << ToUtf8(words);
}

// A symbol face's code that only that face draws keeps its low byte and is drawn in that face for every script.
TEST_F(WordImportTest, DrawsACodeOfASymbolFaceInThatFace)
{
    StreamMap streams = ReadStreams(FixturePath(L"glyphs.doc"));
    ByteVector& text = streams[L"WordDocument"];
    // The bullet of the Symbol face becomes a code that the face's table does not name.
    constexpr uint8_t kBullet[] = {0xB7, 0xF0};
    const auto found = std::ranges::search(text, kBullet);
    ASSERT_FALSE(found.empty());
    constexpr wchar_t kUnnamed = 0xF0FF;
    ASSERT_EQ(CWordFormatMapper::MapSymbolChar(kUnnamed, L"Symbol"), L'\xFF');
    PutUInt16LE(&*found.begin(), kUnnamed);
    const CString path = folder.PathOf(L"symbol.doc");
    WriteCompoundFile(path, streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(path, document));

    const std::vector<CCharCell> cells = BodyCells();
    const auto symbol = std::ranges::find_if(cells, [](const CCharCell& cell) { return cell.code == L'\xFF'; });
    ASSERT_NE(symbol, cells.end());
    const CCharFormat& format = body.GetCharFormats().GetAt(symbol->formatIndex);
    EXPECT_EQ(body.GetFonts().GetFaceName(format.latinFont), CString(L"Symbol"));
    EXPECT_EQ(format.wideFont, format.latinFont);
}

TEST_F(WordImportTest, ReadsQuotesAndEllipsesOfEightBitText)
{
    ASSERT_TRUE(Read(L"quotes.doc"));
    EXPECT_EQ(BodyText(), L"She said \u201Cwait\u2026\u201D and left.\n");
    // The quotes take the Latin font in both slots.
    for (const CCharCell& cell : BodyCells())
    {
        if (cell.code == 0x201C || cell.code == 0x201D)
        {
            const CCharFormat& format = body.GetCharFormats().GetAt(cell.formatIndex);
            EXPECT_EQ(format.wideFont, format.latinFont);
        }
    }
}

// The same text as an 8-bit piece: its bytes in Windows-1252 where the 16-bit text stood.
TEST_F(WordImportTest, ReadsEightBitPiecesAsWindows1252)
{
    constexpr size_t kFcClxAt = 418;
    constexpr uint32_t kEightBit = 0x40000000;
    StreamMap streams = ReadStreams(FixturePath(L"quotes.doc"));
    ByteVector& main = streams[L"WordDocument"];
    ByteVector& table = streams.contains(L"1Table") ? streams[L"1Table"] : streams[L"0Table"];
    const auto read32 = [](const ByteVector& bytes, size_t at) {
        return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    const uint32_t clx = read32(main, kFcClxAt);
    ASSERT_EQ(table[clx], 2);                      // one piece table, no property groups
    ASSERT_EQ(read32(table, clx + 1), 4u * 2 + 8); // one piece
    const size_t pcdFcAt = clx + 5 + 8 + 2;
    const uint32_t fc = read32(table, pcdFcAt);
    const uint32_t length = read32(table, clx + 5 + 4);
    // Windows-1252 of "She said \u201Cwait\u2026\u201D and left.\r".
    const std::string text = "She said \x93wait\x85\x94 and left.\r";
    ASSERT_EQ(text.size(), length);
    std::ranges::copy(text, main.begin() + fc);
    const uint32_t eightBit = fc * 2 | kEightBit;
    for (size_t i = 0; i < 4; ++i)
        table[pcdFcAt + i] = static_cast<uint8_t>(eightBit >> (8 * i));
    WriteCompoundFile(folder.PathOf(L"eightbit.doc"), streams);
    ASSERT_TRUE(CWordFilter(body, nullptr).Import(folder.PathOf(L"eightbit.doc"), document));
    EXPECT_EQ(BodyText(), L"She said \u201Cwait\u2026\u201D and left.\n");
}

// A positioned paragraph of a footer, sized to its text or given a width, floats at the right margin in a frame of
// its own, its page number with it; the footer keeps no line for it.
TEST_F(WordImportTest, FloatsAPositionedFooterParagraphWhereItsPlaceSays)
{
    const int32_t footer = CpOfText(FixturePath(L"headers.doc"), L"Page ");
    ASSERT_GT(footer, 0);
    // At the right of the margins (a horizontal place of -8), from its paragraph vertically.
    const ByteVector positioned = {0x18, 0x84, 0xF8, 0xFF, 0x1B, 0x26, 0x60};
    ByteVector wide = positioned;
    wide.insert(wide.end(), {0x1A, 0x84, 0xD0, 0x07}); // 2000 twips wide
    for (const ByteVector& grpprl : {positioned, wide})
    {
        SCOPED_TRACE(grpprl.size());
        StreamMap streams = ReadStreams(FixturePath(L"headers.doc"));
        ASSERT_TRUE(GiveTextFrom(streams, footer, grpprl));
        const CString path = folder.PathOf(L"placed-number.doc");
        WriteCompoundFile(path, streams);
        CDocBody read;
        ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
        const CPage& page = *read.GetBodyPages().GetPage(1);
        ASSERT_TRUE(page.GetFooterFrame());
        EXPECT_EQ(FrameText(page.GetFooterFrame(), &read), L"");
        EXPECT_EQ(page.GetFooterFrame()->GetLines()->GetCount(), 1);
        const CFrame* placed = nullptr;
        for (const CFrame& frame : read.GetFloatingFrames())
            placed = frame.GetPage() == &page && FrameText(&frame, &read) == L"Page #" ? &frame : placed;
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->GetOffset().x + placed->GetRect().Width(),
                  page.GetPaperWidth() - page.GetBodyFrames().GetHead()->GetRect().left * 2);
    }
}

// A page number in a footer paragraph placed on the page, but not taken into a frame, goes to the page numbering,
// which puts it at the footer's text rather than at its usual distance below the body.
TEST_F(WordImportTest, PutsAFooterPageNumberOfThePageNumberingAtTheFooter)
{
    const int32_t footer = CpOfText(FixturePath(L"headers.doc"), L"Page ");
    ASSERT_GT(footer, 0);
    StreamMap streams = ReadStreams(FixturePath(L"headers.doc"));
    ASSERT_TRUE(GiveTextFrom(streams, footer, {0x1B, 0x26, 0x50})); // down the page, across the margins
    const CString path = folder.PathOf(L"numbered-footer.doc");
    WriteCompoundFile(path, streams);
    CDocBody read;
    ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
    const CPage& page = *read.GetBodyPages().GetPage(1);
    ASSERT_TRUE(page.GetFooterFrame());
    EXPECT_EQ(FrameText(page.GetFooterFrame(), &read), L"Page ");
    const CPageNumberEntry* entry = read.GetPageNumbering().FindEntryForPage(1);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->IsShown());
    // Where the footer reaches up over the body's edge, the number stands at that edge.
    const long distance = page.GetFooterFrame()->GetRect().top - page.GetBodyFrames().GetHead()->GetRect().bottom;
    EXPECT_EQ(entry->bodyDistance, std::max(0L, distance));
}

// A footer's positioned paragraph sized to its text makes room for its page number as the layout sets it, so that
// the number stays on the line of its text on every page.
TEST_F(WordImportTest, KeepsThePageNumberOfATextSizedFooterFrameOnItsLine)
{
    const int32_t footer = CpOfText(FixturePath(L"headers.doc"), L"Page ");
    ASSERT_GT(footer, 0);
    StreamMap streams = ReadStreams(FixturePath(L"headers.doc"));
    // At the right of the margins, 14000 twips down the page, with no width of its own.
    ASSERT_TRUE(GiveTextFrom(streams, footer, {0x1B, 0x26, 0x50, 0x18, 0x84, 0xF8, 0xFF, 0x19, 0x84, 0xB0, 0x36}));
    const CString path = folder.PathOf(L"sized-footer.doc");
    WriteCompoundFile(path, streams);
    CHostedEditor editor;
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    CTavoWordDoc& opened = editor.GetDocument();
    ASSERT_GT(editor.Call<int>(L"GetTotalPage"), 1);
    const CCharFormatTable& formats = opened.GetCharFormats();
    int seen = 0;
    for (CFrame& frame : opened.GetActiveFloatingFrames())
    {
        if (!frame.GetPage() || !frame.GetLines() || !EnsureFrameLaidOut(opened, frame))
            continue;
        const int number = frame.GetPage()->GetNumber();
        SCOPED_TRACE(number);
        ++seen;
        ASSERT_EQ(frame.GetLines()->GetCount(), 1);
        std::wstring laid;
        for (const CCharCell& cell : frame.GetFirstLine()->GetCells())
        {
            const CCharFormat& format = formats.GetAt(cell.formatIndex);
            if (format.kind == CellKind::Character && format.flags.Has(CellFlag::PageNumber))
                laid += FormatPageNumberText(opened, number, cell.code).View();
            else if (cell.IsText(formats) && cell.code != kParagraphEndCode)
                laid += cell.code;
        }
        EXPECT_EQ(laid, L"Page " + std::to_wstring(number));
    }
    EXPECT_EQ(seen, editor.Call<int>(L"GetTotalPage"));
}

// A positioned paragraph of a footer placed down the page or the margins stands there on every page, as the body's
// does, and not at the page's corner: the layout keeps the footer's lines as they were read.
TEST_F(WordImportTest, PlacesAPositionedFooterParagraphOnThePageOrTheMargins)
{
    const int32_t footer = CpOfText(FixturePath(L"headers.doc"), L"Page ");
    ASSERT_GT(footer, 0);
    constexpr int kDown = 14000; // 0x36B0
    struct Case
    {
        uint8_t pc; // bits 4-5 the vertical base, 6-7 the horizontal one
        bool belowTopMargin;
        bool rightAtMargin;
    };
    const Case cases[] = {
        {0x50, false, true},  // down the page, at the right of the margins
        {0x00, true, true},   // down the margins, at the right of the column
        {0x90, false, false}, // down and across the page
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(static_cast<int>(test.pc));
        // At the right (a horizontal place of -8), kDown twips down.
        const ByteVector grpprl = {0x1B, 0x26, test.pc, 0x18, 0x84, 0xF8, 0xFF, 0x19, 0x84, 0xB0, 0x36};
        StreamMap streams = ReadStreams(FixturePath(L"headers.doc"));
        ASSERT_TRUE(GiveTextFrom(streams, footer, grpprl));
        const CString path = folder.PathOf(L"placed-footer.doc");
        WriteCompoundFile(path, streams);
        CDocBody read;
        ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
        ASSERT_GT(read.GetBodyPages().GetCount(), 1);
        for (int number = 1; number <= read.GetBodyPages().GetCount(); ++number)
        {
            SCOPED_TRACE(number);
            const CPage& page = *read.GetBodyPages().GetPage(number);
            const CFrame* placed = nullptr;
            for (const CFrame& frame : read.GetFloatingFrames())
                placed = frame.GetPage() == &page && FrameText(&frame, &read) == L"Page #" ? &frame : placed;
            ASSERT_TRUE(placed);
            const CRect margins = page.GetColumns().GetMargins();
            EXPECT_EQ(placed->GetRect().top, kDown + (test.belowTopMargin ? margins.top : 0));
            EXPECT_EQ(placed->GetRect().right, page.GetPaperWidth() - (test.rightAtMargin ? margins.right : 0));
        }
    }
}

// The side of a floating picture where text may stand comes from its anchor: both, the left, the right or the larger.
TEST_F(WordImportTest, GivesAFloatingPictureTheWrapSideOfItsAnchor)
{
    constexpr size_t kAnchorSize = 26, kAnchorFlagsAt = 20;
    constexpr int kSideShift = 9;
    const std::pair<uint16_t, WrapSide> sides[] = {
        {0, WrapSide::Both}, {1, WrapSide::Left}, {2, WrapSide::Right}, {3, WrapSide::Larger}};
    for (const auto& [code, side] : sides)
    {
        SCOPED_TRACE(code);
        StreamMap streams = ReadStreams(FixturePath(L"shapes.doc"));
        ByteVector& table = streams[L"1Table"];
        const ByteVector& fib = streams[L"WordDocument"];
        const uint32_t anchors = ReadLE32(fib, FibFcOffset(FibTable::PlcSpaMom));
        const size_t count = (ReadLE32(fib, FibLcbOffset(FibTable::PlcSpaMom)) - 4) / (4 + kAnchorSize);
        for (size_t i = 0; i < count; ++i)
        {
            const size_t at = anchors + 4 * (count + 1) + kAnchorSize * i + kAnchorFlagsAt;
            PutUInt16LE(table.data() + at,
                        static_cast<uint16_t>((ReadLE16(table, at) & ~(0xF << kSideShift)) | code << kSideShift));
        }
        const CString path = folder.PathOf(L"wrapside.doc");
        WriteCompoundFile(path, streams);
        CDocBody read;
        ASSERT_TRUE(CWordFilter(read, nullptr).Import(path, document));
        const CPictureFrame* picture = nullptr;
        for (const CFrame& frame : read.GetFloatingFrames())
            picture = picture ? picture : frame.AsPicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->GetWrapSide(), side);
    }
}

// Text in a face that is not installed keeps the face as the file names it, and is drawn in an installed face of the
// kind that the font table gives it.
TEST_F(WordImportTest, ShowsLatinTextOfAMissingFaceInAnInstalledFaceOfItsKind)
{
    ASSERT_TRUE(Read(L"facekinds.doc"));
    std::map<std::wstring, const CCharFormat*> formats;
    for (const CLine* line : BodyLines())
    {
        std::wstring word;
        const CCharFormat* format = nullptr;
        for (const CCharCell& cell : line->GetCells())
        {
            if (cell.code == L' ' || cell.code == kParagraphEndCode)
            {
                formats.emplace(std::exchange(word, {}), format);
                continue;
            }
            word += cell.code;
            format = &body.GetCharFormats().GetAt(cell.formatIndex);
        }
    }
    const struct
    {
        const wchar_t* word;
        const wchar_t* face;
        BYTE pitchAndFamily;
        BYTE mask;
    } cases[] = {
        {L"sans", L"Absent Grotesque", FF_SWISS, 0xF0},
        {L"fixed", L"Absent Plain", FIXED_PITCH, 0x03},
        {L"serif", L"Absent Book", FF_ROMAN, 0xF0},
    };
    const CSystemFontList& installed = GetSystemFontList();
    for (const auto& test : cases)
    {
        ASSERT_TRUE(formats[test.word]) << test.word;
        const CFontTable& fonts = body.GetFonts();
        EXPECT_TRUE(std::ranges::any_of(fonts, [&](const CFontEntry& font) { return font.GetFaceName() == test.face; }))
            << test.face;
        // The text's font names the file's face, and draws in an installed face of its kind.
        EXPECT_EQ(fonts.GetFaceName(formats[test.word]->latinFont), test.face);
        const LOGFONTW drawn = fonts.GetLogFont(formats[test.word]->latinFont, {.height = 20});
        const CFontEntry* entry = installed.FindInstalled(drawn.lfFaceName);
        ASSERT_TRUE(entry) << test.word << ": " << drawn.lfFaceName;
        EXPECT_EQ(entry->logFont.lfPitchAndFamily & test.mask, test.pitchAndFamily) << drawn.lfFaceName;
    }
}
