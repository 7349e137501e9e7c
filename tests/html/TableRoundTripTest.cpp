#include "HtmlDocumentFixture.h"
#include "html/reader/HtmlLoader.h"
#include "model/format/StyleSheet.h"
#include "model/util/Charset.h"
#include "tables/Table.h"

#include <gtest/gtest.h>

namespace
{
class TableRoundTripTest : public CHtmlDocumentTest
{
protected:
    bool Load(std::wstring_view html)
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        CHtmlLoader loader;
        std::unique_ptr<CHtmlDoc> page = loader.ParseText(document, html);
        return page && page->ImportIntoDocument(document);
    }

    // The tables of the document, in the order of the floating-frame list.
    std::vector<CTable*> Tables() const
    {
        std::vector<CTable*> tables;
        for (CFrame& frame : document.GetActiveFloatingFrames())
            if (frame.GetTable())
                tables.push_back(frame.GetTable());
        return tables;
    }

    static std::vector<int> Widths(const CTableRow& row)
    {
        std::vector<int> widths;
        for (const CTableCell& cell : row.Cells())
            widths.push_back(cell.GetWidth());
        return widths;
    }
};
} // namespace

TEST_F(TableRoundTripTest, ATableComesInAndGoesOutWithItsWidthsAndSpans)
{
    ASSERT_TRUE(Load(L"<table width=400 border=1><tbody><tr><td width=25%>a<td>b<tr><td colspan=2>c</table>"));
    std::vector<CTable*> tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0]->GetRowCount(), 2);
    EXPECT_EQ(Widths(*tables[0]->GetFirstRow()), (std::vector<int>{1500, 4500}));
    EXPECT_EQ(Widths(*tables[0]->GetLastRow()), (std::vector<int>{6000}));

    const CString body = Export(false, true);
    for (const wchar_t* part : {L"width=\"100\"", L"width=\"300\"", L"colspan=\"2\"", L"border-top:solid black 0.75pt;",
                                L"border-collapse:collapse;border:none"})
        EXPECT_NE(body.Find(part), -1) << part << "\n" << body.c_str();

    // Read back, the written table has the same rows and widths.
    ASSERT_TRUE(Load(body));
    tables = Tables();
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_EQ(tables[1]->GetRowCount(), 2);
    EXPECT_EQ(Widths(*tables[1]->GetFirstRow()), (std::vector<int>{1500, 4500}));
    EXPECT_EQ(Widths(*tables[1]->GetLastRow()), (std::vector<int>{6000}));
}

TEST_F(TableRoundTripTest, AnEmptyCellStaysEmptyOverRepeatedRounds)
{
    // The row is taller than a page, so the table goes on the next page.
    ASSERT_TRUE(Load(L"<p>x<table width=400><tr height=987><td width=100>a<td width=300></table></p>"));
    const CString first = Export(false, true);
    EXPECT_NE(first.Find(L">&nbsp;</td>"), -1) << first.c_str();

    // The space that the writer puts into an empty cell reads back as that empty cell, not as a paragraph.
    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(first));
    const CTable* table = nullptr;
    for (CFrame& frame : second.document.GetActiveFloatingFrames())
        table = frame.GetTable() ? frame.GetTable() : table;
    ASSERT_NE(table, nullptr);
    const CLine* only = table->GetLastCell()->GetFrame().GetFirstLine();
    EXPECT_TRUE(only && !only->GetNext() && only->GetCellCount() == 1);
    const CString written = second.Export(false, true);
    EXPECT_STREQ(written.c_str(), first.c_str());
    CHtmlTestDocument third;
    ASSERT_TRUE(third.PutHtml(written));
    EXPECT_STREQ(third.Export(false, true).c_str(), written.c_str());
}

TEST_F(TableRoundTripTest, SheetRulesColourParagraphsByTagClassAndIdAndLeaveNoStyles)
{
    const std::wstring_view html = L"<style>p{color:blue} .n{color:green} #x{color:red}</style><p>a</p><p class=n>b</p>"
                                   L"<p class=n id=x>c</p>";
    const CScopedValue current(g_pCurrentDoc, &document);
    CHtmlLoader loader;
    std::unique_ptr<CHtmlDoc> page = loader.ParseText(document, html);
    ASSERT_NE(page, nullptr);
    std::vector<COLORREF> colors;
    for (int i = 0; i < page->GetChildCount(); ++i)
        if (const CHtmlElement* child = page->GetChild(i); child->IsKind(HtmlElementKind::Paragraph))
        {
            const CStyle* style = document.GetStyles().FindById(page->GetRuleStyleId(child->styleEntry));
            colors.push_back(style ? style->charFormat.textColor : kNoColor);
        }
    EXPECT_EQ(colors, (std::vector<COLORREF>{RGB(0, 0, 255), RGB(0, 128, 0), RGB(255, 0, 0)}));

    ASSERT_TRUE(page->ImportIntoDocument(document));
    for (const wchar_t* name : {L"p", L"n", L"x", L"p.n", L"p.n#x"})
        EXPECT_EQ(document.GetStyles().FindByName(name), nullptr) << name;
}

TEST_F(TableRoundTripTest, HugeSpansAreHeldToTheCapAndTheTextAroundStays)
{
    ASSERT_TRUE(Load(L"<p>before</p><table border=1><tr><td colspan=2000000000 rowspan=2000000000>x<td>y</table>"
                     L"<p>after</p>"));
    std::vector<CTable*> tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->GetRowCount(), 1);
    EXPECT_EQ(tables[0]->GetFirstRow()->GetCellCount(), 2);
    const CString text = Text();
    EXPECT_NE(text.Find(L"before"), -1);
    EXPECT_NE(text.Find(L"after"), -1);
}

TEST_F(TableRoundTripTest, DeeplyNestedTablesKeepTheirText)
{
    std::wstring html;
    for (int i = 0; i < 60; ++i)
        html += L"<table><tr><td>";
    html += L"deep";
    ASSERT_TRUE(Load(html));
    std::wstring text;
    for (CTable* table : Tables())
        for (const CTableCell& cell : table->Cells())
            for (CLine* line = cell.GetFrame().GetFirstLine(); line; line = line->GetNext())
                for (const CCharCell& unit : line->GetCells())
                    if (unit.IsText())
                        text += unit.code;
    EXPECT_NE(text.find(L"deep"), std::wstring::npos);
}

TEST_F(TableRoundTripTest, TagSoupOfTablesNeverBreaksTheImport)
{
    static constexpr const wchar_t* kPieces[] = {
        L"<table>",
        L"</table>",
        L"<tr>",
        L"</tr>",
        L"<td>",
        L"</td>",
        L"<th colspan=3>",
        L"<td rowspan=4>",
        L"<td colspan=0 rowspan=-2>",
        L"<col width=0>",
        L"<col span=2 width=20>",
        L"<tbody>",
        L"<form>",
        L"</form>",
        L"<tr height=0>",
        L"<td width=0>",
        L"<td width=50% height=5>",
        L"text ",
        L"<p>para",
        L"<table align=right>",
        L"<table width=0 border=3 cellspacing=0>",
        L"<td style=\"border:1px solid red;padding:2px\">",
    };
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 60; ++round)
    {
        std::wstring html;
        const int count = 5 + static_cast<int>(next() % 40);
        for (int i = 0; i < count; ++i)
            html += kPieces[next() % std::size(kPieces)];
        // Text may go with dropped cells and hidden rows; the import must only come through whole.
        EXPECT_TRUE(Load(html)) << std::string(html.begin(), html.end());
        for (CTable* table : Tables())
            EXPECT_GT(table->GetRowCount(), 0);
    }
}

TEST_F(TableRoundTripTest, AColumnNarrowerThanASpaceKeepsItsWidthWhenItsEmptyCellIsReadBack)
{
    // Squeezed by the wide first cell, the empty column gets one pixel; the writer fills its cell with a no-break
    // space, which must not widen the column when the page is read again.
    ASSERT_TRUE(Load(L"<table width=400 cellpadding=0 cellspacing=0><tr><td width=399>x</td><td></td></tr></table>"));
    ASSERT_EQ(Tables().size(), 1u);
    EXPECT_EQ(Widths(*Tables()[0]->GetFirstRow()), (std::vector<int>{5985, 15}));
    const CString first = Export(false, true);
    EXPECT_NE(first.Find(L"width=\"1\""), -1) << first.c_str();

    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(first));
    const CTable* table = nullptr;
    for (CFrame& frame : second.document.GetActiveFloatingFrames())
        table = frame.GetTable() ? frame.GetTable() : table;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Widths(*table->GetFirstRow()), (std::vector<int>{5985, 15}));
    EXPECT_STREQ(second.Export(false, true).c_str(), first.c_str());
}

// Rows go out in whole pixels, rounded up, so a table is written taller than it stands. A row holding such a table is
// written as tall as the table will be when read back; otherwise the outer row grows on the first round trip. The
// rounds switch the control between web and page layout, where the long cell is cut by page breaks.
TEST_F(TableRoundTripTest, ARowHoldingATableIsWrittenAsTallAsThatTableReadsBack)
{
    std::wstring rows;
    for (int row = 0; row < 20; ++row)
        rows += L"<tr><td>r" + std::to_wstring(row) + L"<td>" + std::to_wstring(row);
    std::wstring lines;
    for (int line = 0; line < 150; ++line)
        lines += L"line " + std::to_wstring(line) + L"<br>";
    const std::wstring pages[] = {
        L"<table width=600><tr><td>a<td><table width=300>" + rows + L"</table></table><p>after</p>",
        L"<table width=600><tr><td width=100>a<td><table width=500><tr><td>top<tr><td>" + lines + L"<table width=300>" +
            rows + L"</table>end</table></table><p>after</p>",
    };
    for (const std::wstring& page : pages)
    {
        CHostedEditor editor;
        editor.Set(L"HTMLText", CVariant(CString(page)));
        CString written[3];
        written[0] = editor.Call<CString>(L"GetHtmlSrc");
        for (int round = 1; round < 3; ++round)
        {
            editor.Set(L"HTMLText", CVariant(written[round - 1]));
            written[round] = editor.Call<CString>(L"GetHtmlSrc");
        }

        // Every table written in a row with a height is at most as tall as that row.
        const std::wstring text(written[0].c_str());
        std::vector<int> rowHeights; // of the row open in each table, -1 for none
        int nested = 0;
        for (size_t at = text.find(L'<'); at != std::wstring::npos; at = text.find(L'<', at + 1))
        {
            const std::wstring_view tag = std::wstring_view(text).substr(at, text.find(L'>', at) - at);
            const size_t value = tag.find(L" height=\"");
            const int height = value == std::wstring_view::npos ? -1 : ParseInt(tag.substr(value + 9));
            if (tag.starts_with(L"<table"))
            {
                if (!rowHeights.empty() && rowHeights.back() >= 0)
                {
                    EXPECT_GE(rowHeights.back(), height) << WideToUtf8(CString(tag));
                    ++nested;
                }
                rowHeights.push_back(-1);
            }
            else if (tag.starts_with(L"</table") && !rowHeights.empty())
                rowHeights.pop_back();
            else if (tag.starts_with(L"<tr") && !rowHeights.empty())
                rowHeights.back() = height;
        }
        EXPECT_GT(nested, 0);
        EXPECT_STREQ(written[1].c_str(), written[0].c_str()) << WideToUtf8(CString(page));
        EXPECT_STREQ(written[2].c_str(), written[1].c_str()) << WideToUtf8(CString(page));
    }
}
