#include "converter/WorkbookBuilder.h"
#include "converter/workbook/FormulaReferences.h"
#include "converter/workbook/ShapeFormats.h"
#include "converter/workbook/Workbook.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace
{
std::unique_ptr<CWorkbook> Load(const CWorkbookBuilder& book)
{
    auto workbook = std::make_unique<CWorkbook>();
    EXPECT_TRUE(workbook->LoadStreams(book.GetFile()));
    return workbook;
}

int CountIn(std::string_view html, std::string_view piece)
{
    int count = 0;
    for (size_t at = 0; (at = html.find(piece, at)) != std::string_view::npos; at += piece.size())
        ++count;
    return count;
}
} // namespace

TEST(WorkbookReading, KeepsTheWindowsOfTheWorkbookAndItsSheets)
{
    static constexpr int kGridLines = 0x0002, kFrozen = 0x0008;
    const auto makeBook = [](int activeSheet) {
        CWorkbookBuilder book;
        book.Record(BiffRecord::Window1, 0, 0, 0x4000, 0x2000, 0x38, activeSheet, 0, 1, 600);
        book.Sheet("Plain").Record(BiffRecord::Window2, kGridLines, 4, 3, 64, 0, 0, 0u).Record(BiffRecord::Scl, 1, 3);
        // A split that is not frozen keeps the window where it is.
        book.Record(BiffRecord::Pane, 900, 700, 40, 20, 0);
        book.Sheet("Frozen").Record(BiffRecord::Window2, kFrozen, 1, 2, 64, 0, 0, 0u).Record(BiffRecord::Scl, 3, 4);
        book.Record(BiffRecord::Pane, 3, 5, 30, 12, 0).Record(BiffRecord::Scl, 7, 0);
        return book;
    };
    const std::unique_ptr<CWorkbook> workbook = Load(makeBook(1));
    EXPECT_EQ(workbook->GetActiveSheet(), 1);
    const SheetWindow& plain = workbook->GetSheets()[0].GetWindow();
    EXPECT_TRUE(plain.gridLines);
    EXPECT_EQ(std::tie(plain.topRow, plain.leftColumn, plain.splitRows, plain.splitColumns, plain.zoom),
              std::tuple(4, 3, 0, 0, 33));
    const SheetWindow& frozen = workbook->GetSheets()[1].GetWindow();
    EXPECT_FALSE(frozen.gridLines);
    EXPECT_EQ(std::tie(frozen.frozenTopRow, frozen.frozenLeftColumn, frozen.splitRows, frozen.splitColumns),
              std::tuple(1, 2, 5, 3));
    EXPECT_EQ(std::tie(frozen.topRow, frozen.leftColumn, frozen.zoom), std::tuple(30, 12, 75));

    // A selected sheet that the workbook lacks is the first.
    EXPECT_EQ(Load(makeBook(2))->GetActiveSheet(), 0);
    EXPECT_EQ(Load(CWorkbookBuilder().Sheet("One"))->GetSheets()[0].GetWindow().zoom, 100);
}

TEST(WorkbookReading, KeepsTheLooksOfFontsAndCells)
{
    constexpr int kOutline = 0x10, kShadow = 0x20, kHidden = 0x02, kWraps = 0x08, kCenter = 0x10;
    CWorkbookBuilder book;
    book.Record(BiffRecord::Font, 200, kOutline | kShadow, 0x7FFF, 400, 0, 0u, uint8_t{1}, ByteVector{0}, "A");
    const uint32_t pattern = 3u << 26;
    book.Record(BiffRecord::Xf, 0, 0, kHidden, kWraps | kCenter, 0, 0, 0, pattern, 10 | 12 << 7);
    // Colours that a file may not name.
    book.Record(BiffRecord::Xf, 0, 0, 0, 0, 0, 0, 0, pattern, 0x7F | 3 << 7);
    const std::unique_ptr<CWorkbook> workbook = Load(book.Sheet("One"));
    const CFontRecord& font = workbook->GetFont(0);
    EXPECT_TRUE(font.outline && font.shadow && !font.italic);
    const CXfRecord& xf = *workbook->GetXf(0);
    EXPECT_TRUE(xf.isHidden && xf.wraps);
    EXPECT_EQ(xf.vertical, VerticalAlignment::Center);
    EXPECT_EQ(std::tie(xf.pattern, xf.foreColor, xf.backColor), std::tuple(FillPattern{3}, 10, 12));
    const CXfRecord& outside = *workbook->GetXf(1);
    EXPECT_FALSE(outside.isHidden || outside.wraps);
    EXPECT_EQ(std::tie(outside.foreColor, outside.backColor), std::tuple(CColorPalette::kWhite, CColorPalette::kBlack));

    // The older version stores the colours of a two-colour pattern the other way round.
    const struct
    {
        int pattern;
        int foreColor;
        int backColor;
    } cases[] = {{1, 10, 12}, {2, 12, 10}, {49, 12, 10}, {50, 10, 12}};
    for (const auto& [fill, fore, back] : cases)
    {
        CWorkbookBuilder old(BiffVersion::Biff5);
        old.Record(BiffRecord::Xf, 0, 0, 0, 0, static_cast<uint32_t>(10 | 12 << 7 | fill << 16), 0u);
        const CXfRecord& read = *Load(old.Sheet("One"))->GetXf(0);
        EXPECT_EQ(std::tie(read.pattern, read.foreColor, read.backColor), std::tuple(FillPattern(fill), fore, back))
            << fill;
    }
}

TEST(WorkbookReading, KeepsTheFormatAndOutlineOfRowsAndColumns)
{
    constexpr int kAlwaysSet = 0x0100, kCollapsed = 0x10, kHidden = 0x20, kHasXf = 0x80;
    CWorkbookBuilder book;
    book.Sheet("One")
        .Record(BiffRecord::Row, 2, 0, 0, 400, 0, 0, kAlwaysSet | kHasXf | kCollapsed | 3, 0x1000 | 21)
        .Record(BiffRecord::Row, 3, 0, 0, 400, 0, 0, kAlwaysSet | kHidden | 1, 21)
        .Record(BiffRecord::ColInfo, 1, 4, 2048, 17, 0x1000 | 2 << 8, 0)
        .Record(BiffRecord::ColInfo, 6, 6, 2048, 16, 0x0001, 0);
    const std::unique_ptr<CWorkbook> workbook = Load(book);
    const CSheet& sheet = workbook->GetSheets()[0];
    const CColumnRowEntry& row = sheet.GetRowInfo().GetEntry(2);
    EXPECT_EQ(std::tie(row.size, row.xfIndex, row.outlineLevel, row.isCollapsed, row.isHidden),
              std::tuple(400, 21, 3, true, false));
    const CColumnRowEntry& hidden = sheet.GetRowInfo().GetEntry(3);
    EXPECT_EQ(std::tie(hidden.xfIndex, hidden.outlineLevel, hidden.isHidden), std::tuple(15, 1, true));
    EXPECT_EQ(sheet.GetRowInfo().GetSize(3), 0);

    const CColumnRowInfo& columns = sheet.GetColumnInfo();
    EXPECT_EQ(columns.GetEntry(0).size, std::nullopt);
    const CColumnRowEntry& column = columns.GetEntry(4);
    EXPECT_EQ(std::tie(column.xfIndex, column.outlineLevel, column.isCollapsed, column.isHidden),
              std::tuple(17, 2, true, false));
    EXPECT_GT(columns.GetSize(4), 0);
    EXPECT_EQ(std::tie(columns.GetEntry(6).xfIndex, columns.GetEntry(6).isHidden), std::tuple(16, true));
    EXPECT_TRUE(columns.IsHidden(6));
}

// Other writers give every row the default height so; the rows are neither hidden nor of height 0. Unless a row has a
// height of its own, the default is the standard height.
TEST(WorkbookReading, RowsOfTheDefaultHeightStayShown)
{
    constexpr int kDefaultHeight = 0x8000, kAlwaysSet = 0x0100, kHidden = 0x20, kOwnHeight = 0x40;
    for (const auto& [options, height] :
         {std::pair(kAlwaysSet, " height=17>"), {kAlwaysSet | kOwnHeight, " height=18>"}})
    {
        CWorkbookBuilder book;
        book.Sheet("One");
        for (int row = 0; row < 3; ++row)
            book.Record(BiffRecord::Row, row, 0, 2, kDefaultHeight, 0, 0, options | (row == 1 ? kHidden : 0), 15);
        book.Text(0, 0, L"first").Text(1, 0, L"hidden").Text(2, 1, L"last");
        const std::optional<std::string> html = ConvertWorkbook(book.GetFile());
        ASSERT_TRUE(html);
        EXPECT_THAT(*html, AllOf(HasSubstr(">first<"), HasSubstr(">last<"), Not(HasSubstr(">hidden<"))));
        EXPECT_EQ(CountIn(*html, "<tr>"), 2);
        EXPECT_EQ(CountIn(*html, height), 4) << height;
    }
}

// A reference of the older version names its sheets itself; the list only follows the records.
TEST(WorkbookReading, TheOlderListOfSheetsStartsAgainForEachDocument)
{
    CReferenceTable table;
    CFormulaDecoder decoder(table, BiffVersion::Biff5);
    decoder.AddExternSheet(-1, -1, ExternSheetKind::OwnSheet);
    decoder.AddExternSheet(-1, -1, ExternSheetKind::AddIn);
    ASSERT_EQ(decoder.GetExternSheets().size(), 2u);
    EXPECT_EQ(decoder.GetExternSheets()[0].firstSheet, -2);
    EXPECT_FALSE(decoder.GetExternSheets()[1].isOwnBook);
    decoder.AddExternSheet(0, 0, ExternSheetKind::Unnamed);
    ASSERT_EQ(decoder.GetExternSheets().size(), 1u);
    EXPECT_TRUE(decoder.GetExternSheets()[0].isOwnBook);
}

// An index of our own is kept when it holds the very colour; otherwise the nearest entry that a file may name.
TEST(WorkbookReading, ColoursFindTheirNearestEntry)
{
    const CColorPalette palette;
    EXPECT_EQ(palette.FindNearestIndex(RGB(0, 0, 0), 0), 0);
    EXPECT_EQ(palette.FindNearestIndex(RGB(1, 0, 0), 4), 8);
    EXPECT_EQ(palette.FindNearestIndex(RGB(0, 0, 0), 8), 8);
    EXPECT_EQ(palette.FindNearestIndex(RGB(0, 0, 0)), 8);
    EXPECT_EQ(palette.FindNearestIndex(palette.ToColorRef(64), 64), 64);
    EXPECT_EQ(palette.FindNearestIndex(RGB(0, 0, 0), 500), 8);
    for (const auto& [value, checked] : {std::pair(0, 0), {4, 4}, {5, 0}, {255, 255}, {-1, 0}})
        EXPECT_EQ(CheckLineStyle(value), checked) << value;
}

// The one worksheet of globals that name no sheet follows them; globals alone have no sheet.
TEST(WorkbookReading, GlobalsWithoutAListOfSheetsAreFollowedByTheirOneSheet)
{
    CWorkbookBuilder book;
    book.Record(BiffRecord::Eof).Record(BiffRecord::Bof, BiffVersion::Biff8, BiffSubstream::Worksheet, 0, 0);
    book.Number(1, 2, 5);
    CWorkbook workbook;
    ASSERT_TRUE(workbook.LoadStreams(book.GetFile()));
    ASSERT_EQ(workbook.GetSheets().size(), 1u);
    const CCellValue* cell = workbook.GetSheets()[0].FindCell(1, 2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetNumber(), 5);

    CWorkbook empty;
    ASSERT_TRUE(empty.LoadStreams(CWorkbookBuilder().GetFile()));
    EXPECT_TRUE(empty.GetSheets().empty());
}

// Entries 0 and 2 name the same sheet of the book itself, entry 1 a sheet of another book.
TEST(FormulaReferences, EachSheetRangeIsKeptOnceInTheOrderItWasFirstNamed)
{
    constexpr uint8_t kArea = 0x3B, kArrayCell = 0x7A;
    CReferenceTable table;
    const std::unique_ptr<CFormulaDecoder> decoder = table.CreateDecoder(BiffVersion::Biff8);
    decoder->AddSupportingBook(true);
    decoder->AddSupportingBook(false);
    for (const auto& [book, sheet] : {std::pair(0, 1), {1, 1}, {0, 1}})
        decoder->AddXti(book, sheet, sheet);
    ASSERT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(*table.GetRange(0), (CSheetRange{true, 1, 1}));
    EXPECT_EQ(*table.GetRange(1), (CSheetRange{false, 1, 1}));
    EXPECT_EQ(table.GetRange(2), nullptr);

    const auto decode = [&](std::initializer_list<uint8_t> bytes) { return decoder->DecodeRef3D(ByteVector(bytes)); };
    // B2:B5 through entry 2, and C4 through an entry that no record made, which names the first sheet.
    const std::optional<CArea3DToken> area = decode({kArea, 2, 0, 1, 0, 4, 0, 1, 0xC0, 1, 0xC0});
    ASSERT_TRUE(area);
    EXPECT_EQ(area->range, (CSheetRange{true, 1, 1}));
    EXPECT_EQ(std::tie(area->firstRow, area->lastRow, area->firstColumn, area->lastColumn), std::tuple(1, 4, 1, 1));
    const std::optional<CArea3DToken> cell = decode({kArrayCell, 9, 0, 3, 0, 2, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->range, (CSheetRange{true, 0, 0}));
    EXPECT_EQ(std::tie(cell->firstRow, cell->lastRow, cell->firstColumn), std::tuple(3, 3, 2));
    EXPECT_EQ(table.GetCount(), 3u);
    EXPECT_EQ(decode({0x1E, 1, 0}), std::nullopt);
}

// The first sheet holds 5 and 7 in A1:A2.
TEST(FormulaReferences, AReferenceThatNamesNoSheetOfTheBookIsAnError)
{
    CWorkbookBuilder book;
    book.Sheet("One").Number(0, 0, 5).Number(1, 0, 7).Sheet("Two");
    CWorkbook workbook;
    ASSERT_TRUE(workbook.LoadStreams(book.GetFile()));
    constexpr int kDeleted = -2;
    const struct
    {
        CSheetRange range;
        bool isError;
        int count;
    } cases[] = {
        {{true, 0, 0}, false, 2},
        {{true, 0, 1}, false, 0},
        {{false, 0, 0}, true, 0},
        {{true, 2, 2}, true, 0},
        {{true, kDeleted, kDeleted}, true, 0},
    };
    for (const auto& [range, isError, count] : cases)
    {
        const CRefOperand operand = CArea3DToken{.range = range, .lastRow = 1}.Resolve(workbook);
        EXPECT_EQ(operand.GetError(), isError ? std::optional(CellError::Reference) : std::nullopt)
            << range.isOwnBook << range.firstSheet;
        EXPECT_EQ(operand.GetCount(), count);
        EXPECT_EQ(operand.GetCellAt(0).GetType(), count ? CellType::Number : CellType::Empty);
    }
}

// A list of values runs down its first column when it is at least as tall as it is wide, else along its first row.
TEST(FormulaReferences, AListOfValuesAndANumberAreCellsToo)
{
    const auto number = [](double value) {
        CCellValue cell;
        cell.SetNumber(value);
        return cell;
    };
    const struct
    {
        std::vector<std::vector<CCellValue>> rows;
        int count;
        std::vector<double> cells;
    } cases[] = {
        {{{number(1), number(2), number(3)}}, 3, {1, 2, 3}},
        {{{number(1), number(4)}, {number(2), number(5)}, {number(3), number(6)}}, 3, {1, 2, 3}},
        {{{number(1), number(2)}, {number(3), number(4)}}, 2, {1, 3}},
        {{}, 0, {}},
    };
    for (const auto& [rows, count, cells] : cases)
    {
        CRefOperand operand;
        operand.SetValues(CValueMatrix(rows));
        ASSERT_EQ(operand.GetCount(), count);
        for (int index = 0; index < count; ++index)
            EXPECT_EQ(operand.GetCellAt(index).GetNumber(), cells[index]);
        EXPECT_EQ(operand.GetCellAt(count).GetType(), CellType::Empty);
        EXPECT_EQ(operand.GetCellAt(-1).GetType(), CellType::Empty);
    }
    // A ragged list has no cell where its row is short.
    CRefOperand ragged;
    ragged.SetValues(CValueMatrix({{number(1)}, {}, {number(3)}}));
    EXPECT_EQ(ragged.GetCount(), 3);
    EXPECT_EQ(ragged.GetCellAt(1).GetType(), CellType::Empty);

    CRefOperand plain;
    plain.SetNumber(42);
    EXPECT_EQ(plain.GetCount(), 1);
    EXPECT_EQ(plain.GetCellAt(0).GetNumber(), 42);
    EXPECT_EQ(plain.GetCellAt(1).GetType(), CellType::Empty);
}
