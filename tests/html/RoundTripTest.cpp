#include "HtmlDocumentFixture.h"
#include "editsvc/lists/ListDefArray.h"
#include "model/util/Charset.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/paging/TableParts.h"

#include <map>
#include <regex>
#include <sstream>

namespace
{
constexpr std::wstring_view kShowPage =
    L"<p>a <b>b</b> c &lt;&#65;&copy;&notin;</p><p align=center><font color=red size=5>R</font> "
    L"<a href=\"http://h/x\" target=w>L</a></p>";

bool Contains(const CString& text, std::wstring_view part)
{
    return text.Find(part) >= 0;
}

int CountOf(const CString& text, std::wstring_view part)
{
    int count = 0;
    for (int at = text.Find(part); at >= 0; at = text.Find(part, at + 1))
        ++count;
    return count;
}
} // namespace

class RoundTripTest : public CHtmlDocumentTest
{
protected:
    const CCharFormat& FormatOf(wchar_t code) const
    {
        const CCharFormatTable& formats = document.GetCharFormats();
        for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
            for (const CCharCell& cell : line->GetCells())
                if (cell.code == code && cell.IsText(formats))
                    return formats.GetAt(cell.formatIndex);
        static const CCharFormat none;
        return none;
    }
};

TEST_F(RoundTripTest, APageOfTextFormatsAndLinksComesBackWhole)
{
    ASSERT_TRUE(PutHtml(kShowPage));
    EXPECT_STREQ(Text().c_str(), L"a b c <A\u00A9\u2209\nR L\n");
    EXPECT_TRUE(FormatOf(L'b').Has(CharAttr::Bold));
    EXPECT_FALSE(FormatOf(L'a').Has(CharAttr::Bold));
    EXPECT_EQ(FormatOf(L'R').textColor, RGB(255, 0, 0));

    const CString body = Export(false, true);
    for (const std::wstring_view part :
         {L"font-weight:bold", L"align=\"center\"", L"color:red;font-size:18pt", L"href=\"http://h/x\" target=\"w\""})
        EXPECT_TRUE(Contains(body, part)) << CString(part).c_str() << "\n" << body.c_str();

    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(body));
    EXPECT_STREQ(second.Text().c_str(), Text().c_str());
    EXPECT_STREQ(second.Export(false, true).c_str(), body.c_str());

    // The whole page, head and all, comes back the same.
    CHtmlTestDocument third;
    ASSERT_TRUE(third.PutHtml(Export()));
    EXPECT_STREQ(third.Export().c_str(), Export().c_str());
}

TEST_F(RoundTripTest, KoreanAndEnglishParagraphsWithListsAndBlanksBetweenWords)
{
    ASSERT_TRUE(PutHtml(L"<p>\ud55c\uae00 <i>\ubb38\uc11c</i>\tand <font>a </font><font>b</font></p>"
                        L"<ul><li>one<li>two</ul><p>x<br>y</p>"));
    EXPECT_STREQ(Text().c_str(), L"\ud55c\uae00 \ubb38\uc11c and a b\none\ntwo\nx\x000By\n");
    EXPECT_TRUE(FormatOf(L'\ubb38').Has(CharAttr::Italic));
    EXPECT_FALSE(FormatOf(L'a').Has(CharAttr::Italic));

    const CString body = Export(false, true);
    EXPECT_TRUE(Contains(body, L"font-style:italic\">\ubb38\uc11c</font>")) << body.c_str();
    EXPECT_TRUE(Contains(body, L"x<br>")) << body.c_str();

    EXPECT_TRUE(Contains(body, L" t:bi=1 t:bc=2>")) << body.c_str();

    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(body));
    EXPECT_STREQ(second.Text().c_str(), Text().c_str());
    EXPECT_EQ(second.document.GetFirstLine()->GetNextInFlow()->GetListDefNumber(), 1);
}

TEST_F(RoundTripTest, QuotesInAddressesStayInsideTheirAttribute)
{
    ASSERT_TRUE(PutHtml(L"<p><a href='http://h/?q=\"x\" onclick=y'>L</a></p>"));
    const CString body = Export(false, true);
    EXPECT_TRUE(Contains(body, L"href=\"http://h/?q=&quot;x&quot; onclick=y\"")) << body.c_str();

    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(body));
    EXPECT_STREQ(second.Export(false, true).c_str(), body.c_str());
}

TEST_F(RoundTripTest, TablesKeepTheirColumnsAndMergedCells)
{
    ASSERT_TRUE(PutHtml(L"<table width=400 border=1><tbody><tr><td width=25%>a<td>b<tr><td colspan=2>c</table>"));
    const CString body = Export(false, true);
    for (const std::wstring_view part : {L"width=\"100\"", L"width=\"300\"", L"colspan=\"2\"",
                                         L"border-top:solid black 0.75pt;", L"border-collapse:collapse;border:none"})
        EXPECT_TRUE(Contains(body, part)) << CString(part).c_str() << "\n" << body.c_str();

    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(body));
    EXPECT_STREQ(second.Export(false, true).c_str(), body.c_str());
}

TEST_F(RoundTripTest, ThePageColourGoesOnTheBody)
{
    ASSERT_TRUE(PutHtml(L"<body bgcolor=yellow><p>x</p></body>"));
    EXPECT_EQ(document.GetBackgroundColor(), RGB(255, 255, 0));
    const CString body = Export(false, true);
    EXPECT_TRUE(body.StartsWith(L"\r\n<body bgcolor=\"yellow\"")) << body.c_str();
    EXPECT_FALSE(Contains(body, L" text=")) << body.c_str();
}

TEST_F(RoundTripTest, WhatTheEditorWritesItReadsBackTheSame)
{
    for (const std::wstring_view page : {L"a<br>", L"<br>b", L"<p>x <b>y</b> z</p><p></p>", L"<center>c</center>d",
                                         L"<p align=right>r<a name=m></a></p>", L"<ul><li></li><li>x</li></ul>"})
    {
        CHtmlTestDocument first;
        ASSERT_TRUE(first.PutHtml(page));
        const CString written = first.Export(false, true);
        CHtmlTestDocument second;
        ASSERT_TRUE(second.PutHtml(written));
        EXPECT_STREQ(second.Text().c_str(), first.Text().c_str()) << CString(page).c_str();
        EXPECT_STREQ(second.Export(false, true).c_str(), written.c_str()) << CString(page).c_str();
    }
}

TEST_F(RoundTripTest, LetterSpacingComesBackAsThePercentageItWasWrittenFrom)
{
    // 1% of 12 pt is 2.4 twips, written as 0.10pt.
    ASSERT_TRUE(PutHtml(L"<p><font style=\"font-size:12pt;letter-spacing:0.10pt\">x</font></p>"));
    EXPECT_EQ(FormatOf(L'x').letterSpacing, 1);
    const CString body = Export(false, true);
    EXPECT_TRUE(Contains(body, L"letter-spacing:0.10pt")) << body.c_str();
    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(body));
    EXPECT_STREQ(second.Export(false, true).c_str(), body.c_str());
}

TEST_F(RoundTripTest, UnderlineAndStrikeThroughTogetherAreOneDeclaration)
{
    ASSERT_TRUE(PutHtml(L"<style>.t { text-decoration: line-through underline }</style>"
                        L"<p><font style=\"text-decoration:underline line-through\">x</font><font class=t>y</font>"
                        L"<u><s>z</s></u></p>"));
    for (const wchar_t code : {L'x', L'y', L'z'})
    {
        EXPECT_TRUE(FormatOf(code).Has(CharAttr::Underline)) << char(code);
        EXPECT_TRUE(FormatOf(code).Has(CharAttr::StrikeThrough)) << char(code);
    }
    // A second text-decoration would take the place of the first in a browser.
    const CString body = Export(false, true);
    EXPECT_TRUE(Contains(body, L"text-decoration:underline line-through")) << body.c_str();
    EXPECT_EQ(CountOf(body, L"text-decoration"), CountOf(body, L"underline line-through")) << body.c_str();
    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(body));
    EXPECT_STREQ(second.Export(false, true).c_str(), body.c_str());
}

// An underline's shape comes in from a style attribute, a class rule or the shorthand, goes out as a declaration
// beside the line, so that a reader without line styles still underlines, and comes back the same.
TEST_F(RoundTripTest, UnderlineShapesComeInGoOutAndComeBack)
{
    ASSERT_TRUE(PutHtml(L"<style>.d { text-decoration: underline; text-decoration-style: dotted }</style>"
                        L"<p><font style=\"text-decoration-style:dashed;text-decoration:underline\">a</font>"
                        L"<font style=\"text-decoration:underline double\">c</font>"
                        L"<font style=\"text-decoration-style:dashed\">d</font>"
                        L"<font style=\"text-decoration:underline\">e</font> <u>f</u> <font class=d>b</font></p>"));
    const std::pair<wchar_t, std::optional<UnderlineShape>> expected[] = {
        {L'a', UnderlineShape::Dashed}, {L'b', UnderlineShape::Dotted}, {L'c', UnderlineShape::Double},
        {L'd', std::nullopt},           {L'e', UnderlineShape::Solid},  {L'f', UnderlineShape::Solid},
    };
    const auto expectShapes = [&](CHtmlTestDocument& page) {
        const CCharFormatTable& formats = page.document.GetCharFormats();
        for (const auto& [code, shape] : expected)
            for (CLine* line = page.document.GetFirstLine(); line; line = line->GetNextInFlow())
                for (const CCharCell& cell : line->GetCells())
                    if (cell.code == code && cell.IsText(formats))
                    {
                        const CCharFormat& format = formats.GetAt(cell.formatIndex);
                        EXPECT_EQ(format.Has(CharAttr::Underline) ? std::optional(format.underlineShape) : std::nullopt,
                                  shape)
                            << char(code);
                    }
    };
    expectShapes(*this);

    const CString body = Export(false, true);
    for (const std::wstring_view style : {L"dashed", L"dotted", L"double"})
        EXPECT_EQ(CountOf(body, L"text-decoration:underline;text-decoration-style:" + std::wstring(style)), 1)
            << body.c_str();
    EXPECT_EQ(CountOf(body, L"text-decoration-style"), 3) << body.c_str();
    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(body));
    expectShapes(second);
    EXPECT_STREQ(second.Export(false, true).c_str(), body.c_str());
}

TEST_F(RoundTripTest, ListsComeBackAsListsInAFreshDocumentWithTheFontOfTheirBullets)
{
    ASSERT_TRUE(PutHtml(L"<ol><li>one<li>two</ol><ul><li>dot<li>dot2</ul><p>end</p>"));
    const CString text = Text();
    ASSERT_STREQ(text.c_str(), L"one\ntwo\ndot\ndot2\nend\n");
    const CString body = Export(false, true);
    const CLine* bulleted = document.GetFirstLine()->GetNextInFlow()->GetNextInFlow();
    const CListDef* bullets = document.GetListDefs().GetDef(bulleted->GetListDefNumber() - 1);
    ASSERT_TRUE(bullets && bullets->IsBulletList());
    EXPECT_TRUE(Contains(body, L"<font style=\"font-family:" + bullets->GetBulletFaceName() + L";font-size:10pt\">" +
                                   CString(bullets->GetBulletGlyph()) + L"</font>"))
        << WideToUtf8(body);

    // Each document reads the page of the one before; the lists, not their numbers as text, come back.
    CString page = body;
    for (int round = 0; round < 2; ++round)
    {
        CHtmlTestDocument next;
        ASSERT_TRUE(next.PutHtml(page));
        EXPECT_STREQ(next.Text().c_str(), text.c_str()) << round;
        const CLine* first = next.document.GetFirstLine();
        ASSERT_NE(first->GetListDefNumber(), 0) << round;
        const CListDef* numbering = next.document.GetListDefs().GetDef(first->GetListDefNumber() - 1);
        ASSERT_TRUE(numbering && !numbering->IsBulletList()) << round;
        EXPECT_EQ(first->GetNextInFlow()->GetListDefNumber(), first->GetListDefNumber());
        EXPECT_EQ(first->GetNextInFlow()->GetListItemNumber(), 2);
        page = next.Export(false, true);
        EXPECT_STREQ(page.c_str(), body.c_str()) << round;
    }
}

// A page that goes out and in again, as a mail does in each reply, comes out the same from the second round on, and
// keeps the margins that it gave.
TEST_F(RoundTripTest, MarginsHoldOverRepeatedRounds)
{
    // Enough paragraphs to fill more than a page; the first one on the next page keeps its margin too.
    std::wstring pages;
    for (int index = 0; index < 80; ++index)
        pages += L"<p style=\"margin-top:18;margin-bottom:9\">p</p>";
    const struct
    {
        std::wstring_view page;
        std::wstring_view margins; // as written for each paragraph or table that has them
        int count;
    } cases[] = {
        {pages, L"margin-top:18px;margin-bottom:9px\">", 80},
        // A link on the line after a break marks that line for layout, which must not end the search for the
        // paragraph's start.
        {L"<p style=\"margin-top:0;margin-bottom:18\">a</p><p style=\"margin-top:45;margin-bottom:0\">x<br>"
         L"<a href=\"http://h/\">G</a></p>",
         L"margin-top:45px;margin-bottom:0px\">", 1},
        // A table that begins a paragraph with a hanging indent moves left with that indent; its right side stays.
        {L"<p style=\"text-indent:-15pt;margin-left:15pt\"><table width=600 style=\"margin:0 20 0 -20\"><tr>"
         L"<td width=300>a<td width=300>b</table>",
         L"margin:0px 20px 0px -20px\">", 1},
    };
    for (const auto& [page, margins, count] : cases)
    {
        CString written = CString(page);
        CString rounds[3];
        for (CString& round : rounds)
        {
            CHtmlTestDocument target;
            ASSERT_TRUE(target.PutHtml(written));
            round = written = target.Export(false, true);
        }
        int found = 0;
        for (int at = rounds[0].Find(margins); at >= 0; at = rounds[0].Find(margins, at + 1))
            ++found;
        EXPECT_EQ(found, count) << CString(margins).c_str();
        EXPECT_TRUE(rounds[1] == rounds[0] && rounds[2] == rounds[1]) << CString(margins).c_str();
    }
}

// A reply's page: every margin that goes out is a length with its unit, which a browser does not ignore; only 0 may go
// without one.
TEST_F(RoundTripTest, EveryMarginIsWrittenWithItsUnit)
{
    ASSERT_TRUE(PutHtml(L"<p style=\"margin-top:9px;margin-bottom:3px\">Thanks</p>"
                        L"<blockquote><p style=\"margin-top:12pt\">What was written</p></blockquote>"
                        L"<table width=300 style=\"margin:0 20px 6px 0\"><tr><td>a</table><p>b</p>"));
    const std::wstring page(Export().View());
    const std::wregex declaration(LR"(margin(-[a-z]+)?:([^;"}]*))");
    const std::wregex length(LR"(0|-?[0-9]+(\.[0-9]+)?(px|pt))");
    int count = 0;
    for (auto found = std::wsregex_iterator(page.begin(), page.end(), declaration); found != std::wsregex_iterator();
         ++found, ++count)
    {
        std::wistringstream values((*found)[2].str());
        for (std::wstring value; values >> value;)
            EXPECT_TRUE(std::regex_match(value, length)) << ToUtf8(found->str()) << "\n" << ToUtf8(page);
    }
    EXPECT_GE(count, 4) << ToUtf8(page);
}

TEST_F(RoundTripTest, ParagraphsInListItemsStayInTheirListAndComeBackAsOne)
{
    ASSERT_TRUE(PutHtml(L"<ol><li><p>a</p></li><li><p>b</p></li></ol><p>c</p>"));
    CHtmlTestDocument next;
    ASSERT_TRUE(next.PutHtml(Export(false, true)));
    for (CHtmlTestDocument* round : {static_cast<CHtmlTestDocument*>(this), &next})
    {
        EXPECT_STREQ(round->Text().c_str(), L"a\nb\nc\n");
        const CLine* first = round->document.GetFirstLine();
        const CLine* second = first->GetNextInFlow();
        ASSERT_NE(first->GetListDefNumber(), 0);
        EXPECT_EQ(second->GetListDefNumber(), first->GetListDefNumber());
        EXPECT_EQ(second->GetListItemNumber(), 2);
        EXPECT_EQ(second->GetNextInFlow()->GetListDefNumber(), 0);
        // The number hangs in front of the text, as in an item without a paragraph.
        EXPECT_LT(round->document.GetParaFormats().GetAt(first->GetParaFormatIndex()).firstIndent, 0);
    }
}

// What the editor writes it reads back to the same document: the page written from the first reading comes out again
// unchanged from the second.
TEST_F(RoundTripTest, ASecondRoundChangesNothing)
{
    const std::wstring_view pages[] = {
        // A block inside a form starts on the line of the form's mark, as does a list item after the form's end.
        L"<p>a</p><form action=\"http://h/s\"><div><input name=\"q\"> <input type=\"submit\" value=\"Go\"></div></form>"
        L"<p>b</p>",
        L"<ul><li>a</li><li><form action=\"http://h/s\"><p>s <input name=\"q\"></p></form></li></ul>"
        L"<div><b>c:</b> <a href=\"http://h/n\">n</a></div>",
        // A blank before an empty link at the end of a heading goes at once.
        L"<h2>Title words <a href=\"#x\"><svg width=\"16\"><path d=\"M0\"></path></svg></a></h2><p>after</p>",
        // No-break spaces that end a paragraph, a link, a list item's number or the line after a break stay.
        L"<p>components:&#160;</p><p>x <a href=\"http://h/\">link&nbsp;</a></p><ol><li><p></p></li></ol>",
        L"<p>text<br>\n &#160;\n</p><hr><p>next</p>",
        // Every line of a list item holds its list, also after a line break.
        L"<p>before</p><ul><li>first line<br>second line <input name=\"q\"></li></ul><p>after</p>",
        // Rows and cells are written in whole pixels, rounded up; the table is as tall and as wide as they are.
        L"<table width=400><tr><td><b>a</b><td>b<tr><td>c<td>d<tr><td>e<td>f<br>g<tr><td>h<td>i</table><p>after</p>",
        L"<table width=\"100%\"><tr><td width=\"9%\">a<td width=\"8%\">b<td width=\"24%\">c<td>d</table><p>e</p>",
        // The empty lines of mail, blocks that hold only a line break, come back as empty lines, no more of them.
        L"<div>a</div><div><br></div><div>b</div><div><br></div><div><br></div><div>c<br></div>",
    };
    for (const std::wstring_view page : pages)
    {
        CString written[2];
        CString text[2];
        CString source(page);
        for (int round = 0; round < 2; ++round)
        {
            CHtmlTestDocument target;
            ASSERT_TRUE(target.PutHtml(source));
            text[round] = target.Text();
            source = written[round] = target.Export(false, true);
        }
        EXPECT_STREQ(text[1].c_str(), text[0].c_str()) << WideToUtf8(page);
        EXPECT_STREQ(written[1].c_str(), written[0].c_str()) << WideToUtf8(page);
    }
}

// A table taller than a page stands in the document as parts, one a page, whose cells are cut into pieces. It goes
// out as the one table that it is, each cell's text once and in order, and comes back the same.
TEST_F(RoundTripTest, ATableThatPageBreaksCutGoesOutWhole)
{
    constexpr int kLines = 120;
    std::wstring page = L"<p>before</p><table width=400 border=1><tr><td>head<td>h2<tr><td>";
    for (int line = 0; line < kLines; ++line)
        page += L"line " + std::to_wstring(line) + L"<br>";
    page += L"<td>short</table><p>after</p>";

    for (const int headerRows : {0, 1})
    {
        const auto tableParts = [](CHtmlTestDocument& round) {
            for (CFrame& frame : round.document.GetActiveFloatingFrames())
                if (CTable* table = frame.GetTable())
                    return GetTableParts(round.document, *table);
            return std::vector<CTable*>();
        };
        CHtmlTestDocument first;
        ASSERT_TRUE(first.PutHtml(page));
        std::vector<CTable*> parts = tableParts(first);
        ASSERT_GE(parts.size(), 2U);
        if (headerRows > 0)
        {
            // Later parts show the first row again above their own.
            parts.front()->SetHeaderRowCount(headerRows);
            ASSERT_TRUE(JoinTablePartsQuiet(first.document, *parts.front()));
            for (CLine* line = first.document.GetFirstLine(); line; line = line->GetNextInFlow())
                line->MarkForLayout();
            RelayoutRange(first.document, first.document.GetFirstLine());
            parts = tableParts(first);
            ASSERT_GE(parts.size(), 2U);
            EXPECT_GT(parts.back()->GetHeaderSpace(), 0);
        }

        const CString written = first.Export(false, true);
        EXPECT_EQ(CountOf(written, L"<table"), 1) << headerRows;
        EXPECT_EQ(CountOf(written, L">head<"), 1) << headerRows;
        EXPECT_EQ(CountOf(written, L">short<"), 1) << headerRows;
        EXPECT_EQ(CountOf(written, L"line "), kLines) << headerRows;
        int at = 0;
        for (int line = 0; line < kLines && at >= 0; ++line)
            at = written.Find(L"line " + std::to_wstring(line) + (line + 1 < kLines ? L"<br>" : L"<"), at);
        EXPECT_GE(at, 0) << "the lines are out of order\n" << WideToUtf8(written);

        CHtmlTestDocument second;
        ASSERT_TRUE(second.PutHtml(written));
        EXPECT_GE(tableParts(second).size(), 2U);
        EXPECT_STREQ(second.Export(false, true).c_str(), written.c_str()) << headerRows;
    }
}

// Text that follows a list, outside any paragraph, leaves the list: it takes the paragraph that the list began in.
// After a list inside an item, that is the item's own list and level.
TEST_F(RoundTripTest, TextAfterAListLeavesIt)
{
    const std::wstring_view pages[] = {
        L"<ul><li>a</li></ul><div>C</div>",
        L"<ol><li>a</li><li>b</li></ol>C",
        L"<ul><li>a<ul><li>b</li></ul>c</li></ul><div>C</div>",
    };
    for (const std::wstring_view page : pages)
    {
        CHtmlTestDocument first;
        ASSERT_TRUE(first.PutHtml(page));
        const CLine* last = first.document.GetFirstLine();
        while (last->GetNextInFlow())
            last = last->GetNextInFlow();
        EXPECT_EQ(last->GetListDefNumber(), 0) << WideToUtf8(page);
        const CParaFormat& format = first.document.GetParaFormats().GetAt(last->GetParaFormatIndex());
        EXPECT_EQ(format.leftIndent, 0) << WideToUtf8(page);
        EXPECT_EQ(format.firstIndent, 0) << WideToUtf8(page);

        const CString written = first.Export(false, true);
        const int lastParagraph = written.ReverseFind(L'\n');
        EXPECT_FALSE(Contains(written.Mid(lastParagraph >= 0 ? lastParagraph : 0), L"t:bi=")) << WideToUtf8(written);
        CHtmlTestDocument second;
        ASSERT_TRUE(second.PutHtml(written));
        EXPECT_STREQ(second.Export(false, true).c_str(), written.c_str()) << WideToUtf8(page);
    }

    // The text after the inner list goes on in the outer item.
    CHtmlTestDocument nested;
    ASSERT_TRUE(nested.PutHtml(pages[2]));
    const CLine* outer = nested.document.GetFirstLine();
    const CLine* after = outer->GetNextInFlow()->GetNextInFlow();
    EXPECT_EQ(after->GetListDefNumber(), outer->GetListDefNumber());
    EXPECT_EQ(after->GetListLevel(), 0);
}

// A list inside an item belongs to the item: it is one level in, and the text after it goes on in the item without a
// bullet or number of its own; the next item of the outer list counts on from the first.
TEST_F(RoundTripTest, AListInsideAnItemStaysInTheItem)
{
    struct Paragraph
    {
        std::wstring_view text;
        int level;
        std::wstring_view number;
        bool inList;
    };
    struct Case
    {
        std::wstring_view page;
        std::vector<Paragraph> paragraphs;
    };
    const Case cases[] = {
        {L"<ul><li>a<ul><li>b</li></ul>c</li><li>d</li></ul>",
         {{L"a", 0, L"l ", true}, {L"b", 1, L"l ", true}, {L"c", 0, L"", true}, {L"d", 0, L"l ", true}}},
        {L"<ol><li>a<ol><li>b</li><li>b2</li></ol>c</li><li>d</li></ol>",
         {{L"a", 0, L"1. ", true},
          {L"b", 1, L"1. ", true},
          {L"b2", 1, L"2. ", true},
          {L"c", 0, L"", false},
          {L"d", 0, L"2. ", true}}},
        // Without end tags the inner list's end still ends its last item.
        {L"<ol><li>a<ol><li>b</ol>c<li>d</ol>",
         {{L"a", 0, L"1. ", true}, {L"b", 1, L"1. ", true}, {L"c", 0, L"", false}, {L"d", 0, L"2. ", true}}},
    };
    for (const Case& each : cases)
    {
        CHtmlTestDocument first;
        ASSERT_TRUE(first.PutHtml(each.page));
        const CCharFormatTable& formats = first.document.GetCharFormats();
        const CLine* line = first.document.GetFirstLine();
        const CParaFormat& item = first.document.GetParaFormats().GetAt(line->GetParaFormatIndex());
        for (const Paragraph& expected : each.paragraphs)
        {
            ASSERT_TRUE(line) << WideToUtf8(each.page);
            std::wstring text, number;
            for (const CCharCell& cell : line->GetCells())
                if (cell.IsText(formats) && cell.code != kParagraphEndCode)
                    (formats.GetAt(cell.formatIndex).flags.Has(CellFlag::ListNumber) ? number : text) += cell.code;
            const std::string where = WideToUtf8(each.page) + " at " + WideToUtf8(std::wstring(expected.text));
            EXPECT_EQ(text, expected.text) << where;
            EXPECT_EQ(number, expected.number) << where;
            EXPECT_EQ(line->GetListLevel(), expected.level) << where;
            EXPECT_EQ(line->GetListDefNumber() != 0, expected.inList) << where;
            // Text of an item after an inner list stands where the item's text stands; the next item stands where
            // the first did.
            const CParaFormat& format = first.document.GetParaFormats().GetAt(line->GetParaFormatIndex());
            if (expected.level == 0 && expected.number.empty())
            {
                EXPECT_EQ(format.firstIndent, 0) << where;
                EXPECT_EQ(format.leftIndent, item.leftIndent - item.firstIndent) << where;
                EXPECT_LT(item.firstIndent, 0) << where;
            }
            else if (expected.level == 0)
            {
                EXPECT_EQ(format.firstIndent, item.firstIndent) << where;
                EXPECT_EQ(format.leftIndent, item.leftIndent) << where;
            }
            line = line->GetNextInFlow();
        }
        EXPECT_TRUE(!line || !line->GetNextInFlow()) << WideToUtf8(each.page);

        const CString written = first.Export(false, true);
        CHtmlTestDocument second;
        ASSERT_TRUE(second.PutHtml(written));
        EXPECT_STREQ(second.Text().c_str(), first.Text().c_str());
        EXPECT_STREQ(second.Export(false, true).c_str(), written.c_str()) << WideToUtf8(each.page);
    }
}

// A list in a block of an item (a DIV, a centred block) is nested in the item as well: it steps one level in from
// the item, as a second list in the item does, and the next item of the outer list stands where the first did. A list
// in a table cell inside an item starts again at the cell's own margin.
TEST_F(RoundTripTest, AListInABlockOfAnItemStepsIn)
{
    struct Paragraph
    {
        std::wstring_view text;
        int level;
    };
    struct Case
    {
        std::wstring_view page;
        std::vector<Paragraph> paragraphs;
    };
    const Case cases[] = {
        {L"<ul><li>a<div><ul><li>b<div><ul><li>c</li></ul></div></li></ul></div></li><li>d</li></ul>",
         {{L"a", 0}, {L"b", 1}, {L"c", 2}, {L"d", 0}}},
        {L"<ol><li>a <span>s</span> <div> <ol> <li>b</li> </ol> </div> </li><li>d</li></ol>",
         {{L"a s", 0}, {L"b", 1}, {L"d", 0}}},
        // Two lists in one item stand at one level.
        {L"<ul><li>a<ul><li>b</li></ul><ul><li>c</li></ul></li><li>d</li></ul>",
         {{L"a", 0}, {L"b", 1}, {L"c", 1}, {L"d", 0}}},
        {L"<ul><li>a<div><ul><li>b</li></ul> <ul><li>c</li></ul></div></li><li>d</li></ul>",
         {{L"a", 0}, {L"b", 1}, {L"c", 1}, {L"d", 0}}},
        {L"<ul><li>a<font color=red><ul><li>b</li></ul></font></li><li>d</li></ul>", {{L"a", 0}, {L"b", 1}, {L"d", 0}}},
    };
    const auto bulletAt = [](const CTavoWordDoc& document, const CLine& line) {
        const CParaFormat& format = document.GetParaFormats().GetAt(line.GetParaFormatIndex());
        return format.leftIndent + format.firstIndent;
    };
    for (const Case& each : cases)
    {
        CHtmlTestDocument first;
        ASSERT_TRUE(first.PutHtml(each.page));
        const CCharFormatTable& formats = first.document.GetCharFormats();
        std::vector<std::pair<std::wstring, const CLine*>> paragraphs;
        for (const CLine* line = first.document.GetFirstLine(); line; line = line->GetNextInFlow())
        {
            std::wstring text;
            for (const CCharCell& cell : line->GetCells())
                if (cell.IsText(formats) && cell.code != kParagraphEndCode &&
                    !formats.GetAt(cell.formatIndex).flags.Has(CellFlag::ListNumber))
                    text += cell.code;
            if (!text.empty())
                paragraphs.emplace_back(text, line);
        }
        ASSERT_EQ(paragraphs.size(), each.paragraphs.size()) << WideToUtf8(each.page);
        // Where the bullets of each level stand: one step in for each level, the same for each list of a level.
        std::map<int, int> levels;
        for (std::size_t index = 0; index < paragraphs.size(); ++index)
        {
            const Paragraph& expected = each.paragraphs[index];
            const CLine& line = *paragraphs[index].second;
            const std::string where = WideToUtf8(each.page) + " at " + WideToUtf8(std::wstring(expected.text));
            EXPECT_EQ(paragraphs[index].first, expected.text) << where;
            EXPECT_EQ(line.GetListLevel(), expected.level) << where;
            EXPECT_NE(line.GetListDefNumber(), 0) << where;
            const int at = bulletAt(first.document, line);
            if (const auto seen = levels.find(expected.level); seen != levels.end())
            {
                EXPECT_EQ(at, seen->second) << where;
            }
            else if (expected.level > 0)
            {
                EXPECT_GT(at, levels[expected.level - 1]) << where;
            }
            levels.emplace(expected.level, at);
        }
    }

    CHtmlTestDocument cell;
    ASSERT_TRUE(cell.PutHtml(L"<ul><li>a<table><tr><td><ul><li>b</li></ul></td></tr></table></li></ul>"));
    const CLine* inner = nullptr;
    for (CFrame& frame : cell.document.GetActiveFloatingFrames())
        if (const CTable* table = frame.GetTable())
            for (const CTableCell& each : table->Cells())
                for (const CLine& line : each.GetLines())
                    inner = line.GetListDefNumber() != 0 ? &line : inner;
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetListLevel(), 0);
}

// The space before and after each paragraph comes back as the page gave it, also where the paragraph before has a
// space after of its own.
TEST_F(RoundTripTest, ParagraphSpacingComesBackAsItWas)
{
    const std::pair<int, int> spacings[] = {{180, 360}, {180, 360}, {0, 270}, {450, 0}, {180, 360}}; // twips
    CHtmlTestDocument first;
    for (std::size_t index = 0; index < std::size(spacings); ++index)
        first.Put(index + 1 < std::size(spacings) ? L"p\n" : L"p");
    std::size_t index = 0;
    for (CLine* line = first.document.GetFirstLine(); line && index < std::size(spacings);
         line = line->GetNextInFlow(), ++index)
    {
        CMaskedParaFormat format;
        static_cast<CParaFormat&>(format) = first.document.GetParaFormats().GetAt(line->GetParaFormatIndex());
        format.spaceBefore = spacings[index].first;
        format.spaceAfter = spacings[index].second;
        // Spacing by a gap is what the page keeps in the writer's own attributes.
        format.lineSpacingKind = LineSpacingKind::Gap;
        format.lineSpacing = 0;
        format.mask = ParaFormatMask::SpaceBefore | ParaFormatMask::SpaceAfter | ParaFormatMask::LineSpacingKind |
                      ParaFormatMask::LineSpacing;
        first.engine.ApplyParaFormatToParagraph(format, *line);
    }
    const CString written = first.Export(false, true);
    CHtmlTestDocument second;
    ASSERT_TRUE(second.PutHtml(written));
    index = 0;
    for (const CLine* line = second.document.GetFirstLine(); line && index < std::size(spacings);
         line = line->GetNextInFlow(), ++index)
    {
        const CParaFormat& format = second.document.GetParaFormats().GetAt(line->GetParaFormatIndex());
        EXPECT_EQ(format.spaceBefore, spacings[index].first) << index << ' ' << WideToUtf8(written);
        EXPECT_EQ(format.spaceAfter, spacings[index].second) << index;
    }
    EXPECT_EQ(index, std::size(spacings));
}

// Empty paragraphs typed in the editor come back from its own page as many as they were, round after round.
TEST_F(RoundTripTest, EmptyParagraphsComeBackAsManyAsTheyWere)
{
    Put(L"a\n\nb\n\n\nc\n");
    const CString typed = Text();
    CString source = Export(false, true);
    for (int round = 0; round < 3; ++round)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(source));
        EXPECT_STREQ(target.Text().c_str(), typed.c_str()) << round << "\n" << source.c_str();
        source = target.Export(false, true);
    }
}
