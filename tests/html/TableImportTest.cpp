#include "HtmlDocumentFixture.h"
#include "HtmlTesting.h"
#include "html/tables/HtmlTable.h"
#include "html/tree/HtmlMemFile.h"
#include "layout/LayoutState.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
CHtmlTable* FindTable(CHtmlElement& element)
{
    for (int i = 0; i < element.GetChildCount(); ++i)
    {
        CHtmlElement* child = element.GetChild(i);
        if (child->IsKind(HtmlElementKind::Table))
            return static_cast<CHtmlTable*>(child);
        if (CHtmlTable* inner = FindTable(*child))
            return inner;
    }
    return nullptr;
}

// Where the table, its cells and each of their lines stand.
std::vector<std::string> DescribeTableLayout(const CTable& table)
{
    std::vector<std::string> layout;
    const CRect& rect = table.GetFrame().GetRect();
    std::ostringstream frame;
    frame << "table " << rect.left << ' ' << rect.top << ' ' << rect.right << ' ' << rect.bottom;
    layout.push_back(frame.str());
    for (const CTableCell& cell : table.Cells())
    {
        std::ostringstream text;
        text << "cell " << cell.GetLeft() << ' ' << cell.GetTop() << ' ' << cell.GetRight() << ' ' << cell.GetBottom();
        for (const CLine& line : cell.GetLines())
            text << ' ' << line.GetY() << '+' << line.GetHeight() << '/' << line.GetCellCount()
                 << (line.IsPlaced() ? "" : " below");
        layout.push_back(text.str());
    }
    return layout;
}

class TableImportTest : public CHtmlDocumentTest
{
protected:
    // Reads the page and imports its first table at the end of the body.
    CTable* Import(std::wstring_view html)
    {
        page = ParseHtml(html);
        table = FindTable(*page);
        if (!table)
            return nullptr;
        table->availableWidth = kAvailableWidth;
        table->availableHeight = kAvailableHeight;
        const CScopedValue current(g_pCurrentDoc, &document);
        CFrame& body = *document.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead();
        if (!table->ImportIntoDocument(&document, &body, page.get(), 0, true))
            return nullptr;
        return table->editorTable;
    }

    static std::vector<int> Widths(const CTableRow& row)
    {
        std::vector<int> widths;
        for (const CTableCell& cell : row.Cells())
            widths.push_back(cell.GetWidth());
        return widths;
    }

    // The table's rows and cells as the export's elements, with the editor cells' attributes.
    CString WriteBack(CTable& editor)
    {
        CHtmlTable out;
        out.width = table->width;
        out.cellspacing = table->cellspacing;
        int rowIndex = 0;
        for (CTableRow& row : editor.Rows())
        {
            std::unique_ptr<CHtmlElement> rowElement = std::make_unique<CHtmlTableRow>();
            int index = 0;
            for (CTableCell& cell : row.Cells())
            {
                std::unique_ptr<CHtmlElement> cellElement = std::make_unique<CHtmlTableCell>(nullptr);
                static_cast<CHtmlTableCell&>(*cellElement)
                    .FillFromCell(&document, nullptr, &cell, index++, rowIndex, false, false, 0, 0);
                rowElement->AddChild(cellElement);
            }
            out.AddChild(rowElement);
            ++rowIndex;
        }
        CHtmlMemFile file;
        out.WriteHtml(file, &document, nullptr, 0);
        return file.GetText();
    }

    static constexpr int kAvailableWidth = 9000;
    static constexpr int kAvailableHeight = 8000;
    std::unique_ptr<CHtmlDoc> page;
    CHtmlTable* table = nullptr;
};
} // namespace

TEST_F(TableImportTest, SizesColumnsByTheTableAndItsCellsAndMergesSpans)
{
    CTable* editor = Import(L"<table width=400 border=1><tbody><tr><td width=25%>a<td>b<tr><td colspan=2>c</table>");
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetRowCount(), 2);
    EXPECT_EQ(Widths(*editor->GetFirstRow()), (std::vector<int>{1500, 4500}));
    EXPECT_EQ(Widths(*editor->GetLastRow()), (std::vector<int>{6000}));
    const CCellBorder& top = editor->GetFirstCell()->GetBorders().top;
    EXPECT_EQ(top.color, kBlack);
    EXPECT_EQ(top.type, LineType::Solid);
    EXPECT_EQ(top.width, 15);
    // Padding 3 pixels, cellspacing aside: half the 15-twip border.
    EXPECT_EQ(editor->GetFirstCell()->GetFrame().GetInsets().left, 7);
    EXPECT_EQ(editor->GetFrame().GetHtmlSize(), CSize(400, kHtmlLengthUnset));

    const CString html = WriteBack(*editor);
    EXPECT_NE(html.Find(L"width=\"100\""), -1) << html.c_str();
    EXPECT_NE(html.Find(L"width=\"300\""), -1);
    EXPECT_NE(html.Find(L"border-top:solid black 0.75pt;"), -1);
    EXPECT_NE(html.Find(L"border-collapse:collapse;border:none"), -1);
    EXPECT_NE(html.Find(L"cellpadding=\"0\""), -1);
}

TEST_F(TableImportTest, ATableWithoutBorderHasNoCellLines)
{
    CTable* editor = Import(L"<table cellspacing=4 bgcolor=yellow><tr><td>a<td>b</table>");
    ASSERT_NE(editor, nullptr);
    for (const CTableCell& cell : editor->Cells())
        for (CellEdge edge : {CellEdge::Left, CellEdge::Top, CellEdge::Right, CellEdge::Bottom})
        {
            EXPECT_EQ(cell.GetBorders()[edge].type, LineType::None);
            EXPECT_EQ(cell.GetBorders()[edge].color, kNoColor);
        }
}

TEST_F(TableImportTest, AHoleOfAShortRowShowsOnlyTheTablesOuterBorder)
{
    // The first row has one cell of three: the rest of it is a hole, which a browser draws without lines.
    CTable* editor = Import(L"<table border=1 bordercolor=#e5e5e5><tr><td style=\"border:none\">x</td></tr>"
                            L"<tr><td style=\"border:none\">a<td style=\"border:none\">b<td style=\"border:none\">c"
                            L"</table>");
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetRowCount(), 2);
    const CTableRow& first = *editor->GetFirstRow();
    ASSERT_EQ(first.GetCellCount(), 2);
    const CTableCell& hole = *first.GetFirstCell()->GetNext();
    const COLORREF outer = RGB(0xe5, 0xe5, 0xe5);
    // At the table's edge: the table's border, also on the right, where the merged cell's first piece had an inner
    // line.
    EXPECT_EQ(hole.GetBorders().top.color, outer);
    EXPECT_EQ(hole.GetBorders().right.color, outer);
    EXPECT_EQ(hole.GetBorders().right.type, LineType::Solid);
    // Inside the table: nothing.
    for (const CCellBorder* inner : {&hole.GetBorders().left, &hole.GetBorders().bottom})
    {
        EXPECT_EQ(inner->type, LineType::None);
        EXPECT_EQ(inner->color, kNoColor);
    }
}

TEST_F(TableImportTest, CssBordersAndPaddingsReachTheCells)
{
    CTable* editor =
        Import(L"<table border=2><tr><td style=\"padding:4px;border-left:3px dotted #00ff00\">a<td>b</table>");
    ASSERT_NE(editor, nullptr);
    const CTableCell& first = *editor->GetFirstCell();
    EXPECT_EQ(first.GetBorders().left.color, RGB(0, 255, 0));
    EXPECT_EQ(first.GetBorders().left.width, 45);
    EXPECT_EQ(first.GetBorders().left.type, LineType::Dot);
    EXPECT_EQ(first.GetBorders().top.width, 30);
    EXPECT_EQ(first.GetFrame().GetInsets().left, 60 + 22);
    EXPECT_EQ(first.GetFrame().GetInsets().top, 60 + 15);
}

// The table's cellpadding keeps the text of every cell off its borders, where the cell's style gives no padding of
// its own; a header cell's text is bold.
TEST_F(TableImportTest, TheTablesCellpaddingAndHeaderCellsReachTheCells)
{
    CTable* editor = Import(L"<table border=1 cellpadding=8><tr><th>h<td style=\"padding:2px\">x<td>y</table>");
    ASSERT_NE(editor, nullptr);
    std::vector<int> insets;
    std::vector<bool> bold;
    for (const CTableCell& cell : editor->Cells())
    {
        insets.push_back(cell.GetFrame().GetInsets().left);
        const CCharCell* first = cell.GetLines().GetHead()->GetCellAt(0);
        bold.push_back(first && document.GetCharFormats().GetAt(first->formatIndex).attributes.Has(CharAttr::Bold));
    }
    EXPECT_EQ(insets, (std::vector<int>{120 + 7, 30 + 7, 120 + 7}));
    EXPECT_EQ(bold, (std::vector<bool>{true, false, false}));
}

TEST_F(TableImportTest, ATableOfEmptyRowsMakesNothingAndSucceeds)
{
    page = ParseHtml(L"<table><tr></tr></table>");
    table = FindTable(*page);
    ASSERT_NE(table, nullptr);
    CFrame& body = *document.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead();
    EXPECT_TRUE(table->ImportIntoDocument(&document, &body, page.get(), 0, true));
    EXPECT_EQ(table->editorTable, nullptr);
    EXPECT_FALSE(table->ImportIntoDocument(&document, nullptr, page.get(), 0, true));
}

TEST_F(TableImportTest, ALeftOrRightTableFloatsAndACentredOneCentresItsParagraph)
{
    CTable* right = Import(L"<table align=right><tr><td>a</table>");
    ASSERT_NE(right, nullptr);
    const CFrame& floating = right->GetFrame();
    EXPECT_TRUE(floating.IsFloating());
    EXPECT_EQ(floating.GetPositionBase(), PositionBase::Paragraph);
    EXPECT_EQ(floating.GetFloatAlign(), FloatAlign::Right);

    CTable* centred = Import(L"<table align=center><tr><td>a</table>");
    ASSERT_NE(centred, nullptr);
    EXPECT_TRUE(centred->GetFrame().IsInline());
    const CLine* anchor = centred->GetFrame().GetAnchorLine();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(document.GetParaFormats().GetAt(anchor->GetParaFormatIndex()).alignment, ParaAlign::Center);
}

TEST_F(TableImportTest, EmptyCellsCollapseOrTakeTheirHeight)
{
    CTable* editor = Import(L"<table><tr><td></td><td height=5></td></tr></table>");
    ASSERT_NE(editor, nullptr);
    const CTableCell* collapsed = editor->GetFirstCell();
    const CTableCell* low = collapsed->GetNext();
    ASSERT_NE(low, nullptr);
    const CCharCell* mark = collapsed->GetFrame().GetFirstLine()->GetCellAt(0);
    EXPECT_EQ(document.GetCharFormats().GetAt(mark->formatIndex).wideSize, 20);
    const CLine* line = low->GetFrame().GetFirstLine();
    ASSERT_GE(line->GetCellCount(), 2);
    EXPECT_EQ(line->GetCellAt(0)->code, L' ');
    EXPECT_EQ(document.GetCharFormats().GetAt(line->GetCellAt(0)->formatIndex).wideSize, 75);
}

TEST_F(TableImportTest, ATableIsBuiltInTheSizeOfCellTextAndStandsByItsZOrder)
{
    // A document whose text is larger than that of cells, and that floats an ellipse at z-order 5.
    CCharFormat large = document.GetCharFormats().GetDefault();
    large.SetSize(480);
    document.GetCharFormats().SetDefault(large);
    CPage& page = *document.GetBodyPages().GetPage(1);
    CFrame& ellipse =
        engine.PlaceFrame(page, engine.CreateEllipseFrame(page, CRect(0, 0, 1500, 1500), document.GetDrawDefaults()),
                          FramePlacement::Floating, PositionBase::Page);
    ellipse.SetZOrder(5);

    // An empty cell that is high enough keeps the paragraph mark that the table was built with.
    CTable* editor = Import(L"<table><tr><td>a</td><td height=30></td></tr></table>");
    ASSERT_NE(editor, nullptr);
    for (const CTableCell& cell : editor->Cells())
    {
        const CLine* last = cell.GetFrame().GetLastLine();
        const CCharCell* mark = last->GetCellAt(last->GetCellCount() - 1);
        ASSERT_TRUE(mark && mark->IsParagraphEnd());
        EXPECT_EQ(document.GetCharFormats().GetAt(mark->formatIndex).wideSize, 200);
    }
    const CFrameList& floating = document.GetFloatingFrames();
    EXPECT_EQ(floating.GetHead(), &editor->GetFrame());
    EXPECT_EQ(floating.GetHead()->GetNext(), &ellipse);
}

TEST_F(TableImportTest, FindsABorderThatEveryCellShares)
{
    CTable* editor = Import(L"<table border=1><tr><td>a<td>b<tr><td>c<td>d</table>");
    ASSERT_NE(editor, nullptr);
    CHtmlTable uniform;
    uniform.FindUniformBorder(*editor);
    EXPECT_EQ(uniform.uniformBorderColor, kBlack);
    EXPECT_EQ(uniform.uniformBorderWidth, 15);
    EXPECT_EQ(uniform.uniformBorderType, 1);

    editor->GetLastCell()->GetBorders().bottom.width = 30;
    CHtmlTable mixed;
    mixed.FindUniformBorder(*editor);
    EXPECT_EQ(mixed.uniformBorderWidth, -1);
    EXPECT_EQ(mixed.uniformBorderColor, kNoColor);
}

// Text added at the end of a cell grows its row at each paragraph. While a page is read, that growth lays again only
// the lines below the cell; the table must come out as laying each cell again from its first line makes it.
TEST_F(TableImportTest, AGrowingCellIsLaidAsAFullRelayoutLaysIt)
{
    const auto addParagraphs = [](CHtmlTestDocument& target, bool appendedAtEnd) {
        target.PutHtml(L"<table border=1 width=100%><tr><td>first</td><td valign=top>second</td></tr>"
                       L"<tr><td valign=bottom>third</td><td>fourth</td></tr></table><p>after</p>");
        CTable* table = nullptr;
        for (CFrame& frame : target.document.GetFloatingFrames())
            table = frame.IsTable() ? frame.GetTable() : table;
        if (!table)
            return std::vector<std::string>();
        const CScopedValue current(g_pCurrentDoc, &target.document);
        const CScopedValue appended(g_bCellTextAppended, appendedAtEnd);
        for (CTableCell& cell : table->Cells())
        {
            MoveCaretToFrameEnd(&target.document, &cell.GetFrame());
            for (int i = 0; i < 12; ++i)
                target.engine.InsertText(L"\nline " + std::to_wstring(i) + L" of a paragraph");
        }
        return DescribeTableLayout(*table);
    };
    const std::vector<std::string> appended = addParagraphs(*this, true);
    CHtmlTestDocument other;
    const std::vector<std::string> full = addParagraphs(other, false);
    ASSERT_EQ(appended.size(), 5u) << testing::PrintToString(appended);
    EXPECT_EQ(appended, full);
}

// Lengths that no frame reaches once overflowed the cells' lines and margins in twips.
TEST_F(TableImportTest, LengthsBeyondAnyFrameStayWithinReach)
{
    CTable* editor = Import(L"<table border=99999999999 cellpadding=99999999999 cellspacing=99999999999>"
                            L"<tr><td>a<td>b</table>");
    ASSERT_NE(editor, nullptr);
    const CTableCell& first = *editor->GetFirstCell();
    EXPECT_GT(first.GetBorders().top.width, 0);
    EXPECT_LE(first.GetBorders().top.width, INT_MAX / 4);
    EXPECT_GE(first.GetFrame().GetInsets().left, 0);
    EXPECT_LE(first.GetFrame().GetInsets().left, INT_MAX / 4);
}

// A page as a site lays it out: a column of side boxes, then the article in a nested table, no widths given (the style
// sheets that gave them are not at hand). Its tables share the text width of the page by their content, and the long
// paragraphs wrap inside it.
using TableWidthTest = CEditorHostTest;

TEST_F(TableWidthTest, TablesWithoutAWidthFitTheTextWidthOfThePage)
{
    const std::wstring paragraph(L"The article goes on and on in a long paragraph of ordinary words, ");
    std::wstring article;
    for (int i = 0; i < 12; ++i)
        article += paragraph;
    const std::wstring pages[] = {
        L"<table><tr><td>Side<br>boxes<td><table><tr><td><p>" + article + L"<td><p>" + article + L"</table></table>",
        L"<table><tr><td>Side<td><table width=100%><tr><td><p>" + article + L"</table></table>",
        L"<table><tr><td width=30%>Side<td><p>" + article + L"<td></table>",
    };
    for (int index = 0; index < static_cast<int>(std::size(pages)); ++index)
    {
        SCOPED_TRACE(index);
        const std::wstring& html = pages[index];
        CHtmlTestDocument page;
        ASSERT_TRUE(page.PutHtml(html));
        const CRect body = page.document.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetRect();
        int tables = 0;
        int wrappedCells = 0;
        for (const CFrame& frame : page.document.GetFloatingFrames())
        {
            if (!frame.IsTable() || !frame.GetTable())
                continue;
            ++tables;
            EXPECT_LE(frame.GetRect().right, body.right) << "table " << tables;
            for (const CTableCell& cell : frame.GetTable()->Cells())
            {
                const CFrame& cellFrame = cell.GetFrame();
                EXPECT_LE(cellFrame.GetRect().right, body.right);
                int lines = 0;
                for (const CLine& line : cell.GetLines())
                {
                    ++lines;
                    if (line.GetCellCount() > 0)
                    {
                        EXPECT_LE(cellFrame.GetRect().left + line.GetCellPosition(line.GetCellCount() - 1), body.right);
                    }
                }
                wrappedCells += lines > 3;
            }
        }
        EXPECT_GE(tables, 1);
        EXPECT_GE(wrappedCells, 1);
    }
}

// A style's padding and border beyond any frame once overflowed a cell's insets to nothing, and cells whose widths no
// frame reaches overflowed the sum of the table's columns; each now stops at its share of the longest frame.
TEST_F(TableImportTest, StyledLengthsBeyondAnyFrameKeepTheirCellsAndColumns)
{
    CTable* styled = Import(L"<table><tr><td style=\"padding:99999999999px;border:99999999999px solid red\">a"
                            L"<td style=\"padding-left:99999999999px;border-left:99999999999px solid\">b</table>");
    ASSERT_NE(styled, nullptr);
    for (const CTableCell& cell : styled->Cells())
    {
        EXPECT_GT(cell.GetFrame().GetInsets().left, 0);
        EXPECT_LE(cell.GetFrame().GetInsets().left, INT_MAX / 4);
        EXPECT_LE(cell.GetBorders().left.width, INT_MAX / 4);
        EXPECT_GT(cell.GetWidth(), 0);
    }

    CTable* wide = Import(L"<table><tr><td width=99999999999>a<td width=99999999999>b<td width=99999999999>c</table>");
    ASSERT_NE(wide, nullptr);
    std::int64_t sum = 0;
    for (const CTableCell& cell : wide->Cells())
    {
        EXPECT_GT(cell.GetWidth(), 0);
        sum += cell.GetWidth();
    }
    EXPECT_LE(sum, INT_MAX / 4);
    EXPECT_GT(wide->GetFrame().GetRect().Width(), 0);
}

// A page opens in web layout, as wide as the window, and is printed from the page layout. A table that the page makes
// as wide as its text keeps within the printed page's text as well.
using PercentTableTest = CEditorTest;

TEST_F(PercentTableTest, APercentTableOfAWebPageKeepsWithinThePrintedText)
{
    std::string words;
    for (int i = 0; i < 200; ++i)
        words += "word ";
    folder.Write(L"page.html", "<html><body><table width=100%><tr><td>" + words + "</td></tr></table></body></html>");
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", folder.PathOf(L"page.html")));
    ASSERT_TRUE(editor.Get<bool>(L"IsWebMode"));
    editor.Set(L"IsWebMode", false);
    ASSERT_FALSE(editor.Get<bool>(L"IsWebMode"));

    CTavoWordDoc& document = editor.GetDocument();
    const CRect body = document.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead()->GetRect();
    int tables = 0;
    for (const CFrame& frame : document.GetFloatingFrames())
    {
        if (!frame.IsTable())
            continue;
        ++tables;
        EXPECT_LE(frame.GetRect().right, body.right);
        EXPECT_GE(frame.GetRect().Width(), body.Width() * 9 / 10);
    }
    EXPECT_EQ(tables, 1);
}
