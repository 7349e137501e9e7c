#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/shape/Shape.h"
#include "editsvc/lists/ListDef.h"
#include "editsvc/lists/ListDefArray.h"
#include "filters/hwp/GulReader.h"
#include "filters/hwp/Hchar.h"
#include "filters/hwp/Hwp3Format.h"
#include "filters/hwp/Hwp3Reader.h"
#include "filters/hwp/Hwp5Reader.h"
#include "filters/hwp/HwpBuilder.h"
#include "filters/hwp/HwpContent.h"
#include "framework/core/CodePage.h"
#include "framework/core/ComPtr.h"
#include "framework/core/File.h"
#include "imaging/codecs/Compression.h"
#include "imaging/codecs/Dib.h"
#include "imaging/store/PictureStore.h"
#include "layout/measure/TextMeasure.h"
#include "model/DocBody.h"
#include "model/InputBudget.h"
#include "model/font/HangulFaces.h"
#include "model/font/SystemFontList.h"
#include "model/format/CharFormat.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/page/PageNumbering.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "shapegeom/ShapeType.h"
#include "support/HostedEditor.h"
#include "support/TempFolder.h"
#include "tables/Table.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>

#include <zlib.h>

namespace
{
// The text of a line list, paragraphs ended by '|'; anchors show as '#'.
std::wstring TextOf(CDocBody& body, const CLineList& lines)
{
    std::wstring text;
    for (const CLine& line : lines)
        for (const CCharCell& cell : line.GetCells())
        {
            if (cell.GetKind(body.GetCharFormats()) == CellKind::Anchor)
                text += L'#';
            else if (cell.code == kParagraphEndCode)
                text += L'|';
            else
                text += cell.code;
        }
    return text;
}

const CLineList& BodyLines(CDocBody& body)
{
    return *body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetLines();
}

const CTable* FirstTable(CDocBody& body)
{
    for (const CFrame& frame : body.GetFloatingFrames())
        if (frame.IsTable())
            return frame.GetTable();
    return nullptr;
}

HwpParagraph MakeParagraph(HwpContent& content, std::wstring_view text, const HwpCharShape& shape = {})
{
    HwpParagraph paragraph;
    const int index = content.AddCharShape(shape);
    for (const wchar_t code : text)
        paragraph.Append(code, index);
    return paragraph;
}

// Korean, Hanja and English in three formats, then a table of two rows whose first cell spans both columns.
HwpContent MakeMixedContent()
{
    HwpContent content;
    HwpParagraph first = MakeParagraph(content, L"한글 漢字 and ");
    const int bold = content.AddCharShape({L"돋움", 300, true, false, false, false, false, false, RGB(255, 0, 0)});
    for (const wchar_t code : std::wstring_view(L"English"))
        first.Append(code, bold);
    first.paraShape.align = HwpAlign::Center;
    first.paraShape.leftMargin = 400;
    first.paraShape.indent = -200;
    content.body.push_back(std::move(first));

    HwpParagraph holder = MakeParagraph(content, L"표");
    HwpObject table;
    table.kind = HwpObjectKind::Table;
    table.position = 1;
    table.cells.push_back({0, 0, 1, 2, 4000, 400, false, {MakeParagraph(content, L"위")}});
    table.cells.push_back({1, 0, 1, 1, 2000, 400, false, {MakeParagraph(content, L"왼쪽")}});
    table.cells.push_back({1, 1, 1, 1, 2000, 400, true, {MakeParagraph(content, L"right")}});
    holder.objects.push_back(std::move(table));
    content.body.push_back(std::move(holder));
    return content;
}

// ---- Pieces of an HWP 5.0 file

void PutU16(ByteVector& bytes, std::uint16_t value)
{
    bytes.push_back(value & 0xFF);
    bytes.push_back(value >> 8);
}

void PutU32(ByteVector& bytes, std::uint32_t value)
{
    PutU16(bytes, value & 0xFFFF);
    PutU16(bytes, value >> 16);
}

void PutRecord(ByteVector& stream, std::uint32_t tag, std::uint32_t level, const ByteVector& body)
{
    PutU32(stream, tag | level << 10 | static_cast<std::uint32_t>(body.size()) << 20);
    stream.insert(stream.end(), body.begin(), body.end());
}

ByteVector Utf16(std::wstring_view text)
{
    ByteVector bytes;
    for (const wchar_t code : text)
        PutU16(bytes, code);
    return bytes;
}

ByteVector Sized(std::size_t size)
{
    return ByteVector(size, 0);
}

void SetU16(ByteVector& bytes, std::size_t at, std::uint16_t value)
{
    bytes.at(at) = value & 0xFF;
    bytes.at(at + 1) = value >> 8;
}

void SetU32(ByteVector& bytes, std::size_t at, std::uint32_t value)
{
    SetU16(bytes, at, value & 0xFFFF);
    SetU16(bytes, at + 2, value >> 16);
}

// Raw DEFLATE: a zlib stream without its two-byte head and four-byte check.
ByteVector Deflate(const ByteVector& bytes)
{
    ByteVector zlib = ZCompressBuffer(bytes);
    return ByteVector(zlib.begin() + 2, zlib.end() - 4);
}

// Char shapes 0 (plain) and 1 (bold, red), then one of 12 pt for each of the further attribute words.
ByteVector DocInfo(std::span<const std::uint32_t> moreShapes = {})
{
    ByteVector stream;
    ByteVector counts = Sized(56);
    SetU32(counts, 4, 1); // one Hangul font
    PutRecord(stream, 17, 0, counts);
    ByteVector face = {0};
    PutU16(face, 2);
    const ByteVector name = Utf16(L"굴림");
    face.insert(face.end(), name.begin(), name.end());
    PutRecord(stream, 19, 0, face);
    for (const bool bold : {false, true})
    {
        ByteVector shape = Sized(72);
        for (std::size_t slot = 0; slot < 7; ++slot)
            shape[28 + slot] = 100;
        SetU32(shape, 42, 1200); // 12 pt
        SetU32(shape, 46, bold ? 0x2 : 0);
        SetU32(shape, 52, bold ? 0x0000FF : 0); // red
        PutRecord(stream, 21, 0, shape);
    }
    for (const std::uint32_t attributes : moreShapes)
    {
        ByteVector shape = Sized(72);
        for (std::size_t slot = 0; slot < 7; ++slot)
            shape[28 + slot] = 100;
        SetU32(shape, 42, 1200);
        SetU32(shape, 46, attributes);
        PutRecord(stream, 21, 0, shape);
    }
    ByteVector para = Sized(54);
    SetU32(para, 0, 3 << 2); // centred
    SetU32(para, 4, 2000);   // 10 pt, doubled
    SetU32(para, 24, 160);
    SetU32(para, 50, 160); // the spacing as newer files give it
    PutRecord(stream, 25, 0, para);
    ByteVector plain = Sized(54); // flush left, without indents
    SetU32(plain, 0, 1 << 2);
    SetU32(plain, 24, 160);
    SetU32(plain, 50, 160);
    PutRecord(stream, 25, 0, plain);
    ByteVector picture;
    PutU16(picture, 0x1); // embedded, compressed as the file is
    PutU16(picture, 1);
    PutU16(picture, 3);
    const ByteVector extension = Utf16(L"bmp");
    picture.insert(picture.end(), extension.begin(), extension.end());
    PutRecord(stream, 18, 0, picture);
    return stream;
}

// A picture of one white pixel.
ByteVector Bitmap()
{
    ByteVector bytes = {'B', 'M'};
    for (const std::uint32_t value : {58u, 0u, 54u, 40u, 1u, 1u})
        PutU32(bytes, value);
    PutU16(bytes, 1);
    PutU16(bytes, 24);
    for (const std::uint32_t value : {0u, 4u, 2835u, 2835u, 0u, 0u})
        PutU32(bytes, value);
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0});
    return bytes;
}

// What a paragraph's header says besides its length, and where the writer's layout set its lines.
struct ParagraphHead
{
    std::uint8_t breaks = 0; // before it: 1 a section starts, 2 columns start, 4 a page break, 8 a column break
    std::uint16_t paraShape = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lines; // top and height with spacing, from the column's top
};

// The paragraph shape of ParagraphHead that is flush left.
constexpr std::uint16_t kPlainParagraph = 1;

// A paragraph at the level with that text; extended controls own the records that `controls` adds below it.
void PutParagraph(ByteVector& stream, std::uint32_t level, const std::vector<std::uint16_t>& units,
                  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& runs,
                  const std::function<void(ByteVector&)>& controls = {}, const ParagraphHead& head = {})
{
    ByteVector header = Sized(22);
    SetU32(header, 0, static_cast<std::uint32_t>(units.size()));
    SetU16(header, 8, head.paraShape);
    header[11] = head.breaks;
    PutRecord(stream, 66, level, header);
    ByteVector text;
    for (const std::uint16_t unit : units)
        PutU16(text, unit);
    PutRecord(stream, 67, level + 1, text);
    ByteVector shapes;
    for (const auto& [position, shape] : runs)
        PutU32(shapes, position), PutU32(shapes, shape);
    PutRecord(stream, 68, level + 1, shapes);
    if (!head.lines.empty())
    {
        ByteVector segments;
        for (const auto& [top, height] : head.lines)
        {
            ByteVector segment = Sized(36);
            SetU32(segment, 4, top);
            SetU32(segment, 8, height);
            segments.insert(segments.end(), segment.begin(), segment.end());
        }
        PutRecord(stream, 69, level + 1, segments);
    }
    if (controls)
        controls(stream);
}

std::vector<std::uint16_t> Units(std::wstring_view text)
{
    return {text.begin(), text.end()};
}

std::vector<std::uint16_t> ExtendedControl(std::uint16_t code, const char (&id)[5])
{
    std::vector<std::uint16_t> units = {code,
                                        static_cast<std::uint16_t>(id[3] | id[2] << 8),
                                        static_cast<std::uint16_t>(id[1] | id[0] << 8),
                                        0,
                                        0,
                                        0,
                                        0,
                                        code};
    return units;
}

ByteVector ControlHeader(const char (&id)[5])
{
    ByteVector body = Sized(24);
    SetU32(body, 0,
           std::uint32_t(std::uint8_t(id[0])) << 24 | std::uint32_t(std::uint8_t(id[1])) << 16 |
               std::uint32_t(std::uint8_t(id[2])) << 8 | std::uint32_t(std::uint8_t(id[3])));
    return body;
}

ByteVector Section()
{
    ByteVector stream;
    // A section definition with A4 landscape paper, then text in two formats.
    std::vector<std::uint16_t> first = ExtendedControl(2, "secd");
    for (const wchar_t code : std::wstring_view(L"가나 Bold"))
        first.push_back(code);
    first.push_back(13);
    PutParagraph(stream, 0, first, {{0, 0}, {11, 1}}, [](ByteVector& out) {
        PutRecord(out, 71, 1, ControlHeader("secd"));
        ByteVector page = Sized(40);
        const std::uint32_t fields[] = {59528, 84188, 8504, 8504, 5668, 4252, 4252, 4252, 0, 1};
        for (std::size_t index = 0; index < 10; ++index)
            SetU32(page, 4 * index, fields[index]);
        PutRecord(out, 73, 2, page);
    });
    // A table of one row: a cell spanning two columns, then a cell whose list holds two paragraphs.
    std::vector<std::uint16_t> second = ExtendedControl(11, "tbl ");
    second.push_back(13);
    PutParagraph(stream, 0, second, {{0, 0}}, [](ByteVector& out) {
        PutRecord(out, 71, 1, ControlHeader("tbl "));
        ByteVector table = Sized(22);
        SetU16(table, 4, 1);
        SetU16(table, 6, 3);
        PutRecord(out, 77, 2, table);
        const auto cell = [&](std::uint16_t column, std::uint16_t span, std::uint16_t paragraphs) {
            ByteVector header = Sized(34);
            SetU16(header, 0, paragraphs);
            SetU16(header, 8, column);
            SetU16(header, 12, span);
            SetU16(header, 14, 1);
            SetU32(header, 16, span * 5000);
            SetU32(header, 20, 1000);
            PutRecord(out, 72, 2, header);
        };
        cell(0, 2, 1);
        PutParagraph(out, 2, Units(L"wide\r"), {{0, 0}});
        cell(2, 1, 2);
        PutParagraph(out, 2, Units(L"one\r"), {{0, 1}});
        PutParagraph(out, 2, Units(L"two\r"), {{0, 0}});
    });
    // A picture of 1 by 0.5 inch, and a header.
    std::vector<std::uint16_t> third = ExtendedControl(11, "gso ");
    const std::vector<std::uint16_t> header = ExtendedControl(16, "head");
    third.insert(third.end(), header.begin(), header.end());
    third.push_back(13);
    PutParagraph(stream, 0, third, {{0, 0}}, [](ByteVector& out) {
        ByteVector drawing = ControlHeader("gso ");
        SetU32(drawing, 16, 7200);
        SetU32(drawing, 20, 3600);
        PutRecord(out, 71, 1, drawing);
        PutRecord(out, 76, 2, ControlHeader("$pic"));
        ByteVector picture = Sized(73);
        SetU16(picture, 71, 1);
        PutRecord(out, 85, 3, picture);
        PutRecord(out, 71, 1, ControlHeader("head"));
        ByteVector list = Sized(34);
        SetU16(list, 0, 1);
        PutRecord(out, 72, 2, list);
        PutParagraph(out, 2, Units(L"머리말\r"), {{0, 0}});
    });
    PutParagraph(stream, 0, Units(L"끝\r"), {{0, 0}});
    return stream;
}

void WriteStream(IStorage& storage, const wchar_t* name, const ByteVector& bytes)
{
    CComPtr<IStream> stream;
    ASSERT_TRUE(
        SUCCEEDED(storage.CreateStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.Receive())));
    ULONG written = 0;
    ASSERT_TRUE(SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)));
}

// A compound file with the header flags and, unless cut, all its streams; the sections of a compressed file are
// compressed here unless they are packed already.
CString WriteHwp5File(const CTempFolder& folder, std::uint32_t flags,
                      const std::vector<ByteVector>& sections = {Section()}, const ByteVector& docInfo = DocInfo(),
                      bool sectionsPacked = false)
{
    const CString path = folder.PathOf(L"five.hwp");
    CComPtr<IStorage> root;
    EXPECT_TRUE(SUCCEEDED(
        StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.Receive())));
    ByteVector header = Sized(256);
    const std::string_view signature = "HWP Document File";
    std::ranges::copy(signature, header.begin());
    SetU32(header, 32, 0x05000300);
    SetU32(header, 36, flags);
    WriteStream(*root, L"FileHeader", header);
    const bool compressed = flags & 1;
    WriteStream(*root, L"DocInfo", compressed ? Deflate(docInfo) : docInfo);
    CComPtr<IStorage> bodyText;
    EXPECT_TRUE(SUCCEEDED(root->CreateStorage(L"BodyText", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                              bodyText.Receive())));
    for (std::size_t index = 0; index < sections.size(); ++index)
        WriteStream(*bodyText, CString::Formatted(L"Section%d", static_cast<int>(index)).c_str(),
                    compressed && !sectionsPacked ? Deflate(sections[index]) : sections[index]);
    CComPtr<IStorage> binData;
    EXPECT_TRUE(SUCCEEDED(
        root->CreateStorage(L"BinData", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, binData.Receive())));
    WriteStream(*binData, L"BIN0001.bmp", compressed ? Deflate(Bitmap()) : Bitmap());
    return path;
}
// The ink in an area of a page's picture: the bands of adjacent rows that hold some, each with its height and the
// lengths of the inked runs along its fullest row.
struct InkBand
{
    int height = 0;
    std::vector<int> runs;
};

std::vector<InkBand> FindInkBands(const CDib& dib, const CRect& area)
{
    const auto isInk = [&](int x, int y) {
        const RGBQUAD pixel = dib.GetColour(x, y);
        return pixel.rgbRed < 128 && pixel.rgbGreen < 128 && pixel.rgbBlue < 128;
    };
    std::vector<InkBand> bands;
    int fullest = 0;
    bool inBand = false;
    for (int y = area.top; y < area.bottom; ++y)
    {
        std::vector<int> runs;
        int inked = 0;
        for (int x = area.left, run = 0; x < area.right; ++x)
        {
            run = isInk(x, y) ? run + 1 : 0;
            inked += run ? 1 : 0;
            if (run == 1)
                runs.push_back(0);
            if (run)
                runs.back() = run;
        }
        if (inked == 0)
        {
            inBand = false;
            continue;
        }
        if (!inBand)
            bands.push_back({}), fullest = 0;
        inBand = true;
        ++bands.back().height;
        if (inked > fullest)
            bands.back().runs = runs, fullest = inked;
    }
    return bands;
}
} // namespace

TEST(Hchar, ConvertsTheKnownCodesBothWays)
{
    const std::pair<wchar_t, std::uint16_t> cases[] = {
        {L'가', 0x8861}, {L'한', 0xD065}, {L'글', 0x8B69}, {L'伽', 0x4000}, {L'詰', 0x5317},
        {L'■', 0x3441},  {L'あ', 0x1F02}, {L'A', 0x0041},  {L'“', 0x0081},  {L'é', 0x00E9},
    };
    for (const auto& [code, hchar] : cases)
    {
        EXPECT_EQ(HcharToUnicode(hchar), code) << std::hex << hchar;
        EXPECT_EQ(UnicodeToHchar(code), hchar) << std::hex << int(code);
    }
    EXPECT_EQ(HcharToUnicode(0x2F06), L'■'); // a private symbol, read but not written
    EXPECT_EQ(HcharToUnicode(0x6000), kReplacementChar);
    EXPECT_FALSE(UnicodeToHchar(L'\x263A').has_value());
}

TEST(Hchar, KeepsEverySyllable)
{
    for (wchar_t code = 0xAC00; code <= 0xD7A3; ++code)
    {
        const std::optional<std::uint16_t> hchar = UnicodeToHchar(code);
        ASSERT_TRUE(hchar.has_value()) << int(code);
        ASSERT_EQ(HcharToUnicode(*hchar), code) << int(code);
    }
}

TEST(Hwp3File, KeepsTextFormatsAndTables)
{
    const HwpContent written = MakeMixedContent();
    const std::optional<HwpContent> read = ParseHwp3File(WriteHwp3File(written));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->body.size(), 3u); // a table stands in a paragraph of its own

    const HwpParagraph& first = read->body[0];
    EXPECT_EQ(first.text, L"한글 漢字 and English");
    EXPECT_EQ(first.paraShape.align, HwpAlign::Center);
    EXPECT_EQ(first.paraShape.leftMargin, 400);
    EXPECT_EQ(first.paraShape.indent, -200);
    const HwpCharShape& plain = read->charShapes.at(first.shapes.at(0));
    const HwpCharShape& bold = read->charShapes.at(first.shapes.back());
    EXPECT_FALSE(plain.bold);
    EXPECT_TRUE(bold.bold);
    EXPECT_EQ(bold.size, 300);
    EXPECT_EQ(bold.face, L"돋움");
    EXPECT_EQ(bold.color, RGB(255, 0, 0));

    EXPECT_EQ(read->body[1].text, L"표");
    ASSERT_EQ(read->body[2].objects.size(), 1u);
    const HwpObject& table = read->body[2].objects[0];
    EXPECT_EQ(read->body[2].text, L"");
    EXPECT_EQ(table.position, 0);
    ASSERT_EQ(table.cells.size(), 3u);
    EXPECT_EQ(table.cells[0].columnSpan, 2);
    EXPECT_EQ(table.cells[0].paragraphs.at(0).text, L"위");
    EXPECT_EQ(table.cells[2].row, 1);
    EXPECT_EQ(table.cells[2].column, 1);
    EXPECT_TRUE(table.cells[2].centred);
    EXPECT_EQ(table.cells[2].paragraphs.at(0).text, L"right");
}

TEST(Hwp3File, SplitsLineBreaksAndLongParagraphs)
{
    HwpContent content;
    std::wstring text = L"위";
    text += kLineBreakCode;
    text += L"아래";
    content.body.push_back(MakeParagraph(content, text));
    content.body.push_back(MakeParagraph(content, std::wstring(70000, L'x')));
    const std::optional<HwpContent> read = ParseHwp3File(WriteHwp3File(content));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->body.size(), 4u);
    EXPECT_EQ(read->body[0].text, L"위");
    EXPECT_EQ(read->body[1].text, L"아래");
    EXPECT_EQ(read->body[2].text.size() + read->body[3].text.size(), 70000u);
}

TEST(Hwp3File, RefusesOtherFilesAndFailsOnDamage)
{
    ByteVector bytes = WriteHwp3File(MakeMixedContent());
    ByteVector protectedFile = bytes;
    protectedFile.at(30 + 96) = 1;
    EXPECT_FALSE(ParseHwp3File(protectedFile).has_value());
    ByteVector otherVersion = bytes;
    otherVersion.at(22) = '1';
    EXPECT_FALSE(ParseHwp3File(otherVersion).has_value());
    for (const std::size_t cut : {std::size_t{100}, bytes.size() / 2, bytes.size() - 30})
        EXPECT_THROW(ParseHwp3File(ByteSpan(bytes).first(cut)).value(), std::exception) << cut;
}

// A face that is not installed is shown in an installed face of the Hangul style that its name tells; one whose name
// tells none keeps the fallback face, and an installed face stays.
TEST(HwpBuilder, ShowsAMissingFaceInAnInstalledFaceOfItsStyle)
{
    const struct
    {
        const wchar_t* face;
        std::optional<FaceKind> style;
    } kCases[] = {
        {L"함초롬돋움", FaceKind::Sans},
        {L"휴먼명조", FaceKind::Serif},
        {L"굴림", std::nullopt},
        {L"없는글꼴", std::nullopt},
    };
    HwpContent content;
    for (const auto& test : kCases)
    {
        HwpCharShape shape;
        shape.face = test.face;
        content.body.push_back(MakeParagraph(content, L"가", shape));
    }
    CDocBody body;
    CHwpBuilder(body).Build(content);
    const CSystemFontList& installed = GetSystemFontList();
    size_t index = 0;
    for (const CLine* line = BodyLines(body).GetHead(); line && index < std::size(kCases);
         line = line->GetNext(), ++index)
    {
        SCOPED_TRACE(ToUtf8(kCases[index].face));
        const CCharFormat& format = body.GetCharFormats().GetAt(line->GetCells()[0].formatIndex);
        const CString shown = body.GetFonts().GetFaceName(format.wideFont);
        const CString expected = kCases[index].style ? *InstalledHangulFace(*kCases[index].style)
                                 : installed.FindInstalled(kCases[index].face)
                                     ? CString(kCases[index].face)
                                     : CString(installed.GetFallback().GetFaceName());
        EXPECT_EQ(shown, expected);
    }
    EXPECT_EQ(index, std::size(kCases));
}

TEST(Hwp3Reader, BuildsTheBodyAndFailsSoftly)
{
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(CHwp3Reader(body, nullptr).Read(folder.Write(L"mixed.hwp", WriteHwp3File(MakeMixedContent()))));
    EXPECT_EQ(TextOf(body, BodyLines(body)), L"한글 漢字 and English|표|#|");
    EXPECT_TRUE(body.GetFlags().Has(DF_FROM_HWP));
    const CLine& first = *BodyLines(body).GetHead();
    EXPECT_EQ(body.GetParaFormats().GetAt(first.GetParaFormatIndex()).alignment, ParaAlign::Center);
    EXPECT_TRUE(body.GetCharFormats().GetAt(first.GetCells()[14].formatIndex).Has(CharAttr::Bold));
    const CTable* table = FirstTable(body);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetFirstCell()->GetWidth(), 4000);

    CDocBody other;
    EXPECT_FALSE(CHwp3Reader(other, nullptr).Read(folder.Write(L"text.hwp", "just some text, not a document")));
    EXPECT_FALSE(CHwp3Reader(other, nullptr).Read(folder.PathOf(L"missing.hwp")));
    EXPECT_FALSE(CGulReader::Read(folder.Write(L"old.gul", "GUL"), other));
}

// The text of an HWP 3.0 page starts at its left margin and below the top margin and the header's height, where the
// writing program sets it; the gaps that the settings keep for a page border move nothing on a page without one.
TEST(Hwp3Reader, StartsTheBodyBelowTheHeaderArea)
{
    HwpContent content;
    content.page.left = content.page.right = 1701; // 30 mm
    content.page.top = 1134;                       // 20 mm
    content.page.header = content.page.bottom = content.page.footer = 850;
    content.body.push_back(MakeParagraph(content, L"본문"));
    const ByteVector bytes = WriteHwp3File(content);
    ASSERT_NE(bytes.at(Hwp3::kSignatureSize + Hwp3::kPageBorderGaps), 0);

    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(CHwp3Reader(body, nullptr).Read(folder.Write(L"margins.hwp", bytes)));
    const CPage& page = *body.GetBodyPages().GetPage(1);
    const CPoint textStart(1701, 1134 + 850);
    EXPECT_EQ(page.GetBodyRect().TopLeft(), textStart);
    EXPECT_EQ(page.GetBodyFrames().GetHead()->GetRect().TopLeft(), textStart);
    EXPECT_EQ(page.GetHeaderOptions().edgeDistance, 1134);
}

TEST(Hwp5Reader, ReadsTextFormatsPageAndTables)
{
    for (const std::uint32_t flags : {0u, 1u})
    {
        const CTempFolder folder;
        CDocBody body;
        ASSERT_TRUE(CHwp5Reader(body, nullptr).Read(WriteHwp5File(folder, flags))) << flags;
        EXPECT_EQ(TextOf(body, BodyLines(body)), L"가나 Bold|#|#|끝|");
        const CLine& first = *BodyLines(body).GetHead();
        const CParaFormat& para = body.GetParaFormats().GetAt(first.GetParaFormatIndex());
        EXPECT_EQ(para.alignment, ParaAlign::Center);
        EXPECT_EQ(para.leftIndent, 200);
        const CCharFormat& plain = body.GetCharFormats().GetAt(first.GetCells()[0].formatIndex);
        const CCharFormat& bold = body.GetCharFormats().GetAt(first.GetCells()[3].formatIndex);
        EXPECT_EQ(plain.wideSize, 240);
        EXPECT_FALSE(plain.Has(CharAttr::Bold));
        EXPECT_TRUE(bold.Has(CharAttr::Bold));
        EXPECT_EQ(bold.textColor, RGB(255, 0, 0));
        EXPECT_EQ(body.GetFonts().GetFaceName(plain.wideFont), L"굴림");

        const CPage& page = *body.GetBodyPages().GetPage(1);
        EXPECT_EQ(page.GetPaperWidth(), 16837); // landscape A4
        EXPECT_EQ(page.GetPaperHeight(), 11905);

        const CTable* table = FirstTable(body);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetRowCount(), 1);
        const CTableCell& wide = *table->GetFirstCell();
        EXPECT_EQ(wide.GetWidth(), 2000);
        EXPECT_EQ(TextOf(body, wide.GetLines()), L"wide|");
        ASSERT_NE(wide.GetNext(), nullptr);
        EXPECT_EQ(TextOf(body, wide.GetNext()->GetLines()), L"one|two|");

        const CFrame* header = page.GetHeaderFrame();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(TextOf(body, *header->GetLines()), L"머리말|");
        const auto picture = std::ranges::find_if(body.GetFloatingFrames(), &CFrame::IsPicture);
        ASSERT_NE(picture, body.GetFloatingFrames().end());
        EXPECT_EQ(picture->GetRect().Size(), CSize(1440, 720));
        EXPECT_EQ(body.GetPictures().GetCount(), 1);
    }
}

// A numbering of two levels, "1." and "가)" under it, and a bullet of the symbol face; the paragraph shapes after
// the two of DocInfo() are a number on each level, the bullet, and a number of a numbering whose record is cut short.
ByteVector ListDocInfo()
{
    ByteVector stream = DocInfo();
    const auto level = [](ByteVector& out, std::uint32_t kind, std::wstring_view format) {
        ByteVector head = Sized(12);
        SetU32(head, 0, kind << 5);
        out.insert(out.end(), head.begin(), head.end());
        PutU16(out, static_cast<std::uint16_t>(format.size()));
        const ByteVector text = Utf16(format);
        out.insert(out.end(), text.begin(), text.end());
    };
    ByteVector numbering;
    level(numbering, 0, L"^1.");
    level(numbering, 8, L"^2)"); // 가, 나, 다
    for (int rest = 2; rest < 7; ++rest)
        level(numbering, 0, L"");
    PutU16(numbering, 1);
    PutRecord(stream, 23, 0, numbering);
    ByteVector cut;
    level(cut, 0, L"^1.");
    PutRecord(stream, 23, 0, ByteVector(cut.begin(), cut.begin() + 10));
    ByteVector bullet = Sized(14);
    SetU16(bullet, 12, 0xF06C); // a black circle in the symbol face
    PutRecord(stream, 24, 0, bullet);
    const auto shape = [&](std::uint32_t heading, std::uint32_t level, std::uint16_t id) {
        ByteVector para = Sized(54);
        SetU32(para, 0, 1 << 2 | heading << 23 | level << 25);
        SetU32(para, 12, static_cast<std::uint32_t>(-2000)); // hanging by 10 pt
        SetU16(para, 30, id);
        SetU32(para, 50, 160);
        PutRecord(stream, 25, 0, para);
    };
    shape(2, 0, 1);
    shape(2, 1, 1);
    shape(3, 0, 1);
    shape(2, 0, 2);
    shape(3, 0, 9); // no such bullet
    return stream;
}

TEST(Hwp5Reader, NumbersListsByLevelAndShowsBullets)
{
    constexpr std::uint16_t kFirst = 2, kSecond = 3, kBullet = 4, kCut = 5, kMissing = 6;
    const std::pair<std::uint16_t, std::wstring_view> paragraphs[] = {
        {kFirst, L"1.\tone"},     {kSecond, L"가)\ta"},          {kSecond, L"나)\tb"},   {kFirst, L"2.\ttwo"},
        {kSecond, L"가)\tagain"}, {kPlainParagraph, L"between"}, {kFirst, L"3.\tthree"}, {kBullet, L"l\tpoint"},
        {kCut, L"cut"},           {kMissing, L"none"},
    };
    ByteVector section;
    for (const auto& [shape, text] : paragraphs)
    {
        const size_t head = text.find_first_of(L" \t");
        const std::wstring_view words = text.substr(head == std::wstring_view::npos ? 0 : head + 1);
        PutParagraph(section, 0, Units(std::wstring(words) + L"\r"), {{0, 0}}, {}, {.paraShape = shape});
    }
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(CHwp5Reader(body, nullptr).Read(WriteHwp5File(folder, 0, {section}, ListDocInfo())));
    const CLineList& lines = BodyLines(body);
    ASSERT_EQ(lines.GetCount(), static_cast<int>(std::size(paragraphs)));
    int index = 0;
    int numberDef = 0;
    for (const CLine& line : lines)
    {
        const auto& [shape, expected] = paragraphs[index++];
        std::wstring text;
        int numberCells = 0;
        for (const CCharCell& cell : line.GetCells())
            if (cell.code != kParagraphEndCode)
            {
                text += cell.code;
                numberCells += body.GetCharFormats().GetAt(cell.formatIndex).flags.Has(CellFlag::ListNumber);
            }
        EXPECT_EQ(text, expected) << index;
        const bool numbered = shape == kFirst || shape == kSecond || shape == kBullet;
        EXPECT_EQ(numberCells, numbered ? static_cast<int>(expected.find_first_of(L" \t")) + 1 : 0) << index;
        EXPECT_EQ(line.GetListDefNumber() != 0, numbered) << index;
        if (shape == kFirst || shape == kSecond)
        {
            // The levels of a numbering share one list definition.
            numberDef = numberDef ? numberDef : line.GetListDefNumber();
            EXPECT_EQ(line.GetListDefNumber(), numberDef) << index;
            EXPECT_EQ(line.GetListLevel(), shape == kSecond ? 1 : 0) << index;
        }
    }
    ASSERT_EQ(body.GetListDefs().GetSize(), 2);
    const CListDef& numbering = *body.GetListDefs().GetDef(numberDef - 1);
    ASSERT_NE(numbering.GetLevel(1), nullptr);
    EXPECT_EQ(numbering.GetLevel(0)->style, NumberingStyle::Decimal);
    EXPECT_EQ(numbering.GetLevel(1)->style, NumberingStyle::HangulSyllable);
    EXPECT_EQ(numbering.GetLevel(1)->FormatText(2), L"나)");
    EXPECT_EQ(numbering.GetLevel(0)->leftIndent, 0); // the first line at the margin, the others hanging
    EXPECT_EQ(numbering.GetLevel(0)->firstIndent, -200);
    const CListDef& bullets = *body.GetListDefs().GetDef(2 - numberDef);
    EXPECT_TRUE(bullets.IsBulletList());
    EXPECT_EQ(bullets.GetLevel(0)->FormatText(1), L"l"); // a black circle in the symbol face
    EXPECT_EQ(bullets.GetBulletFaceName(), L"Wingdings");
}

// The kinds of head a paragraph shape gives its paragraph: a bullet, or a number of a level (bits 25 and up).
constexpr std::uint32_t kBulletHead = 3u << 23;
constexpr std::uint32_t kNumberHead = 2u << 23;

// A paragraph of one word whose shape (number id + 1, flush left or centred) gives it the head of the given kind
// from the bullet or numbering record headId.
void PutHeadedParagraph(ByteVector& docInfo, ByteVector& section, std::uint16_t id, bool centred, std::uint32_t kind,
                        std::uint16_t headId)
{
    ByteVector para = Sized(54);
    SetU32(para, 0, (centred ? 3u : 1u) << 2 | kind);
    SetU16(para, 30, headId);
    SetU32(para, 50, 160);
    PutRecord(docInfo, 25, 0, para);
    PutParagraph(section, 0, Units(L"text\r"), {{0, 0}}, {}, {.paraShape = static_cast<std::uint16_t>(id + 1)});
}

// The cells of a line that the reader set as its list head, and its paragraph's tab stops.
struct LineHead
{
    std::wstring text;
    std::vector<TabStop> stops;
};

LineHead HeadOf(CDocBody& body, const CLine& line)
{
    LineHead head;
    for (const CCharCell& cell : line.GetCells())
        if (body.GetCharFormats().GetAt(cell.formatIndex).flags.Has(CellFlag::ListNumber))
            head.text += cell.code;
    const CParaFormat& paragraph = body.GetParaFormats().GetAt(line.GetParaFormatIndex());
    head.stops.assign(paragraph.tabs.begin(), paragraph.tabs.begin() + paragraph.GetTabCount());
    return head;
}

// A bullet stands in a head as wide as a full-width character of its size, aligned in it as the file says, and the
// text follows after the head's gap, whatever the bullet's own advance: the paragraph's tab stops place both.
TEST(Hwp5Reader, SetsBulletsInTheirHeads)
{
    struct Case
    {
        std::uint32_t properties; // alignment, hanging of the following lines, distance as a length
        std::int16_t widthAdjust; // 1/7200 inch
        std::int16_t distance;    // percent of the size, or 1/7200 inch
        std::uint32_t charShape;
        wchar_t bullet;
        std::wstring_view head; // the cells in front of the text
        std::vector<TabStop> stops;
        int firstIndent;
        std::wstring_view face; // of the bullet's cell
        bool bold;
    };
    // The text is 12 pt (240 twips) in 굴림; char shape 1 is its bold form.
    const Case cases[] = {
        {0x8, 0, 50, 0xFFFFFFFF, 0xF09F, L"\x9F\t", {{360}}, -360, L"Wingdings", false},
        {0x1 | 0x10, 1000, 500, 0xFFFFFFFF, L'-', L"\t-\t", {{220, 0, TabKind::Center}, {540}}, 0, L"굴림", false},
        {0x2, 0, 25, 1, L'\u25B6', L"\t\u25B6\t", {{240, 0, TabKind::Right}, {300}}, 0, L"굴림", true},
        {0x8, 0, 50, 0xFFFFFFFF, 0xF0FF, L"\xFF\t", {{360}}, -360, L"Wingdings", false}, // the face's last code
        // In a centred paragraph (the last one) stops would not count from the line's start.
        {0x8, 0, 50, 0xFFFFFFFF, 0xF06C, L"l ", {}, 0, L"Wingdings", false},
    };
    ByteVector docInfo = DocInfo();
    for (const Case& test : cases)
    {
        ByteVector bullet = Sized(14);
        SetU32(bullet, 0, test.properties);
        SetU16(bullet, 4, static_cast<std::uint16_t>(test.widthAdjust));
        SetU16(bullet, 6, static_cast<std::uint16_t>(test.distance));
        SetU32(bullet, 8, test.charShape);
        SetU16(bullet, 12, test.bullet);
        PutRecord(docInfo, 24, 0, bullet);
    }
    ByteVector section;
    for (std::uint16_t id = 1; id <= std::size(cases); ++id)
        PutHeadedParagraph(docInfo, section, id, id == std::size(cases), kBulletHead, id);
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(CHwp5Reader(body, nullptr).Read(WriteHwp5File(folder, 0, {section}, docInfo)));
    const CLineList& lines = BodyLines(body);
    ASSERT_EQ(lines.GetCount(), static_cast<int>(std::size(cases)));
    int index = 0;
    for (const CLine& line : lines)
    {
        const Case* test = &cases[index];
        const LineHead head = HeadOf(body, line);
        EXPECT_EQ(head.text, test->head) << index;
        const CParaFormat& paragraph = body.GetParaFormats().GetAt(line.GetParaFormatIndex());
        EXPECT_EQ(head.stops, test->stops) << index;
        EXPECT_EQ(paragraph.firstIndent, test->firstIndent) << index;
        const CCharCell& bullet = line.GetCells()[static_cast<int>(test->head.find_first_not_of(L'\t'))];
        const CCharFormat& format = body.GetCharFormats().GetAt(bullet.formatIndex);
        EXPECT_EQ(body.GetFonts().GetFaceName(format.latinFont).View(), test->face) << index;
        EXPECT_EQ(format.latinSize, 240) << index;
        EXPECT_EQ(format.attributes.Has(CharAttr::Bold), test->bold) << index;
        // The list's own text, which the editor writes again for a new paragraph, is the same bullet.
        const CListDef* list = body.GetListDefs().GetDef(line.GetListDefNumber() - 1);
        ASSERT_NE(list, nullptr) << index;
        EXPECT_EQ(list->GetLevel(line.GetListLevel())->FormatText(1), CString(bullet.code)) << index;
        ++index;
    }
}

// A number stands in a head as wide as the number itself, each level's head set as its level says; the rest is as for
// a bullet.
TEST(Hwp5Reader, SetsNumbersInTheirHeads)
{
    struct Case
    {
        std::uint32_t properties; // alignment, hanging of the following lines, distance as a length
        std::int16_t widthAdjust; // 1/7200 inch
        std::int16_t distance;    // percent of the size, or 1/7200 inch
        std::uint32_t charShape;
        std::uint32_t style;        // of the number
        std::wstring_view format;   // of the level
        int level;                  // of the paragraph
        std::wstring_view head;     // the cells in front of the text
        std::vector<TabStop> stops; // with the measured width of a Latin number added
        int firstIndent;
        bool measured; // the number is set in a face, not in full-width cells
        bool bold;
    };
    // The text is 12 pt (240 twips) in 굴림; char shape 1 is its bold form. A Hangul number fills a full-width cell, a
    // space half of one. The last paragraph is centred, and counts on in the first level.
    const Case cases[] = {
        {0x8, 0, 50, 0xFFFFFFFF, 8, L"^1", 0, L"가\t", {{360}}, -360, false, false},
        {0x1 | 0x10,
         1000,
         500,
         0xFFFFFFFF,
         8,
         L"^2 ",
         1,
         L"\t가 \t",
         {{280, 0, TabKind::Center}, {660}},
         0,
         false,
         false},
        {0x2, 0, 25, 1, 0, L"^3", 2, L"\t1\t", {{0, 0, TabKind::Right}, {60}}, 0, true, true},
        {0x8, 0, 50, 0xFFFFFFFF, 8, L"^1", 0, L"나 ", {}, 0, false, false},
    };
    ByteVector numbering;
    for (int level = 0; level < 7; ++level)
    {
        const auto own = std::ranges::find(cases, level, &Case::level);
        const Case test = own == std::end(cases) ? Case{} : *own;
        ByteVector head = Sized(12);
        SetU32(head, 0, test.properties | test.style << 5);
        SetU16(head, 4, static_cast<std::uint16_t>(test.widthAdjust));
        SetU16(head, 6, static_cast<std::uint16_t>(test.distance));
        SetU32(head, 8, test.charShape);
        numbering.insert(numbering.end(), head.begin(), head.end());
        PutU16(numbering, static_cast<std::uint16_t>(test.format.size()));
        const ByteVector text = Utf16(test.format);
        numbering.insert(numbering.end(), text.begin(), text.end());
    }
    PutU16(numbering, 1);
    ByteVector docInfo = DocInfo();
    PutRecord(docInfo, 23, 0, numbering);
    ByteVector section;
    for (std::uint16_t id = 1; id <= std::size(cases); ++id)
        PutHeadedParagraph(docInfo, section, id, id == std::size(cases),
                           kNumberHead | static_cast<std::uint32_t>(cases[id - 1].level) << 25, 1);
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(CHwp5Reader(body, nullptr).Read(WriteHwp5File(folder, 0, {section}, docInfo)));
    const CLineList& lines = BodyLines(body);
    ASSERT_EQ(lines.GetCount(), static_cast<int>(std::size(cases)));
    int index = 0;
    for (const CLine& line : lines)
    {
        const Case* test = &cases[index];
        LineHead head = HeadOf(body, line);
        EXPECT_EQ(head.text, test->head) << index;
        const CParaFormat& paragraph = body.GetParaFormats().GetAt(line.GetParaFormatIndex());
        std::vector<TabStop>& stops = head.stops;
        if (test->measured && !stops.empty())
        {
            // A digit is narrower than a full-width character, and wider than nothing.
            const int width = stops.front().position;
            EXPECT_GT(width, 0) << index;
            EXPECT_LT(width, 240) << index;
            for (TabStop& stop : stops)
                stop.position -= width;
        }
        EXPECT_EQ(stops, test->stops) << index;
        EXPECT_EQ(paragraph.firstIndent, test->firstIndent) << index;
        const CCharCell& number = line.GetCells()[static_cast<int>(test->head.find_first_not_of(L'\t'))];
        const CCharFormat& format = body.GetCharFormats().GetAt(number.formatIndex);
        EXPECT_EQ(format.attributes.Has(CharAttr::Bold), test->bold) << index;
        EXPECT_FALSE(
            body.GetCharFormats().GetAt(line.GetCells()[test->head.size()].formatIndex).attributes.Has(CharAttr::Bold))
            << index;
        ++index;
    }
}

TEST(Hwp5Reader, RefusesProtectedDistributedAndDamagedFiles)
{
    const CTempFolder folder;
    for (const std::uint32_t flags : {0x2u, 0x4u, 0x11u})
    {
        CDocBody body;
        EXPECT_FALSE(CHwp5Reader(body, nullptr).Read(WriteHwp5File(folder, flags))) << flags;
    }
    ByteVector cut = Section();
    cut.resize(cut.size() - 3);
    CDocBody body;
    EXPECT_FALSE(CHwp5Reader(body, nullptr).Read(WriteHwp5File(folder, 0, {cut})));
    EXPECT_FALSE(CHwp5Reader(body, nullptr).Read(folder.Write(L"three.hwp", WriteHwp3File(MakeMixedContent()))));
}

TEST(Hwp3Reader, ReadsAnEmbeddedPicture)
{
    // A file written without a body, into which a picture paragraph and its block go.
    HwpContent empty;
    ByteVector bytes = WriteHwp3File(empty);
    const std::size_t trailerSize = 12;
    const std::size_t blocksEnd = bytes.size() - trailerSize;
    const std::size_t listEnd = blocksEnd - 8 - 43; // the end marker of the main list

    ByteVector paragraph = Sized(43);
    SetU16(paragraph, 1, 5); // the opener's four units and the paragraph end
    SetU16(paragraph, 3, 1);
    paragraph[5] = 1;
    SetU32(paragraph, 7, 1u << 11);
    SetU16(paragraph, 12, 250);
    ByteVector shape = Sized(187);
    shape[11] = 6;
    paragraph.insert(paragraph.end(), shape.begin(), shape.end());
    paragraph.resize(paragraph.size() + 14); // the line
    paragraph.push_back(0);
    ByteVector charShape = Sized(31);
    SetU16(charShape, 0, 250);
    paragraph.insert(paragraph.end(), charShape.begin(), charShape.end());
    paragraph.insert(paragraph.end(), {1, 1, 1, 1});
    PutU16(paragraph, 11);
    PutU32(paragraph, 0);
    PutU16(paragraph, 11);
    ByteVector frame = Sized(348);
    SetU16(frame, 42, 1800); // 1 inch
    SetU16(frame, 44, 900);
    frame[74] = 2; // embedded
    std::ranges::copy(std::string_view("picture1"), frame.begin() + 83);
    paragraph.insert(paragraph.end(), frame.begin(), frame.end());
    paragraph.push_back(1);
    paragraph.resize(paragraph.size() + 42); // no caption
    PutU16(paragraph, 13);

    ByteVector block;
    PutU32(block, 1);
    const ByteVector image = Bitmap();
    PutU32(block, static_cast<std::uint32_t>(32 + image.size()));
    ByteVector names = Sized(32);
    std::ranges::copy(std::string_view("picture1"), names.begin());
    std::ranges::copy(std::string_view("bmp"), names.begin() + 16);
    block.insert(block.end(), names.begin(), names.end());
    block.insert(block.end(), image.begin(), image.end());
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(blocksEnd - 8), block.begin(), block.end());
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(listEnd), paragraph.begin(), paragraph.end());

    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(CHwp3Reader(body, nullptr).Read(folder.Write(L"picture.hwp", bytes)));
    EXPECT_EQ(TextOf(body, BodyLines(body)), L"#|");
    const auto picture = std::ranges::find_if(body.GetFloatingFrames(), &CFrame::IsPicture);
    ASSERT_NE(picture, body.GetFloatingFrames().end());
    EXPECT_EQ(picture->GetRect().Size(), CSize(1440, 720));
    EXPECT_EQ(body.GetPictures().GetCount(), 1);
}

// Raw DEFLATE of the bytes followed by `zeros` zero bytes, made a piece at a time so that the zeros are never held.
ByteVector DeflateZerosAfter(const ByteVector& head, std::size_t zeros)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const ByteVector block(1 << 20, 0);
    ByteVector packed;
    std::uint8_t out[1 << 16];
    const auto put = [&](const ByteVector& in, std::size_t count, int flush) {
        stream.next_in = const_cast<Bytef*>(in.data());
        stream.avail_in = static_cast<uInt>(count);
        do
        {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            packed.insert(packed.end(), out, out + (sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    put(head, head.size(), Z_NO_FLUSH);
    for (std::size_t left = zeros; left > 0;)
    {
        const std::size_t count = std::min(left, block.size());
        put(block, count, Z_NO_FLUSH);
        left -= count;
    }
    put(block, 0, Z_FINISH);
    deflateEnd(&stream);
    return packed;
}

// A compressed file refused for what its streams inflate to, counted over the whole file: each of these is small on
// disk, and each stream of the sections would pass alone.
TEST(HwpReaders, RefuseFilesThatInflatePastTheBudget)
{
    const CTempFolder folder;
    // A section of one record whose body is half the budget and a bit.
    ByteVector longRecord;
    PutU32(longRecord, 0xFFFu << 20);
    PutU32(longRecord, static_cast<std::uint32_t>(InputBudget::kMaxInflatedBytes / 2 + 1));
    const ByteVector halfSection = DeflateZerosAfter(longRecord, InputBudget::kMaxInflatedBytes / 2 + 1);
    // A section of empty records, four zero bytes each, one more than the file may have.
    const ByteVector emptyRecords = DeflateZerosAfter({}, 4 * (InputBudget::kMaxRecords + 1));
    ByteVector three = WriteHwp3File(MakeMixedContent());
    three[Hwp3::kSignatureSize + Hwp3::kCompressed] = 1;
    three.resize(Hwp3::kBodyStart);
    const ByteVector body = DeflateZerosAfter({}, InputBudget::kMaxInflatedBytes + 1);
    three.insert(three.end(), body.begin(), body.end());

    const CTempFolder sectionsFolder, recordsFolder, threeFolder;
    const struct
    {
        CString path;
        bool five;
        InputBound bound;
    } kCases[] = {
        {WriteHwp5File(sectionsFolder, 1, {halfSection, halfSection}, DocInfo(), true), true,
         InputBound::InflatedBytes},
        {WriteHwp5File(recordsFolder, 1, {Deflate(Section()), emptyRecords}, DocInfo(), true), true,
         InputBound::Records},
        {threeFolder.Write(L"three.hwp", three), false, InputBound::InflatedBytes},
    };
    for (const auto& [path, five, bound] : kCases)
    {
        CDocBody body;
        try
        {
            five ? CHwp5Reader(body, nullptr).Read(path) : CHwp3Reader(body, nullptr).Read(path);
            ADD_FAILURE() << "read whole: " << path.c_str();
        }
        catch (const CInputTooLarge& refused)
        {
            EXPECT_EQ(refused.GetBound(), bound) << path.c_str();
            EXPECT_FALSE(refused.GetErrorMessage().IsEmpty());
        }
    }
}

// Damaged copies either read or fail; none may crash or hang.
TEST(HwpReaders, SurviveDamagedCopies)
{
    const CTempFolder folder;
    const ByteVector three = WriteHwp3File(MakeMixedContent());
    const std::optional<ByteVector> five = ReadFileBytes(WriteHwp5File(folder, 1));
    ASSERT_TRUE(five.has_value());
    std::mt19937 random(20);
    for (int copy = 0; copy < 100; ++copy)
        for (const ByteVector* original : {&three, &*five})
        {
            ByteVector damaged = *original;
            for (int change = 0; change < 4; ++change)
            {
                const std::size_t at = random() % (damaged.size() - 4);
                const std::uint32_t value = random() % 2 ? 0xFFFFFFFF : static_cast<std::uint32_t>(random());
                std::memcpy(&damaged[at], &value, sizeof value);
            }
            const CString path = folder.Write(L"damaged.hwp", damaged);
            CDocBody body;
            if (!CHwp3Reader(body, nullptr).Read(path))
                CHwp5Reader(body, nullptr).Read(path);
        }
}

using HwpUnderlineTest = CEditorTest;

// The shape of a file's underline stays with the text through the editor's own format, and is what gets drawn: under
// a run of spaces, dashes and dots leave gaps, double and triple lines are two and three bands, each band as thick as
// the size gives.
TEST_F(HwpUnderlineTest, ShapesAreKeptThroughTheNativeFormatAndDrawn)
{
    constexpr std::uint32_t kBelow = 1 << 2;
    struct Case
    {
        std::uint32_t fileShape;
        UnderlineShape shape;
        std::size_t lines;
        bool broken;
    };
    const Case cases[] = {
        {0, UnderlineShape::Solid, 1, false},   {1, UnderlineShape::Dashed, 1, true},
        {2, UnderlineShape::Dotted, 1, true},   {7, UnderlineShape::Double, 2, false},
        {10, UnderlineShape::Triple, 3, false}, {3, UnderlineShape::Dashed, 1, true}, // dash-dot
    };
    constexpr std::wstring_view kSpaced = L"가            나\r";
    std::vector<std::uint32_t> attributes;
    ByteVector section;
    for (const Case& test : cases)
    {
        PutParagraph(section, 0, Units(kSpaced), {{0, static_cast<std::uint32_t>(2 + attributes.size())}});
        attributes.push_back(kBelow | test.fileShape << 4);
    }
    // A shape without an underline draws nothing.
    PutParagraph(section, 0, Units(kSpaced), {{0, static_cast<std::uint32_t>(2 + attributes.size())}});
    attributes.push_back(7 << 4);
    PutParagraph(section, 0, Units(L"끝\r"), {{0, 0}});
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", WriteHwp5File(folder, 1, {section}, DocInfo(attributes))));

    CTavoWordDoc& document = editor.GetDocument();
    const auto underlineOf = [&](const CLine& line) {
        const CCharFormat& format = document.GetCharFormats().GetAt(line.GetCells()[1].formatIndex);
        return format.Has(CharAttr::Underline) ? std::optional(format.underlineShape) : std::nullopt;
    };
    const auto expectShapes = [&] {
        const CLine* line = document.GetFirstLine();
        for (const Case& test : cases)
        {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(underlineOf(*line), test.shape) << test.fileShape;
            line = line->GetNextInFlow();
        }
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(underlineOf(*line), std::nullopt);
    };
    expectShapes();
    const CString saved = folder.PathOf(L"shapes.tvd");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", saved, CString(L"TVD")));
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", saved));
    expectShapes();

    std::map<UnderlineShape, std::array<int, 2>> thickness; // at the two zooms
    std::map<UnderlineShape, double> meanRun;
    for (const int zoom : {100, 300})
    {
        SCOPED_TRACE(zoom);
        const CDecodedPicture picture = document.RenderPageToDib(1, zoom);
        const CDib dib(picture.Get());
        ASSERT_TRUE(dib);
        const auto toPixels = [&](int twips) { return MulDiv(twips, 96 * zoom, 1440 * 100); };
        const CLine* line = document.GetFirstLine();
        for (std::size_t index = 0; index <= std::size(cases); ++index, line = line->GetNextInFlow())
        {
            // Inside the spaces, from the top of the line to the top of the next one.
            const CRect frame = line->GetFrame()->GetRect();
            const int spaces = static_cast<int>(kSpaced.size()) - 3;
            const CRect area(toPixels(frame.left + line->GetCellPosition(1)) + 2,
                             toPixels(frame.top + line->GetY() - line->GetAscent()),
                             toPixels(frame.left + line->GetCellPosition(1 + spaces)) - 2,
                             toPixels(frame.top + line->GetNextInFlow()->GetY() - line->GetNextInFlow()->GetAscent()));
            const std::vector<InkBand> bands = FindInkBands(dib, area);
            if (index == std::size(cases))
            {
                EXPECT_TRUE(bands.empty());
                break;
            }
            const Case& test = cases[index];
            SCOPED_TRACE(test.fileShape);
            ASSERT_EQ(bands.size(), test.lines);
            for (const InkBand& band : bands)
            {
                EXPECT_EQ(band.height, bands[0].height);
                if (test.broken)
                {
                    EXPECT_GE(band.runs.size(), 4u);
                    const int inked = std::accumulate(band.runs.begin(), band.runs.end(), 0);
                    EXPECT_LT(inked * 10, area.Width() * 8) << inked << " of " << area.Width();
                    meanRun[test.shape] = static_cast<double>(inked) / static_cast<double>(band.runs.size());
                }
                else
                    EXPECT_EQ(band.runs, std::vector<int>{area.Width()});
            }
            thickness[test.shape][zoom == 100 ? 0 : 1] = bands[0].height;
        }
        EXPECT_GT(meanRun[UnderlineShape::Dashed], 2 * meanRun[UnderlineShape::Dotted]);
    }
    // The plain line is one pixel at any size; the shapes grow with it.
    EXPECT_EQ(thickness[UnderlineShape::Solid], (std::array<int, 2>{1, 1}));
    for (const UnderlineShape shape : {UnderlineShape::Dashed, UnderlineShape::Dotted, UnderlineShape::Triple})
        EXPECT_GT(thickness[shape][1], thickness[shape][0]) << static_cast<int>(shape);
}

namespace
{
// A4 portrait, 30 mm at the sides, 20 mm at the top with a header of 15 mm, 15 mm at the foot with a footer of 15 mm.
constexpr int kPaperWidth = 11905;
constexpr int kSideMargin = 1700;
constexpr int kBodyTop = 1133 + 850;

// The section's pages count from its start number; 0 goes on from the section before.
void PutPortraitPage(ByteVector& out, std::uint16_t pageStart = 0)
{
    ByteVector definition = ControlHeader("secd");
    SetU16(definition, 20, pageStart);
    PutRecord(out, 71, 1, definition);
    ByteVector page = Sized(40);
    const std::uint32_t fields[] = {59528, 84188, 8504, 8504, 5668, 4252, 4252, 4252, 0, 0};
    for (std::size_t index = 0; index < 10; ++index)
        SetU32(page, 4 * index, fields[index]);
    PutRecord(out, 73, 2, page);
}

// Columns of one width, from the paragraph that holds the control on; the gap in the file's unit.
void PutColumns(ByteVector& out, std::uint16_t count, std::uint16_t gap)
{
    ByteVector columns = ControlHeader("cold");
    SetU16(columns, 4, static_cast<std::uint16_t>(count << 2 | 0x1000));
    SetU16(columns, 6, gap);
    PutRecord(out, 71, 1, columns);
}

// A table of one cell, 2 inches wide and 1 high, drawn with border fill 1 and holding one paragraph of that text.
void PutOneCellTable(ByteVector& out, std::wstring_view text)
{
    PutRecord(out, 71, 1, ControlHeader("tbl "));
    ByteVector table = Sized(22);
    SetU16(table, 4, 1);
    SetU16(table, 6, 1);
    PutRecord(out, 77, 2, table);
    ByteVector cell = Sized(34);
    SetU16(cell, 0, 1);
    SetU16(cell, 12, 1);
    SetU16(cell, 14, 1);
    SetU32(cell, 16, 14400);
    SetU32(cell, 20, 7200);
    SetU16(cell, 32, 1);
    PutRecord(out, 72, 2, cell);
    PutParagraph(out, 2, Units(std::wstring(text) + L"\r"), {{0, 0}});
}

std::vector<std::uint16_t> Joined(std::initializer_list<std::vector<std::uint16_t>> parts)
{
    std::vector<std::uint16_t> units;
    for (const std::vector<std::uint16_t>& part : parts)
        units.insert(units.end(), part.begin(), part.end());
    return units;
}

// The first laid line of the body that holds that character.
const CLine* FindLine(CTavoWordDoc& document, wchar_t code)
{
    for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        for (const CCharCell& cell : line->GetCells())
            if (cell.code == code && cell.IsText(document.GetCharFormats()))
                return line;
    return nullptr;
}

int FindCell(const CLine& line, wchar_t code)
{
    for (int index = 0; index < line.GetCellCount(); ++index)
        if (line.GetCells()[index].code == code)
            return index;
    return -1;
}
} // namespace

using Hwp5LayoutTest = CEditorTest;

// A band of one column, then two columns below it on the same page; a column break moves on to the second column,
// a page break and a new section each start a page, and the pages after the first keep its last columns.
TEST_F(Hwp5LayoutTest, SetsColumnsAndTakesBreaks)
{
    ByteVector first;
    PutParagraph(first, 0, Joined({ExtendedControl(2, "secd"), ExtendedControl(2, "cold"), Units(L"머리\r")}), {{0, 0}},
                 [](ByteVector& out) {
                     PutPortraitPage(out);
                     PutColumns(out, 1, 0);
                 },
                 {0x3, kPlainParagraph, {{0, 3000}}});
    PutParagraph(first, 0, Joined({ExtendedControl(2, "cold"), Units(L"첫째 단\r")}), {{0, 0}},
                 [](ByteVector& out) { PutColumns(out, 2, 2268); }, {0x2, kPlainParagraph, {{0, 3000}}});
    PutParagraph(first, 0, Units(L"둘째 단\r"), {{0, 0}}, {}, {0x8, kPlainParagraph, {{0, 3000}}});
    PutParagraph(first, 0, Units(L"다음 쪽\r"), {{0, 0}}, {}, {0x4, kPlainParagraph});
    ByteVector second;
    PutParagraph(second, 0, Units(L"새 구역\r"), {{0, 0}}, {}, {0x3, kPlainParagraph});
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", WriteHwp5File(folder, 1, {first, second})));

    CTavoWordDoc& document = editor.GetDocument();
    const CLine* title = FindLine(document, L'머');
    const CLine* left = FindLine(document, L'첫');
    const CLine* right = FindLine(document, L'둘');
    const CLine* next = FindLine(document, L'다');
    const CLine* section = FindLine(document, L'새');
    ASSERT_TRUE(title && left && right && next && section);
    const CRect band = title->GetFrame()->GetRect();
    const CRect leftColumn = left->GetFrame()->GetRect();
    const CRect rightColumn = right->GetFrame()->GetRect();
    EXPECT_EQ(band, CRect(kSideMargin, kBodyTop, kPaperWidth - kSideMargin, kBodyTop + 600));
    EXPECT_EQ(leftColumn.TopLeft(), CPoint(kSideMargin, band.bottom));
    EXPECT_EQ(rightColumn.top, leftColumn.top);
    EXPECT_EQ(rightColumn.left, leftColumn.right + 453);
    EXPECT_EQ(rightColumn.right, kPaperWidth - kSideMargin);
    EXPECT_EQ(right->GetPage()->GetNumber(), 1);

    EXPECT_EQ(next->GetPage()->GetNumber(), 2);
    EXPECT_EQ(next->GetFrame()->GetRect().Width(), leftColumn.Width());
    EXPECT_EQ(next->GetPage()->GetBodyFrames().GetCount(), 2);
    EXPECT_EQ(section->GetPage()->GetNumber(), 3);
    EXPECT_EQ(editor.Call<int>(L"GetTotalPage"), 3);
}

// A picture that is not set as a character floats at its paragraph, and its text flows as the file asks.
TEST_F(Hwp5LayoutTest, SetsTextBesideFloatingPictures)
{
    enum class Text
    {
        Right, // on its right
        Left,
        Below,
        Over, // the picture stands in front of it
    };
    constexpr std::uint32_t kAtParagraph = 2 << 3 | 2 << 8; // down from the paragraph, across the column
    const struct
    {
        const char* name;
        std::uint32_t properties;
        Text text;
    } cases[] = {
        {"square, at the left", kAtParagraph, Text::Right},
        {"square, at the right, text on its left only", kAtParagraph | 2 << 10 | 1 << 24, Text::Left},
        {"top and bottom", kAtParagraph | 1 << 21, Text::Below},
        {"in front of the text", kAtParagraph | 3 << 21, Text::Over},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        ByteVector section;
        std::vector<std::uint16_t> units = Joined({ExtendedControl(2, "secd"), ExtendedControl(11, "gso ")});
        for (int word = 0; word < 40; ++word)
            units.insert(units.end(), {L'가', L'나', L' '});
        units.push_back(13);
        PutParagraph(section, 0, units, {{0, 0}},
                     [&](ByteVector& out) {
                         PutPortraitPage(out);
                         ByteVector drawing = ControlHeader("gso ");
                         SetU32(drawing, 4, test.properties);
                         SetU32(drawing, 16, 14400); // 2 by 1 inch
                         SetU32(drawing, 20, 7200);
                         PutRecord(out, 71, 1, drawing);
                         PutRecord(out, 76, 2, ControlHeader("$pic"));
                         ByteVector picture = Sized(73);
                         SetU16(picture, 71, 1);
                         PutRecord(out, 85, 3, picture);
                     },
                     {0x3, kPlainParagraph});
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", WriteHwp5File(folder, 0, {section})));

        CTavoWordDoc& document = editor.GetDocument();
        const auto found = std::ranges::find_if(document.GetFloatingFrames(), &CFrame::IsPicture);
        ASSERT_NE(found, document.GetFloatingFrames().end());
        const CRect picture = found->GetRect();
        const CLine* line = FindLine(document, L'가');
        ASSERT_NE(line, nullptr);
        const CRect frame = line->GetFrame()->GetRect();
        EXPECT_EQ(picture.Size(), CSize(2880, 1440));
        const int firstX = frame.left + line->GetCellPosition(FindCell(*line, L'가'));
        const int endX = frame.left + line->GetCellPosition(line->GetCellCount() - 1);
        const int baseline = frame.top + line->GetY();
        switch (test.text)
        {
        case Text::Right:
            EXPECT_EQ(picture.left, frame.left);
            EXPECT_GE(firstX, picture.right);
            EXPECT_LT(baseline, picture.bottom);
            break;
        case Text::Left:
            EXPECT_EQ(picture.right, frame.right);
            EXPECT_LE(endX, picture.left);
            EXPECT_LT(baseline, picture.bottom);
            break;
        case Text::Below: EXPECT_GT(baseline, picture.bottom); break;
        case Text::Over:
            EXPECT_EQ(firstX, frame.left);
            EXPECT_LT(baseline, picture.bottom);
            break;
        }
    }
}

namespace
{
// A shape component at the top of a drawing: its kind twice, its size (as made and now), a turn in degrees, one level
// of matrices, then its outline (the file's line kind, 0 for none), a colour fill with a hatch (none below 0) and a
// gradient (none of kind 0), then a picture (none below 0: else how it covers the box, 0 repeating it).
struct ShapeLook
{
    std::int16_t angle = 0;
    std::uint32_t lineColour = 0;
    std::uint32_t lineKind = 1;
    std::uint32_t fillColour = 0xFFFFFFFF; // none
    std::int32_t hatch = -1;
    std::uint32_t hatchColour = 0;
    std::uint8_t gradientKind = 0;
    std::int32_t gradientAngle = 0;
    std::int32_t gradientCentre = 0; // across and down, in percent
    std::vector<std::uint32_t> gradientColours;
    std::int32_t pictureCover = -1;
    std::uint16_t pictureItem = 1;
};

void PutGradient(ByteVector& body, const ShapeLook& look)
{
    body.push_back(look.gradientKind);
    PutU32(body, static_cast<std::uint32_t>(look.gradientAngle));
    PutU32(body, static_cast<std::uint32_t>(look.gradientCentre));
    PutU32(body, static_cast<std::uint32_t>(look.gradientCentre));
    PutU32(body, 50); // the blur
    const auto count = static_cast<std::uint32_t>(look.gradientColours.size());
    PutU32(body, count);
    if (count > 2)
        for (std::uint32_t index = 0; index < count; ++index)
            PutU32(body, index * 100 / (count - 1)); // the places, evenly
    for (const std::uint32_t colour : look.gradientColours)
        PutU32(body, colour);
}

ByteVector ShapeComponent(const char (&id)[5], std::uint32_t width, std::uint32_t height, const ShapeLook& look)
{
    ByteVector body = ControlHeader(id);
    body.resize(4);
    body.insert(body.end(), body.begin(), body.begin() + 4);
    body.resize(body.size() + 12); // offsets in a group, level, version
    for (const std::uint32_t length : {width, height, width, height})
        PutU32(body, length);
    PutU32(body, 0); // not flipped
    PutU16(body, static_cast<std::uint16_t>(look.angle));
    PutU32(body, width / 2);
    PutU32(body, height / 2);
    PutU16(body, 1);
    body.resize(body.size() + 3 * 48); // the matrices, which the reader takes from the size and turn
    PutU32(body, look.lineColour);
    PutU32(body, 100); // 20 twips
    PutU32(body, look.lineKind);
    body.push_back(0);
    const bool filled = look.fillColour != 0xFFFFFFFF || look.hatch >= 0;
    PutU32(body, (filled ? 1 : 0) | (look.gradientKind != 0 ? 4 : 0) | (look.pictureCover >= 0 ? 2 : 0));
    if (filled)
    {
        PutU32(body, look.fillColour);
        PutU32(body, look.hatchColour);
        PutU32(body, static_cast<std::uint32_t>(look.hatch));
    }
    if (look.gradientKind != 0)
        PutGradient(body, look);
    if (look.pictureCover >= 0)
    {
        body.insert(body.end(), {static_cast<std::uint8_t>(look.pictureCover), 0, 0, 0});
        PutU16(body, look.pictureItem);
    }
    body.resize(body.size() + 16); // a shadow and the rest
    return body;
}

// A drawing of that kind in front of the text, placed from the paper's top-left corner, with the record of its
// outline; lengths in the file's unit.
void PutShape(ByteVector& out, CPoint at, CSize size, const ShapeLook& look, const char (&id)[5], std::uint32_t tag,
              const ByteVector& outline)
{
    ByteVector control = ControlHeader("gso ");
    SetU32(control, 4, 3 << 21);
    SetU32(control, 8, at.y);
    SetU32(control, 12, at.x);
    SetU32(control, 16, size.cx);
    SetU32(control, 20, size.cy);
    PutRecord(out, 71, 1, control);
    PutRecord(out, 76, 2, ShapeComponent(id, size.cx, size.cy, look));
    PutRecord(out, tag, 3, outline);
}

// A rectangle (tag 79) or a polygon (82) through the points.
void PutDrawing(ByteVector& out, CPoint at, CSize size, const ShapeLook& look, std::uint32_t tag,
                const std::vector<CPoint>& points)
{
    ByteVector outline;
    if (tag == 79)
        outline.push_back(0); // square corners
    else
        PutU16(outline, static_cast<std::uint16_t>(points.size()));
    for (const CPoint& point : points)
        PutU32(outline, point.x), PutU32(outline, point.y);
    PutShape(out, at, size, look, tag == 79 ? "$rec" : "$pol", tag, outline);
}

CPoint PixelOf(CPoint twips)
{
    return CPoint(MulDiv(twips.x, 96, 1440), MulDiv(twips.y, 96, 1440));
}

// Whether the pixel at that place, or one beside it across, has the colour.
bool IsColour(const CDib& dib, CPoint twips, COLORREF colour)
{
    const CPoint pixel = PixelOf(twips);
    for (const int x : {pixel.x - 1, pixel.x, pixel.x + 1})
    {
        const RGBQUAD found = dib.GetColour(x, pixel.y);
        if (RGB(found.rgbRed, found.rgbGreen, found.rgbBlue) == colour)
            return true;
    }
    return false;
}
} // namespace

// Rectangles, upright and turned, and polygons become the editor's own drawings, with their outlines and fills, where
// the file places them.
TEST_F(Hwp5LayoutTest, DrawsRectanglesAndPolygons)
{
    constexpr std::uint32_t kOrange = 0x0080FF; // stored as red, green, blue from the low byte
    constexpr std::uint32_t kRed = 0x0000FF;
    const CSize box(14400, 7200); // 2 by 1 inch
    const std::vector<CPoint> corners = {{0, 0}, {14400, 0}, {14400, 7200}, {0, 7200}};
    std::vector<std::uint16_t> units = ExtendedControl(2, "secd");
    for (int drawing = 0; drawing < 3; ++drawing)
    {
        const std::vector<std::uint16_t> control = ExtendedControl(11, "gso ");
        units.insert(units.end(), control.begin(), control.end());
    }
    units.insert(units.end(), {L'가', 13});
    ByteVector section;
    PutParagraph(section, 0, units, {{0, 0}}, [&](ByteVector& out) {
        PutPortraitPage(out);
        PutDrawing(out, {7200, 7200}, box, {.lineColour = kRed, .fillColour = kOrange}, 79, corners);
        PutDrawing(out, {7200, 21600}, box, {.angle = 90, .lineKind = 0, .fillColour = kOrange}, 79, corners);
        // A triangle hatched from the top left down to the right, and no line.
        PutDrawing(out, {7200, 43200}, box, {.lineKind = 0, .fillColour = 0xFFFFFF, .hatch = 2}, 82,
                   {{0, 0}, {14400, 7200}, {0, 7200}});
    });
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", WriteHwp5File(folder, 0, {section})));

    CTavoWordDoc& document = editor.GetDocument();
    std::vector<const CFrame*> drawings;
    for (const CFrame& frame : document.GetFloatingFrames())
        if (frame.GetFigure())
            drawings.push_back(&frame);
    ASSERT_EQ(drawings.size(), 3u);
    const CFrame& upright = *drawings[0];
    EXPECT_TRUE(upright.Is(CFrameType::RoundRect));
    EXPECT_EQ(upright.GetRect(), CRect(1440, 1440, 4320, 2880));
    EXPECT_EQ(upright.GetFigure()->GetFill().GetColor(), RGB(255, 128, 0));
    EXPECT_EQ(upright.GetFigure()->GetLine().GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(upright.GetFigure()->GetLine().GetWidth(), 20);
    // Turned a quarter about its middle, (2880, 5040): one inch wide and two high.
    const CFrame& turned = *drawings[1];
    EXPECT_TRUE(turned.Is(CFrameType::Polygon));
    EXPECT_EQ(turned.GetRect(), CRect(2160, 3600, 3600, 6480));
    EXPECT_EQ(turned.GetFigure()->GetLine().GetColor(), kNoColor);
    const CFrame& triangle = *drawings[2];
    ASSERT_TRUE(triangle.Is(CFrameType::Polygon));
    EXPECT_EQ(triangle.GetRect(), CRect(1440, 8640, 4320, 10080));
    EXPECT_EQ(static_cast<const CDrawPoly*>(triangle.GetFigure())->GetVertices(),
              (std::vector<CPoint>{{0, 0}, {2880, 1440}, {0, 1440}}));
    EXPECT_EQ(triangle.GetFigure()->GetFill().GetType(), FillType::Pattern);

    const CDecodedPicture picture = document.RenderPageToDib(1, 100);
    const CDib dib(picture.Get());
    ASSERT_TRUE(dib);
    EXPECT_TRUE(IsColour(dib, {2880, 2160}, RGB(255, 128, 0)));
    EXPECT_TRUE(IsColour(dib, {1440, 2160}, RGB(255, 0, 0)));     // the outline
    EXPECT_TRUE(IsColour(dib, {2880, 3900}, RGB(255, 128, 0)));   // above the box it was made in
    EXPECT_TRUE(IsColour(dib, {1600, 5040}, RGB(255, 255, 255))); // beside it
    // The hatch inks the triangle's lower left, and nothing above its slant.
    const std::vector<InkBand> below = FindInkBands(dib, CRect(PixelOf({1500, 9800}), PixelOf({2200, 10050})));
    const std::vector<InkBand> above = FindInkBands(dib, CRect(PixelOf({3400, 8700}), PixelOf({4300, 9000})));
    ASSERT_EQ(below.size(), 1u);
    EXPECT_GE(below[0].runs.size(), 2u); // lines, not a solid area
    EXPECT_TRUE(above.empty());
}

// Each of the file's broken and compound lines, hatches and gradients becomes the editor's own, and a band gradient
// is painted from its first colour to its last.
TEST_F(Hwp5LayoutTest, DrawsLineKindsHatchesAndGradients)
{
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kDark = 0x111111;
    constexpr std::uint32_t kBlue = 0xFF0000; // stored as red, green, blue from the low byte
    const struct Case
    {
        ShapeLook look;
        LineType line;
        FillType fill;
        int pattern = kNoFillPattern;
        GradientType gradient = GradientType::None;
        int angle = 0;
        int focus = 50;
        size_t stops = 0;
    } cases[] = {
        {{.lineKind = 2, .fillColour = kWhite, .hatch = 5}, LineType::Dash, FillType::Pattern, 46},
        {{.lineKind = 3,
          .gradientKind = 1,
          .gradientAngle = 90,
          .gradientCentre = 10,
          .gradientColours = {kWhite, kDark}},
         LineType::Dot,
         FillType::Gradient,
         kNoFillPattern,
         GradientType::Linear,
         90},
        {{.lineKind = 4, .gradientKind = 2, .gradientCentre = 30, .gradientColours = {kWhite, kBlue}},
         LineType::DashDot,
         FillType::Gradient,
         kNoFillPattern,
         GradientType::RadialReversed,
         0,
         30},
        {{.lineKind = 5,
          .gradientKind = 3,
          .gradientAngle = 45,
          .gradientCentre = 60,
          .gradientColours = {kWhite, kBlue}},
         LineType::DashDotDot,
         FillType::Gradient,
         kNoFillPattern,
         GradientType::Sweep,
         45,
         60},
        {{.lineKind = 8, .gradientKind = 4, .gradientCentre = 100, .gradientColours = {kWhite, kBlue}},
         LineType::Double,
         FillType::Gradient,
         kNoFillPattern,
         GradientType::RectangularReversed,
         0,
         100},
        // A colour fill beside a gradient gives way to it; three colours are the gradient's stops.
        {{.lineKind = 6,
          .fillColour = kBlue,
          .gradientKind = 1,
          .gradientAngle = -90,
          .gradientColours = {kWhite, kBlue, kDark}},
         LineType::Dash,
         FillType::Gradient,
         kNoFillPattern,
         GradientType::Linear,
         270,
         50,
         3},
    };
    const CSize box(7200, 3600); // 1 by 1/2 inch
    const std::vector<CPoint> corners = {{0, 0}, {7200, 0}, {7200, 3600}, {0, 3600}};
    std::vector<std::uint16_t> units = ExtendedControl(2, "secd");
    for (size_t drawing = 0; drawing < std::size(cases); ++drawing)
    {
        const std::vector<std::uint16_t> control = ExtendedControl(11, "gso ");
        units.insert(units.end(), control.begin(), control.end());
    }
    units.insert(units.end(), {L'가', 13});
    ByteVector section;
    PutParagraph(section, 0, units, {{0, 0}}, [&](ByteVector& out) {
        PutPortraitPage(out);
        int top = 7200;
        for (const Case& each : cases)
        {
            PutDrawing(out, {7200, top}, box, each.look, 79, corners);
            top += 5400;
        }
    });
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", WriteHwp5File(folder, 0, {section})));

    CTavoWordDoc& document = editor.GetDocument();
    std::vector<const CDrawItem*> figures;
    for (const CFrame& frame : document.GetFloatingFrames())
        if (frame.GetFigure())
            figures.push_back(frame.GetFigure());
    ASSERT_EQ(figures.size(), std::size(cases));
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        SCOPED_TRACE(index);
        const Case& expected = cases[index];
        EXPECT_EQ(figures[index]->GetLine().GetLineType(), expected.line);
        const CFillStyle& fill = figures[index]->GetFill();
        EXPECT_EQ(fill.GetType(), expected.fill);
        EXPECT_EQ(fill.GetPattern(), expected.pattern);
        if (expected.fill != FillType::Gradient)
            continue;
        const std::vector<std::uint32_t>& colours = expected.look.gradientColours;
        EXPECT_EQ(fill.GetColor(), colours.front());
        EXPECT_EQ(fill.GetBackColor(), colours.back());
        EXPECT_EQ(fill.GetGradient().gradientType, expected.gradient);
        EXPECT_EQ(fill.GetGradient().angle, expected.angle);
        EXPECT_EQ(fill.GetGradient().focusX, expected.focus);
        EXPECT_EQ(fill.GetGradient().focusY, expected.focus);
        EXPECT_EQ(fill.GetStops().size(), expected.stops);
        EXPECT_EQ(fill.UsesStops(), expected.stops > 0);
    }

    // The band gradient runs from white at its left edge to dark at its right.
    const CDecodedPicture picture = document.RenderPageToDib(1, 100);
    const CDib dib(picture.Get());
    ASSERT_TRUE(dib);
    const auto brightness = [&](CPoint twips) {
        const CPoint pixel = PixelOf(twips);
        const RGBQUAD found = dib.GetColour(pixel.x, pixel.y);
        return found.rgbRed + found.rgbGreen + found.rgbBlue;
    };
    constexpr int kMiddle = 2520 + 360; // of the second box, down
    EXPECT_GT(brightness({1440 + 100, kMiddle}), 600);
    EXPECT_LT(brightness({2880 - 100, kMiddle}), 150);
}

// A cell takes the fill of its border-fill, hatch and all; a footer stands where its list aligns it in its area.
TEST_F(Hwp5LayoutTest, FillsCellsAndAlignsTheFooter)
{
    ByteVector info = DocInfo();
    ByteVector borderFill = Sized(32);
    PutU32(borderFill, 1);        // a colour fill
    PutU32(borderFill, 0xFFFFFF); // white
    PutU32(borderFill, 0x00FF00); // green lines
    PutU32(borderFill, 5);        // crossing diagonally
    PutRecord(info, 20, 0, borderFill);

    ByteVector section;
    PutParagraph(
        section, 0,
        Joined({ExtendedControl(2, "secd"), ExtendedControl(16, "foot"), ExtendedControl(11, "tbl "), Units(L"\r")}),
        {{0, 0}}, [](ByteVector& out) {
            PutPortraitPage(out);
            PutRecord(out, 71, 1, ControlHeader("foot"));
            ByteVector list = Sized(34);
            SetU16(list, 0, 1);
            SetU32(list, 4, 2 << 5); // at the bottom
            PutRecord(out, 72, 2, list);
            PutParagraph(out, 2, Units(L"꼬리\r"), {{0, 0}});
            PutOneCellTable(out, L"");
        });
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", WriteHwp5File(folder, 0, {section}, info)));

    CTavoWordDoc& document = editor.GetDocument();
    const auto found = std::ranges::find_if(document.GetFloatingFrames(), &CFrame::IsTable);
    ASSERT_NE(found, document.GetFloatingFrames().end());
    const CTable* table = found->GetTable();
    const CFrame& cell = table->GetFirstCell()->GetFrame();
    ASSERT_NE(cell.GetShape(), nullptr);
    EXPECT_EQ(cell.GetShape()->GetFill().GetType(), FillType::Pattern);
    EXPECT_EQ(cell.GetShape()->GetFill().GetColor(), RGB(0, 255, 0));
    EXPECT_EQ(cell.GetShape()->GetFill().GetBackColor(), RGB(255, 255, 255));

    // Green lines cross the cell; none is drawn outside it.
    const CDecodedPicture picture = document.RenderPageToDib(1, 100);
    const CDib dib(picture.Get());
    ASSERT_TRUE(dib);
    const CRect inside = cell.GetRect();
    int green = 0;
    for (int y = PixelOf(inside.TopLeft()).y + 3; y < PixelOf(inside.BottomRight()).y - 3; ++y)
        for (int x = PixelOf(inside.TopLeft()).x + 3; x < PixelOf(inside.BottomRight()).x - 3; ++x)
        {
            const RGBQUAD pixel = dib.GetColour(x, y);
            green += pixel.rgbGreen > 200 && pixel.rgbRed < 80 && pixel.rgbBlue < 80;
        }
    EXPECT_GT(green, 100);

    // The footer's text is inked in the lower half of its area, which is more than twice as high as the text.
    const CFrame* footer = document.GetBodyPages().GetPage(1)->GetFooterFrame();
    ASSERT_NE(footer, nullptr);
    const CRect area(PixelOf(footer->GetRect().TopLeft()), PixelOf(footer->GetRect().BottomRight()));
    const std::vector<InkBand> text = FindInkBands(dib, area);
    ASSERT_FALSE(text.empty());
    EXPECT_GT(area.Height(), 2 * text.front().height);
    const std::vector<InkBand> upper = FindInkBands(dib, CRect(area.left, area.top, area.right, area.CenterPoint().y));
    EXPECT_TRUE(upper.empty());
}

namespace
{
ByteVector Words(std::initializer_list<std::int32_t> values, std::initializer_list<std::uint8_t> bytes = {})
{
    ByteVector body;
    for (const std::int32_t value : values)
        PutU32(body, static_cast<std::uint32_t>(value));
    body.insert(body.end(), bytes);
    return body;
}

// An open arc from its centre and the ends of its two axes.
ByteVector ArcRecord(std::initializer_list<std::int32_t> points)
{
    ByteVector body = {0};
    const ByteVector words = Words(points);
    body.insert(body.end(), words.begin(), words.end());
    return body;
}

// Opens a file of one paragraph with a drawing for each of `count`, and a table after them when asked, which `put`
// adds, and gives the drawings' frames.
std::vector<const CFrame*> OpenDrawings(CHostedEditor& editor, const CTempFolder& folder, size_t count,
                                        const std::function<void(ByteVector&)>& put,
                                        const ByteVector& docInfo = DocInfo(), bool table = false)
{
    std::vector<std::uint16_t> units = ExtendedControl(2, "secd");
    for (size_t drawing = 0; drawing < count; ++drawing)
    {
        const std::vector<std::uint16_t> control = ExtendedControl(11, "gso ");
        units.insert(units.end(), control.begin(), control.end());
    }
    if (table)
    {
        const std::vector<std::uint16_t> control = ExtendedControl(11, "tbl ");
        units.insert(units.end(), control.begin(), control.end());
    }
    units.insert(units.end(), {L'가', 13});
    ByteVector section;
    PutParagraph(section, 0, units, {{0, 0}}, [&](ByteVector& out) {
        PutPortraitPage(out);
        put(out);
    });
    std::vector<const CFrame*> frames;
    if (!editor.Call<bool>(L"OpenFileDirect", WriteHwp5File(folder, 0, {section}, docInfo)))
        return frames;
    for (const CFrame& frame : editor.GetDocument().GetFloatingFrames())
        if (frame.GetFigure() || frame.IsPicture())
            frames.push_back(&frame);
    return frames;
}
} // namespace

// Lines, ellipses, arcs and curves become the editor's figures of their kinds, in the box that the file gives them;
// turned, an ellipse is a closed polygon through its outline.
TEST_F(Hwp5LayoutTest, DrawsLinesEllipsesArcsAndCurves)
{
    constexpr std::uint32_t kRed = 0x0000FF;
    const CSize box(14400, 7200); // 2 by 1 inch
    const struct Case
    {
        const char* name;
        char id[5];
        std::uint32_t tag;
        ByteVector outline;
        std::int16_t angle;
        CFrameType type;
        CRect rect; // twips, from the drawing's place
        std::function<void(const CDrawFigure&)> check;
    } cases[] = {
        {"a line rising to the right", "$lin", 78, Words({0, 7200, 14400, 0, 0}), 0, CFrameType::Line,
         CRect(0, 0, 2880, 1440),
         [](const CDrawFigure& figure) {
             const auto& line = dynamic_cast<const CDrawLine&>(figure);
             EXPECT_EQ(line.GetStart(), CPoint(0, 1440));
             EXPECT_EQ(line.GetEnd(), CPoint(2880, 0));
         }},
        {"an ellipse", "$ell", 80, Words({0, 7200, 3600, 14400, 3600, 7200, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0,
         CFrameType::Ellipse, CRect(0, 0, 2880, 1440), nullptr},
        {"an ellipse turned a quarter", "$ell", 80,
         Words({0, 7200, 3600, 14400, 3600, 7200, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 90, CFrameType::Polygon,
         CRect(720, -720, 2160, 2160),
         [](const CDrawFigure& figure) {
             const auto& poly = dynamic_cast<const CDrawPoly&>(figure);
             EXPECT_TRUE(poly.IsClosed());
             EXPECT_GE(poly.GetVertices().size(), 32u);
         }},
        {"an arc below and right of its centre", "$arc", 81, ArcRecord({0, 0, 14400, 0, 0, 7200}), 0, CFrameType::Arc,
         CRect(0, 0, 2880, 1440),
         [](const CDrawFigure& figure) {
             EXPECT_EQ(dynamic_cast<const CDrawArc&>(figure).GetQuadrant(), Quadrant::LowerRight);
         }},
        {"an arc above and left of its centre", "$arc", 81, ArcRecord({14400, 7200, 0, 7200, 14400, 0}), 0,
         CFrameType::Arc, CRect(0, 0, 2880, 1440),
         [](const CDrawFigure& figure) {
             EXPECT_EQ(dynamic_cast<const CDrawArc&>(figure).GetQuadrant(), Quadrant::UpperLeft);
         }},
        {"an open curve", "$cur", 83, Words({4, 0, 7200, 4800, 0, 9600, 7200, 14400, 0}, {1, 1, 1, 0, 0, 0, 0}), 0,
         CFrameType::Polygon, CRect(0, 0, 2880, 1440),
         [](const CDrawFigure& figure) {
             const auto& poly = dynamic_cast<const CDrawPoly&>(figure);
             EXPECT_FALSE(poly.IsClosed());
             EXPECT_TRUE(poly.IsSmoothed());
             EXPECT_EQ(poly.GetVertices(), (std::vector<CPoint>{{0, 1440}, {960, 0}, {1920, 1440}, {2880, 0}}));
             EXPECT_FALSE(figure.GetFill().IsPresent());
         }},
        {"a straight curve that ends where it starts", "$cur", 83,
         Words({4, 0, 7200, 7200, 0, 14400, 7200, 0, 7200}, {0, 0, 0, 0, 0, 0, 0}), 0, CFrameType::Polygon,
         CRect(0, 0, 2880, 1440),
         [](const CDrawFigure& figure) {
             const auto& poly = dynamic_cast<const CDrawPoly&>(figure);
             EXPECT_TRUE(poly.IsClosed());
             EXPECT_FALSE(poly.IsSmoothed());
             EXPECT_EQ(poly.GetVertices(), (std::vector<CPoint>{{0, 1440}, {1440, 0}, {2880, 1440}}));
         }},
    };
    constexpr int kStep = 8640; // 1.2 inches down from one drawing to the next
    const std::vector<const CFrame*> frames = OpenDrawings(editor, folder, std::size(cases), [&](ByteVector& out) {
        int top = 7200;
        for (const Case& each : cases)
        {
            PutShape(out, {7200, top}, box, {.angle = each.angle, .lineColour = kRed}, each.id, each.tag, each.outline);
            top += kStep;
        }
    });
    ASSERT_EQ(frames.size(), std::size(cases));
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        const Case& expected = cases[index];
        SCOPED_TRACE(expected.name);
        const CFrame& frame = *frames[index];
        EXPECT_EQ(frame.GetType(), expected.type);
        const CPoint place(1440, 1440 + static_cast<int>(index) * kStep / 5);
        EXPECT_EQ(frame.GetRect(), expected.rect + place);
        EXPECT_EQ(frame.GetFigure()->GetLine().GetColor(), RGB(255, 0, 0));
        if (expected.check)
            expected.check(*frame.GetFigure());
    }

    // The line crosses its box from the lower left to the upper right; the ellipse touches the middle of its box's
    // sides and not its corners.
    const CDecodedPicture picture = editor.GetDocument().RenderPageToDib(1, 100);
    const CDib dib(picture.Get());
    ASSERT_TRUE(dib);
    EXPECT_TRUE(IsColour(dib, {2880, 2160}, RGB(255, 0, 0)));
    EXPECT_FALSE(IsColour(dib, {1800, 1800}, RGB(255, 0, 0)));
    EXPECT_TRUE(IsColour(dib, {1440, 3168 + 720}, RGB(255, 0, 0)));
    EXPECT_FALSE(IsColour(dib, {1500, 3168 + 60}, RGB(255, 0, 0)));
}

// An outline cut short, or with a count of points that its record does not hold, draws nothing.
TEST_F(Hwp5LayoutTest, DrawsNoOutlineThatItsRecordDoesNotHold)
{
    const ByteVector ellipse = Words({0, 7200, 3600, 14400, 3600, 7200, 0});
    const struct
    {
        char id[5];
        std::uint32_t tag;
        ByteVector outline;
    } cases[] = {
        {"$lin", 78, Words({0, 0, 14400}, {0, 0, 0})},
        {"$ell", 80, ByteVector(ellipse.begin(), ellipse.end() - 1)},
        {"$arc", 81, Words({0, 0, 14400, 0, 0, 7200})},
        {"$cur", 83, Words({0x7FFFFFFF, 0, 0, 14400, 7200}, {1, 0, 0, 0, 0})},
        {"$cur", 83, Words({1, 0, 0}, {0, 0, 0, 0})},
        {"$pol", 82, Words({-3, 0, 0, 14400, 0, 0, 7200})},
    };
    const std::vector<const CFrame*> frames = OpenDrawings(editor, folder, std::size(cases), [&](ByteVector& out) {
        for (const auto& each : cases)
            PutShape(out, {7200, 7200}, {14400, 7200}, {}, each.id, each.tag, each.outline);
    });
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(editor.GetDocument().GetFirstLine()->GetCells()[0].code, L'가');
}

// The text of a drawing is set in the outline of the drawing's kind.
TEST_F(Hwp5LayoutTest, SetsTextInTheOutlineOfItsDrawing)
{
    const struct
    {
        char id[5];
        std::uint32_t tag;
        ByteVector outline;
        ShapeType shape;
    } cases[] = {
        {"$ell", 80, Words({0, 7200, 3600, 14400, 3600, 7200, 0, 0, 0, 0, 0, 0, 0, 0, 0}), ShapeType::Ellipse},
        {"$rec", 79, Words({0, 0, 14400, 0, 14400, 7200, 0, 7200}, {0}), ShapeType::Rectangle},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.id);
        OpenDrawings(editor, folder, 1, [&](ByteVector& out) {
            ByteVector control = ControlHeader("gso ");
            SetU32(control, 4, 3 << 21);
            SetU32(control, 16, 14400);
            SetU32(control, 20, 7200);
            PutRecord(out, 71, 1, control);
            PutRecord(out, 76, 2, ShapeComponent(each.id, 14400, 7200, {.fillColour = 0xFFFFFF}));
            ByteVector list = Sized(34);
            SetU16(list, 0, 1);
            PutRecord(out, 72, 3, list);
            PutParagraph(out, 3, Units(L"안\r"), {{0, 0}});
            PutRecord(out, each.tag, 3, each.outline);
        });
        const auto box = std::ranges::find_if(editor.GetDocument().GetFloatingFrames(), &CFrame::IsTextBox);
        ASSERT_NE(box, editor.GetDocument().GetFloatingFrames().end());
        ASSERT_NE(box->GetShape(), nullptr);
        EXPECT_EQ(box->GetShape()->GetType(), each.shape);
        EXPECT_EQ(box->GetLines()->GetHead()->GetCells()[0].code, L'안');
    }
}

// A picture that fills a drawing or a cell is shown in its outline, stretched or repeated, over the colour or gradient
// beside it.
TEST_F(Hwp5LayoutTest, FillsDrawingsAndCellsWithPictures)
{
    constexpr std::uint32_t kBlue = 0xFF0000;
    constexpr std::int32_t kStretched = 5;
    constexpr std::int32_t kRepeated = 0;
    constexpr std::int32_t kNoPicture = 15;
    ByteVector info = DocInfo();
    ByteVector borderFill = Sized(32);
    PutU32(borderFill, 3); // a colour and a picture
    PutU32(borderFill, kBlue);
    PutU32(borderFill, 0);
    PutU32(borderFill, 0xFFFFFFFF); // no hatch
    borderFill.insert(borderFill.end(), {kStretched, 0, 0, 0});
    PutU16(borderFill, 1);
    PutRecord(info, 20, 0, borderFill);

    const CSize box(14400, 7200);
    const std::vector<CPoint> corners = {{0, 0}, {14400, 0}, {14400, 7200}, {0, 7200}};
    const ShapeLook looks[] = {
        {.fillColour = kBlue, .pictureCover = kStretched},
        {.gradientKind = 1, .gradientColours = {kBlue, kBlue}, .pictureCover = kRepeated},
        {.fillColour = kBlue, .pictureCover = kNoPicture},
        {.fillColour = kBlue, .pictureCover = kStretched, .pictureItem = 9}, // no such picture
    };
    const std::vector<const CFrame*> frames = OpenDrawings(
        editor, folder, std::size(looks),
        [&](ByteVector& out) {
            int top = 7200;
            for (const ShapeLook& look : looks)
            {
                PutDrawing(out, {7200, top}, box, look, 79, corners);
                top += 14400;
            }
            PutOneCellTable(out, L"칸");
        },
        info, true);
    ASSERT_EQ(frames.size(), std::size(looks));
    for (size_t index = 0; index < 2; ++index)
    {
        SCOPED_TRACE(index);
        const CPictureFrame* picture = frames[index]->AsPicture();
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->GetPictureId(), 0);
        EXPECT_EQ(picture->IsTiled(), index == 1);
        ASSERT_NE(picture->GetShape(), nullptr);
        EXPECT_EQ(picture->GetShape()->GetFill().GetType(), FillType::Picture);
        EXPECT_EQ(picture->GetRect().Size(), CSize(2880, 1440));
    }
    for (size_t index = 2; index < std::size(looks); ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_FALSE(frames[index]->IsPicture());
        EXPECT_EQ(frames[index]->GetFigure()->GetFill().GetColor(), RGB(0, 0, 255));
    }

    CTavoWordDoc& document = editor.GetDocument();
    const auto found = std::ranges::find_if(document.GetFloatingFrames(), &CFrame::IsTable);
    ASSERT_NE(found, document.GetFloatingFrames().end());
    const CFrame& cell = found->GetTable()->GetFirstCell()->GetFrame();
    EXPECT_TRUE(cell.IsPicture());
    EXPECT_TRUE(cell.Is(CFrameType::TableCell));
    ASSERT_NE(cell.GetLines(), nullptr);
    ASSERT_FALSE(cell.GetLines()->IsEmpty());
    EXPECT_EQ(cell.GetLines()->GetHead()->GetCells()[0].code, L'칸');

    // The white picture covers the blue of the drawing and of the cell.
    const CDecodedPicture page = document.RenderPageToDib(1, 100);
    const CDib dib(page.Get());
    ASSERT_TRUE(dib);
    EXPECT_TRUE(IsColour(dib, {2880, 2160}, RGB(255, 255, 255)));
    EXPECT_TRUE(IsColour(dib, {2880, 2160 + 2 * 2880}, RGB(0, 0, 255)));
    const CRect inside = cell.GetRect();
    EXPECT_TRUE(IsColour(dib, inside.BottomRight() - CSize(300, 300), RGB(255, 255, 255)));
}

namespace
{
// An automatic number of that kind (0 a page, 1 a footnote) and number kind, between the two characters.
ByteVector AutoNumber(std::uint32_t kind, std::uint32_t style, wchar_t prefix = 0, wchar_t suffix = 0)
{
    ByteVector control = ControlHeader("atno");
    SetU32(control, 4, kind | style << 4);
    SetU16(control, 8, 1);
    SetU16(control, 12, prefix);
    SetU16(control, 14, suffix);
    return control;
}

// The footer's cells that show a page number, and the numbers they show there.
std::wstring ShownPageNumbers(CTavoWordDoc& document, const CFrame& footer, int page)
{
    std::wstring shown;
    for (const CLine& line : *footer.GetLines())
        for (const CCharCell& cell : line.GetCells())
            if (cell.GetFlags(document.GetCharFormats()).Has(CellFlag::PageNumber))
                shown += L'[' + std::wstring(FormatPageNumberText(document, page, cell.code).View()) + L']';
            else if (cell.IsText(document.GetCharFormats()) && cell.code != kParagraphEndCode)
                shown += cell.code;
    return shown;
}
} // namespace

// A footer's automatic page number is the editor's page number, in the decimal or roman numerals that it asks for and
// between its own characters, so each page shows its own; the numbers of notes there are left out.
TEST_F(Hwp5LayoutTest, NumbersEachPageInItsFooter)
{
    ByteVector section;
    PutParagraph(section, 0, Joined({ExtendedControl(2, "secd"), ExtendedControl(16, "foot"), Units(L"첫\r")}),
                 {{0, 0}}, [](ByteVector& out) {
                     PutPortraitPage(out);
                     PutRecord(out, 71, 1, ControlHeader("foot"));
                     ByteVector list = Sized(34);
                     SetU16(list, 0, 1);
                     PutRecord(out, 72, 2, list);
                     PutParagraph(out, 2,
                                  Joined({Units(L"쪽 "), ExtendedControl(18, "atno"), Units(L" "),
                                          ExtendedControl(18, "atno"), ExtendedControl(18, "atno"), Units(L"\r")}),
                                  {{0, 0}}, [](ByteVector& footer) {
                                      PutRecord(footer, 71, 3, AutoNumber(0, 0, L'(', L')'));
                                      PutRecord(footer, 71, 3, AutoNumber(0, 3));
                                      PutRecord(footer, 71, 3, AutoNumber(1, 0));
                                  });
                 });
    PutParagraph(section, 0, Units(L"둘\r"), {{0, 0}}, {}, {0x4, kPlainParagraph});
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", WriteHwp5File(folder, 1, {section})));

    CTavoWordDoc& document = editor.GetDocument();
    ASSERT_EQ(document.GetBodyPages().GetCount(), 2);
    std::vector<ByteVector> footerPixels;
    for (const int page : {1, 2})
    {
        const CFrame* footer = document.GetBodyPages().GetPage(page)->GetFooterFrame();
        ASSERT_NE(footer, nullptr) << page;
        EXPECT_EQ(ShownPageNumbers(document, *footer, page), page == 1 ? L"쪽 ([1]) [i]" : L"쪽 ([2]) [ii]");

        // What is drawn differs from page to page.
        const CDecodedPicture picture = document.RenderPageToDib(page, 100);
        const CDib dib(picture.Get());
        ASSERT_TRUE(dib);
        const CRect area(PixelOf(footer->GetRect().TopLeft()), PixelOf(footer->GetRect().BottomRight()));
        ASSERT_FALSE(FindInkBands(dib, area).empty()) << page;
        ByteVector& pixels = footerPixels.emplace_back();
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(dib.GetColour(x, y).rgbGreen);
    }
    EXPECT_NE(footerPixels[0], footerPixels[1]);
}

// The place that a section gives the page number puts the number on every page, at the outer edge of the footer's or
// the header's area, in the file's number kind and between dashes when the file sets them.
TEST_F(Hwp5LayoutTest, PlacesThePageNumberWhereTheSectionSays)
{
    constexpr int kMarginArea = 850; // of the header and the footer
    const struct
    {
        std::uint32_t properties;
        wchar_t prefix;
        std::optional<PageNumberVertical> vertical;
        PageNumberHorizontal horizontal;
        NumberingStyle style;
    } kCases[] = {
        {5 << 8, 0, PageNumberVertical::Bottom, PageNumberHorizontal::Center, NumberingStyle::Decimal},
        {3 << 8 | 2, L'-', PageNumberVertical::Top, PageNumberHorizontal::Right, NumberingStyle::UpperRoman},
        {8 << 8, 0, PageNumberVertical::Bottom, PageNumberHorizontal::Outside, NumberingStyle::Decimal},
        {0, 0, std::nullopt, PageNumberHorizontal::Center, NumberingStyle::Decimal},       // nowhere
        {15 << 8, 0, std::nullopt, PageNumberHorizontal::Center, NumberingStyle::Decimal}, // unknown
    };
    const auto open = [&](std::uint32_t properties, wchar_t dash) {
        ByteVector section;
        PutParagraph(section, 0, Joined({ExtendedControl(2, "secd"), ExtendedControl(21, "pgnp"), Units(L"첫\r")}),
                     {{0, 0}}, [&](ByteVector& out) {
                         PutPortraitPage(out);
                         ByteVector place = ControlHeader("pgnp");
                         SetU32(place, 4, properties);
                         SetU16(place, 10, dash);
                         SetU16(place, 12, dash);
                         PutRecord(out, 71, 1, place);
                     });
        return editor.Call<bool>(L"OpenFileDirect", WriteHwp5File(folder, 0, {section}));
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.properties);
        ASSERT_TRUE(open(test.properties, test.prefix));
        CTavoWordDoc& document = editor.GetDocument();
        const CPageNumberEntry* entry = document.GetPageNumbering().FindEntryForPage(1);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->IsShown(), test.vertical.has_value());
        if (!test.vertical)
            continue;
        EXPECT_EQ(entry->vertical, *test.vertical);
        EXPECT_EQ(entry->horizontal, test.horizontal);
        EXPECT_EQ(entry->numberFormat, test.style);
        EXPECT_EQ(entry->separator, test.prefix ? L"-" : L"");
        EXPECT_EQ(entry->bodyDistance, kMarginArea - entry->fontSize - 40);
    }

    // The number of the first case is drawn at the foot of the footer's area, in the middle.
    ASSERT_TRUE(open(kCases[0].properties, 0));
    CTavoWordDoc& document = editor.GetDocument();
    const CDecodedPicture picture = document.RenderPageToDib(1, 100);
    const CDib dib(picture.Get());
    ASSERT_TRUE(dib);
    const CPage& page = *document.GetBodyPages().GetPage(1);
    const int areaTop = page.GetPaperHeight() - page.GetColumns().GetMargins().bottom;
    const int areaBottom = page.GetPaperHeight() - page.GetFooterOptions().edgeDistance;
    const int middle = kPaperWidth / 2;
    const std::vector<InkBand> lower = FindInkBands(
        dib, CRect(PixelOf({middle - 300, (areaTop + areaBottom) / 2}), PixelOf({middle + 300, areaBottom})));
    const std::vector<InkBand> upper =
        FindInkBands(dib, CRect(PixelOf({kSideMargin, areaTop}),
                                PixelOf({kPaperWidth - kSideMargin, (areaTop + areaBottom) / 2 - 100})));
    EXPECT_EQ(lower.size(), 1u);
    EXPECT_TRUE(upper.empty());
}

// A new number of the pages counts again from the page where its paragraph stands, also when that paragraph follows
// another on its page, and a section may give its first page a number; a new number of the notes changes no page.
TEST_F(Hwp5LayoutTest, NumbersPagesAgainFromANewNumber)
{
    const struct
    {
        std::uint16_t sectionStart;
        std::uint32_t newNumberKind; // 0 the pages, 1 the footnotes
        std::array<int, 3> shown;
    } kCases[] = {
        {0, 0, {1, 7, 8}},
        {3, 0, {3, 7, 8}},
        {3, 1, {3, 4, 5}},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.sectionStart);
        SCOPED_TRACE(test.newNumberKind);
        ByteVector section;
        PutParagraph(section, 0, Joined({ExtendedControl(2, "secd"), ExtendedControl(16, "foot"), Units(L"첫\r")}),
                     {{0, 0}}, [&](ByteVector& out) {
                         PutPortraitPage(out, test.sectionStart);
                         PutRecord(out, 71, 1, ControlHeader("foot"));
                         ByteVector list = Sized(34);
                         SetU16(list, 0, 1);
                         PutRecord(out, 72, 2, list);
                         PutParagraph(out, 2, Joined({ExtendedControl(18, "atno"), Units(L"\r")}), {{0, 0}},
                                      [](ByteVector& footer) { PutRecord(footer, 71, 3, AutoNumber(0, 0)); });
                     });
        PutParagraph(section, 0, Units(L"둘\r"), {{0, 0}}, {}, {0x4, kPlainParagraph});
        PutParagraph(section, 0, Joined({ExtendedControl(21, "nwno"), Units(L"셋\r")}), {{0, 0}}, [&](ByteVector& out) {
            ByteVector number = ControlHeader("nwno");
            SetU32(number, 4, test.newNumberKind);
            SetU16(number, 8, 7);
            PutRecord(out, 71, 1, number);
        });
        PutParagraph(section, 0, Units(L"넷\r"), {{0, 0}}, {}, {0x4, kPlainParagraph});
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", WriteHwp5File(folder, 1, {section})));

        CTavoWordDoc& document = editor.GetDocument();
        ASSERT_EQ(document.GetBodyPages().GetCount(), 3);
        for (const int page : {1, 2, 3})
        {
            EXPECT_EQ(document.GetDisplayPageNumber(page), test.shown[page - 1]) << page;
            const CFrame* footer = document.GetBodyPages().GetPage(page)->GetFooterFrame();
            ASSERT_NE(footer, nullptr) << page;
            EXPECT_EQ(ShownPageNumbers(document, *footer, page), L'[' + std::to_wstring(test.shown[page - 1]) + L']');
        }
    }
}

// HWP 3.0 too: the automatic number of a page becomes the editor's page number, and a note's number is left out.
TEST(Hwp3File, ReadsThePageNumberInTheText)
{
    HwpContent content;
    content.body.push_back(MakeParagraph(content, L"쪽\t"));
    const ByteVector written = WriteHwp3File(content);
    const ByteVector tab = {9, 0, 0, 0, 0, 0, 9, 0};
    const auto at = std::ranges::search(written, tab).begin();
    ASSERT_NE(at, written.end());
    for (const std::uint8_t kind : {0, 1})
    {
        ByteVector bytes = written;
        const ByteVector number = {18, 0, kind, 0, 1, 0, 18, 0};
        std::ranges::copy(number, bytes.begin() + (at - written.begin()));
        const std::optional<HwpContent> read = ParseHwp3File(bytes);
        ASSERT_TRUE(read.has_value());
        const HwpParagraph& paragraph = read->body.at(0);
        if (kind == 0)
        {
            EXPECT_EQ(paragraph.text, std::wstring(L"쪽") + kArabicPageCode);
            EXPECT_EQ(paragraph.pageNumbers, std::vector<int>{1});
        }
        else
        {
            EXPECT_EQ(paragraph.text, L"쪽");
            EXPECT_TRUE(paragraph.pageNumbers.empty());
        }
    }
}

// HWP 3.0's place of the page number puts the number on every page where the file says, in its shape; the first place
// counts, and a place of 0 or of a code past the known ones shows none.
TEST(Hwp3File, PlacesThePageNumberWhereTheFileSays)
{
    HwpContent content;
    content.body.push_back(MakeParagraph(content, L"쪽\t\t"));
    const ByteVector written = WriteHwp3File(content);
    const ByteVector tab = {9, 0, 0, 0, 0, 0, 9, 0};
    const auto first = std::ranges::search(written, tab).begin();
    ASSERT_NE(first, written.end());
    const auto second = std::ranges::search(first + tab.size(), written.end(), tab.begin(), tab.end()).begin();
    ASSERT_NE(second, written.end());
    const auto withPlaces = [&](std::uint16_t place, std::uint16_t shape) {
        ByteVector bytes = written;
        const auto put = [&](auto at, std::uint16_t where, std::uint16_t how) {
            const ByteVector control = {20, 0, static_cast<std::uint8_t>(where), 0, static_cast<std::uint8_t>(how), 0,
                                        20, 0};
            std::ranges::copy(control, bytes.begin() + (at - written.begin()));
        };
        put(first, place, shape);
        put(second, 1, 0); // the top left, which the first place overrides
        return bytes;
    };
    const struct
    {
        std::uint16_t place;
        std::uint16_t shape;
        std::optional<HwpPageNumberPlace> expected;
    } kCases[] = {
        {5, 0, HwpPageNumberPlace{false, PageNumberHorizontal::Center, NumberingStyle::Decimal, false}},
        {3, 4, HwpPageNumberPlace{true, PageNumberHorizontal::Right, NumberingStyle::UpperRoman, true}},
        {4, 2, HwpPageNumberPlace{false, PageNumberHorizontal::Left, NumberingStyle::LowerRoman, false}},
        {8, 3, HwpPageNumberPlace{false, PageNumberHorizontal::Outside, NumberingStyle::Decimal, true}},
        {6, 9, HwpPageNumberPlace{false, PageNumberHorizontal::Right, NumberingStyle::Decimal, false}},
        {0, 0, std::nullopt},
        {11, 0, std::nullopt},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.place);
        SCOPED_TRACE(test.shape);
        const std::optional<HwpContent> read = ParseHwp3File(withPlaces(test.place, test.shape));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->body.at(0).text, L"쪽");
        ASSERT_EQ(read->pageNumber.has_value(), test.expected.has_value());
        if (!test.expected)
            continue;
        EXPECT_EQ(read->pageNumber->top, test.expected->top);
        EXPECT_EQ(read->pageNumber->horizontal, test.expected->horizontal);
        EXPECT_EQ(read->pageNumber->style, test.expected->style);
        EXPECT_EQ(read->pageNumber->dashes, test.expected->dashes);
    }

    // The reader shows it on the pages of the document it builds.
    const CTempFolder folder;
    CDocBody body;
    ASSERT_TRUE(CHwp3Reader(body, nullptr).Read(folder.Write(L"number.hwp", withPlaces(3, 4))));
    const CPageNumberEntry* entry = body.GetPageNumbering().GetEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsShown());
    EXPECT_EQ(entry->vertical, PageNumberVertical::Top);
    EXPECT_EQ(entry->horizontal, PageNumberHorizontal::Right);
    EXPECT_EQ(entry->numberFormat, NumberingStyle::UpperRoman);
    EXPECT_EQ(entry->separator, L"-");
}
