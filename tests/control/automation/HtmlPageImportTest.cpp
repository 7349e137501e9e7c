#include "document/TavoWordDoc.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "support/HostedEditor.h"
#include "tables/Table.h"
#include "tables/TableCell.h"

// Pages as other people write them, put into the control by the host or opened as files.
using HtmlPageImportTest = CEditorTest;

namespace
{
// The format of the first cell of the text that holds the character, in the body text or in a table's cells.
const CCharFormat* FormatOf(const CTavoWordDoc& document, wchar_t code)
{
    const CCharFormatTable& formats = document.GetCharFormats();
    const auto search = [&](const CLine* line) -> const CCharFormat* {
        for (; line; line = CLineList::GetNextLine(line))
            for (const CCharCell& cell : line->GetCells())
                if (cell.code == code && cell.IsText(formats))
                    return &formats.GetAt(cell.formatIndex);
        return nullptr;
    };
    if (const CCharFormat* found = search(document.GetFirstLine()))
        return found;
    for (const CFrame& frame : document.GetFloatingFrames())
        if (const CTable* table = frame.GetTable())
            for (const CTableCell& cell : table->Cells())
                if (const CCharFormat* found = search(cell.GetFrame().GetFirstLine()))
                    return found;
    return nullptr;
}

// The left indents of the paragraphs that begin with a bullet, top to bottom.
std::vector<int> BulletIndents(const CTavoWordDoc& document)
{
    std::vector<int> indents;
    for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        if (line->StartsParagraph() && line->GetCellCount() > 0 && line->GetCells()[0].IsListNumber())
            indents.push_back(document.GetParaFormats().GetAt(line->GetParaFormatIndex()).leftIndent);
    return indents;
}
} // namespace

TEST_F(HtmlPageImportTest, PagesWithoutAMarkAreReadAsTheirBytesAllow)
{
    struct Case
    {
        const char* name;
        std::string_view bytes;
        const wchar_t* text;
    };
    const Case cases[] = {
        // UTF-8 that names no charset.
        {"plain utf-8",
         "<html><body><p>Gesch\xC3\xA4"
         "ftsjahr \xED\x95\x9C</p></body></html>",
         L"Gesch\u00E4ftsjahr \uD55C"},
        // A META that names UTF-16 on bytes that are not UTF-16.
        {"utf-16 label",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-16\"></head>"
         "<body><p>\xE6\x97\xA5\xE6\x9C\xAC caf\xC3\xA9</p></body></html>",
         L"\u65E5\u672C caf\u00E9"},
        {"unicode label", "<html><head><meta charset=\"unicode\"></head><body><p>na\xC3\xAFve</p></body></html>",
         L"na\u00EFve"},
        // A legacy page that names its code page stays in it.
        {"euc-kr",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\"></head>"
         "<body><p>\xC7\xD1\xB1\xDB</p></body></html>",
         L"\uD55C\uAE00"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const CString path = folder.Write(L"page.htm", test.bytes);
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
        EXPECT_EQ(editor.GetText(), CString(test.text) + L"\r\n");
    }
}

TEST_F(HtmlPageImportTest, AnAnchorWithoutAnAddressIsNoLink)
{
    // Opened from a file, the page has a base address that a link without one would take.
    const CString path =
        folder.Write(L"links.htm", "<p>x <a class=\"btn\" onclick=\"go()\">Buy now</a> y "
                                   "<a href=\"http://127.0.0.1/a\">there</a> <a id=\"top\">z</a></a> w</p>");
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    EXPECT_EQ(editor.GetText(), L"x Buy now y there z w\r\n");
    const CString body = editor.GetHtmlBody();
    // One link, and nothing of the others: no address, no bookmark.
    const int link = body.Find(L"<a ");
    EXPECT_GE(link, 0) << ToUtf8(body);
    EXPECT_EQ(body.Find(L"<a ", link + 1), -1) << ToUtf8(body);
    EXPECT_TRUE(body.Contains(L"href=\"http://127.0.0.1/a\"")) << ToUtf8(body);
}

TEST_F(HtmlPageImportTest, PreformattedTextKeepsItsBlanksInAFixedPitchFace)
{
    for (const wchar_t* tag : {L"pre", L"xmp", L"listing", L"plaintext"})
    {
        SCOPED_TRACE(ToUtf8(tag));
        editor.Call<bool>(L"NewDocument");
        editor.PutHtml(CString(L"<p>Body</p><") + tag + L">  indented\n\tcol1\tcol2</" + tag + L"><p>After  it</p>");
        EXPECT_EQ(editor.GetText(), L"Body\r\n  indented\r\n\tcol1\tcol2\r\nAfter it\r\n");
        const CTavoWordDoc& document = editor.GetDocument();
        const CCharFormat* code = FormatOf(document, L'i');
        const CCharFormat* body = FormatOf(document, L'B');
        ASSERT_TRUE(code && body);
        EXPECT_EQ(document.GetFonts().GetFaceName(code->latinFont), L"Courier New");
        EXPECT_NE(code->latinFont, body->latinFont);
        EXPECT_EQ(FormatOf(document, L'A')->latinFont, body->latinFont);
    }
}

TEST_F(HtmlPageImportTest, BigAndSmallStopAtATable)
{
    editor.PutHtml(L"<p>n</p><big><big><p>o</p><table><tr><td>c <font color=\"red\">r</font></td></tr></table></big>"
                   L"</big>");
    const CTavoWordDoc& document = editor.GetDocument();
    const CCharFormat* outside = FormatOf(document, L'o');
    const CCharFormat* cell = FormatOf(document, L'c');
    const CCharFormat* run = FormatOf(document, L'r');
    ASSERT_TRUE(outside && cell && run);
    EXPECT_EQ(outside->latinSize, 18 * 20);
    // The cell text, and a run of the normal size in it, keep the size of table text.
    EXPECT_EQ(run->latinSize, cell->latinSize);
    EXPECT_LT(run->latinSize, 14 * 20);
}

TEST_F(HtmlPageImportTest, ListItemsShareTheBulletsLineAndNestAtEvenSteps)
{
    editor.PutHtml(L"<ul><li><div>first</div></li><li><p>second</p></li></ul>");
    EXPECT_EQ(editor.GetText(), L"\u25CF first\r\n\u25CF second\r\n");

    editor.Call<bool>(L"NewDocument");
    editor.PutHtml(L"<ul>\n <li><a href=\"#a\">a</a>\n  <ul><li>b<ul><li>c</li></ul></li></ul>\n </li>\n"
                   L" <li>d<ul><li>e</li></ul></li>\n <li><div>f</div><ul><li><div>g</div></li></ul></li></ul>");
    const std::vector<int> indents = BulletIndents(editor.GetDocument());
    ASSERT_EQ(indents.size(), 7u) << ToUtf8(editor.GetText());
    const int step = indents[1] - indents[0];
    EXPECT_GT(step, 0);
    EXPECT_EQ(indents[2], indents[1] + step);
    // Items after a nested list stand where the first one stood.
    for (const int top : {3, 5})
        EXPECT_EQ(indents[top], indents[0]) << top;
    for (const int nested : {4, 6})
        EXPECT_EQ(indents[nested], indents[1]) << nested;
}

TEST_F(HtmlPageImportTest, CodeAndPreformattedTextTakeTheFixedPitchFaceInItsSmallerSize)
{
    struct Case
    {
        const wchar_t* html;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"<p>Body <code>mono</code> after</p>", L"Body mono after\r\n"},
        {L"<p>Body <kbd>mono</kbd> after</p>", L"Body mono after\r\n"},
        // SAMP and TT are kept as marks, which the plain text shows as blanks.
        {L"<p>Body <samp>mono</samp> after</p>", nullptr},
        {L"<p>Body <tt>mono</tt> after</p>", nullptr},
        // CODE inside PRE is not made smaller twice.
        {L"<p>Body</p><pre><code>mono</code></pre><p>after</p>", L"Body\r\nmono\r\nafter\r\n"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(ToUtf8(test.html));
        editor.Call<bool>(L"NewDocument");
        editor.PutHtml(test.html);
        if (test.text)
        {
            EXPECT_EQ(editor.GetText(), test.text);
        }
        const CTavoWordDoc& document = editor.GetDocument();
        const CCharFormat* mono = FormatOf(document, L'm');
        const CCharFormat* body = FormatOf(document, L'B');
        const CCharFormat* after = FormatOf(document, L'f');
        ASSERT_TRUE(mono && body && after);
        EXPECT_EQ(document.GetFonts().GetFaceName(mono->latinFont), L"Courier New");
        // A browser's 13 px beside its 16 px text.
        EXPECT_EQ(mono->latinSize, MulDiv(body->latinSize, 13, 16));
        EXPECT_EQ(after->latinFont, body->latinFont);
        EXPECT_EQ(after->latinSize, body->latinSize);
    }
}

TEST_F(HtmlPageImportTest, ListsStandInFromTheTextAroundThemAsInABrowser)
{
    // A browser sets an item's text 40 px (600 twips) in; its bullet or number hangs in front of it.
    struct Case
    {
        const wchar_t* html;
        size_t items;
    };
    const Case cases[] = {
        {L"<p>Before</p><ul><li>one</li><li>two</li></ul><p>After</p>", 2},
        {L"<div>Before<ol><li>one</li><li>two</li></ol>After</div>", 2},
        {L"<ul><li>one<ul><li>inner</li></ul></li><li>two</li></ul><p>After</p>", 3},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(ToUtf8(test.html));
        editor.Call<bool>(L"NewDocument");
        editor.PutHtml(test.html);
        const CTavoWordDoc& document = editor.GetDocument();
        std::vector<const CLine*> items;
        const CLine* after = nullptr;
        for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        {
            if (!line->StartsParagraph() || line->GetCellCount() == 0)
                continue;
            if (line->GetCells()[0].IsListNumber())
                items.push_back(line);
            else if (line->GetCells()[0].code == L'A')
                after = line;
        }
        ASSERT_EQ(items.size(), test.items) << ToUtf8(editor.GetText());
        const auto format = [&](const CLine* line) {
            return document.GetParaFormats().GetAt(line->GetParaFormatIndex());
        };
        const CParaFormat first = format(items.front());
        EXPECT_EQ(first.leftIndent + std::max(-first.firstIndent, 0), 600);
        EXPECT_LT(first.leftIndent + first.firstIndent, 600); // the bullet stands before the text
        EXPECT_EQ(format(items.back()).leftIndent, first.leftIndent);
        if (test.items == 3)
        {
            EXPECT_GT(format(items[1]).leftIndent, first.leftIndent);
        }
        // What follows the list stands at the margin again.
        ASSERT_TRUE(after);
        EXPECT_EQ(format(after).leftIndent, 0);
    }
}

TEST_F(HtmlPageImportTest, ALinkDrawnAsAButtonKeepsTheColoursOfItsStyle)
{
    editor.PutHtml(L"<p><font color=\"#777777\">x <a href=\"http://127.0.0.1/r\" style=\"display:inline-block; "
                   L"color:white; background-color:#4d90fe; font-weight:bold; padding-left:8px\"><span "
                   L"style=\"color: white\">Reset</span></a> y</font></p>");
    EXPECT_EQ(editor.GetText(), L"x Reset y\r\n");
    const CTavoWordDoc& document = editor.GetDocument();
    const CCharFormat* before = FormatOf(document, L'x');
    const CCharFormat* button = FormatOf(document, L'R');
    const CCharFormat* after = FormatOf(document, L'y');
    ASSERT_TRUE(before && button && after);
    EXPECT_EQ(button->textColor, RGB(255, 255, 255));
    EXPECT_TRUE(button->HasBackColor());
    EXPECT_EQ(button->backColor, RGB(0x4d, 0x90, 0xfe));
    EXPECT_TRUE(button->Has(CharAttr::Bold));
    // The text after the link is as the text before it.
    EXPECT_FALSE(after->HasBackColor());
    EXPECT_FALSE(after->Has(CharAttr::Bold));
    EXPECT_EQ(after->textColor, before->textColor);
}

TEST_F(HtmlPageImportTest, HeadingsTakeTheColourOfTheirBlockAndOfTheirRule)
{
    struct Case
    {
        const wchar_t* html;
        COLORREF heading;
        COLORREF after; // the text after the heading
    };
    const COLORREF blue = RGB(0, 0, 255);
    const Case cases[] = {
        {L"<style>.header { color: blue }</style><div class=\"header\"><h1>Q</h1>Z</div><p>K</p>", blue, blue},
        {L"<div style=\"color:blue\"><h2>Q</h2>Z</div>", blue, blue},
        {L"<style>.red { color: red }</style><h2 class=\"red\">Q</h2><p>Z</p>", RGB(255, 0, 0), 0},
        {L"<style>h3 { color: #008000 }</style><h3>Q</h3>Z", RGB(0, 0x80, 0), 0},
        {L"<h4>Q</h4>Z", 0, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(ToUtf8(test.html));
        editor.Call<bool>(L"NewDocument");
        editor.PutHtml(CString(L"<html><body>") + test.html + L"</body></html>");
        const CTavoWordDoc& document = editor.GetDocument();
        const CCharFormat* heading = FormatOf(document, L'Q');
        const CCharFormat* after = FormatOf(document, L'Z');
        ASSERT_TRUE(heading && after);
        EXPECT_TRUE(heading->Has(CharAttr::Bold));
        EXPECT_EQ(heading->textColor, test.heading);
        EXPECT_EQ(after->textColor, test.after);
        if (const CCharFormat* outside = FormatOf(document, L'K'))
        {
            EXPECT_EQ(outside->textColor, 0u);
        }
    }

    // A list after the coloured block: its bullets are in the colour of its items, not of the heading before them.
    editor.Call<bool>(L"NewDocument");
    editor.PutHtml(L"<div style=\"color:blue\"><h2>Q</h2></div><ul><li>Z</li></ul>");
    const CTavoWordDoc& document = editor.GetDocument();
    const CLine* item = nullptr;
    for (const CLine* line = document.GetFirstLine(); line && !item; line = line->GetNextInFlow())
        if (line->GetCellCount() > 0 && line->GetCells()[0].IsListNumber())
            item = line;
    ASSERT_TRUE(item) << ToUtf8(editor.GetText());
    EXPECT_EQ(document.GetCharFormats().GetAt(item->GetCells()[0].formatIndex).textColor, 0u);
    EXPECT_EQ(FormatOf(document, L'Z')->textColor, 0u);
}

TEST_F(HtmlPageImportTest, AScriptOfTheHeadGivesTheFirstHeadingNoEmptyLineAboveIt)
{
    editor.PutHtml(L"<html><head><!--[if lt IE 9]>\n <script src=\"shiv.js\"></script>\n<![endif]-->\n</head>\n"
                   L"<body>\n<h1 id=\"top\">Title</h1>\n<p>Text</p></body></html>");
    const CTavoWordDoc& document = editor.GetDocument();
    const CCharFormatTable& formats = document.GetCharFormats();
    const CLine* first = document.GetFirstLine();
    ASSERT_TRUE(first);
    std::wstring shown;
    for (const CCharCell& cell : first->GetCells())
        if (cell.IsText(formats) && cell.code != kParagraphEndCode)
            shown += cell.code;
    EXPECT_EQ(shown, L"Title");
    // The script is kept for the page's export.
    EXPECT_TRUE(editor.Call<CString>(L"GetHtmlSrc").Contains(L"shiv.js"));
}

TEST_F(HtmlPageImportTest, AHeadingStandsAMarginBelowTheTextBeforeIt)
{
    // The empty line of the heading's top margin, after a paragraph and after the last line of a preformatted block.
    for (const wchar_t* html :
         {L"<p>para</p><h3>Q</h3>", L"<pre>para</pre><h3>Q</h3>", L"<pre><code>para</code></pre><h3>Q</h3>"})
    {
        SCOPED_TRACE(ToUtf8(html));
        editor.Call<bool>(L"NewDocument");
        editor.PutHtml(html);
        EXPECT_TRUE(editor.GetText().StartsWith(L"para\r\n\r\nQ\r\n")) << ToUtf8(editor.GetText());
    }
}

namespace
{
// The faces and sizes of the text, one entry for each character.
std::vector<std::wstring> RunFormats(const CTavoWordDoc& document)
{
    const CCharFormatTable& formats = document.GetCharFormats();
    const CFontTable& fonts = document.GetFonts();
    std::vector<std::wstring> runs;
    for (const CLine* line = document.GetFirstLine(); line; line = CLineList::GetNextLine(line))
        for (const CCharCell& cell : line->GetCells())
            if (cell.IsText(formats) && cell.code > L' ')
            {
                const CCharFormat& format = formats.GetAt(cell.formatIndex);
                runs.push_back(std::wstring(1, cell.code) + L" " + fonts.GetFaceName(format.wideFont).c_str() + L"/" +
                               fonts.GetFaceName(format.latinFont).c_str() + L" " + std::to_wstring(format.wideSize) +
                               L"/" + std::to_wstring(format.latinSize));
            }
    return runs;
}
} // namespace

TEST_F(HtmlPageImportTest, FixedPitchTextTakesTheSmallerSizeOnlyWhereThePageGivesNone)
{
    struct Case
    {
        const wchar_t* html;
        int size;            // twips; 0 for 13/16 of the body text's
        const wchar_t* face; // the Latin face
    };
    const Case cases[] = {
        {L"<p>Body <tt>x</tt> after</p>", 0, L"Courier New"},
        {L"<p>Body <tt><font style=\"font-size:8pt\">x</font></tt> after</p>", 160, L"Courier New"},
        {L"<p>Body <code><font size=5>x</font></code> after</p>", 360, L"Courier New"},
        {L"<p>Body <kbd><span style=\"font-size:12pt\">x</span></kbd> after</p>", 240, L"Courier New"},
        {L"<style>.big {font-size:14pt}</style><p>Body <samp><span class=big>x</span></samp> after</p>", 280,
         L"Courier New"},
        {L"<p>Body <code><font face=Arial>x</font></code> after</p>", 0, L"Arial"},
        // Nested fixed-pitch elements make their text smaller once.
        {L"<p>Body</p><pre><code>x</code></pre><p>after</p>", 0, L"Courier New"},
        {L"<p>Body <tt><code><kbd>x</kbd></code></tt> after</p>", 0, L"Courier New"},
        {L"<p>Body</p><pre><font style=\"font-size:9pt\">x</font></pre><p>after</p>", 180, L"Courier New"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(ToUtf8(test.html));
        editor.Call<bool>(L"NewDocument");
        editor.PutHtml(test.html);
        const CTavoWordDoc& document = editor.GetDocument();
        const CCharFormat* fixed = FormatOf(document, L'x');
        const CCharFormat* body = FormatOf(document, L'B');
        ASSERT_TRUE(fixed && body);
        EXPECT_EQ(fixed->latinSize, test.size ? test.size : MulDiv(body->latinSize, 13, 16));
        EXPECT_EQ(fixed->wideSize, fixed->latinSize);
        EXPECT_EQ(document.GetFonts().GetFaceName(fixed->latinFont), test.face);
        const CCharFormat* after = FormatOf(document, L'f');
        ASSERT_TRUE(after);
        EXPECT_EQ(after->latinSize, body->latinSize);
    }
}

TEST_F(HtmlPageImportTest, TheControlsOwnPageOfFixedPitchTextComesBackInTheSameFacesAndSizes)
{
    const wchar_t* const pages[] = {
        L"<p>Body <tt>tt</tt> and <code>code</code> after</p><pre>pre line</pre>",
        L"<p>Body <tt><font style=\"font-size:8pt\">small</font></tt> <samp><font size=5>big</font></samp></p>",
        L"<p>Body</p><pre><code>nested</code> and <font style=\"font-size:12pt\">given</font></pre>",
    };
    for (const wchar_t* page : pages)
    {
        SCOPED_TRACE(ToUtf8(page));
        editor.Call<bool>(L"NewDocument");
        editor.PutHtml(page);
        // The control writes whole points, and one face for each run.
        CString written = editor.Call<CString>(L"GetHtmlSrc");
        editor.Call<bool>(L"NewDocument");
        editor.PutHtml(written);
        const std::vector<std::wstring> first = RunFormats(editor.GetDocument());
        ASSERT_FALSE(first.empty());
        for (int round = 2; round <= 3; ++round)
        {
            SCOPED_TRACE(round);
            written = editor.Call<CString>(L"GetHtmlSrc");
            editor.Call<bool>(L"NewDocument");
            editor.PutHtml(written);
            EXPECT_EQ(RunFormats(editor.GetDocument()), first);
        }
    }
}
