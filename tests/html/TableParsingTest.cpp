#include "HtmlTesting.h"
#include "html/css/StyleAttributes.h"
#include "html/reader/HtmlFontRun.h"
#include "html/reader/HtmlParagraph.h"
#include "html/tables/HtmlTable.h"
#include "model/format/CharFormat.h"

#include <gtest/gtest.h>

namespace
{
// Kinds as DumpTree writes them: 3 table, 4 cell, 5 row.
const CHtmlTable* FirstTable(const CHtmlElement& element)
{
    for (int i = 0; i < element.GetChildCount(); ++i)
    {
        const CHtmlElement* child = element.GetChild(i);
        if (child->IsKind(HtmlElementKind::Table))
            return static_cast<const CHtmlTable*>(child);
        if (const CHtmlTable* inner = FirstTable(*child))
            return inner;
    }
    return nullptr;
}
} // namespace

TEST(TableParsing, SuppliesMissingTablesRowsAndCellEnds)
{
    struct Case
    {
        const wchar_t* html;
        const wchar_t* tree;
    };
    const Case cases[] = {
        {L"<td>x", L"3[5[4['x']]]"},
        {L"<table><tr><td>a<td>b</table>", L"3[5[4['a'] 4['b']]]"},
        // Text outside the rows stands before the table.
        {L"<table>lead<tr><td>a</table>", L"'lead' 3[5[4['a']]]"},
        // A table start in a row but outside a cell ends that table.
        {L"<table><tr><table><tr><td>b</table>", L"3[5] 3[5[4['b']]]"},
        // A cell inside a nested table does not close the outer cell.
        {L"<table><tr><td>a<table><td>in</table>b</table>", L"3[5[4['a' 3[5[4['in']]] 'b']]]"},
        {L"<table><tr><td><table><tr><td>in</table></table>after", L"3[5[4[3[5[4['in']]]]]] 'after'"},
        // A stray end of a row or a cell changes nothing.
        {L"</tr></td><table><tr><td>a</td></td></tr></tr></table>", L"3[5[4['a']]]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAndDump(c.html), c.tree) << c.html;
}

TEST(TableParsing, MovesContentThatStandsInARowBeforeTheTable)
{
    EXPECT_EQ(ParseAndDump(L"<table><tr><td>a</td>stray<td>b</td></tr></table>"), L"'stray' 3[5[4['a'] 4['b']]]");
    EXPECT_EQ(ParseAndDump(L"<table><tr><td>a</td>one<tr><td>b</td>two</table>"),
              L"'one' 'two' 3[5[4['a']] 5[4['b']]]");
    // The blanks that lay out the table's markup are not moved, or a preformatted element would show them.
    EXPECT_EQ(ParseAndDump(L"<pre>a\n<table>\n  <tr>\n    <td>x</td>\n  </tr>\n</table>\nb</pre>"),
              L"'a\n' 3[5[4['x']]] '\nb'");
    // What follows a dropped cell goes with it.
    EXPECT_EQ(ParseAndDump(L"<table><tr><td width=0>gone</td><td>b</td></tr></table>"), L"3[5[4['b']]]");
}

TEST(TableParsing, DropsFormAndBodyMarksOutsideTheCells)
{
    const std::wstring tree = ParseAndDump(L"<table><form><tbody><tr><td>a</td></tr></tbody></form></table>");
    EXPECT_EQ(tree, L"3[5[4['a']]]");
}

TEST(TableParsing, DropsCellsOfHiddenColumnsAndHidesZeroRows)
{
    std::unique_ptr<CHtmlDoc> page = ParseHtml(
        L"<table><col width=0><col width=50 span=2><tr height=0><td>hidden<td width=10>kept<td colspan=2>c</table>");
    const CHtmlTable* table = FirstTable(*page);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columnWidths, (std::vector<int>{0, 50, 50}));
    EXPECT_EQ(DumpTree(*table), L"5[4['kept'] 4['c']]");
    EXPECT_EQ(table->GetChild(0)->hidden, 1);
}

TEST(TableParsing, ReadsTableRowAndCellAttributes)
{
    std::unique_ptr<CHtmlDoc> page =
        ParseHtml(L"<table border><tr valign=top align=right bgcolor=#00ff00><td colspan=0 valign=bottom "
                  L"width=50%>a<td align=left>b</table>");
    const CHtmlTable* table = FirstTable(*page);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->border, 1);
    EXPECT_EQ(table->bordercolor, kBlack);
    EXPECT_EQ(table->cellspacing, 2);
    EXPECT_EQ(table->cellpadding, 3);
    auto* row = static_cast<CHtmlTableRow*>(table->GetChild(0));
    row->PassAttributesToCells();
    const auto& first = static_cast<const CHtmlTableCell&>(*row->GetChild(0));
    const auto& second = static_cast<const CHtmlTableCell&>(*row->GetChild(1));
    EXPECT_EQ(first.colspan, 1);
    EXPECT_EQ(first.width, -50);
    EXPECT_EQ(first.valign, 0);
    EXPECT_EQ(first.align, 1);
    EXPECT_EQ(first.bgcolor, RGB(0, 255, 0));
    EXPECT_EQ(second.align, 0);
}

TEST(TableParsing, TheStyleAttributeOutweighsTheIdTheClassAndTheTagBoxes)
{
    std::unique_ptr<CHtmlDoc> page = ParseHtml(
        L"<style>td { border-top: 2px dashed green; border-right: 1px solid black; border-bottom: 4px solid black }"
        L" td.x { border-top: 1px solid red; border-left: 3px dotted blue } #y { border-left: 5px solid yellow }"
        L"</style><table><tr><td class=x id=y style=\"border-bottom: 6px double aqua\">a</table>");
    const CHtmlTable* table = FirstTable(*page);
    ASSERT_NE(table, nullptr);
    const auto& cell = static_cast<const CHtmlTableCell&>(*table->GetChild(0)->GetChild(0));
    EXPECT_EQ(cell.box.GetColor(CssSide::Top), RGB(255, 0, 0));
    EXPECT_EQ(cell.box.GetBorderWidth(CssSide::Left), 75);
    EXPECT_EQ(cell.box.GetBorderWidth(CssSide::Right), 15);
    EXPECT_EQ(cell.box.GetBorderWidth(CssSide::Bottom), 90);
    // A "td" rule's side also sets the default border of every cell.
    EXPECT_EQ(cell.borderWidths[CHtmlTableCell::Top], 30);
}

TEST(StyleAttributes, GiveAParagraphOneBorderItsLineHeightAndVisibility)
{
    CHtmlParagraph paragraph;
    ParseStyleDeclarations(nullptr, &paragraph,
                           L"border-left: 1px solid red; border-top: 2px dashed blue; color: nonsense; line-height: "
                           L"1.5; visibility: hidden; display: block");
    EXPECT_EQ(paragraph.borderSides, 0x1 | 0x4);
    EXPECT_EQ(paragraph.borderStyle, 2);
    EXPECT_EQ(paragraph.borderWidth, 30);
    EXPECT_EQ(paragraph.borderColor, RGB(0, 0, 255));
    EXPECT_EQ(paragraph.color, -1);
    EXPECT_TRUE(paragraph.hasOverrides);
    EXPECT_EQ(paragraph.lineHeight, -150);
    EXPECT_EQ(paragraph.lineHeightUnit, 0);
    EXPECT_EQ(paragraph.hidden, 0);
    ParseStyleDeclarations(nullptr, &paragraph, L"line-height: 18px");
    EXPECT_EQ(paragraph.lineHeight, 14);
}

TEST(StyleAttributes, WriteCellTableAndSpanDeclarationsIntoTheirFields)
{
    CHtmlTableCell cell(1, 1, nullptr);
    ParseStyleDeclarations(nullptr, &cell, L"border: 1px solid red; border-top: none; font-weight: normal");
    EXPECT_EQ(cell.box.GetColor(CssSide::Right), RGB(255, 0, 0));
    EXPECT_EQ(cell.borderColors[CHtmlTableCell::Top], kNoColor);
    EXPECT_EQ(cell.overrideMask & static_cast<std::uint32_t>(CharFormatMask::Bold), 0u);
    ParseStyleDeclarations(nullptr, &cell, L"font-weight: bold; padding: 4px; width: 150px");
    EXPECT_NE(cell.overrideMask & static_cast<std::uint32_t>(CharFormatMask::Bold), 0u);
    EXPECT_TRUE(cell.paddingGiven);
    EXPECT_EQ(cell.paddings[0], 60);
    EXPECT_EQ(cell.width, 150);

    CHtmlTable table;
    ParseStyleDeclarations(nullptr, &table, L"width: 50%; height: auto; margin: 10px");
    EXPECT_EQ(table.width, -50);
    EXPECT_EQ(table.height, kHtmlLengthUnset);
    EXPECT_EQ(table.margins.left, 150);

    CHtmlFontRun run;
    run.bold = true;
    ParseStyleDeclarations(nullptr, &run, L"font-weight: normal; letter-spacing: 0.1em; text-decoration: underline");
    EXPECT_FALSE(run.bold);
    EXPECT_EQ(run.letterSpacing, 10);
    EXPECT_TRUE(run.underline);
    ParseStyleDeclarations(nullptr, &run, L"font-size: 1pt; letter-spacing: 1e30pt");
    EXPECT_EQ(run.letterSpacing, INT_MAX);
}
