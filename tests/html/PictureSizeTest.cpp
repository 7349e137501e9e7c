#include "HtmlDocumentFixture.h"
#include "drawing/figure/DrawFigure.h"
#include "framework/core/File.h"
#include "html/reader/HtmlTokenizer.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/util/Charset.h"
#include "support/FileAccessLog.h"

namespace
{
// 1 by 1 pixel, so that every size below is the page's and none the picture's own.
constexpr char kDotGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                                "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
constexpr std::string_view kDotGif(kDotGifBytes, sizeof kDotGifBytes - 1);

std::vector<const CFrame*> Pictures(const CTavoWordDoc& document)
{
    std::vector<const CFrame*> found;
    for (const CFrame& frame : document.GetFloatingFrames())
        if (frame.AsPicture())
            found.push_back(&frame);
    return found;
}
} // namespace

using PictureSizeTest = CHtmlDocumentTest;

TEST_F(PictureSizeTest, APictureTakesTheSizeOfItsBoxNotItsOwn)
{
    CString address = folder.Write(L"dot.gif", kDotGif);
    address.Replace(L'\\', L'/');
    const struct
    {
        std::wstring_view html;
        CSize twips;
    } cases[] = {
        {L"<p><img src=dot.gif width=160 height=144></p>", {2400, 2160}},
        {L"<p><img src=dot.gif width=40></p>", {600, 600}},
        {L"<p><img src=dot.gif height=30></p>", {450, 450}},
        {L"<p><img src=dot.gif style=\"width:160px;height:144px\"></p>", {2400, 2160}},
        {L"<p><img src=dot.gif></p>", {15, 15}},
        // A percentage is of the column, or of the cell.
        {L"<p><img src=dot.gif width=50% height=30></p>", {4252, 450}},
        {L"<table width=400><tr><td><img src=dot.gif width=50% height=20></td></tr></table>", {3000, 300}},
    };
    for (const auto& test : cases)
    {
        CHtmlTestDocument page;
        page.document.SetBaseUrl(folder.PathOf(L"a.htm"));
        ASSERT_TRUE(page.PutHtml(test.html));
        const std::vector<const CFrame*> pictures = Pictures(page.document);
        ASSERT_EQ(pictures.size(), 1u) << WideToUtf8(CString(test.html));
        EXPECT_EQ(pictures[0]->GetRect().Size(), test.twips) << WideToUtf8(CString(test.html));
        EXPECT_FALSE(pictures[0]->AsPicture()->HasLoadFailed());
    }

    // As the workbook converter writes a picture: a shape of the picture type holding its data.
    const CString shape = L"<p>x</p><!--[if gte vml 1]><v:shape id=\"p\" o:spt=\"75\" "
                          L"style='position:absolute;margin-left:10px;margin-top:20px;width:160px;height:144px;"
                          L"z-index:1'><v:imagedata src=\"file:///" +
                          address + L"\"/></v:shape><![endif]-->";
    ASSERT_TRUE(PutHtml(shape));
    const std::vector<const CFrame*> pictures = Pictures(document);
    ASSERT_EQ(pictures.size(), 1u) << WideToUtf8(shape);
    EXPECT_EQ(pictures[0]->GetRect().Size(), CSize(2400, 2160));
    EXPECT_FALSE(pictures[0]->AsPicture()->HasLoadFailed());
}

// A picture that does not load, also one whose address is far longer than any path, is a placeholder of 28 by 30
// pixels that keeps the page's size and its proportions. The import marks it failed, so that drawing it does not look
// for its file again.
TEST_F(PictureSizeTest, APictureThatDoesNotLoadIsAFailedPlaceholder)
{
    const std::wstring longName(40000, L'a');
    const struct
    {
        std::wstring html;
        CSize twips;
        std::wstring_view fileName; // looked for once; empty for a path that no file can have
    } cases[] = {
        {L"<p><img src=missing.gif></p>", {420, 450}, L"missing.gif"},
        {L"<p><img src=missing.gif height=60></p>", {840, 900}, L"missing.gif"},
        {L"<p><img src=\"" + longName + L".gif\" width=56></p>", {840, 900}, L""},
        {L"<p><img src=\"file:///" + longName + L"/x.gif\" width=56 height=10></p>", {840, 150}, L""},
    };
    for (const auto& test : cases)
    {
        const CFileAccessLog log;
        CHtmlTestDocument page;
        page.document.SetBaseUrl(folder.PathOf(L"a.htm"));
        ASSERT_TRUE(page.PutHtml(test.html));
        const std::vector<const CFrame*> pictures = Pictures(page.document);
        ASSERT_EQ(pictures.size(), 1u) << test.html.size();
        CPictureFrame& picture = *const_cast<CFrame*>(pictures[0])->AsPicture();
        EXPECT_TRUE(picture.HasLoadFailed()) << test.html.size();
        EXPECT_EQ(picture.GetRect().Size(), test.twips) << test.html.size();

        // As drawing asks for it.
        EXPECT_FALSE(picture.GetSizedPicture(page.document.GetPictures(), {28, 30}));
        if (!test.fileName.empty())
        {
            EXPECT_EQ(log.PathsNamed(test.fileName).size(), 1u) << WideToUtf8(CString(test.html));
        }
    }
}

// A picture aligned to a side floats there beside the paragraph's text, is written with that alignment, and comes
// back the same; one without an alignment stands in the line.
TEST_F(PictureSizeTest, AnAlignedPictureFloatsBesideTheTextAndGoesOutSo)
{
    const struct
    {
        std::wstring_view align;
        bool floats;
        FloatAlign side;
        std::wstring_view written;
    } cases[] = {
        {L" align=right", true, FloatAlign::Right, L" align=\"right\" "},
        {L" align=left", true, FloatAlign::Left, L" align=\"left\" "},
        {L"", false, FloatAlign::ByOffset, L" t:anchor=on "},
    };
    for (const auto& test : cases)
    {
        const CString html = L"<p>before</p><p><img src=missing.gif width=40 height=30" + CString(test.align) +
                             L">words that flow beside the picture</p>";
        CHtmlTestDocument page;
        page.document.SetBaseUrl(folder.PathOf(L"a.htm"));
        ASSERT_TRUE(page.PutHtml(html));
        const std::vector<const CFrame*> pictures = Pictures(page.document);
        ASSERT_EQ(pictures.size(), 1u) << WideToUtf8(html);
        const CFrame& picture = *pictures[0];
        EXPECT_EQ(picture.IsFloating(), test.floats) << WideToUtf8(html);
        if (test.floats)
        {
            EXPECT_EQ(picture.GetFloatAlign(), test.side) << WideToUtf8(html);
            EXPECT_EQ(picture.GetWrapMode(), WrapMode::Around) << WideToUtf8(html);
            EXPECT_EQ(picture.GetPositionBase(), PositionBase::Paragraph) << WideToUtf8(html);
        }

        const CString written = page.Export(false, true);
        EXPECT_GE(written.Find(test.written), 0) << WideToUtf8(written);
        CHtmlTestDocument second;
        second.document.SetBaseUrl(folder.PathOf(L"a.htm"));
        ASSERT_TRUE(second.PutHtml(written));
        EXPECT_STREQ(second.Export(false, true).c_str(), written.c_str());
    }
}

// A length that no frame reaches, in pixels or as a percentage of the column, once came out of the box's int, and the
// frame's far side overflowed past the place in the line; now each side stops at the longest frame. In the flow a
// width is then fitted to the column, 8504 twips, with the proportions; a height stays at the longest frame. A
// percentage beyond any the document keeps is no size, and the picture keeps its own, one pixel.
TEST_F(PictureSizeTest, APictureLongerThanAnyLengthStopsAtTheLongestFrame)
{
    constexpr int kColumn = 8504, kOnePixel = 15, kAny = -1;
    folder.Write(L"dot.gif", kDotGif);
    const struct
    {
        const wchar_t* html;
        CSize size;
    } cases[] = {
        {L"<p>words <img src=dot.gif width=99999999999 height=30></p>", {kColumn, 1}},
        {L"<p>words <img src=dot.gif width=30 height=99999999999></p>", {30 * kOnePixel, kLongestFrameSide}},
        {L"<p>words <img src=missing.gif width=99999999999></p>", {kColumn, kAny}},
        {L"<p>words <img src=dot.gif width=2147483647% height=2147483647%></p>", {kOnePixel, kOnePixel}},
        // In a cell, which grows with it, the picture keeps its proportions.
        {L"<table><tr><td>words <img src=dot.gif height=99999999999 width=99999999999></td></tr></table>",
         {kAny, kAny}},
    };
    for (const auto& [html, size] : cases)
    {
        SCOPED_TRACE(WideToUtf8(html));
        CHtmlTestDocument page;
        page.document.SetBaseUrl(folder.PathOf(L"a.htm"));
        ASSERT_TRUE(page.PutHtml(html));
        const std::vector<const CFrame*> pictures = Pictures(page.document);
        ASSERT_EQ(pictures.size(), 1u);
        const CRect box = pictures[0]->GetRect();
        EXPECT_GT(box.Width(), 0);
        EXPECT_GT(box.Height(), 0);
        EXPECT_LE(box.Width(), kLongestFrameSide);
        EXPECT_LE(box.Height(), kLongestFrameSide);
        EXPECT_TRUE(size.cx == kAny || box.Width() == size.cx) << box.Width();
        EXPECT_TRUE(size.cy == kAny || box.Height() == size.cy) << box.Height();
        EXPECT_TRUE(size != CSize(kAny, kAny) || box.Width() == box.Height()) << box.Width() << " x " << box.Height();
    }
}

// A picture or a box in the flow that the page makes wider than the column is scaled to the column, 8504 twips, with
// its proportions.
TEST_F(PictureSizeTest, APictureOrBoxWiderThanTheColumnIsFittedToIt)
{
    folder.Write(L"dot.gif", kDotGif);
    const struct
    {
        std::wstring_view html;
        CSize picture;
        int box; // width of the text box, 0 without one
    } cases[] = {
        {L"<p><img src=dot.gif width=1600 height=192></p>", {8504, 1020}, 0},
        {L"<p><img src=dot.gif style=\"width:1600px\"></p>", {8504, 8504}, 0},
        {L"<p><img src=dot.gif width=500 height=60></p>", {7500, 900}, 0},
        // A cell widens to the picture that it holds.
        {L"<table width=50><tr><td><img src=dot.gif width=300 height=60></td></tr></table>", {4500, 900}, 0},
        // A DIV that gives no height is a block of the flow, a box only with one.
        {L"<div style=\"width:1610px\"><img src=dot.gif width=1600 height=192><p>A caption</p></div>", {8504, 1020}, 0},
        {L"<div style=\"width:1610px;height:300px\"><img src=dot.gif width=1600 height=192><p>A caption</p></div>",
         {0, 0},
         8504},
        // In a list item, within its indent, and a picture that does not load.
        {L"<ul><li>item<ul><li><div style=\"width:1610px\"><a href=x><img src=missing.png width=1600 height=805></a>"
         L"<p>A caption</p></div></li></ul></li></ul>",
         {7704, 3876},
         0},
    };
    for (const auto& test : cases)
    {
        CHtmlTestDocument page;
        page.document.SetBaseUrl(folder.PathOf(L"a.htm"));
        ASSERT_TRUE(page.PutHtml(test.html));
        const std::string name = WideToUtf8(CString(test.html));
        const CFrame* box = nullptr;
        for (const CFrame& frame : page.document.GetFloatingFrames())
            box = frame.IsTextBox() ? &frame : box;
        const std::vector<const CFrame*> pictures = Pictures(page.document);
        if (test.box == 0)
        {
            ASSERT_EQ(pictures.size(), 1u) << name;
            EXPECT_EQ(pictures[0]->GetRect().Size(), test.picture) << name;
            continue;
        }
        ASSERT_TRUE(box) << name;
        EXPECT_EQ(box->GetWidth(), test.box) << name;
        // What the box holds fits its text.
        for (const CFrame* picture : pictures)
            EXPECT_LE(picture->GetWidth(), box->GetWidth() - box->GetInsets().left - box->GetInsets().right) << name;
    }
}

// A border as wide as no line can be once overflowed its width in twips.
TEST_F(PictureSizeTest, ABorderWiderThanAnyLineIsReadWhole)
{
    folder.Write(L"dot.gif", kDotGif);
    CHtmlTestDocument page;
    page.document.SetBaseUrl(folder.PathOf(L"a.htm"));
    ASSERT_TRUE(page.PutHtml(L"<p>words <img src=dot.gif width=30 height=30 border=99999999999></p>"));
    const std::vector<const CFrame*> pictures = Pictures(page.document);
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_TRUE(pictures[0]->GetFigure());
    const int width = pictures[0]->GetFigure()->GetLine().GetWidth();
    EXPECT_GT(width, 0);
    EXPECT_LE(width, INT_MAX / 4);
    EXPECT_GE(page.Export(false, true).Find(L"border="), 0);
}

// A picture at a paragraph's start, below a heading, neither takes the heading's format nor passes it on to a paragraph
// typed after it.
TEST_F(PictureSizeTest, APictureBelowAHeadingKeepsTheBodyFormat)
{
    CString address = folder.Write(L"dot.gif", kDotGif);
    address.Replace(L'\\', L'/');
    for (const wchar_t* title : {L"<p><font style=\"font-size:24pt;font-weight:bold\">T</font></p>",
                                 L"<p><b><font size=6>T</font></b></p><p>body</p>"})
    {
        CHtmlTestDocument page;
        ASSERT_TRUE(
            page.PutHtml(CString(title) + L"<p><img src=\"" + address + L"\" width=20 height=20></p><p>after</p>"));
        CLine* line = page.document.GetFirstLine();
        while (line && (line->GetCellCount() == 0 || line->GetFirstCell()->GetKind() != CellKind::Anchor))
            line = line->GetNextInFlow();
        ASSERT_NE(line, nullptr) << title;
        const CCharFormatTable& formats = page.document.GetCharFormats();
        const CCharFormat& anchor = formats.GetAt(line->GetFirstCell()->formatIndex);
        EXPECT_EQ(anchor.wideSize, 10 * kTwipsPerPoint) << title;
        EXPECT_FALSE(anchor.Has(CharAttr::Bold)) << title;

        page.caret.MoveTo(line, 1);
        page.Put(L"\nx");
        const CCharFormat& typed = formats.GetAt(page.caret.GetLine()->GetFirstCell()->formatIndex);
        EXPECT_EQ(typed.wideSize, 10 * kTwipsPerPoint) << title;
        EXPECT_FALSE(typed.Has(CharAttr::Bold)) << title;
    }
}

// A table that follows a floating picture is laid clear of it, not across it where the picture covered its cells.
TEST_F(PictureSizeTest, ATableAfterAFloatingPictureIsNotDrawnUnderIt)
{
    folder.Write(L"dot.gif", kDotGif);
    for (const wchar_t* html :
         {L"<p><img src=dot.gif width=160 height=144 align=left></p><table border=1 width=200><tr><td>cell</td></tr>"
          L"</table><p>after</p>",
          L"<p><img src=dot.gif width=160 height=144 align=left>text</p><table "
          L"border=1><tr><td>cell</td></tr></table>"})
    {
        CHtmlTestDocument page;
        page.document.SetBaseUrl(folder.PathOf(L"a.htm"));
        ASSERT_TRUE(page.PutHtml(html));
        const std::vector<const CFrame*> pictures = Pictures(page.document);
        ASSERT_EQ(pictures.size(), 1u) << WideToUtf8(html);
        const CFrame* table = nullptr;
        for (const CFrame& frame : page.document.GetFloatingFrames())
            if (frame.IsTable())
                table = &frame;
        ASSERT_NE(table, nullptr) << WideToUtf8(html);
        EXPECT_FALSE(table->GetRect().Intersects(pictures[0]->GetRect()))
            << WideToUtf8(html) << " " << table->GetRect().left << "," << table->GetRect().top;
    }
}

// A picture that the page holds in its address, in base64 or in escapes, is drawn from there at its own size or the
// page's, and goes out as a picture made here, in the page's picture folder. What is no picture that the editor
// draws, and an address cut at the reader's length limit, are pictures that did not load.
TEST_F(PictureSizeTest, APictureHeldInItsAddressIsDrawnFromIt)
{
    const std::wstring base64 = L"data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///ywAAAAAAQABAAACAkQBADs=";
    const struct
    {
        std::wstring source;
        std::wstring_view size;
        bool loads;
        CSize twips;
    } cases[] = {
        {base64, L" width=40", true, {600, 600}},
        {L"DATA:image/gif,GIF89a%01%00%01%00%80%00%00%00%00%00%FF%FF%FF%2C%00%00%00%00%01%00%01%00%00%02%02D%01%00;",
         L"",
         true,
         {15, 15}},
        {L"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg'/%3E", L"", false, {420, 450}},
        {L"data:image/gif;base64,R0lGODlh", L"", false, {420, 450}},
        {base64 + std::wstring(CHtmlTokenizer::kMaxValueLength, L'A'), L"", false, {420, 450}},
    };
    for (const auto& test : cases)
    {
        const CString html = L"<p><img src=\"" + CString(test.source) + L"\"" + CString(test.size) + L"></p>";
        SCOPED_TRACE(WideToUtf8(html.Left(120)));
        CHtmlTestDocument page;
        page.document.SetBaseUrl(folder.PathOf(L"a.htm"));
        ASSERT_TRUE(page.PutHtml(html));
        const std::vector<const CFrame*> pictures = Pictures(page.document);
        ASSERT_EQ(pictures.size(), 1u);
        const CPictureFrame& picture = *pictures[0]->AsPicture();
        EXPECT_EQ(picture.HasLoadFailed(), !test.loads);
        EXPECT_EQ(picture.GetRect().Size(), test.twips);
        // The address names no file, to be looked for now or later.
        EXPECT_TRUE(picture.GetSource().IsEmpty());
        if (!test.loads)
            continue;

        const CString written = page.Export(false, true);
        EXPECT_LT(written.Find(L"data:"), 0) << WideToUtf8(written);
        constexpr std::wstring_view kFolder = L"./page.files/";
        const int name = written.Find(CString(kFolder) + L"img");
        ASSERT_GE(name, 0) << WideToUtf8(written);
        const int nameStart = name + static_cast<int>(kFolder.size());
        const CString file = written.Mid(nameStart, written.Find(L'"', nameStart) - nameStart);
        EXPECT_TRUE(file.EndsWith(L".gif")) << WideToUtf8(file);
        EXPECT_TRUE(FileExists(folder.PathOf(L"page.files\\" + file))) << WideToUtf8(file);
    }
}

// A window wider than the paper lays the page out as wide as itself while it is read; a picture wider than the text is
// still fitted to the printed column, 8504 twips, so that the pages that print it hold it. One that does not load keeps
// the page's proportions.
TEST_F(PictureSizeTest, APictureIsFittedToThePrintedColumnInAWideWindow)
{
    HostOptions options;
    options.size = {1400, 700};
    CHostedEditor editor(options);
    editor.PutHtml(L"<p>before</p><ul><li>item<div style=\"width:1610px\"><img src=missing.png width=1600 "
                   L"height=805></div></li></ul><p>after</p>");
    const std::vector<const CFrame*> pictures = Pictures(editor.GetDocument());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetRect().Size(), CSize(8504, 4279));
}
