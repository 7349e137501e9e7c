#include "converter/DrawingBuilder.h"
#include "converter/shapes/AutoShapeObject.h"
#include "converter/shapes/RenderContext.h"
#include "converter/shapes/ShapeFill.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "imaging/codecs/Compression.h"
#include "imaging/codecs/Jpeg.h"
#include "imaging/codecs/Png.h"
#include "imaging/tools/DibDrawing.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
constexpr uint16_t kPicture = 0x104, kVertices = 0x8145, kFillColor = 0x181, kLineColor = 0x1C0, kDashing = 0x1CE,
                   kEndArrow = 0x1D1;
constexpr uint32_t kGroup = 0x01, kChild = 0x02, kFlipVertical = 0x80;

CWorkbookBuilder MakeSheetWith(const TestShape& shape)
{
    CWorkbookBuilder book;
    AddShape(book.Sheet("One"), shape.GetRecords());
    return book;
}

std::string Convert(const CWorkbookBuilder& book)
{
    return ConvertWorkbook(book.GetFile()).value();
}

ByteVector Concatenate(ByteVector first, ByteSpan second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

ByteVector WithTag(ByteSpan picture)
{
    ByteVector payload{0xFF};
    payload.insert(payload.end(), picture.begin(), picture.end());
    return payload;
}

ByteVector MakeMetafile(COLORREF color, bool isCompressed)
{
    constexpr uint8_t kUncompressed = 0xFE;
    CMetaFileDC recorder;
    recorder.CreateEnhanced(nullptr);
    recorder.FillSolidRect(0, 0, 50, 50, color);
    const HENHMETAFILE metafile = recorder.CloseEnhanced();
    ByteVector bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    CByteWriter payload;
    payload.WriteU32(static_cast<uint32_t>(bytes.size()));
    payload.WriteZeros(28);
    payload.WriteBytes(ByteVector{isCompressed ? uint8_t{0} : kUncompressed, 0});
    payload.WriteBytes(isCompressed ? ZCompressBuffer(bytes) : bytes);
    return payload.TakeBytes();
}

// An object drawn over white.
ByteVector Paint(const CWorkbook& workbook, const CDrawingObject& object)
{
    const CDecodedPicture picture = RenderToDib({60, 60}, 24, [&](CDC& dc, const CRect& rect) {
        CRenderContext context(workbook, dc);
        object.Draw(context, rect.Inflated(-10, -10));
    });
    const CDib dib(picture.Get());
    return ByteVector(dib.GetBits(), dib.GetBits() + dib.GetHeader().biSizeImage);
}

// The object of a workbook, drawn twice over white.
std::array<ByteVector, 2> DrawTwice(const TestShape& shape)
{
    CWorkbook workbook;
    workbook.LoadStreams(MakeSheetWith(shape).GetFile());
    const CDrawingObject& object = *workbook.GetSheets()[0].GetDrawingObjects().at(0);
    return {Paint(workbook, object), Paint(workbook, object)};
}
} // namespace

TEST(SheetShapes, ARectangleWithTextStandsInItsCell)
{
    CWorkbookBuilder book = MakeSheetWith({.properties = {{kFillColor, 0x0000FF}, {kLineColor, 0}}});
    book.Record(BiffRecord::TextObject, 2 << 1, ByteVector(8), 4, 16, 0u)
        .Record(BiffRecord::Continue, ByteVector{0}, "a<");
    book.Record(BiffRecord::Continue, "\1", AsBytes(L"한글"))
        .Record(BiffRecord::Continue, ByteVector(16))
        .Text(5, 0, L"after");
    const std::string html = Convert(book);
    EXPECT_THAT(html,
                HasSubstr("<v:rect type=\"#_tavo_sheet_0_0\" style='position:absolute;margin-left:0px;margin-top:0px;"
                          "width:100px;height:50px' fillcolor=#ff0000 strokecolor=#000000 strokeweight=1.000000>"
                          "<v:textbox><div style='text-align:center'>"));
    EXPECT_THAT(html, AllOf(HasSubstr(">a&lt;한글<"), HasSubstr(">after<"), Not(HasSubstr("shapetype"))));
}

TEST(SheetShapes, AnObjectInACoveredCellMovesToTheCoveringOne)
{
    EXPECT_THAT(Convert(MakeSheetWith({}).Record(BiffRecord::MergedCells, 1, 0, 2, 0, 1)),
                HasSubstr("margin-left:80px;margin-top:18px;"));
}

TEST(SheetShapes, OutlinesBecomeVml)
{
    const std::pair<TestShape, const char*> cases[] = {
        {{.type = 5}, R"(o:spt="5" path="m10800,0l21600,21600,0,21600,10800,0xe">)"},
        {{.type = 34}, R"(21600" path="m0,0l10800,0,10800,21600,21600,21600nfe">)"},
        {{.type = 38}, R"(path="m0,0c0,0,10800,0,10800,10800c10800,10800,10800,21600,21600,21600">)"},
        // A bend placed beyond the end still moves onwards from the start.
        {{.type = 36, .properties = {{0x147, 30000}, {0x149, 40000}}},
         R"(path="m0,0l29980,0,29980,10800,39960,10800,39960,21600,21600,21600nfe">)"},
        {{.type = 20, .flags = kFlipVertical}, ";flip:y'"},
        {{.type = 20, .properties = {{kDashing, 6}, {kEndArrow, 1}}}, R"(endarrowlength=medium dashstyle="dash"/>)"},
        {{.type = 20, .properties = {{kLineColor, 0}, {kEndArrow, 5}}}, "<v:stroke endarrow=open "},
        {{.type = 13, .properties = {{0x147, 100}, {0x148, 200}}}, R"( adj="100,200")"},
        {{.type = 0,
          .properties = {{kVertices, 18}},
          .complexData = {3, 0, 3, 0, 4, 0, 0, 0, 0, 0, 0x60, 0x54, 0, 0, 0, 0, 0x60, 0x54}},
         R"(path="m0,0l21600,0,0,21600e">)"},
        // An empty array that takes room does not shift the data that follows it.
        {{.type = 0,
          .properties = {{kVertices, 10}, {kVertices, 18}},
          .complexData = {0, 0, 0, 0, 4, 0, 0xAA, 0xAA, 0xAA, 0xAA, 3, 0, 3,    0,
                          4, 0, 0, 0, 0, 0, 0x60, 0x54, 0,    0,    0, 0, 0x60, 0x54}},
         R"(path="m0,0l21600,0,0,21600e">)"},
    };
    for (const auto& [shape, markup] : cases)
        EXPECT_THAT(Convert(MakeSheetWith(shape)), HasSubstr(markup));
    for (const int type : {14, 100, 129, 201, 500})
        EXPECT_THAT(Convert(MakeSheetWith({.type = type})), Not(HasSubstr("<table")));
}

TEST(SheetShapes, EveryTypeConvertsAlsoWithoutASize)
{
    CWorkbookBuilder book;
    book.Sheet("One");
    for (int type = 0; type <= 209; ++type)
    {
        AddShape(book, TestShape{.type = type}.GetRecords());
        AddShape(book, TestShape{.type = type, .properties = {{0x147, 0x7FFFFFFF}}, .anchor = {}}.GetRecords());
    }
    EXPECT_THAT(Convert(book), HasSubstr("o:spt=\"188\""));
}

namespace
{
// The colour in the middle of the one picture that the page refers to; the picture file is removed.
COLORREF ReadPictureOf(const std::string& page)
{
    const CString html = FromUtf8(page);
    const CString rest = html.Mid(html.Find(L"file:///") + 8), path = rest.Left(rest.Find(L'"'));
    const DecodeResult decoded = DecodePictureBytes(ReadFileBytes(path).value());
    DeleteFileW(path.c_str());
    EXPECT_EQ(decoded.transparent, kNoTransparency);
    return decoded.picture ? ToColorRef(CDib(decoded.picture.Get()).GetColour(4, 4)) : CLR_INVALID;
}

CDecodedPicture MakeSolidPicture(COLORREF color)
{
    CDib dib({8, 8}, 24);
    for (int i = 0; i < 64; ++i)
        dib.SetColour(i % 8, i / 8, MakeQuad(GetRValue(color), GetGValue(color), GetBValue(color)));
    return dib.Detach();
}

ByteVector MakeJpeg(COLORREF color)
{
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"jpg", 0, path);
    EXPECT_TRUE(SaveDibAsJpeg(path, MakeSolidPicture(color).Get()));
    ByteVector bytes = ReadFileBytes(path).value_or(ByteVector());
    DeleteFileW(path);
    return bytes;
}

void ExpectNearColor(COLORREF found, COLORREF expected)
{
    constexpr int kTolerance = 3;
    EXPECT_NEAR(GetRValue(found), GetRValue(expected), kTolerance);
    EXPECT_NEAR(GetGValue(found), GetGValue(expected), kTolerance);
    EXPECT_NEAR(GetBValue(found), GetBValue(expected), kTolerance);
}
} // namespace

TEST(SheetShapes, PicturesBecomeFilesWithNothingTransparent)
{
    const CDecodedPicture red = MakeSolidPicture(RGB(255, 0, 0));
    const std::tuple<int, ByteVector, COLORREF> cases[] = {
        {0x6E0, WithTag(DibToPngMemory(CDib({8, 8}, 8).Detach().Get())), RGB(0, 0, 0)},
        {0x46A, WithTag(MakeJpeg(RGB(0, 128, 255))), RGB(0, 128, 255)},
        {0x7A8, WithTag(CGlobalLock(red.Get()).GetBytes()), RGB(255, 0, 0)},
        {0x3D4, MakeMetafile(RGB(0, 0, 255), true), RGB(0, 0, 255)},
        {0x3D4, MakeMetafile(RGB(0, 255, 0), false), RGB(0, 255, 0)},
        // The second identifier of the odd kinds comes first.
        {0x7A9, Concatenate(ByteVector(16, 0xAB), WithTag(CGlobalLock(red.Get()).GetBytes())), RGB(255, 0, 0)},
    };
    for (const auto& [kind, payload, color] : cases)
    {
        SCOPED_TRACE(kind);
        CWorkbookBuilder book;
        AddPictures(book, {{kind, payload}});
        AddShape(book.Sheet("One"), TestShape{.type = 75, .properties = {{kPicture, 1}}}.GetRecords());
        ExpectNearColor(ReadPictureOf(Convert(book)), color);
    }
}

// An old workbook keeps the bitmap in the record after the picture's own, with a core header and no file header.
TEST(SheetShapes, APictureOfAnOldWorkbookBecomesAFile)
{
    constexpr int kPictureObject = 8, kBitmapFormat = 9, kWindows = 1;
    constexpr uint16_t kSide = 8, kCoreHeaderSize = 12, kPlanes = 1, kBitCount = 24;
    CByteWriter bitmap;
    for (const uint16_t field : {kCoreHeaderSize, uint16_t{0}, kSide, kSide, kPlanes, kBitCount})
        bitmap.WriteU16(field);
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column)
            bitmap.WriteBytes(ByteVector{0x40, 0xC0, 0x20}); // blue, green, red
    const ByteVector bytes = bitmap.TakeBytes();

    CWorkbookBuilder book(BiffVersion::Biff5);
    book.Sheet("One")
        .Record(BiffRecord::Obj, 1u, kPictureObject, 1, 0, 1, 0, 1, 0, 2, 256, 3, 199, ByteVector(8),
                ByteVector{8, 9, 0, 1, 8, 0, 0, 1}, 0)
        .Record(BiffRecord::ImageData, kBitmapFormat, kWindows, static_cast<uint32_t>(bytes.size()), bytes)
        .Text(5, 0, L"after");
    const std::string html = Convert(book);
    EXPECT_THAT(html, HasSubstr(">after<"));
    ExpectNearColor(ReadPictureOf(html), RGB(0x20, 0xC0, 0x40));
}

TEST(SheetShapes, MembersFillTheirGroupWithoutALostPicture)
{
    CWorkbookBuilder book = MakeSheetWith({.type = 0, .flags = kGroup});
    AddShape(book, TestShape{.type = 75, .flags = kChild, .childAnchor = {{0, 0, 9000, 9000}}}.GetRecords());
    AddShape(book, TestShape{.flags = kChild, .childAnchor = {{1000, 1000, 1200, 2000}}}.GetRecords());
    AddShape(book, TestShape{.flags = kChild, .childAnchor = {{1900, 1000, 2000, 1200}}}.GetRecords());
    EXPECT_THAT(Convert(book),
                AllOf(HasSubstr("margin-left:0px;margin-top:0px;width:20px;height:50px"),
                      HasSubstr("margin-left:10px;margin-top:0px;width:10px;height:10px"), Not(HasSubstr("o:spt"))));
}

// A group holding a shape, a group of two shapes and one more shape, then a shape outside it. Each shape's OBJ record
// follows the drawing record that ends with it, as the containers' lengths run on over later records.
TEST(SheetShapes, GroupsInsideGroupsKnowTheirMembersAndTheirParents)
{
    constexpr uint16_t kDrawingContainer = 0xF002, kGroupContainer = 0xF003;
    CByteWriter art;
    std::vector<size_t> opened, shapeEnds;
    const auto open = [&](uint16_t type) {
        opened.push_back(art.GetSize());
        art.WriteU16(0xF);
        art.WriteU16(type);
        art.WriteU32(0);
    };
    const auto close = [&] {
        art.WriteAt<uint32_t>(opened.back() + 4, static_cast<uint32_t>(art.GetSize() - opened.back() - 8));
        opened.pop_back();
    };
    const auto shape = [&](uint32_t flags) {
        art.WriteBytes(
            TestShape{.type = flags & kGroup ? 0 : 1, .flags = flags, .childAnchor = {{0, 0, 10, 10}}}.GetRecords());
        shapeEnds.push_back(art.GetSize());
    };
    open(kDrawingContainer);
    open(kGroupContainer);
    open(kGroupContainer);
    art.WriteBytes(TestShape{.type = 0, .flags = kGroup}.GetRecords());
    shapeEnds.push_back(art.GetSize());
    shape(kChild);
    open(kGroupContainer);
    shape(kGroup | kChild);
    shape(kChild);
    shape(kChild);
    close();
    shape(kChild);
    close();
    art.WriteBytes(TestShape{}.GetRecords());
    shapeEnds.push_back(art.GetSize());
    close();
    close();

    CWorkbookBuilder book;
    book.Sheet("One");
    const ByteSpan bytes = art.GetBytes();
    for (size_t start = 0; const size_t end : shapeEnds)
    {
        AddShape(book, bytes.subspan(start, end - start));
        start = end;
    }
    CWorkbook workbook;
    ASSERT_TRUE(workbook.LoadStreams(book.GetFile()));
    CSheet& sheet = workbook.GetSheets()[0];
    ASSERT_EQ(sheet.GetGroups().size(), 2u);
    ASSERT_EQ(sheet.GetDrawingObjects().size(), 5u);
    CDrawingObject* const outer = sheet.GetGroups()[0].get();
    CDrawingObject* const inner = sheet.GetGroups()[1].get();
    const auto shapeAt = [&](int index) { return sheet.GetDrawingObjects()[index].get(); };

    EXPECT_THAT(outer->GetMembers(), ElementsAre(shapeAt(0), inner, shapeAt(3)));
    EXPECT_THAT(inner->GetMembers(), ElementsAre(shapeAt(1), shapeAt(2)));
    const std::pair<const CDrawingObject*, const CDrawingObject*> parents[] = {
        {outer, nullptr},    {inner, outer},      {shapeAt(0), outer},  {shapeAt(1), inner},
        {shapeAt(2), inner}, {shapeAt(3), outer}, {shapeAt(4), nullptr}};
    for (int index = 0; const auto& [object, parent] : parents)
    {
        SCOPED_TRACE(index++);
        EXPECT_EQ(object->GetParentGroup(), parent);
        EXPECT_EQ(object->IsChild(), parent != nullptr);
    }
    EXPECT_TRUE(inner->IsGroup());
    EXPECT_FALSE(shapeAt(1)->IsGroup());
}

TEST(SheetShapes, AnOpenPolygonOfAnOldWorkbookKeepsItsLastVertex)
{
    CWorkbookBuilder book(BiffVersion::Biff5);
    book.Sheet("One").Record(BiffRecord::Obj, 1u, 9, 1, 0, 1, 0, 1, 0, 2, 256, 3, 199, ByteVector(8),
                             ByteVector{8, 9, 2, 0, 10, 2, 3, 0}, 0, 0, ByteVector(10), 3);
    const std::string html = Convert(book.Record(BiffRecord::CoordList, 0, 0, 16384, 0, 0, 16384));
    EXPECT_THAT(html, AllOf(HasSubstr("m0,0l21600,0,0,21600e"),
                            HasSubstr("fillcolor=#000000 strokecolor=#ff0000 strokeweight=4.000000")));
}

TEST(ShapePainting, FillsPatternsAndGradients)
{
    const CWorkbook workbook;
    CBitmapDC dc(CClientDC(), {16, 16});
    CRenderContext context(workbook, dc);
    const auto paint = [&](FillPattern pattern, int back) {
        FillShape(context, {pattern, CColorPalette::kBlack, back},
                  CAutoShapeObject(ShapeType::Rectangle).BuildGeometry({10, 10}), {0, 0, 10, 10});
        std::vector<COLORREF> row;
        for (int x = 0; x < 10; ++x)
            row.push_back(dc.GetPixel(x, 4));
        return row;
    };
    const std::vector<COLORREF> checkered = paint(FillPattern::FirstTwoColor, CColorPalette::kWhite);
    EXPECT_EQ(checkered[2], RGB(0, 0, 0));
    EXPECT_EQ(checkered[3], RGB(255, 255, 255));
    const std::vector<COLORREF> bands = paint(FillPattern::Rightward, CColorPalette::kWhite);
    EXPECT_EQ(std::set(bands.begin(), bands.end()).size(), 10u);
    EXPECT_EQ(paint(FillPattern::Rightward, CColorPalette::kBlack), std::vector<COLORREF>(10));
}

TEST(ShapePainting, AnArrowDoesNotShrinkFromDrawingToDrawing)
{
    const auto arrow = DrawTwice({.type = 20, .properties = {{kLineColor, 0}, {0x1CB, 63500}, {kEndArrow, 1}}});
    EXPECT_EQ(arrow[0], arrow[1]);
    EXPECT_NE(arrow[0], DrawTwice({.type = 20, .properties = {{kLineColor, 0}, {0x1CB, 63500}}})[0]);
    EXPECT_THAT(DrawTwice({.type = 3, .properties = {{kEndArrow, 1}}})[0], testing::Each(0xFF));
}

// A flipped right triangle, red with a thick blue line, and its copy.
TEST(ShapePainting, ACopyOfAShapeDrawsAsTheShapeDoes)
{
    CWorkbook workbook;
    const TestShape shape{.type = 6,
                          .flags = kFlipVertical,
                          .properties = {{kFillColor, 0x0000FF}, {kLineColor, 0xFF0000}, {0x1CB, 38100}}};
    ASSERT_TRUE(workbook.LoadStreams(MakeSheetWith(shape).GetFile()));
    const auto& original = dynamic_cast<const CAutoShapeObject&>(*workbook.GetSheets()[0].GetDrawingObjects().at(0));
    const std::unique_ptr<CAutoShapeObject> copy = original.Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetShapeType(), ShapeType::RightTriangle);
    EXPECT_EQ(copy->GetAnchor().right.index, original.GetAnchor().right.index);
    EXPECT_EQ(copy->GetAnchor().bottom.offset, original.GetAnchor().bottom.offset);
    EXPECT_FALSE(copy->GetText());
    const ByteVector painted = Paint(workbook, original);
    EXPECT_EQ(Paint(workbook, *copy), painted);
    EXPECT_NE(Paint(workbook, *CreateShapeGeometry(ShapeType::RightTriangle)), painted);
}

TEST(SheetShapes, ObjectsOfTheOldRecordsAndOfficeArtTypesKnowTheirVmlNames)
{
    const CWorkbook workbook;
    const std::pair<ObjType, std::string_view> objects[] = {{ObjType::Line, "line"},
                                                            {ObjType::Rectangle, "rect"},
                                                            {ObjType::Oval, "oval"},
                                                            {ObjType::TextBox, "rect"},
                                                            {ObjType::Arc, ""}};
    for (const auto& [type, name] : objects)
        EXPECT_EQ(CreateDrawingObject(type, workbook)->GetVmlName(), name) << static_cast<int>(type);
    const std::pair<ShapeType, std::string_view> shapes[] = {{ShapeType::TextBox, "rect"},
                                                             {ShapeType::RoundRectangle, "roundrect"},
                                                             {ShapeType::Line, "line"},
                                                             {ShapeType::RightTriangle, ""}};
    for (const auto& [type, name] : shapes)
        EXPECT_EQ(CreateShapeGeometry(type)->GetVmlName(), name) << static_cast<int>(type);
}

// The option word holds the horizontal alignment in bits 1-2 and the vertical one in bits 4-5.
TEST(ShapeText, TakesBothAlignmentsAndAlwaysBreaksAtWords)
{
    const struct
    {
        uint16_t options;
        UINT flags;
    } cases[] = {
        {3 << 1 | 2 << 4, DT_RIGHT | DT_VCENTER | DT_WORDBREAK},
        {2 << 1 | 3 << 4, DT_CENTER | DT_BOTTOM | DT_WORDBREAK},
        {1 << 1 | 1 << 4, DT_LEFT | DT_TOP | DT_WORDBREAK},
        {0, DT_LEFT | DT_TOP | DT_WORDBREAK},
    };
    for (const auto& [options, flags] : cases)
    {
        ObjectText text;
        text.SetTextAlignment(options);
        EXPECT_EQ(text.GetDrawTextFlags(), flags) << options;
    }
}

TEST(ShapePainting, LineStylesChooseTheirPens)
{
    using enum LineStyle;
    const std::pair<LineStyle, int> styles[] = {
        {Solid, PS_SOLID},           {FineDot, PS_DOT},   {Dot, PS_DOT},          {Dash, PS_DASH},
        {DashDot, PS_DASHDOT},       {LongDash, PS_DASH}, {LongDashDot, PS_DASH}, {LongDashDotDot, PS_DASH},
        {DashDotDot, PS_DASHDOTDOT}, {None, PS_NULL}};
    for (const auto& [style, pen] : styles)
        EXPECT_EQ(LineStyleToPenStyle(style), pen) << static_cast<int>(style);

    const CWorkbook workbook;
    CBitmapDC dc(CClientDC(), {16, 16});
    dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    CRenderContext context(workbook, dc);
    context.line = {.style = None, .color = CColorPalette::kBlack, .weight = 60};
    context.Line({0, 8}, {16, 8});
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(dc.GetPixel(x, 8), RGB(255, 255, 255));
}
