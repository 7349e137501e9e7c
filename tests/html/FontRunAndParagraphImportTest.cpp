#include "HtmlDocumentFixture.h"
#include "HtmlTesting.h"

#include "document/EditorState.h"
#include "html/reader/HtmlFontRun.h"
#include "html/reader/HtmlParagraph.h"
#include "model/format/FontTable.h"
#include "model/format/ParaFormat.h"
#include "model/format/StyleSheet.h"

namespace
{
class ImportFormatsTest : public CHtmlDocumentTest
{
protected:
    void Import(std::wstring_view html)
    {
        const CScopedValue current(g_pCurrentDoc, &document);
        const auto page = ParseHtml(html);
        page->ImportIntoDocument(document);
    }

    // The character format of the first cell that holds the character.
    const CCharFormat& FormatOf(wchar_t unit) const
    {
        for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
            for (const CCharCell& cell : line->GetCells())
                if (cell.code == unit && cell.IsText())
                    return document.GetCharFormats().GetAt(cell.formatIndex);
        ADD_FAILURE() << "no cell " << char(unit);
        return document.GetCharFormats().GetDefault();
    }

    const CParaFormat& ParagraphOf(wchar_t unit) const
    {
        for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
            for (const CCharCell& cell : line->GetCells())
                if (cell.code == unit && cell.IsText())
                    return document.GetParaFormats().GetAt(line->GetParaFormatIndex());
        ADD_FAILURE() << "no cell " << char(unit);
        return document.GetParaFormats().GetDefault();
    }
};
} // namespace

TEST_F(ImportFormatsTest, FontRunsChangeTheirTextAndPutTheFormatBack)
{
    Import(L"<p>a<font size=5 color=red>b<big>c</big></font><big><big>d<big><big><big>e</big></big></big></big></big>"
           L"f<font style=\"text-decoration:underline\">g<sup>h<sub>i</sub>j</sup>k</font>l</p>");
    EXPECT_EQ(Text().Left(12), L"abcdefghijkl");
    EXPECT_EQ(FormatOf(L'b').wideSize, 18 * 20);
    EXPECT_EQ(FormatOf(L'b').textColor, RGB(255, 0, 0));
    // BIG makes the normal size one larger, also inside a FONT; two BIG make size 5 and five hold at 7.
    EXPECT_EQ(FormatOf(L'c').wideSize, 14 * 20);
    EXPECT_EQ(FormatOf(L'd').wideSize, 18 * 20);
    EXPECT_EQ(FormatOf(L'e').wideSize, 36 * 20);
    EXPECT_EQ(FormatOf(L'f').wideSize, FormatOf(L'a').wideSize);
    EXPECT_EQ(FormatOf(L'f').textColor, FormatOf(L'a').textColor);
    EXPECT_TRUE(FormatOf(L'i').Has(CharAttr::Subscript));
    EXPECT_TRUE(FormatOf(L'i').Has(CharAttr::Superscript));
    // After the SUB the superscript of the SUP around it is on again, and the outer underline stays.
    EXPECT_TRUE(FormatOf(L'j').Has(CharAttr::Superscript));
    EXPECT_FALSE(FormatOf(L'j').Has(CharAttr::Subscript));
    EXPECT_TRUE(FormatOf(L'j').Has(CharAttr::Underline));
    EXPECT_FALSE(FormatOf(L'k').Has(CharAttr::Superscript));
    EXPECT_TRUE(FormatOf(L'k').Has(CharAttr::Underline));
    EXPECT_FALSE(FormatOf(L'l').Has(CharAttr::Underline));
}

TEST_F(ImportFormatsTest, HeadingsTakeTheFontOfThePagesDefaultStyle)
{
    const CScopedValue face(GetEditorState().defaultFontName, CString(L"Arial"));
    Import(L"a<h2>b</h2>c");
    const CStyle* page = document.GetStyles().FindByName(L"HTML_DEFAULT_STYLE");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->charFormat.latinFont, 0);
    EXPECT_EQ(FormatOf(L'b').latinFont, page->charFormat.latinFont);
    EXPECT_EQ(FormatOf(L'b').wideFont, page->charFormat.wideFont);
}

TEST_F(ImportFormatsTest, TheParagraphAfterAHeadingIsInThePagesDefaultStyleAgain)
{
    Import(L"a<h2>b</h2>c<h3>d</h3><p>e</p>");
    const CStyle* page = document.GetStyles().FindByName(L"HTML_DEFAULT_STYLE");
    ASSERT_NE(page, nullptr);
    const auto styleOf = [&](wchar_t unit) {
        for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
            for (const CCharCell& cell : line->GetCells())
                if (cell.code == unit && cell.IsText())
                    return line->GetStyleId();
        return -1;
    };
    // The page's own style gives its paragraphs its formats, and they stand as Normal paragraphs.
    EXPECT_EQ(styleOf(L'a'), kNormalStyleId);
    EXPECT_NE(styleOf(L'b'), kNormalStyleId);
    EXPECT_EQ(styleOf(L'c'), kNormalStyleId);
    EXPECT_NE(styleOf(L'd'), kNormalStyleId);
    EXPECT_EQ(styleOf(L'e'), kNormalStyleId);
    EXPECT_EQ(FormatOf(L'c').wideSize, FormatOf(L'a').wideSize);
}

TEST_F(ImportFormatsTest, TextAfterAHeadingKeepsTheFaceAroundIt)
{
    Import(L"<font face=\"Arial\">a<h2>b</h2>c</font>d");
    ASSERT_NE(FormatOf(L'a').latinFont, FormatOf(L'd').latinFont);
    EXPECT_EQ(FormatOf(L'c').latinFont, FormatOf(L'a').latinFont);
    EXPECT_EQ(FormatOf(L'c').wideFont, FormatOf(L'a').wideFont);
}

// A face attribute may list faces as a style sheet does: its first installed face is taken, else a face of its
// generic family.
TEST_F(ImportFormatsTest, AFaceListTakesItsFirstInstalledFace)
{
    Import(L"<font face=\"'Absent Face', 'Courier New', Arial\">a</font><font face=\"Absent Face, monospace\">b</font>"
           L"<font face=\"Courier New\">c</font>");
    EXPECT_EQ(document.GetFonts().GetFaceName(FormatOf(L'a').latinFont), L"Courier New");
    EXPECT_EQ(FormatOf(L'b').latinFont, FormatOf(L'c').latinFont);
}

TEST_F(ImportFormatsTest, ParagraphsTakeTheirSpacingAndAlignment)
{
    Import(L"<p>one</p><p align=right t:ls=200 t:lsu=1>two</p>"
           L"<p style=\"text-indent:-20px;margin-left:50px\">three</p>");
    EXPECT_EQ(ParagraphOf(L't').alignment, ParaAlign::Right);
    EXPECT_EQ(ParagraphOf(L't').lineSpacing, 200);
    EXPECT_EQ(ParagraphOf(L't').lineSpacingKind, LineSpacingKind::Percent);
    // Between two plain paragraphs the gap of 18 pixels is shared.
    EXPECT_EQ(ParagraphOf(L't').spaceBefore, 135);
    const CParaFormat& indented = ParagraphOf(L'h');
    EXPECT_EQ(indented.firstIndent, -300);
    EXPECT_EQ(indented.leftIndent, 450);
}

// Margins and line heights beyond any length once overflowed as they became twips, and a paragraph took a space or a
// line height of the other sign.
TEST_F(ImportFormatsTest, LengthsBeyondAnyFrameKeepTheirSign)
{
    Import(L"<p>a</p><p style=\"margin:-99999999999px\">b</p>"
           L"<p style=\"line-height:-99999999999\">d</p><p style=\"line-height:99999999999\">e</p>"
           L"<p style=\"line-height:99999999999em;font-size:30pt\">f</p>");
    EXPECT_EQ(ParagraphOf(L'b').spaceBefore, 0);
    EXPECT_LT(ParagraphOf(L'b').rightIndent, 0);
    for (const wchar_t unit : {L'd', L'e', L'f'})
        EXPECT_GT(ParagraphOf(unit).lineSpacing, 0) << char(unit);
}

// A relative font size beyond any number once overflowed its sum, and the largest size came out the smallest.
TEST_F(ImportFormatsTest, ARelativeFontSizeBeyondAnyNumberStopsAtTheLargestOrSmallest)
{
    Import(L"<p><font size=+99999999999>a</font><font size=-99999999999>b</font><font size=3>c</font></p>");
    EXPECT_GT(FormatOf(L'a').wideSize, FormatOf(L'c').wideSize);
    EXPECT_LT(FormatOf(L'b').wideSize, FormatOf(L'c').wideSize);
}

// What a CSS rule gives an element covers the element's content and ends with it, as its own attributes do.
TEST_F(ImportFormatsTest, TheFormatsOfACssRuleEndWithTheirElement)
{
    struct Look
    {
        COLORREF colour = 0; // 0: the colour of the text before the element
        int points = 0;      // 0: the size of the text before the element
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };
    struct Case
    {
        std::wstring_view body;
        std::vector<std::pair<wchar_t, Look>> looks; // the character 'Z' after the element is always as 'A' before it
    };
    constexpr COLORREF kRed = RGB(255, 0, 0);
    constexpr COLORREF kGreen = RGB(0, 128, 0);
    const std::wstring_view sheet = L"<style>.u{text-decoration:underline} .r{color:red} .s{font-size:20pt}"
                                    L" .i{font-style:italic} #k{color:green} #n{text-decoration:underline}"
                                    L" font#n{font-weight:bold}</style>";
    const Case cases[] = {
        {L"<p>A<font class=u>X</font>Z</p>", {{L'X', {.underline = true}}}},
        {L"<p>A<font class=r>X</font>Z</p>", {{L'X', {.colour = kRed}}}},
        {L"<p>A<font class=s>X</font>Z</p>", {{L'X', {.points = 20}}}},
        {L"<p>A<font class=i>X</font>Z</p>", {{L'X', {.italic = true}}}},
        {L"<p>A<font id=k>X</font>Z</p>", {{L'X', {.colour = kGreen}}}},
        // A rule written for the tag and the id.
        {L"<p>A<font id=n>X</font>Z</p>", {{L'X', {.bold = true}}}},
        // The element's own attributes and style beside its rule.
        {L"<p>A<font class=u style=\"color:green\">X</font>Z</p>", {{L'X', {.colour = kGreen, .underline = true}}}},
        {L"<p>A<font class=s color=green>X</font>Z</p>", {{L'X', {.colour = kGreen, .points = 20}}}},
        // An inner element gives up its rule's formats and keeps those of the outer one.
        {L"<p>A<font class=r><font class=u>X</font>Y</font>Z</p>",
         {{L'X', {.colour = kRed, .underline = true}}, {L'Y', {.colour = kRed}}}},
        {L"<p>A<span class=r><font class=u>X</font>Y</span>Z</p>",
         {{L'X', {.colour = kRed, .underline = true}}, {L'Y', {.colour = kRed}}}},
        {L"<p>A<span class=u><span class=r>X</span>Y</span>Z</p>",
         {{L'X', {.colour = kRed, .underline = true}}, {L'Y', {.underline = true}}}},
        // Blocks.
        {L"<p>A</p><p class=u>X</p><p>Z</p>", {{L'X', {.underline = true}}}},
        {L"<p>A</p><div class=r><p>X</p></div>Z", {{L'X', {.colour = kRed}}}},
        {L"<p class=r>A<font class=u>X</font>Z</p>", {{L'X', {.colour = kRed, .underline = true}}}},
    };
    for (const Case& test : cases)
    {
        CHtmlTestDocument page;
        ASSERT_TRUE(page.PutHtml(std::wstring(sheet) + std::wstring(test.body)));
        std::map<wchar_t, CCharFormat> formats;
        for (CLine* line = page.document.GetFirstLine(); line; line = line->GetNextInFlow())
            for (const CCharCell& cell : line->GetCells())
                if (cell.IsText())
                    formats.try_emplace(cell.code, page.document.GetCharFormats().GetAt(cell.formatIndex));
        const CString html(test.body);
        ASSERT_TRUE(formats.contains(L'A') && formats.contains(L'Z')) << html.c_str();
        const CCharFormat before = formats[L'A'];
        const auto expectLook = [&](wchar_t unit, const Look& look) {
            const CCharFormat& format = formats[unit];
            EXPECT_EQ(format.textColor, look.colour == 0 ? before.textColor : look.colour)
                << html.c_str() << char(unit);
            EXPECT_EQ(format.wideSize, look.points == 0 ? before.wideSize : look.points * kTwipsPerPoint)
                << html.c_str() << char(unit);
            EXPECT_EQ(format.Has(CharAttr::Bold), look.bold) << html.c_str() << char(unit);
            EXPECT_EQ(format.Has(CharAttr::Italic), look.italic) << html.c_str() << char(unit);
            EXPECT_EQ(format.Has(CharAttr::Underline), look.underline) << html.c_str() << char(unit);
        };
        for (const auto& [unit, look] : test.looks)
            expectLook(unit, look);
        expectLook(L'Z', {});
    }
}
