#include "HtmlDocumentFixture.h"
#include "editsvc/lists/ListDef.h"
#include "html/HtmlState.h"
#include "html/css/DefaultStyleSource.h"
#include "html/writer/HtmlFrameset.h"
#include "model/field/Bookmark.h"
#include "model/format/StyleSheet.h"
#include "model/text/ListNumberCells.h"

using ImportTest = CHtmlDocumentTest;

namespace
{
const CFieldHyper* OnlyLink(const CTavoWordDoc& document)
{
    const CFieldHyper* found = nullptr;
    for (const auto& field : document.GetFields())
        if (const auto* link = dynamic_cast<const CFieldHyper*>(field.get()))
        {
            if (found)
                return nullptr;
            found = link;
        }
    return found;
}
} // namespace

TEST_F(ImportTest, OneBlankStaysBetweenWordsAcrossInlineTags)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"<p><b>a</b> b</p>", L"a b\n"},
        {L"<p><font>a </font><font>b</font></p>", L"a b\n"},
        {L"<p>  x\t y  </p>", L"x y\n"},
        {L"<p>a<br> b</p>", L"a\x000B"
                            L"b\n"},
        {L"<p>a</p>\n <p>b</p>", L"a\nb\n"},
        {L"<p><b> a </b></p>", L"a\n"},
        {L"<p>x<b> a </b></p>", L"x a\n"},
        {L"<p><i>a </i>b</p>", L"a b\n"},
        // A span goes on in the line: the blank at its end stays, and a line end between two spans is a blank.
        {L"<p><span>From: </span>Bob</p>", L"From: Bob\n"},
        {L"<p><span>ligula.</span>\n<span>Integer</span>\n</p>", L"ligula. Integer\n"},
        {L"<p><b>a</b>\n\t<i>b</i></p>", L"a b\n"},
        {L"<p><span>a </span> <span> b</span></p>", L"a b\n"},
        {L"<p>x<span> </span>y</p>", L"x y\n"},
        {L"<div><span> x </span></div><div>y</div>", L"x\ny\n"},
        // A heading's top margin is an empty line, but not at the top of the page.
        {L"<h1>\n a \n</h1><p>b</p>", L"a\n\nb\n"},
        {L"<p>x</p><h1>a</h1>", L"x\n\na\n"},
        // Its bottom margin is an empty line before whatever block follows it; two headings share one margin.
        {L"<h1>a</h1><div>b</div>", L"a\n\nb\n"},
        {L"<h1>a</h1><div><p>b</p></div>", L"a\n\nb\n"},
        {L"<h1>a</h1><h2>b</h2><p>c</p>", L"a\n\nb\n\nc\n"},
    };
    for (const auto& [html, text] : cases)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(html));
        EXPECT_STREQ(target.Text().c_str(), CString(text).c_str()) << CString(html).c_str();
    }
}

// A browser drops the blanks at the end of a line: before a line break, a block's start or end, or the end of the
// page, also where a span, a link's end or another blank stands between.
TEST_F(ImportTest, NoBlankEndsALine)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"<p>a <br>b</p>", L"a\x000B"
                            L"b\n"},
        {L"<p><span>a </span><br>b</p>", L"a\x000B"
                                         L"b\n"},
        {L"<p>a\n<span>b </span>\n<br>\nc</p>", L"a b\x000B"
                                                L"c\n"},
        {L"<p><a href=x>a </a>\n</p>", L"a\n"},
        {L"<a href=x>\n <p>a</p>\n b\n </a>\n", L"a\nb\n"},
        {L"<div>a <span> </span></div>", L"a\n"},
        {L"<p><span>a </span><span> </span></p>", L"a\n"},
        {L"<div><span>a </span><div>b</div></div>", L"a\nb\n"},
        {L"<div><font>a </font><b></b><blockquote>b</blockquote></div>", L"a\nb\n"},
        // Within the line the blank stays, and a no-break space stays everywhere.
        {L"<p>a <span> </span><b></b>b</p>", L"a b\n"},
        {L"<p>a&nbsp;<br>b</p>", L"a \x000B"
                                 L"b\n"},
    };
    for (const auto& [html, text] : cases)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(html));
        EXPECT_STREQ(target.Text().c_str(), CString(text).c_str()) << CString(html).c_str();
    }
}

TEST_F(ImportTest, LinksByTheirAddresses)
{
    struct Case
    {
        std::wstring_view html;
        LinkKind kind;
        std::wstring_view link;
    };
    const Case cases[] = {
        {L"<a href=\"#mark\">x</a>", LinkKind::Bookmark, L"mark"},
        {L"<a href=\"#_top\">x</a>", LinkKind::TopOfDocument, L"#_top"},
        {L"<a href=\"MailTo:a@b\">x</a>", LinkKind::MailAddress, L"MailTo:a@b"},
        {L"<a href=\"javascript:go()\">x</a>", LinkKind::WebAddress, L"javascript:go()"},
        {L"<a href=\"http://h/x\">x</a>", LinkKind::WebAddress, L"http://h/x"},
    };
    for (const Case& test : cases)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(test.html));
        const CFieldHyper* link = OnlyLink(target.document);
        ASSERT_TRUE(link) << CString(test.html).c_str();
        EXPECT_EQ(link->GetLinkKind(), test.kind) << CString(test.html).c_str();
        EXPECT_EQ(link->GetLink(), test.link);
        EXPECT_STREQ(target.Text().c_str(), L"x\n");
    }
}

TEST_F(ImportTest, NamedAnchorsBecomeBookmarksAndNoLinks)
{
    ASSERT_TRUE(PutHtml(L"<p><a name=here href=\"http://h\">x</a><a name=_top>y</a></p>"));
    EXPECT_EQ(OnlyLink(document), nullptr);
    EXPECT_STREQ(Text().c_str(), L"xy\n");
    ASSERT_EQ(document.GetBookmarks().GetCount(), 1);
    EXPECT_EQ(document.GetBookmarks().GetAt(0)->name, L"here");
}

TEST_F(ImportTest, TheTitleGoesToTheHostAndNotIntoTheText)
{
    g_strHtmlTitle.Empty();
    ASSERT_TRUE(PutHtml(L"<html><head><title>a &amp; b</title></head><body>c</body></html>"));
    EXPECT_EQ(g_strHtmlTitle, L"a & b");
    EXPECT_STREQ(Text().c_str(), L"c\n");
    ASSERT_TRUE(PutHtml(L"</title><p>d</p>"));
    EXPECT_EQ(g_strHtmlTitle, L"a & b");
}

TEST_F(ImportTest, WhatATitleOpenedEndsWithItAndThePageFollows)
{
    for (const wchar_t* title : {L"<title>e <span>f</title>", L"<title>e <font color=red>f</title>",
                                 L"<title>e <a href=x>f</title>", L"<title>e <div><p>f</title>"})
    {
        g_strHtmlTitle.Empty();
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(CString(L"<html><head>") + title + L"</head><body><p>g h</p></body></html>"));
        EXPECT_EQ(g_strHtmlTitle, L"e ") << title;
        EXPECT_STREQ(target.Text().c_str(), L"g h\n") << title;
    }
}

TEST(FramesetTest, CellsOfColumnsAndRows)
{
    struct Case
    {
        const wchar_t* cols;
        const wchar_t* rows;
        std::vector<std::pair<int, int>> cells; // main-axis edges of the frames in turn
    };
    const Case cases[] = {
        {L"200,*", nullptr, {{113, 3113}, {3113, 11680}}},
        {L"25%,75%", nullptr, {{113, 3004}, {3004, 11679}}},
        {nullptr, L"100,*,100", {{113, 1613}, {1613, 15112}, {15112, 16612}}},
        {L"*", L"50%,50%", {{113, 8362}, {8362, 16611}}},
        // Sizes that no page needs are held at 100000 pixels or percent.
        {L"300000%,*", nullptr, {{113, 11567113}, {11567113, 11680}}},
        {L"-99999999999", nullptr, {{113, 11567113}}},
    };
    for (const Case& test : cases)
    {
        CHtmlDoc page;
        page.OnFramesetStart(nullptr, 0, test.cols, test.rows, nullptr, nullptr);
        auto* frameset = dynamic_cast<CHtmlFramesetElement*>(page.GetCurrent());
        ASSERT_TRUE(frameset);
        frameset->rect = CHtmlFramesetElement::kPageRect;
        for (const auto& [start, end] : test.cells)
        {
            CRect cell = frameset->rect;
            frameset->GetCellRect(cell);
            const std::pair<int, int> edges = frameset->columns ? std::pair<int, int>(cell.left, cell.right)
                                                                : std::pair<int, int>(cell.top, cell.bottom);
            EXPECT_EQ(edges.first, start);
            EXPECT_EQ(edges.second, end);
            ++frameset->placedCount;
        }
    }
}

TEST(FramesetTest, SizeLists)
{
    CHtmlFramesetElement frameset;
    frameset.ParseSizes(L"0,50% ,1,2,3,4,5,6,7,8,9");
    EXPECT_EQ(frameset.sizeCount, 10);
    EXPECT_EQ(frameset.sizes[0], 0);
    EXPECT_EQ(frameset.sizes[1], 50);
    CHtmlFramesetElement cut;
    cut.ParseSizes(L"10,,20");
    EXPECT_EQ(cut.sizeCount, 1);
}

TEST_F(ImportTest, CentredBlocksAndLayersInTheFlow)
{
    ASSERT_TRUE(PutHtml(L"<center>x</center>y<div>z</div><blockquote><p>q</p></blockquote>"));
    EXPECT_STREQ(Text().c_str(), L"x\ny\nz\nq\n");
    const auto formatOf = [&](int row) {
        CLine* line = document.GetFirstLine();
        for (; row > 0; --row)
            line = line->GetNextInFlow();
        return document.GetParaFormats().GetAt(line->GetParaFormatIndex());
    };
    EXPECT_EQ(formatOf(0).alignment, ParaAlign::Center);
    EXPECT_NE(formatOf(1).alignment, ParaAlign::Center);
    EXPECT_EQ(formatOf(3).leftIndent, formatOf(2).leftIndent + 600);
}

// A quotation's margins collapse with the margins of the paragraphs beside it: where theirs are as large, it adds no
// gap; where they have none, the gap at each edge is its own.
TEST_F(ImportTest, AQuotationsMarginsCollapseWithTheParagraphsBesideIt)
{
    const auto gaps = [](std::wstring_view html) {
        CHtmlTestDocument page;
        EXPECT_TRUE(page.PutHtml(html));
        std::vector<int> found;
        const CParaFormatTable& formats = page.document.GetParaFormats();
        for (const CLine* line = page.document.GetFirstLine(); line && line->GetNextInFlow();
             line = line->GetNextInFlow())
            found.push_back(formats.GetAt(line->GetParaFormatIndex()).spaceAfter +
                            formats.GetAt(line->GetNextInFlow()->GetParaFormatIndex()).spaceBefore);
        return found;
    };
    EXPECT_EQ(gaps(L"<p>a</p><blockquote><p>b</p></blockquote><p>c</p>"), gaps(L"<p>a</p><p>b</p><p>c</p>"));
    const std::vector<int> bare = gaps(L"<p style=\"margin:0\">a</p><blockquote><p style=\"margin:0\">b</p>"
                                       L"</blockquote><p style=\"margin:0\">c</p>");
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_EQ(bare[0], bare[1]);
    EXPECT_GT(bare[0], 0);
}

TEST_F(ImportTest, HostilePagesReturnAndKeepTheTextAroundThem)
{
    CString deep = L"a";
    for (int count = 0; count < 50000; ++count)
        deep += L"<font>";
    deep += L"b";
    ASSERT_TRUE(PutHtml(deep));
    EXPECT_STREQ(Text().c_str(), L"ab\n");

    CHtmlTestDocument stray;
    ASSERT_TRUE(stray.PutHtml(L"c</title></style></v:group><p>d</p>"));
    EXPECT_STREQ(stray.Text().c_str(), L"c\nd\n");
}

TEST_F(ImportTest, ClassStylesLeaveNoStyleBehindAndColourTheirText)
{
    const int stylesBefore = document.GetStyles().GetCount();
    ASSERT_TRUE(PutHtml(L"<style>p{color:blue} .n{color:green}</style><p>a</p><p class=n>b</p>"));
    EXPECT_STREQ(Text().c_str(), L"a\nb\n");
    // Only the page's default paragraph style is added.
    EXPECT_EQ(document.GetStyles().GetCount(), stylesBefore + 1);
    EXPECT_NE(document.GetStyles().FindByName(L"HTML_DEFAULT_STYLE"), nullptr);
}

TEST_F(ImportTest, TheDefaultStyleTakesTheHostsLineHeight)
{
    ASSERT_TRUE(PutHtml(L"<p>a</p>"));
    const CStyle* plain = document.GetStyles().FindByName(L"HTML_DEFAULT_STYLE");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->paraFormat.lineSpacingKind, LineSpacingKind::Percent);
    EXPECT_EQ(plain->paraFormat.lineSpacing, 120);

    const CDefaultLineSpacing saved = DefaultLineSpacing();
    const CScopedValue restore(DefaultLineSpacing(), saved);
    for (const auto& [css, kind, value] : {std::tuple{L"p { line-height: 18px }", LineSpacingKind::Exact, 270},
                                           std::tuple{L"p { line-height: 1.5 }", LineSpacingKind::Percent, 150}})
    {
        ParseDefaultStyleSource(nullptr, css);
        CHtmlTestDocument other;
        ASSERT_TRUE(other.PutHtml(L"<p>a</p>"));
        const CStyle* style = other.document.GetStyles().FindByName(L"HTML_DEFAULT_STYLE");
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->paraFormat.lineSpacingKind, kind) << css;
        EXPECT_EQ(style->paraFormat.lineSpacing, value) << css;
        EXPECT_TRUE(style->paraFormat.mask.Has(ParaFormatMask::LineSpacingKind)) << css;
    }
}

TEST_F(ImportTest, OrderedListsOfLettersNumberTheirItems)
{
    ASSERT_TRUE(PutHtml(L"<ol type=a><li>x<li>y</ol>"));
    const CCharFormatTable& formats = document.GetCharFormats();
    CString numbers;
    for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        for (const CCharCell& cell : line->GetCells())
            if (formats.GetAt(cell.formatIndex).flags.Has(CellFlag::ListNumber))
                numbers += cell.code;
    EXPECT_TRUE(numbers.Contains(L'a') && numbers.Contains(L'b')) << numbers.c_str();
}

// Each item's bullet or numbering, by the list's type and its own: the list template of each paragraph with text, 0
// for a paragraph in no list.
TEST(ListImportTest, ItemsTakeTheBulletOrNumberingOfTheirTypes)
{
    constexpr int kDisc = 1, kSquare = 2, kCircle = 6;
    constexpr int kDecimal = 23, kLetters = 24, kRoman = 27;
    const struct
    {
        const wchar_t* page;
        std::vector<int> templates;
    } cases[] = {
        {L"<ul type=square><li>a<li type=circle>b</ul>", {kSquare, kCircle}},
        {L"<ul type=circle><li type=disk>a<li type=star>b</ul>", {kDisc, kCircle}},
        {L"<ul><li>a</ul>", {kDisc}},
        {L"<ol type=a><li>a<li type=I>b</ol>", {kLetters, kRoman}},
        {L"<ol type=x><li>a<li type=y>b</ol>", {kDecimal, kDecimal}},
        {L"<style>li { list-style-type: none }</style><ul><li>a</ul><ol><li>b</ol>", {0, 0}},
        {L"<dl><dt>a<dd>b<li>c</dl>", {0, 0, kDisc}},
        {L"<li>a", {0}},
    };
    for (const auto& test : cases)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(test.page));
        std::vector<int> templates;
        for (CLine* line = target.document.GetFirstLine(); line; line = line->GetNextInFlow())
        {
            const auto text = std::ranges::find_if(line->GetCells(), [](const CCharCell& cell) {
                return !cell.IsListNumber() && cell.code != kParagraphEndCode;
            });
            if (!line->StartsParagraph() || text == line->GetCells().end())
                continue;
            const CListDef* definition = GetLineListDef(target.document, *line);
            templates.push_back(definition ? definition->GetTemplateNumber() : 0);
        }
        EXPECT_EQ(templates, test.templates) << ToUtf8(test.page);
    }
}

TEST_F(ImportTest, APageAddedToTextGoesBeforeTheCaretsLine)
{
    Put(L"old");
    caret.MoveTo(document.GetFirstLine(), 0);
    {
        // What the host's PutHtmlSrc does for a document that holds text.
        const CScopedValue insertLine(g_pHtmlInsertLine, caret.GetLine());
        const CScopedValue append(g_bHtmlAppend, true);
        caret.MoveToDocEnd();
        Put(L"\n");
        ASSERT_TRUE(PutHtml(L"<p>new</p>"));
    }
    EXPECT_STREQ(Text().c_str(), L"new\nold\n");
}

using PageFixUpTest = CEditorHostTest;

// Stray end tags, list items outside lists and long runs of text: settling the imported text lays it out again and
// removes a page that the first layout had made.
TEST_F(PageFixUpTest, APageThatLosesAPageWhileItIsSettledOpensWhole)
{
    const std::string page = R"(<html><body>
</h1>
<h2>
<h1>
<li>
<a href="#x">loremlo lo loremlore loremlorem</a>
</li>
lore lor lore loremlor lor lor lo loremlo loremlo lo l loreml loremlorem lore lor <a href="#x">lore lorem</a>lo lor lor lore lo lo lor lore loreml <em>loreml</em> loremlo loremlor <tt><span>loreml</span></tt> lore lor lore lor lore lorem loremlorem loremlo loremloremlo lorem lore lorem loremloremlo loremlor lore lorem lo l loreml lo loremloreml loremloremlore
<p>
lor loremlor loremlor lo l loreml loremlore loremlo loreml lor loremlorem lor loreml loremlo lo lore lore lore lo loreml lo l loreml lore loremlo loremlor lo l lore loremlorem lore loremlorem lo lore lor loremlo lo loremloremloremlor loremloremlor lor lor lor loremlor loreml lo lorem lore loremlor loremlorem lo lorem lor lor lor lore lor lor lor lor lor lore loremlore loremlo lore loremlorem loreml lore
<p>
loremloremlore lore loremlo lor loremlor loreml
<blockquote>
<li>lo loreml loreml loremlore lore lo lorem <tt><span>lorem</span></tt> lor loremlor lo loremlor lore lore loremloremlore lorem lo lo lorem lo loreml
lor loreml lo lore lor lore loremloreml loremlo loremlo loremlo lore loremlorem lor lore lorem lor lore loreml lore loremlore loremlo loremlo lorem loremlore lo lore lorem loreml loreml lore loreml lore l loreml lor loremlo lore lor loreml lorem loreml lore lore lo lorem lore lore lore loremlor lor loremlo loremlor loremlo loremlo loremlore lorem lore loreml loremlo l loremlore loremlo l loreml lore lor loremlorem <tt><span>lorem</span></tt> lo lor lorem loremlore lorem loremlo lorem lo lorem
</p>
lorem loremlore lore <tt><span>loreml</span></tt> lo lorem loremlo loremlo loreml lorem loremlore lo lore loremloremloremlo <tt><span>loreml</span></tt>l lor lor loreml loremlor lor lore lo loremloremlo loremlo lore lo lor lor lorem loreml loremlo loremlor <tt><span>lo</span> <span>lorem</span></tt> lore lore lore lor lor lor loremlor lorem loremlorem loremlorem loremlo loremloremlo lo lor loreml lor lo lore lore loreml loreml loremlor lo loreml lo loreml
<p>
l lore loreml loremlor lo loremlor loremlorem loremlo loremlo loremlor loremlore lor lore loremlo lorem lorem lore loremlor loreml loreml lo lore lorem loremloreml loremlor
<a href="#x">loremlo lore l loreml loremlore</a><a href="#x">l</a>
<div>
<h3>
</h3>
<p>
</body></html>)";
    const CString path = folder.Write(L"stray.html", page);
    CHostedEditor editor({.size = {1000, 760}});
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    const CString text = editor.GetText();
    EXPECT_TRUE(text.Contains(L"loremlo lo loremlore loremlorem")) << text.c_str();
    EXPECT_TRUE(text.Contains(L"loremlo lore l loreml loremlorel")) << text.c_str();
}

// In web layout the page is one long web page: a page of text longer than a sheet of paper must not be cut into
// sheets, of which the view shows only the first.
TEST_F(PageFixUpTest, ALongPageStaysOnOneWebPageOfItsOwnHeight)
{
    CString page = L"<html><body>";
    for (int index = 0; index < 200; ++index)
        page.AppendFormat(L"<p>Paragraph %d of a long page.</p>", index);
    page += L"<p>lastword</p></body></html>";
    CHostedEditor editor({.size = {1000, 760}});
    editor.Set(L"HTMLText", CVariant(page));
    const CTavoWordDoc& document = editor.GetDocument();
    ASSERT_TRUE(document.IsWebLayout());
    EXPECT_EQ(document.GetWebPages().GetCount(), 1);
    EXPECT_EQ(document.GetWebPages().GetPage(1)->GetSetup().paperHeight, kWebPageHeight);
    const CLine* last = document.GetFirstLine()->GetFlowEnd();
    EXPECT_TRUE(last->GetFrame()->GetPage() == document.GetWebPages().GetPage(1));
}

using HostedClassStyleTest = CEditorHostTest;

// The rules of a page's style sheet colour what a SPAN or DIV holds, as they do a P, and only that.
TEST_F(HostedClassStyleTest, SpansAndDivsTakeTheirClassIdAndTagRules)
{
    struct Case
    {
        const wchar_t* body;
        COLORREF colour; // of the character X
        bool bold;
    };
    const Case cases[] = {
        {L"<p>a <span class=t>X</span> b</p>", RGB(255, 0, 0), false},
        {L"<p>a <span id=k>X</span> b</p>", RGB(0, 255, 0), false},
        {L"<p>a <span class=w>X</span> b</p>", RGB(255, 0, 255), true},
        {L"<div class=t>X</div><p>b</p>", RGB(255, 0, 0), false},
        {L"<div class=t><p>X</p></div><p>b</p>", RGB(255, 0, 0), false},
        // The style attribute outweighs the class; a rule for the tag alone applies too.
        {L"<p>a <span class=t style=\"color:#0000ff\">X</span> b</p>", RGB(0, 0, 255), false},
        {L"<p>a <span>X</span> b</p>", RGB(255, 0, 255), false},
        {L"<div class=t style=\"position:absolute;left:10px;top:10px;width:100px;height:50px\">X</div><p>b</p>",
         RGB(255, 0, 0), false},
    };
    const CString sheet = L"<html><head><style>.t{color:red} #k{color:#00ff00} .w{font-weight:bold}"
                          L" span{color:#ff00ff} .c{text-align:center}</style></head><body>";
    CHostedEditor editor;
    for (const Case& test : cases)
    {
        editor.Set(L"HTMLText", CVariant(sheet + test.body + L"</body></html>"));
        CTavoWordDoc& document = editor.GetDocument();
        std::map<wchar_t, CCharFormat> formats;
        const auto collect = [&](const CFrame& frame, auto& self) -> void {
            for (const CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
                for (const CCharCell& cell : line->GetCells())
                    if (cell.IsText(document.GetCharFormats()))
                        formats.try_emplace(cell.code, document.GetCharFormats().GetAt(cell.formatIndex));
                    else if (const CFrame* inner = cell.IsAnchor() ? cell.GetObjectFrame(document) : nullptr)
                        self(*inner, self);
        };
        for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
            collect(*line->GetFrame(), collect);
        ASSERT_TRUE(formats.contains(L'X') && formats.contains(L'b')) << CString(test.body).c_str();
        EXPECT_EQ(formats[L'X'].textColor, test.colour) << CString(test.body).c_str();
        EXPECT_EQ(formats[L'X'].Has(CharAttr::Bold), test.bold) << CString(test.body).c_str();
        EXPECT_EQ(formats[L'b'].textColor, RGB(0, 0, 0)) << CString(test.body).c_str();
        EXPECT_FALSE(formats[L'b'].Has(CharAttr::Bold)) << CString(test.body).c_str();
    }

    // A DIV's paragraph attributes are its own paragraphs', not those of the text after it.
    editor.Set(L"HTMLText", CVariant(sheet + L"<div class=c><p>X</p><p>Y</p></div><p>b</p></body></html>"));
    std::vector<ParaAlign> alignments;
    const CTavoWordDoc& document = editor.GetDocument();
    for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        if (line->StartsParagraph())
            alignments.push_back(document.GetParaFormats().GetAt(line->GetParaFormatIndex()).alignment);
    ASSERT_EQ(alignments.size(), 3u);
    EXPECT_EQ(alignments[0], ParaAlign::Center);
    EXPECT_EQ(alignments[1], ParaAlign::Center);
    EXPECT_NE(alignments[2], ParaAlign::Center);
}

// A preformatted block begins a line of its own: two blocks in a row, or text before one, do not run together. Its
// blanks and line feeds stay as they are.
TEST_F(ImportTest, APreformattedBlockBeginsALineOfItsOwn)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"<pre>a  1\nb</pre><pre>c</pre>", L"a  1\nb\nc"},
        {L"<p>x</p>y<pre>z</pre>", L"x\ny\nz"},
        {L"<pre><code>a</code></pre><pre><code>b</code></pre>", L"a\nb"},
        {L"<pre>a<b>b</b>c</pre>", L"abc"},
    };
    for (const auto& [html, text] : cases)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(html));
        CString found = target.Text();
        found.TrimRight(L"\n");
        EXPECT_STREQ(found.c_str(), CString(text).c_str()) << CString(html).c_str();
    }
}

// An object, an embedded one or a picture in the line ends that line before a paragraph, as a browser sets the
// paragraph under it; what an inline frame holds is shown only where frames are not.
TEST_F(ImportTest, AParagraphAfterAnObjectStartsItsOwnLine)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"<object data=\"x.swf\" width=100 height=40></object><p>b</p>", L"\nb\n"},
        {L"<embed src=\"y.swf\" width=100 height=40><p>b</p>", L"\nb\n"},
        {L"<img src=\"none.png\" width=50 height=20><p>b</p>", L"\nb\n"},
        {L"<p>a</p><iframe src=\"x.html\" width=200 height=50>fallback</iframe><p>b</p>", L"a\n\nb\n"},
        {L"<iframe src=\"x.html\">fallback <b>words</b></iframe>after", L"after\n"},
    };
    for (const auto& [html, text] : cases)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(html));
        EXPECT_STREQ(target.Text().c_str(), CString(text).c_str()) << CString(html).c_str();
    }
}

// A block that holds only a line break is an empty line of its own, as mail writes the gaps between its paragraphs;
// a break that ends a block's text adds none.
TEST_F(ImportTest, ABlockOfOnlyALineBreakIsAnEmptyLine)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"<div>a</div><div><br></div><div>b</div>", L"a\n\nb\n"},
        {L"<div>a</div><div><br></div><div><br></div><div>b</div>", L"a\n\n\nb\n"},
        {L"<div>a<br></div><div>b</div>", L"a\nb\n"},
        {L"<div><b>a</b><br></div><div>b</div>", L"a\nb\n"},
        {L"<div>a</div><div><font size=2><br></font></div><div>b</div>", L"a\n\nb\n"},
        {L"<div dir=ltr><div>a</div><div><br></div><div>b</div></div>", L"a\n\nb\n"},
        // A break that ends a paragraph or a list item ends the line that the block's end would end.
        {L"<p>a<br></p><p>b</p>", L"a\nb\n"},
        {L"<ul><li>a<br></li></ul>b", L"a\nb\n"},
    };
    for (const auto& [html, text] : cases)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(html));
        EXPECT_STREQ(target.Text().c_str(), CString(text).c_str()) << CString(html).c_str();
    }
}

// A break right before a block ends the line it is on, as the block's start would: it adds no empty line, and a second
// break adds one. A rule is drawn on a line of the paragraph around it, so there the break itself ends the text's line
// and a break on an empty line is an empty line.
TEST_F(ImportTest, ABreakBeforeABlockEndsItsLine)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"<div>x<br><hr></div><div>y</div>", L"x\x000B\x000C\ny\n"},
        {L"<div>x<br><br><hr></div><div>y</div>", L"x\x000B\x000B\x000C\ny\n"},
        {L"<div><br><br><hr></div><div>y</div>", L"\x000B\x000B\x000C\ny\n"},
        {L"<div><font size=2><br><br><hr></font></div>", L"\x000B\x000B\x000C\n"},
        // Without a break the text's line ends at the rule all the same.
        {L"<div>x <b>y</b><hr></div><div>z</div>", L"x y\x000B\x000C\nz\n"},
        {L"<p>x</p><hr><p>y</p>", L"x\n\x000Cy\n"},
        {L"x<br><p>y</p>", L"x\ny\n"},
        {L"x<br><br><p>y</p>", L"x\x000B\ny\n"},
        {L"<div>x<br><p>y</p></div>", L"x\ny\n"},
        {L"x<br><div>y</div>", L"x\ny\n"},
        {L"x<br><br><div>y</div>", L"x\x000B\ny\n"},
        {L"<div><br><br><div>y</div></div>", L"\x000B\ny\n"},
        // The table's own paragraph holds no text.
        {L"x<br><table><tr><td>y</td></tr></table>z", L"x\n\nz\n"},
        {L"x<br><br><table><tr><td>y</td></tr></table>z", L"x\x000B\n\nz\n"},
        {L"x<br><ul><li>y</li></ul>", L"x\ny\n"},
        {L"x<br><br><ul><li>y</li></ul>", L"x\x000B\ny\n"},
    };
    for (const auto& [html, text] : cases)
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(html));
        EXPECT_STREQ(target.Text().c_str(), CString(text).c_str()) << CString(html).c_str();
    }
}
