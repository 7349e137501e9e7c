#include "HtmlDocumentFixture.h"
#include "control/TavoXCtrl.h"
#include "html/reader/HtmlParagraph.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlUnits.h"
#include "layout/edit/LineEdit.h"
#include "model/format/ParaFormat.h"
#include "model/util/Charset.h"

using ExportTest = CHtmlDocumentTest;

namespace
{
bool Contains(const CString& text, std::wstring_view part)
{
    return text.Find(part) >= 0;
}
} // namespace

TEST_F(ExportTest, TypedTextKeepsItsFormatsParagraphsAndLinks)
{
    Put(L"a ");
    engine.SetStyleBits(CharAttr::Bold, true);
    Put(L"b");
    engine.SetStyleBits(CharAttr::Bold, false);
    Put(L" c <A\u00A9\u2209\n");
    engine.SetCaretParagraphAlign(ParaAlign::Center);
    engine.SetTextColor(RGB(255, 0, 0), ColorTarget::Text);
    engine.SetFontSize(360);
    Put(L"R");
    engine.SetTextColor(kBlack, ColorTarget::Text);
    engine.SetFontSize(200);
    Put(L" ");
    PutLink(L"L", L"http://h/x", L"w");

    const CString body = Export(false, true);
    EXPECT_TRUE(body.StartsWith(L"\r\n<body")) << body.c_str();
    for (const std::wstring_view part :
         {L"font-weight:bold\">b</font>", L">&nbsp;c &lt;A&copy;&notin;</font>", L"<p align=\"center\"",
          L"color:red;font-size:18pt", L"<a href=\"http://h/x\" target=\"w\">", L">L</font></a>", L"</body>"})
        EXPECT_TRUE(Contains(body, part)) << CString(part).c_str() << "\n" << body.c_str();
    EXPECT_FALSE(Contains(body, L"<html")) << body.c_str();
}

TEST_F(ExportTest, ALinkWhoseMarkersALineEndSeparatesIsWritten)
{
    Put(L"and ");
    PutLink(L"code", L"http://h/c", L"");
    Put(L" more");
    // The line ends between the two markers at the start of the link, and again between the two at its end.
    const CCharFormatTable& formats = document.GetCharFormats();
    const auto markerAt = [&](const CLine& line, CellFlag flag) {
        for (int index = 0; index < line.GetCellCount(); ++index)
            if (line.GetCellAt(index)->GetKind(formats) == CellKind::Field &&
                line.GetCellAt(index)->GetFlags(formats).Has(flag))
                return index;
        return -1;
    };
    CLine& line = *document.GetFirstLine();
    const int start = markerAt(line, CellFlag::FieldStart);
    ASSERT_GE(start, 0);
    CLine* rest = SplitLineAt(line, start + 1, nullptr, &caret);
    ASSERT_NE(rest, nullptr);
    const int end = markerAt(*rest, CellFlag::FieldEnd);
    ASSERT_GT(end, 0);
    CLine* last = SplitLineAt(*rest, end, nullptr, &caret);
    ASSERT_NE(last, nullptr);
    for (CLine* part : {&line, rest, last})
    {
        part->SetFlag(LineFlag::ParagraphStart, part == &line);
        part->SetFlag(LineFlag::ParagraphEnd, part == last);
    }

    const CString body = Export(false, true);
    for (const std::wstring_view part : {L"<a href=\"http://h/c\">", L">code</font></a>"})
        EXPECT_TRUE(Contains(body, part)) << CString(part).c_str() << "\n" << body.c_str();
}

TEST_F(ExportTest, HeadAndBodyAloneAndTheCharsetOfThePage)
{
    Put(L"x");
    context.exportCharset.Empty();
    const CString head = Export(true, false);
    EXPECT_TRUE(Contains(head, L"content=\"text/html;charset=utf-8\"")) << head.c_str();
    EXPECT_TRUE(head.EndsWith(L"</head>")) << head.c_str();
    EXPECT_FALSE(Contains(head, L"<html") || Contains(head, L"<body"));

    context.exportCharset = L"euc-kr";
    const CString page = Export();
    EXPECT_TRUE(page.StartsWith(L"<html xmlns:v=")) << page.c_str();
    EXPECT_TRUE(Contains(page, L"charset=euc-kr\""));
    EXPECT_TRUE(page.EndsWith(L"\r\n</html>"));
}

TEST_F(ExportTest, SpacesTabsAndLineBreaksOfARun)
{
    Put(L"a  b\x000B c");
    const CString body = Export(false, true);
    EXPECT_TRUE(Contains(body, L"a &nbsp;b<br>\r\n&nbsp;c")) << body.c_str();
}

TEST_F(ExportTest, AnEmptyParagraphIsANoBreakSpace)
{
    const CString body = Export(false, true);
    EXPECT_TRUE(Contains(body, L">&nbsp;</")) << body.c_str();
}

TEST(ExportWriterTest, TagsBreakLinesOnlyOutsideParagraphs)
{
    g_nHtmlInlineDepth = 0;
    EXPECT_EQ(StartTagText(HtmlTagId::Html, L"a=1"), L"<html a=1>");
    EXPECT_EQ(StartTagText(HtmlTagId::P, L" align=x"), L"\r\n<p align=x>");
    EXPECT_EQ(StartTagText(HtmlTagId::Font, {}), L"<font>");
    EXPECT_EQ(EndTagText(HtmlTagId::Font), L"</font>");
    EXPECT_EQ(EndTagText(HtmlTagId::P), L"</p>");
    EXPECT_EQ(EndTagText(HtmlTagId::Td), L"</td>");
    EXPECT_EQ(EndTagText(HtmlTagId::Div), L"\r\n</div>");
    EXPECT_EQ(g_nHtmlInlineDepth, 0);

    EXPECT_EQ(BaseNameOfPath(L"D:\\web\\report.final.htm"), L"report.final");
    EXPECT_EQ(BaseNameOfPath(L"D:\\web\\report"), L"");
}

TEST(ParagraphTagTest, StyleAndOwnAttributesOfParagraphs)
{
    struct Case
    {
        std::function<void(CHtmlParagraph&)> set;
        std::wstring_view expected;
    };
    const Case cases[] = {
        {[](CHtmlParagraph& p) { p.lineHeight = -150; },
         L" style=\"line-height:1.5;margin-top:0px;margin-bottom:0px\""},
        {[](CHtmlParagraph& p) { p.lineHeight = -1000, p.alignment = 2; },
         L" align=\"center\" style=\"line-height:10;margin-top:0px;margin-bottom:0px\""},
        {[](CHtmlParagraph& p) { p.lineHeight = 12, p.lineSpacingKind = 2, p.lineSpacingValue = 240; },
         L" style=\"line-height:12pt;margin-top:0px;margin-bottom:0px\""},
        {[](CHtmlParagraph& p) { p.lineHeight = 0, p.topMargin = 8, p.bottomMargin = 8; }, L""},
        {[](CHtmlParagraph& p) {
             p.lineHeight = 0, p.topMargin = p.bottomMargin = 8, p.borderSides = 0x5, p.borderWidth = 15,
             p.borderColor = kBlack;
         },
         L" style=\"border-top:1 solid black;border-left:1 solid black\""},
        {[](CHtmlParagraph& p) {
             p.lineHeight = 0, p.topMargin = p.bottomMargin = 8, p.listNumber = 3, p.listIndex = 1, p.listLevel = 2,
             p.numberCells = 2;
         },
         L" t:oo=3 t:bi=1 t:bd=2 t:bc=2"},
        {[](CHtmlParagraph& p) {
             p.lineHeight = 0, p.topMargin = p.bottomMargin = 8, p.lineSpacingKind = 0, p.lineSpacingValue = 100,
             p.spaceAbove = 4;
         },
         L" t:ls=100 t:lsu=0 t:sa=4"},
    };
    for (const Case& test : cases)
    {
        CHtmlParagraph paragraph;
        paragraph.alignment = 0;
        test.set(paragraph);
        EXPECT_EQ(paragraph.BuildAttributes(nullptr, nullptr), test.expected);
    }
}

// How links of each kind are addressed, and two boxed paragraphs in a row written as one box.
TEST_F(ExportTest, LinkAddressesByKindAndAdjacentBoxesAsOne)
{
    const auto putLink = [&](LinkKind kind, std::wstring_view text, std::wstring_view address) {
        auto field = std::make_unique<CFieldHyper>(kind, 0, L"", address, L"frame");
        field->SetName(kHyperlinkFieldName);
        auto* link =
            static_cast<CFieldHyper*>(document.GetFields().BeginField(document, std::move(field), caret.GetPosition()));
        Put(text);
        link->EndField(document, caret.GetPosition());
        Put(L" ");
    };
    putLink(LinkKind::WebAddress, L"w", L"WWW.h.test/p");
    putLink(LinkKind::MailAddress, L"m", L"MailTo:a@h.test");
    putLink(LinkKind::MailAddress, L"n", L"b@h.test");
    putLink(LinkKind::Bookmark, L"b", L"mark");
    putLink(LinkKind::TopOfDocument, L"t", L"");
    Put(L"\nsecond");

    CMaskedParaFormat box;
    box.borderSides = BorderSide::Box;
    box.borderWidth = 15;
    box.borderStyle = 1;
    box.borderColor = kBlack;
    box.mask = ParaFormatMask::BorderSides | ParaFormatMask::BorderWidth | ParaFormatMask::BorderStyle |
               ParaFormatMask::BorderColor;
    for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        engine.ApplyParaFormatToParagraph(box, *line);

    const CString body = Export(false, true);
    for (const std::wstring_view part :
         {L"<a href=\"http://WWW.h.test/p\" target=\"frame\">", L"<a href=\"MailTo:a@h.test\">",
          L"<a href=\"mailto:b@h.test\">", L"<a href=\"#mark\">", L"<a href=\"#_top\">", L"<a name=\"_top\"></a>"})
        EXPECT_TRUE(Contains(body, part)) << CString(part).c_str() << "\n" << WideToUtf8(body);
    const int second = body.Find(L"<p", body.Find(L"<p") + 1);
    ASSERT_GT(second, 0) << WideToUtf8(body);
    const CString first = body.Left(second);
    const CString last = body.Mid(second);
    EXPECT_TRUE(Contains(first, L"border-top:1 solid black;border-left:1 solid black;border-right:1 solid black"))
        << WideToUtf8(first);
    EXPECT_FALSE(Contains(first, L"border-bottom")) << WideToUtf8(first);
    EXPECT_TRUE(Contains(last, L"border-left:1 solid black;border-bottom:1 solid black;border-right:1 solid black"))
        << WideToUtf8(last);
    EXPECT_FALSE(Contains(last, L"border-top")) << WideToUtf8(last);
}

// In edition 4 the page's default rule for P already says the most used spacing: paragraphs that match it leave it out.
TEST(ParagraphTagTest, Edition4LeavesOutWhatTheDefaultRuleSays)
{
    CTavoWordDoc document;
    CHtmlDoc html;
    html.lineHeight = 150;
    html.paragraphTopMargin = 3;
    html.paragraphBottomMargin = 0;
    CHtmlParagraph paragraph;
    paragraph.alignment = -1;
    paragraph.lineHeight = -150;
    paragraph.topMargin = 3;
    paragraph.bottomMargin = 0;
    EXPECT_EQ(paragraph.BuildAttributes(&document, &html),
              L" style=\"line-height:1.5;margin-top:3px;margin-bottom:0px\"");
    document.SetCustomerCode(L"Edition4");
    EXPECT_EQ(paragraph.BuildAttributes(&document, &html), L"");
    paragraph.lineHeight = -200;
    paragraph.bottomMargin = 4;
    EXPECT_EQ(paragraph.BuildAttributes(&document, &html), L" style=\"line-height:2;margin-bottom:4px\"");
}

using BodyMarginsTest = CEditorTest;

// The margins of the body are those that the page setup shows: on the web page, in web layout, whatever the paper's
// are; a web archive keeps the paper's.
TEST_F(BodyMarginsTest, ThePageWritesTheMarginsOfThePageThatTheTextStandsOn)
{
    editor.Set(L"HTMLText", CVariant(L"<body leftmargin=30 topmargin=12><p>x</p></body>"));
    CTavoWordDoc& doc = editor.GetDocument();
    ASSERT_TRUE(doc.IsWebLayout());
    const CColumnSet& web = doc.GetWebPages().GetPage(1)->GetColumns();
    const CColumnSet& paper = doc.GetBodyPages().GetPage(1)->GetColumns();
    ASSERT_NE(web.leftMargin, paper.leftMargin);
    const auto written = [&] {
        const CString page = editor.Call<CString>(L"GetHtmlSrc");
        const int body = page.Find(L"<body");
        return body < 0 ? CString() : page.Mid(body, page.Find(L'>', body) + 1 - body);
    };
    const auto attributes = [](const CColumnSet& columns) {
        return CString::Formatted(L"<body leftmargin=\"%d\" topmargin=\"%d\">", TwipsToPixels(columns.leftMargin),
                                  TwipsToPixels(columns.topMargin));
    };
    EXPECT_STREQ(written().c_str(), attributes(web).c_str());
    {
        const CScopedValue archive(editor.GetControl().GetSaveContext().mhtDocument, true);
        EXPECT_STREQ(written().c_str(), attributes(paper).c_str());
    }
}
