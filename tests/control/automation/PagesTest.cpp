#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "imaging/codecs/Dib.h"
#include "imaging/codecs/Jpeg.h"
#include "model/format/CharFormat.h"
#include "model/page/PageNumbering.h"
#include "resources/ids/CommandIds.h"
#include "support/HostedEditor.h"
#include "support/OfficeReader.h"
#include "support/Screenshot.h"

#include <regex>
#include <set>

using PagesTest = CEditorTest;

TEST_F(PagesTest, EveryPageBecomesANumberedPicture)
{
    editor.Call(L"InsertPageBreak");
    editor.Call(L"InsertPageBreak");
    EXPECT_EQ(editor.Call<int>(L"SaveAllPageToImage", folder.PathOf(L"missing"), CString(L"p"), 100), 0);
    EXPECT_EQ(editor.Call<int>(L"SaveAllPageToImage", CString(), CString(L"p"), 100), 0);
    EXPECT_EQ(editor.Call<int>(L"SaveAllPageToImage", folder.GetPath(), CString(L"p"), 50), 3);
    EXPECT_EQ(folder.List(), (std::vector<CString>{L"p001.jpg", L"p002.jpg", L"p003.jpg"}));
    EXPECT_EQ(folder.Read(L"p001.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(editor.Call<CString>(L"GetEmfPage", short{3}), L"");
    EXPECT_EQ(editor.Call<CString>(L"GetEmfPage", short{-1}), L"");
}

TEST_F(PagesTest, PrintWithHtmlChangesNothingWithoutItsField)
{
    editor.Type(L"text");
    editor.Call(L"PrintWithHTML", true, CString(L"missing"), CString(L"<p>x</p>"), true, true, true);
    EXPECT_EQ(editor.GetText(), L"text\r\n");
    EXPECT_FALSE(editor.GetControl().IsPrintRestorePending());
    editor.Call(L"PrintWithHTML2", CString(), CString(), true);
    EXPECT_EQ(editor.GetText(), L"text\r\n");
    EXPECT_FALSE(editor.Get<bool>(L"IsProtectUndo"));
}

TEST_F(PagesTest, PageImagesAreTakenInPageLayoutAlsoFromWebLayout)
{
    editor.Call(L"PutString", CString(L"text"));
    editor.Call(L"InsertPageBreak");
    editor.Set(L"IsForceWeb", true);
    ASSERT_TRUE(editor.Get<bool>(L"IsWebMode"));
    // Pages are counted as the page layout has them.
    for (const short page : {short{0}, short{1}})
    {
        const CString metafile = editor.Call<CString>(L"GetEmfPage", page);
        ASSERT_FALSE(metafile.IsEmpty()) << page;
        EXPECT_GT(ReadFileBytes(metafile).value_or(ByteVector()).size(), 0u);
        DeleteFileW(metafile.c_str());
    }
    EXPECT_EQ(editor.Call<CString>(L"GetEmfPage", short{2}), L"");
    EXPECT_TRUE(editor.Call<bool>(L"SavePageToImageFile", 1, folder.PathOf(L"page.jpg"), 100));
    EXPECT_EQ(folder.Read(L"page.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_FALSE(editor.Call<bool>(L"SavePageToImageFile", 3, folder.PathOf(L"none.jpg"), 100));
    EXPECT_TRUE(editor.Get<bool>(L"IsWebMode"));
    EXPECT_EQ(editor.GetText(), L"text\r\n\r\n");
}

TEST_F(PagesTest, SetPageNumberChangesTheNumberingOfTheCurrentPageOnlyWithinRange)
{
    const CScopedValue total(g_bShowTotalPages, false);
    const CPageNumberEntry& entry = *editor.GetDocument().GetPageNumbering().FindEntryForPage(1);
    const CPageNumberEntry before = entry;
    editor.Call(L"SetPageNumber", short{9}, short{0}, true, 5, true, true);
    editor.Call(L"SetPageNumber", short{1}, short{3}, true, 5, true, true);
    editor.Call(L"SetPageNumber", short{1}, short{0}, true, 0, true, true);
    EXPECT_TRUE(entry == before);
    EXPECT_FALSE(g_bShowTotalPages);

    editor.Call(L"SetPageNumber", short{8}, short{2}, true, 7, true, true);
    EXPECT_EQ(entry.startNumber, 7);
    EXPECT_EQ(entry.vertical, PageNumberVertical::Bottom);
    EXPECT_EQ(entry.horizontal, PageNumberHorizontal::Outside);
    EXPECT_EQ(entry.numberFormat, NumberingStyle::LowerRoman);
    EXPECT_EQ(entry.separator, L"-");
    EXPECT_TRUE(entry.IsShown());
    EXPECT_TRUE(g_bShowTotalPages);
    editor.Call(L"SetPageNumber", short{2}, short{1}, false, 1, false, false);
    EXPECT_EQ(entry.vertical, PageNumberVertical::Top);
    EXPECT_EQ(entry.horizontal, PageNumberHorizontal::Center);
    EXPECT_FALSE(entry.IsShown());
    // The number keeps its font.
    EXPECT_EQ(entry.fontSize, before.fontSize);
    EXPECT_EQ(entry.textColor, before.textColor);
    EXPECT_EQ(entry.backColor, before.backColor);
}

namespace
{
// The dark pixels of a picture of a page in the band below its text, where a number at the bottom stands.
int CountInkBelowText(const CString& path)
{
    const ByteVector bytes = ReadFileBytes(path).value_or(ByteVector());
    CImgMemStream stream;
    if (!stream.AttachBuffer(bytes))
        return -1;
    const CDecodedPicture picture = LoadJpegDib(stream);
    const CDib dib(picture.Get());
    if (!dib)
        return -1;
    int ink = 0;
    for (int y = dib.GetHeight() * 9 / 10; y < dib.GetHeight(); ++y)
    {
        for (int x = 0; x < dib.GetWidth(); ++x)
        {
            const RGBQUAD colour = dib.GetColour(x, y);
            ink += colour.rgbRed + colour.rgbGreen + colour.rgbBlue < 3 * 128;
        }
    }
    return ink;
}
} // namespace

// The number is drawn on the pages, and a Word file carries it where another program shows it: in the footer, as
// fields that the reader fills in, with the pages counted from the start number.
TEST_F(PagesTest, ThePageNumberShowsInPicturesOfThePagesAndInSavedWordFiles)
{
    const CScopedValue total(g_bShowTotalPages, g_bShowTotalPages);
    editor.Call(L"PutString", CString(L"first"));
    editor.Call(L"InsertPageBreak");
    editor.Call(L"PutString", CString(L"second"));
    editor.Call(L"InsertPageBreak");
    editor.Call(L"PutString", CString(L"third"));
    ASSERT_EQ(editor.Call<int>(L"GetTotalPage"), 3);
    ASSERT_TRUE(editor.Call<bool>(L"SavePageToImageFile", 1, folder.PathOf(L"plain.jpg"), 100));
    EXPECT_EQ(CountInkBelowText(folder.PathOf(L"plain.jpg")), 0);

    struct Case
    {
        short style;
        int start;
        const char* pageField;
        const char* firstNumber;
    };
    const Case cases[] = {
        {1, 3, R"(<text:page-number style:num-format="I")", R"(style:page-number="3")"},
        {0, 1, "<text:page-number", R"(style:page-number="1")"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.style);
        editor.Call(L"SetPageNumber", short{5}, test.style, true, test.start, true, true);
        for (const int page : {1, 3})
        {
            const CString picture = folder.PathOf(L"page" + CString::FromInt(page) + L".jpg");
            ASSERT_TRUE(editor.Call<bool>(L"SavePageToImageFile", page, picture, 100));
            EXPECT_GT(CountInkBelowText(picture), 20) << page;
        }

        ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"numbered.doc"), CString(L"DOC")));
        if (!HasOfficeReader())
            GTEST_SKIP() << "LibreOffice is not installed: no independent reader to check the saved file with";
        const std::optional<std::string> flat = ConvertWithOffice(folder, L"numbered.doc", "fodt", L".fodt");
        ASSERT_TRUE(flat);
        const size_t from = flat->find("<style:footer>");
        const std::string footer =
            from == std::string::npos ? std::string() : flat->substr(from, flat->find("</style:footer>", from) - from);
        EXPECT_NE(footer.find(test.pageField), std::string::npos) << footer;
        EXPECT_NE(footer.find("<text:page-count"), std::string::npos) << footer;
        // The reader may set each field and the text around it in spans of their own.
        const std::string unspanned = std::regex_replace(footer, std::regex("</?text:span[^>]*>"), "");
        EXPECT_NE(unspanned.find("- <text:page-number"), std::string::npos) << footer;
        EXPECT_NE(flat->find(test.firstNumber), std::string::npos);
        EXPECT_NE(flat->find("third"), std::string::npos);
    }
}

namespace
{
bool InOrder(const CString& text, std::initializer_list<const wchar_t*> parts)
{
    int from = 0;
    for (const wchar_t* part : parts)
    {
        from = text.Find(part, from);
        if (from < 0)
            return false;
    }
    return true;
}
} // namespace

TEST_F(PagesTest, APreviewWithHeadAndTailGivesBackTheDocumentAsItWas)
{
    const CString path = folder.PathOf(L"named.tvd");
    editor.Type(L"text");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", path, CString(L"TVD")));
    editor.Set(L"CurrentFileName", path);
    editor.Type(L" unsaved");
    editor.Set(L"ZoomFactor", 75);
    ASSERT_TRUE(editor.Get<bool>(L"IsDirty"));

    editor.Call(L"PrintWithHTML2", CString(L"<p>head</p>"), CString(L"<p>tail</p>"), true);
    ASSERT_TRUE(editor.GetView().IsPreview());
    EXPECT_TRUE(InOrder(editor.GetText(), {L"head", L"text unsaved", L"tail"})) << ToUtf8(editor.GetText());
    // A second print while the preview shows is refused.
    editor.Call(L"PrintWithHTML2", CString(L"<p>again</p>"), CString(), true);
    EXPECT_FALSE(editor.GetText().Contains(L"again"));

    EXPECT_TRUE(editor.Call<bool>(L"ExecuteMenu", static_cast<int>(ID_PREVIEW_CLOSE)));
    EXPECT_FALSE(editor.GetView().IsPreview());
    EXPECT_EQ(editor.GetText(), L"text unsaved\r\n");
    EXPECT_EQ(editor.Get<CString>(L"CurrentFileName"), path);
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
    EXPECT_EQ(editor.Get<int>(L"ZoomFactor"), 75);
    EXPECT_FALSE(editor.Get<bool>(L"IsProtectUndo"));
    EXPECT_FALSE(editor.GetControl().IsPrintRestorePending());
}

TEST_F(PagesTest, APreviewWithHtmlAtAFieldTakesItOutAgain)
{
    editor.Type(L"before\n");
    ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"cover"), CString(L"here"), false, true));
    const CString text = editor.GetText();

    editor.Call(L"PrintWithHTML", true, CString(L"cover"), CString(L"<p>inserted</p>"), false, false, false);
    ASSERT_TRUE(editor.GetView().IsPreview());
    EXPECT_TRUE(InOrder(editor.GetText(), {L"before", L"inserted", L"here"})) << ToUtf8(editor.GetText());

    EXPECT_TRUE(editor.Call<bool>(L"ExecuteMenu", static_cast<int>(ID_PREVIEW_CLOSE)));
    EXPECT_EQ(editor.GetText(), text);
    EXPECT_TRUE(editor.Call<bool>(L"FieldExist", CString(L"cover")));
    EXPECT_FALSE(editor.GetControl().IsPrintRestorePending());
}

// Each effect puts copies in the text colour beside the number, which is then drawn in the background colour.
TEST_F(PagesTest, ANumberInReliefShowsTheCopiesOfEveryEffectItHas)
{
    constexpr COLORREF kInk = RGB(200, 0, 0);
    // Smoothed edges of the copies are mixed with the paper.
    constexpr int kInkContrast = 50;
    editor.Set(L"ZoomFactor", 25);
    CPageNumberEntry& entry = *editor.GetDocument().GetPageNumbering().GetEntry(0);
    entry.SetShown(true);
    entry.textColor = kInk;
    entry.fontSize = 2400;

    const auto inkAt = [&](CharAttrs style) {
        entry.fontStyle = style;
        editor.GetViewWindow().Invalidate();
        const CScreenshot view = editor.CaptureView();
        std::set<std::pair<int, int>> ink;
        for (int y = 0; y < view.GetBounds().bottom; ++y)
        {
            for (int x = 0; x < view.GetBounds().right; ++x)
            {
                if (const COLORREF colour = view.At({x, y}); GetRValue(colour) - GetGValue(colour) > kInkContrast)
                    ink.emplace(x, y);
            }
        }
        return ink;
    };
    const std::set<std::pair<int, int>> emboss = inkAt(CharAttr::Emboss), engrave = inkAt(CharAttr::Engrave);
    const std::set<std::pair<int, int>> both = inkAt(CharAttrs(CharAttr::Emboss) | CharAttr::Engrave);
    ASSERT_FALSE(emboss.empty());
    ASSERT_NE(emboss, engrave);
    std::set<std::pair<int, int>> either = emboss;
    either.insert(engrave.begin(), engrave.end());
    EXPECT_EQ(both, either);
}
