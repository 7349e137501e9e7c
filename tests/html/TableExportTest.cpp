#include "html/tables/HtmlTable.h"
#include "html/tree/HtmlMemFile.h"

#include <gtest/gtest.h>

namespace
{
CHtmlTableCell& AddCell(CHtmlTableRow& row)
{
    std::unique_ptr<CHtmlElement> cell = std::make_unique<CHtmlTableCell>(nullptr);
    auto* added = static_cast<CHtmlTableCell*>(cell.get());
    EXPECT_TRUE(row.AddChild(cell));
    return *added;
}

template <typename Element>
CString Write(Element& element)
{
    CHtmlMemFile out;
    element.WriteHtml(out, nullptr, nullptr, 0);
    return out.GetText();
}

void SetBorders(CHtmlTableCell& cell, COLORREF color, int width, int type)
{
    cell.borderColors.fill(color);
    cell.borderWidths.fill(width);
    cell.borderTypes.fill(type);
}
} // namespace

TEST(TableExport, WritesCellBordersByWhoOwnsThem)
{
    CHtmlTableRow row;
    CHtmlTableCell& first = AddCell(row);
    SetBorders(first, kNoColor, 0, 0);
    first.paddings = {0, 0, 0, 0};
    CHtmlTableCell& second = AddCell(row);
    SetBorders(second, kBlack, 15, 1);
    second.indexInRow = 1;
    second.paddings = {75, 75, 75, 75};
    CHtmlTableCell& third = AddCell(row);
    SetBorders(third, kBlack, 15, 1);
    third.indexInRow = 2;
    third.writeLeftBorder = true;
    third.paddings = {75, 75, 0, 0}; // left, right, top, bottom

    EXPECT_EQ(first.BuildAttributes(nullptr),
              L" style=\"border-top:none;border-left:none;border-bottom:none;border-right:none;\"");
    EXPECT_EQ(second.BuildAttributes(nullptr),
              L" style=\"border-top:solid black 0.75pt;border-left:none;border-bottom:solid black 0.75pt;"
              L"border-right:solid black 0.75pt;padding:3.75pt\"");
    const CString third_ = third.BuildAttributes(nullptr);
    EXPECT_NE(third_.Find(L"border-left:solid black 0.75pt;"), -1) << third_.c_str();
    EXPECT_NE(third_.Find(L"padding:0 3.75pt 0 3.75pt\""), -1) << third_.c_str();

    // A later row writes its top border only where it owns it.
    CHtmlTableCell below(nullptr);
    SetBorders(below, kBlack, 15, 1);
    below.rowIndex = 1;
    EXPECT_NE(below.BuildAttributes(nullptr).Find(L"border-top:none;"), -1);
}

TEST(TableExport, WritesRowHeightsOnceAndTheFillerOfSpannedRows)
{
    CHtmlTableRow row;
    row.height = 20;
    CHtmlTableCell& tall = AddCell(row);
    tall.rowspan = 2;
    tall.height = 40;
    AddCell(row).height = 20;
    AddCell(row).height = 20;
    AddCell(row).width = 0;
    const CString html = Write(row);
    EXPECT_NE(html.Find(L"<tr height=\"20\">"), -1) << html.c_str();
    EXPECT_NE(html.Find(L"rowspan=\"2\""), -1);
    EXPECT_EQ(tall.height, kHtmlLengthUnset);
    int heights = 0;
    for (int at = html.Find(L"<td"); at >= 0; at = html.Find(L"<td", at + 1))
        heights += html.Mid(at, html.Find(L'>', at) - at).Contains(L"height=\"20\"");
    EXPECT_EQ(heights, 2); // one ordinary cell, and the filler
    EXPECT_NE(html.Find(L"<![if !supportMisalignedRows]><td width=\"0\" height=\"20\" style=\"border:none\"></td>"
                        L"<![endif]>"),
              -1);
    EXPECT_EQ(html.Find(L"width=\"0\" style"), -1); // the cell of width 0 is left out

    // A row without a height gives its filler none.
    row.height = kHtmlLengthUnset;
    const CString unset = Write(row);
    EXPECT_NE(unset.Find(L"<tr>"), -1) << unset.c_str();
    EXPECT_NE(unset.Find(L"<td width=\"0\" height=\"0\" style=\"border:none\"></td>"), -1) << unset.c_str();
    EXPECT_EQ(unset.Find(L"-999999"), -1) << unset.c_str();
}

TEST(TableExport, WritesTheTableAttributesAndMargins)
{
    CHtmlTable table;
    table.cellspacing = 2;
    table.height = -50;
    table.width = 400;
    table.margins = CRect(150, 150, 150, 150);
    EXPECT_EQ(table.BuildAttributes(nullptr), L" cellpadding=\"0\" height=\"50%\" width=\"400\" border=\"0\""
                                              L" style=\"border-collapse:collapse;border:none;margin:10px\"");
    table.margins = CRect(0, 0, 0, 150);
    table.cellspacing = 0;
    table.height = kHtmlLengthUnset;
    table.bgcolor = RGB(255, 0, 0);
    table.align = 2;
    EXPECT_EQ(table.BuildAttributes(nullptr),
              L" align=\"center\" bgcolor=\"red\" cellpadding=\"0\" cellspacing=\"0\" width=\"400\" border=\"0\""
              L" style=\"border-collapse:collapse;border:none;margin:0px 0px 10px 0px\"");
    CHtmlHorzRule rule;
    rule.SetAttributes(L"center", L"red", true, L"5", L"50%");
    EXPECT_EQ(Write(rule).Find(L"<hr>"), Write(rule).GetLength() - 4);
}
