#include "HtmlTesting.h"

#include "html/HtmlState.h"
#include "html/reader/HtmlFontRun.h"
#include "html/reader/HtmlParagraph.h"
#include "html/tree/HtmlUnits.h"
#include "html/vml/VmlElement.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

// Kinds in the dumps: 7 font run, 8 paragraph, 13 list, 14 list item.

TEST(HtmlTreeBuilding, WhiteSpaceCollapsesAndSeparatesWords)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"a  \n b", L"'a b'"},
        {L"<p>\n  x</p>", L"8['x']"},
        // A blank after an inline tag still separates the words.
        {L"<font>a</font> b", L"7['a'] ' b'"},
        {L"<font>a </font><font>b</font>", L"7['a '] 7['b']"},
        {L"<p><font>R</font> <a href=x>L</a></p>", L"8[7['R'] ' ' 15 'L' 15]"},
        {L"a\tb", L"'a b'"},
        {L"<sub>a</sub>\nb", L"7['a'] ' b'"},
        // Blanks between two tags across a line break say nothing; after a block tag and a line break neither.
        {L"<p>a</p>\n  <p>b</p>", L"8['a'] 8['b']"},
        {L"a<br> b", L"'a' '|' 'b'"},
        // Tags outside the known ones keep their text, and an unknown tag is no element; KBD's end tag ends its
        // fixed-pitch text.
        {L"x<kbd>y</kbd>z", L"'x' 'y' 'z'"},
        {L"<html>hi</html>", L"'hi'"},
        {L"<comment>hidden</comment>shown", L"'shown'"},
    };
    for (const auto& [html, tree] : cases)
        EXPECT_EQ(ParseAndDump(html), tree) << std::wstring(html);
}

TEST(HtmlTreeBuilding, PreformattedTextKeepsItsBlanks)
{
    EXPECT_EQ(ParseAndDump(L"<pre> a\t b\r\n  c</pre> d   e"), L"' a\t b\n  c' 'd e'");
    EXPECT_EQ(ParseAndDump(L"<xmp><b>x</b></xmp>y"), L"'<b>x</b>' 'y'");
    EXPECT_EQ(ParseAndDump(L"<listing>1 <  2</listing>"), L"'1 <  2'");
}

TEST(HtmlTreeBuilding, ParagraphsAndFontRunsNest)
{
    EXPECT_EQ(ParseAndDump(L"<p>a<p>b"), L"8['a'] 8['b']");
    // Only a current paragraph is closed by the next one; the end of the font run then only marks it closed.
    EXPECT_EQ(ParseAndDump(L"<p><font>a<p>b</font>c"), L"8[7['a' 8['b' 'c']]]");
    EXPECT_EQ(ParseAndDump(L"<p>x</div>y"), L"8['x' 'y']");
    // A paragraph closed under its font run: the run stays current up to its own end.
    EXPECT_EQ(ParseAndDump(L"<p><font>a</p>b</font>c"), L"8[7['a' 'b']] 'c'");
    EXPECT_EQ(ParseAndDump(L"<p><font><sup>a"), ParseAndDump(L"<p><font><sup>a</sup></font></p>"));
}

// A list opened inside an item is the item's child, and so is the text after it; the list's end ends its last item.
TEST(HtmlTreeBuilding, AListInsideAnItemBelongsToTheItem)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"<ul><li>a<ul><li>b</li></ul>c</li><li>d</li></ul>", L"13[14['a' 13[14['b']] 'c'] 14['d']]"},
        {L"<ol><li>a<ol><li>b</ol>c<li>d</ol>", L"13[14['a' 13[14['b']] 'c'] 14['d']]"},
        {L"<ul><li>a</ul>b", L"13[14['a']] 'b'"},
    };
    for (const auto& [html, tree] : cases)
        EXPECT_EQ(ParseAndDump(html), tree) << std::wstring(html);
}

TEST(HtmlTreeBuilding, FontRunsTakeTheirAttributes)
{
    const auto firstRun = [](const CHtmlDoc& html) -> const CHtmlFontRun& {
        return static_cast<const CHtmlFontRun&>(*html.GetChild(0));
    };
    const std::tuple<std::wstring_view, int, COLORREF, int> cases[] = {
        {L"<font size=+2 color=red>x</font>", 5, RGB(255, 0, 0), static_cast<int>(HtmlTagId::Font)},
        {L"<font size=-1>x</font>", 2, kNoColor, static_cast<int>(HtmlTagId::Font)},
        {L"<font size=10>x</font>", 7, kNoColor, static_cast<int>(HtmlTagId::Font)},
        {L"<font size=0 color=#0f0>x</font>", 1, RGB(0, 255, 0), static_cast<int>(HtmlTagId::Font)},
        {L"<font size=x>x</font>", 3, kNoColor, static_cast<int>(HtmlTagId::Font)},
        {L"<h2 align=center>x</h2>", -2, kNoColor, static_cast<int>(HtmlTagId::H2)},
        {L"<sub>x</sub>", 3, kNoColor, -1},
    };
    for (const auto& [html, size, color, handler] : cases)
    {
        const auto tree = ParseHtml(html);
        ASSERT_GE(tree->GetChildCount(), 1) << std::wstring(html);
        const CHtmlFontRun& run = firstRun(*tree);
        EXPECT_EQ(run.htmlSize, size) << std::wstring(html);
        EXPECT_EQ(run.textColor, color) << std::wstring(html);
        EXPECT_EQ(run.handlerValue, handler) << std::wstring(html);
    }
    // A heading is followed by the run that ends it.
    const auto heading = ParseHtml(L"<h2 align=center>x</h2>");
    ASSERT_EQ(heading->GetChildCount(), 2);
    EXPECT_EQ(firstRun(*heading).headingAlignment, static_cast<int>(HtmlAlign::Center));
    EXPECT_EQ(static_cast<const CHtmlFontRun&>(*heading->GetChild(1)).htmlSize, CHtmlFontRun::kHeadingEnd);
    const auto big = ParseHtml(L"<big><small><s>x");
    EXPECT_EQ(firstRun(*big).sizeStep, 1);
    EXPECT_TRUE(static_cast<const CHtmlFontRun&>(*big->GetChild(0)->GetChild(0)->GetChild(0)).strike);
    EXPECT_TRUE(firstRun(*ParseHtml(L"<basefont color=blue>x")).keepFormat);
}

TEST(HtmlTreeBuilding, ParagraphAttributes)
{
    const auto tree = ParseHtml(L"<p align=right t:ls=200 t:lsu=1 t:sa=5 t:sb=7 t:oo=1 t:bi=2 t:bd=3 t:bc=4 t:bt=23>x"
                                L"<p>y<address>z</address>");
    ASSERT_EQ(tree->GetChildCount(), 2);
    const auto& spaced = static_cast<const CHtmlParagraph&>(*tree->GetChild(0));
    EXPECT_EQ(spaced.alignment, static_cast<int>(HtmlAlign::Right));
    EXPECT_EQ(spaced.lineSpacingValue, 200);
    EXPECT_TRUE(spaced.lineSpacingGiven);
    // t:sa is the space before the paragraph, t:sb the space after: the roles that the writer gives them.
    EXPECT_EQ(spaced.spaceBelow, 5);
    EXPECT_EQ(spaced.spaceAbove, 7);
    EXPECT_EQ(
        std::tuple(spaced.listNumber, spaced.listIndex, spaced.listLevel, spaced.numberCells, spaced.listTemplate),
        std::tuple(1, 2, 3, 4, 23));
    const auto& plain = static_cast<const CHtmlParagraph&>(*tree->GetChild(1));
    EXPECT_EQ(std::tuple(plain.alignment, plain.topMargin, plain.bottomMargin), std::tuple(-1, 0, 0));
    EXPECT_EQ(std::tuple(plain.spaceAbove, plain.spaceBelow), std::tuple(18, 18));
    // ADDRESS is a paragraph in italics.
    EXPECT_EQ(DumpTree(*tree->GetChild(1)), L"'y' 8[7['z']]");
    EXPECT_TRUE(static_cast<const CHtmlFontRun&>(*tree->GetChild(1)->GetChild(1)->GetChild(0)).italic);
}

TEST(HtmlTreeBuilding, PageAttributes)
{
    const auto tree = ParseHtml(L"<html><head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"
                                L"</head><body bgcolor=#102030 text=navy link=red background=bg.gif leftmargin=3>x");
    EXPECT_EQ(tree->charset, L"utf-8");
    EXPECT_EQ(g_strLastHtmlCharset, L"utf-8");
    EXPECT_EQ(tree->backgroundColor, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(tree->textColor, RGB(0, 0, 0x80));
    EXPECT_EQ(tree->linkColor, RGB(255, 0, 0));
    EXPECT_EQ(tree->backgroundAddress, L"bg.gif");
    EXPECT_EQ(std::pair(tree->bodyLeftMargin, tree->bodyTopMargin), std::pair(3, 8));
    EXPECT_EQ(ParseHtml(L"x")->charset, L"euc-kr");
}

TEST(HtmlTreeBuilding, StrayAndDeepMarkupIsHarmless)
{
    EXPECT_EQ(ParseAndDump(L"a</title></style></v:group></td></tr></table>b"), L"'a' 'b'");
    std::wstring deep;
    for (int count = 0; count < 50000; ++count)
        deep += L"<font>";
    deep += L"text";
    const auto tree = ParseHtml(deep);
    int depth = 0;
    const CHtmlElement* element = tree.get();
    while (element->GetChildCount() > 0 && !element->GetLastChild()->IsKind(HtmlElementKind::TextRun))
    {
        element = element->GetLastChild();
        ++depth;
    }
    EXPECT_LE(depth, CHtmlElement::kMaxDepth);
    ASSERT_TRUE(element->GetLastChild());
    EXPECT_EQ(static_cast<const CHtmlTextRun&>(*element->GetLastChild()).GetText().View(), L"text");
}

TEST(HtmlTreeBuilding, ImpliedClosingStopsAtTables)
{
    CHtmlDoc html;
    auto cell = std::make_unique<CHtmlElement>(HtmlElementKind::TableCell);
    CHtmlElement* openCell = html.Open(std::move(cell));
    html.Open(std::make_unique<CHtmlParagraph>());
    // The paragraph outside the cell is not reached.
    auto outer = ParseHtml(L"");
    EXPECT_FALSE(html.CloseKind(nullptr, HtmlElementKind::FontRun));
    EXPECT_TRUE(html.CloseKind(nullptr, HtmlElementKind::Paragraph));
    EXPECT_EQ(html.GetCurrent(), openCell);
    html.Open(std::make_unique<CHtmlFontRun>());
    EXPECT_FALSE(html.CloseKind(nullptr, HtmlElementKind::TableCell));
    EXPECT_TRUE(openCell->closed);
    EXPECT_TRUE(html.CloseKind(nullptr, HtmlElementKind::FontRun));
    EXPECT_EQ(html.GetCurrent(), &html);
}

TEST(HtmlTreeBuilding, ShapeTypesAreFoundByTheirId)
{
    CHtmlDoc html;
    auto* shapeType = static_cast<CVmlShapeTypeElement*>(html.Append(std::make_unique<CVmlShapeTypeElement>()));
    shapeType->id = L"_x0000_t202";
    html.AddShapeType(shapeType);
    EXPECT_EQ(html.FindShapeType(L"#_x0000_t202"), shapeType);
    EXPECT_EQ(html.FindShapeType(L"_x0000_t202"), shapeType);
    EXPECT_EQ(html.FindShapeType(L"#_X0000_T202"), nullptr);
    EXPECT_EQ(html.FindShapeType(L"#"), nullptr);
}

TEST(HtmlElementBase, BlankLinesLetATableBegin)
{
    const auto makeLine = [](std::wstring_view codes) {
        auto line = std::make_unique<CLine>();
        for (const wchar_t code : codes)
            line->GetCells().AppendCell({0, code});
        return line;
    };
    EXPECT_FALSE(CHtmlElement::IsBlankLine(nullptr));
    EXPECT_TRUE(CHtmlElement::IsBlankLine(makeLine(L"  \n").get()));
    EXPECT_FALSE(CHtmlElement::IsBlankLine(makeLine(L"a\n").get()));
    EXPECT_TRUE(CHtmlElement::IsBlankLine(makeLine(L"a\nx").get()));
    EXPECT_TRUE(CHtmlElement::IsBlankLine(makeLine(L"\n").get()));
    CLineList lines;
    lines.AddTail(makeLine(L"ab"));
    const CLine* afterText = lines.AddTail(makeLine(L"\n"));
    EXPECT_FALSE(CHtmlElement::IsBlankLine(afterText));
    lines.AddTail(makeLine(L"a\x0B"));
    EXPECT_TRUE(CHtmlElement::IsBlankLine(lines.AddTail(makeLine(L""))));
}

TEST(HtmlElementBase, ChildExtentsResolvePercentages)
{
    struct CSized : CHtmlElement
    {
        CSized(HtmlElementKind kind, int width, int height) : CHtmlElement(kind), width(width), height(height) {}
        int GetDeclaredWidth() const override { return width; }
        int GetDeclaredHeight() const override { return height; }
        int width, height;
    };
    CHtmlDoc html;
    auto* table = html.Open(std::make_unique<CSized>(HtmlElementKind::Table, -50, kHtmlLengthUnset));
    auto* cell = html.Open(std::make_unique<CSized>(HtmlElementKind::TableCell, 100, -10));
    auto* text = html.Append(std::make_unique<CHtmlTextRun>(L"x"));
    html.SetCurrent(&html);
    // A layer's own extent is in twips.
    auto* layer = html.Append(std::make_unique<CSized>(HtmlElementKind::DivLayer, 3000, 0));
    html.SetChildExtents(CHtmlDoc::kPageWidth, CHtmlDoc::kPageHeight);
    EXPECT_EQ(std::pair(table->availableWidth, table->availableHeight), std::pair(5953, 240));
    EXPECT_EQ(std::pair(cell->availableWidth, cell->availableHeight), std::pair(1500, 24));
    EXPECT_EQ(std::pair(text->availableWidth, text->availableHeight), std::pair(0, 0));
    EXPECT_EQ(std::pair(layer->availableWidth, layer->availableHeight), std::pair(3000, 240));
}

TEST(HtmlTreeBuilding, VmlRulesAndOptionsBecomeTheirElements)
{
    // Kinds: 9 rule, 24 option, 27 shape, 28 shape type, 35 shadow, 36 fill, 37 group.
    const auto tree = ParseHtml(L"<v:shapetype id=t1 o:spt=5></v:shapetype><v:group coordsize=\"100,100\">"
                                L"<v:oval fillcolor=red><v:fill color2=blue/><v:shadow/></v:oval></v:group></v:group>"
                                L"<v:fill/><hr noshade><option selected>x</option>");
    EXPECT_EQ(DumpTree(*tree), L"28 37[27[36 35]] 9 24['x']");
    EXPECT_EQ(g_vmlGroupTop, nullptr);
    EXPECT_TRUE(tree->FindShapeType(L"#t1"));
    EXPECT_EQ(tree->currentVmlElement, nullptr);
}
