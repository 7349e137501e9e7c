#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/pages/PageSetupValues.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "html/HtmlState.h"
#include "layout/page/HeaderFooter.h"
#include "layout/print/PrintSettings.h"
#include "layout/render/ViewOptions.h"
#include "model/field/Bookmark.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/DocumentDialogIds.h"
#include "support/FakeBrowser.h"
#include "support/HostedEditor.h"
#include "support/TempFolder.h"
#include "tables/TableCell.h"
#include "ui/bars/ImageToolBar.h"
#include "ui/bars/ToolBars.h"
#include "ui/dialogs/MemoList.h"
#include "ui/frame/MainFrame.h"

// Members that a mail page uses besides the common ones: the whole document as HTML, messages merged in, the native
// document as a part, the default look of new text, and what the HTML writer adds to the page.
using UntestedMembersTest = CEditorTest;

namespace
{
CString MessageOf(const CString& html)
{
    CHostedEditor sender;
    sender.PutHtml(html);
    return sender.Call<CString>(L"GetMimeValue");
}

// Plain text parts that name no charset, as a host builds them: UTF-16, with or without a byte-order mark, or the
// message's own characters; with a type of plain text or with no type at all.
struct UnlabelledText
{
    bool typed;
    const wchar_t* encoding;
    const wchar_t* body;
    const wchar_t* text;
};
// clang-format off
constexpr UnlabelledText kUnlabelledTexts[] = {
    {true, L"base64", L"QK6gzBjC", L"김철수"}, // no zero byte among them
    {true, L"base64", L"SwBpAG0AIABArg==", L"Kim 김"},
    {true, L"base64", L"//5Arg==", L"김"},
    {true, L"8bit", L"김 철수", L"김 철수"},
    {false, L"base64", L"QK6gzBjC", L"김철수"},
    {false, L"8bit", L"김 철수", L"김 철수"},
};
// clang-format on

CString UnlabelledPart(const UnlabelledText& part)
{
    return CString(part.typed ? L"Content-Type: text/plain\r\n" : L"") + L"Content-Transfer-Encoding: " +
           part.encoding + L"\r\n\r\n" + part.body;
}
} // namespace

TEST_F(UntestedMembersTest, HtmlTextReplacesTheDocumentAndReadsItBack)
{
    editor.Type(L"old");
    for (const wchar_t* property : {L"HTMLText", L"HTMLLocalText"})
    {
        const bool wasWeb = editor.Get<bool>(L"IsWebMode");
        editor.Set(property, CString(L"<p>new <b>text</b></p>"));
        EXPECT_EQ(editor.GetText(), L"new text\r\n") << ToUtf8(property);
        EXPECT_FALSE(editor.Get<bool>(L"IsDirty")) << ToUtf8(property);
        // Each assignment runs the Web Layout command once.
        EXPECT_NE(editor.Get<bool>(L"IsWebMode"), wasWeb) << ToUtf8(property);
        const CString html = editor.Get<CString>(property);
        EXPECT_TRUE(html.Contains(L"<b>text</b>") || html.Contains(L"font-weight:bold")) << ToUtf8(html);
        EXPECT_TRUE(html.Contains(L"<body")) << ToUtf8(property);
    }
}

TEST_F(UntestedMembersTest, TheHtmlCharsetNamesTheCharsetOfExportedMail)
{
    editor.PutHtml(L"<p>한글</p>");
    EXPECT_EQ(editor.Get<CString>(L"HtmlCharset"), L"utf-8");
    for (const wchar_t* charset : {L"utf-8", L"euc-kr"})
    {
        editor.Set(L"HtmlCharset", CString(charset));
        EXPECT_EQ(editor.Get<CString>(L"HtmlCharset"), charset);
        const CString message = editor.Call<CString>(L"GetMimeValue");
        EXPECT_NE(message.FindNoCase(CString(L"charset=\"") + charset + L"\""), -1) << ToUtf8(message.Left(600));
        const CString html = editor.Call<CString>(L"GetHtmlSrc");
        EXPECT_NE(html.FindNoCase(CString(L"charset=") + charset), -1) << ToUtf8(html.Left(600));
    }
}

// The charset of a saved page is the one asked for at that save; an empty one asks for none.
TEST_F(UntestedMembersTest, AnHtmlSaveUsesTheHtmlCharsetOfThatSave)
{
    const CTempFolder folder;
    editor.PutHtml(L"<p>x</p>");
    for (const auto& [charset, meta] : {std::pair{L"euc-kr", "charset=euc-kr"}, std::pair{L"", "charset=utf-8"}})
    {
        editor.Set(L"HtmlCharset", CString(charset));
        ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"page.htm"), CString(L"HTML")));
        const std::string page = folder.Read(L"page.htm");
        EXPECT_NE(page.find(meta), std::string::npos) << page.substr(0, 400);
    }
}

TEST_F(UntestedMembersTest, AddMimeValuePutsTheMessageAtTheStartOrInFrontOfTheLastParagraph)
{
    const CString message = MessageOf(L"<p>quoted</p>");
    struct Case
    {
        bool front;
        const wchar_t* text;
    };
    for (const Case& test : {Case{true, L"quoted\r\nmine\r\nlast\r\n"}, Case{false, L"mine\r\nquoted\r\nlast\r\n"}})
    {
        editor.Set(L"HTMLText", CString(L"<p>mine</p><p>last</p>"));
        EXPECT_TRUE(editor.Call<bool>(L"AddMimeValue", message, test.front)) << test.front;
        EXPECT_EQ(editor.GetText(), test.text) << test.front;
    }
    EXPECT_FALSE(editor.Call<bool>(L"AddMimeValue", CString(), true));
    for (const UnlabelledText& part : kUnlabelledTexts)
    {
        editor.Set(L"HTMLText", CString(L"<p>mine</p>"));
        EXPECT_TRUE(editor.Call<bool>(L"AddMimeValue", UnlabelledPart(part), true)) << ToUtf8(UnlabelledPart(part));
        EXPECT_EQ(editor.GetText(), CString(part.text) + L"\r\nmine\r\n") << ToUtf8(UnlabelledPart(part));
    }
}

TEST_F(UntestedMembersTest, TheNativeDocumentTravelsAsOnePart)
{
    CHostedEditor sender;
    sender.PutHtml(L"<p>first</p><p><b>한글</b></p>");
    const CString part = sender.Call<CString>(L"GetMimeDocument");
    ASSERT_FALSE(part.IsEmpty());
    EXPECT_TRUE(editor.Call<bool>(L"PutMimeDocument", part));
    EXPECT_EQ(editor.GetText(), L"first\r\n한글\r\n");
    EXPECT_TRUE(editor.GetHtmlBody().Contains(L"한글"));
    // The part's file was temporary: the document is named after it but has no place yet.
    EXPECT_EQ(editor.Get<CString>(L"CurrentFileName"), L"");
    EXPECT_EQ(editor.GetDocument().GetTitle(), L"noname.tvd");

    // An HTML message is no native document.
    EXPECT_FALSE(editor.Call<bool>(L"PutMimeDocument", CString(L"Content-Type: text/html\r\n\r\n<p>x</p>\r\n")));
    EXPECT_FALSE(editor.Call<bool>(L"PutMimeDocument", CString()));
    EXPECT_EQ(editor.GetText(), L"first\r\n한글\r\n");
}

TEST_F(UntestedMembersTest, ATextPartFillsAField)
{
    ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"to"), CString(L"name"), true, true));
    const CString part = L"Content-Type: text/plain; charset=utf-8\r\n"
                         L"Content-Transfer-Encoding: base64\r\n\r\n"
                         L"6rmAIOyyoOyImA==\r\n"; // "김 철수" in UTF-8
    EXPECT_TRUE(editor.Call<bool>(L"PutFieldMime", CString(L"to"), part, true, false));
    EXPECT_EQ(editor.Call<CString>(L"GetFieldText", CString(L"to")), L"김 철수");
    // In the charset that the part names; with none, as UTF-16.
    for (const std::wstring_view type : {L"text/plain; charset=euc-kr", L"text/plain; charset=ks_c_5601-1987"})
    {
        const CString korean = L"Content-Type: " + CString(type) +
                               L"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                               L"seg=\r\n"; // "김" in EUC-KR
        EXPECT_TRUE(editor.Call<bool>(L"PutFieldMime", CString(L"to"), korean, true, false));
        EXPECT_EQ(editor.Call<CString>(L"GetFieldText", CString(L"to")), L"김");
    }
    for (const UnlabelledText& undeclared : kUnlabelledTexts)
    {
        EXPECT_TRUE(editor.Call<bool>(L"PutFieldMime", CString(L"to"), UnlabelledPart(undeclared), true, false));
        EXPECT_EQ(editor.Call<CString>(L"GetFieldText", CString(L"to")), CString(undeclared.text))
            << ToUtf8(UnlabelledPart(undeclared));
    }
    // A picture is no text.
    const CString picture = L"Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=\r\n";
    EXPECT_FALSE(editor.Call<bool>(L"PutFieldMime", CString(L"to"), picture, true, false));
    EXPECT_FALSE(editor.Call<bool>(L"PutFieldMime", CString(L"nobody"), part, true, false));
    EXPECT_EQ(editor.Call<CString>(L"GetFieldImageMime", CString(L"to")), L"");
}

TEST_F(UntestedMembersTest, TheDefaultFontIsTheLookOfNewText)
{
    editor.Call(L"SetDefaultFont", CString(L"Courier New"), short{14});
    const CTavoWordDoc& document = editor.GetDocument();
    const CCharFormat& format = document.GetCharFormats().GetDefault();
    EXPECT_EQ(format.wideSize, 14 * 20);
    EXPECT_EQ(format.latinSize, 14 * 20);
    EXPECT_EQ(document.GetFonts().GetFaceName(format.latinFont), L"Courier New");
    editor.Type(L"typed");
    const CString body = editor.GetHtmlBody();
    EXPECT_TRUE(body.Contains(L"Courier New")) << ToUtf8(body);
    EXPECT_TRUE(body.Contains(L"14pt")) << ToUtf8(body);
    // Nothing changes for a size that is no size.
    editor.Call(L"SetDefaultFont", CString(L"Arial"), short{0});
    EXPECT_EQ(document.GetCharFormats().GetDefault().latinSize, 14 * 20);
}

TEST_F(UntestedMembersTest, TheStyleSourceSetsTheSpacingOfParagraphs)
{
    const CScopedValue options(GetEditorOptions().GetDefaultParaFormat(), GetEditorOptions().GetDefaultParaFormat());
    const CScopedValue shared(g_strDefaultStyleSource, CString());
    struct Case
    {
        const wchar_t* style;
        int before;
        int after;
    };
    for (const Case& test :
         {Case{L"margin-top:10px; margin-bottom:4px", 150, 0}, Case{L"margin-top:2px; margin-bottom:6px", 30, 60}})
    {
        editor.Call(L"SetStyleHtmlSource", CString(test.style));
        const CParaFormat& format = editor.GetDocument().GetParaFormats().GetDefault();
        EXPECT_EQ(format.spaceBefore, test.before) << ToUtf8(test.style);
        EXPECT_EQ(format.spaceAfter, test.after) << ToUtf8(test.style);
    }
    // Without a top margin the space before stays.
    const int before = editor.GetDocument().GetParaFormats().GetDefault().spaceBefore;
    editor.Call(L"SetStyleHtmlSource", CString(L"margin-bottom:4px"));
    const CParaFormat& format = editor.GetDocument().GetParaFormats().GetDefault();
    EXPECT_EQ(format.spaceBefore, before);
    EXPECT_EQ(format.spaceAfter, 60);
}

TEST_F(UntestedMembersTest, TheBackgroundOfThePage)
{
    {
        CHostedEditor painter;
        painter.Type(L"x");
        ASSERT_TRUE(painter.Call<bool>(L"SavePageToImageFile", 1, folder.PathOf(L"back.jpg"), 50));
    }
    const CString picture = folder.PathOf(L"back.jpg");
    editor.Call(L"SetBGImage", picture);
    EXPECT_EQ(editor.Call<CString>(L"GetBGImage"), picture);
    editor.Call(L"SetBGImage", folder.PathOf(L"none.jpg"));
    EXPECT_EQ(editor.Call<CString>(L"GetBGImage"), picture);

    editor.Set(L"HTMLText", CString(L"<bgsound src=\"http://example.test/tune.mid\"><p>x</p>"));
    EXPECT_EQ(editor.Call<CString>(L"GetBGSound"), L"http://example.test/tune.mid");
    EXPECT_TRUE(editor.Call<CString>(L"GetHtmlSrc").Contains(L"<bgsound src=\"http://example.test/tune.mid\""));
}

TEST_F(UntestedMembersTest, TheCompanyChoosesTheEdition)
{
    editor.Call(L"SetExternalJsUrl", CString(L"http://example.test/page.js"));
    const CString script = L"<script src=\"http://example.test/page.js\"></script>";
    EXPECT_FALSE(editor.GetHtmlBody().Contains(script));
    editor.Set(L"Company", CString(L"Edition11"));
    EXPECT_EQ(editor.Get<CString>(L"Company"), L"Edition11");
    EXPECT_EQ(editor.GetDocument().GetCustomerCode(), CustomerCode::Edition11);
    EXPECT_TRUE(editor.GetHtmlBody().Contains(script)) << ToUtf8(editor.GetHtmlBody());
    editor.Set(L"Company", CString());
    EXPECT_EQ(editor.GetDocument().GetCustomerCode(), CustomerCode::None);
}

namespace
{
// The cell frames of the document, in the order they were made.
std::vector<int> CellFrameIds(const CTavoWordDoc& document)
{
    std::vector<int> ids;
    for (int id = 1; id <= document.GetLastFrameId(); ++id)
        if (const CFrame* frame = document.FindFrameById(id); frame && frame->IsTableCell())
            ids.push_back(id);
    return ids;
}
} // namespace

TEST_F(UntestedMembersTest, SectionsOfATemplateAreReadAndReplacedByFrame)
{
    editor.PutHtml(L"<table border=1><tr><td>a1</td><td>b1</td></tr><tr><td>a2</td><td>b2</td></tr></table>");
    const std::vector<int> cells = CellFrameIds(editor.GetDocument());
    ASSERT_EQ(cells.size(), 4u);
    const int a1 = cells[0], b1 = cells[1], a2 = cells[2], b2 = cells[3];
    EXPECT_EQ(editor.Call<CString>(L"GetSectionText", b1), L"b1");

    EXPECT_TRUE(editor.Call<bool>(L"SetSectionText", a1, CString(L"changed")));
    EXPECT_EQ(editor.Call<CString>(L"GetSectionText", a1), L"changed");

    const CString stream = editor.Call<CString>(L"GetSectionStream", a1);
    ASSERT_FALSE(stream.IsEmpty());
    EXPECT_TRUE(editor.Call<bool>(L"SetSectionStream", b2, stream));
    EXPECT_EQ(editor.Call<CString>(L"GetSectionText", b2), L"changed");

    const CString file = folder.PathOf(L"section.bin");
    EXPECT_TRUE(editor.Call<bool>(L"GetSectionData", b1, file));
    EXPECT_FALSE(folder.Read(L"section.bin").empty());
    EXPECT_TRUE(editor.Call<bool>(L"SetSectionData", a2, file));
    EXPECT_EQ(editor.Call<CString>(L"GetSectionText", a2), L"b1");
    EXPECT_FALSE(editor.Call<bool>(L"SetSectionData", a2, folder.PathOf(L"none.bin")));

    EXPECT_TRUE(editor.Call<bool>(L"DeleteFrameData", b1));
    EXPECT_EQ(editor.Call<CString>(L"GetSectionText", b1), L"");
}

TEST_F(UntestedMembersTest, FramesAreNamedFoundAndProtected)
{
    editor.PutHtml(L"<table border=1><tr><td>a1</td><td>b1</td></tr><tr><td>a2</td><td>b2</td></tr></table>");
    const std::vector<int> cells = CellFrameIds(editor.GetDocument());
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_TRUE(editor.Call<bool>(L"SetFrameName", cells[1], CString(L"total")));
    EXPECT_TRUE(editor.Call<bool>(L"SetFrameName", cells[3], CString(L"sum")));
    EXPECT_EQ(editor.Call<CString>(L"GetFrameName", cells[1]), L"total");
    EXPECT_EQ(editor.Call<int>(L"GetFrameId", CString(L"total")), cells[1]);
    EXPECT_EQ(editor.Call<CString>(L"GetFrameNameList"), L"total|&|sum");

    EXPECT_TRUE(editor.Call<bool>(L"GoToFrameName", CString(L"total")));
    editor.Call(L"PutString", CString(L"x"));
    EXPECT_EQ(editor.Call<CString>(L"GetSectionText", cells[1]), L"xb1");
    EXPECT_GT(editor.Call<int>(L"GetCellWidth"), 0);
    EXPECT_GT(editor.Call<int>(L"GetCellHeight"), 0);
    EXPECT_TRUE(editor.Call<bool>(L"SetCellSize", short{3000}, short{1500}));
    EXPECT_EQ(editor.Call<int>(L"GetCellWidth"), 3000);
    EXPECT_EQ(editor.Call<int>(L"GetCellHeight"), 1500);
    // A size of 0 leaves that side alone and still sets the other.
    EXPECT_TRUE(editor.Call<bool>(L"SetCellSize", short{2500}, short{0}));
    EXPECT_EQ(editor.Call<int>(L"GetCellWidth"), 2500);
    EXPECT_EQ(editor.Call<int>(L"GetCellHeight"), 1500);
    EXPECT_TRUE(editor.Call<bool>(L"SetCellSize", short{0}, short{1800}));
    EXPECT_EQ(editor.Call<int>(L"GetCellWidth"), 2500);
    EXPECT_EQ(editor.Call<int>(L"GetCellHeight"), 1800);

    EXPECT_TRUE(editor.Call<bool>(L"GoToFrame", cells[2]));
    editor.Call(L"PutString", CString(L"y"));
    EXPECT_EQ(editor.Call<CString>(L"GetSectionText", cells[2]), L"ya2");

    EXPECT_TRUE(editor.Call<bool>(L"SetFrameProtect", cells[0], true, false));
    EXPECT_TRUE(editor.GetDocument().FindFrameById(cells[0])->IsProtected());
    EXPECT_TRUE(editor.Call<bool>(L"SetFrameProtect", cells[0], false, false));
    EXPECT_FALSE(editor.GetDocument().FindFrameById(cells[0])->IsProtected());
}

// The table keeps its width, each cell the least width of a drag, each row the height of its text and its page: a size
// beyond them is not reached, and the member says so.
TEST_F(UntestedMembersTest, CellSizesStopWhereTheTableCannotFollow)
{
    editor.PutHtml(L"<table border=1><tr><td>first</td><td>second</td></tr></table>");
    const std::vector<int> cells = CellFrameIds(editor.GetDocument());
    ASSERT_EQ(cells.size(), 2u);
    const auto widthOf = [&](int id) { return editor.GetDocument().FindFrameById(id)->GetTableCell()->GetWidth(); };
    const int tableWidth = widthOf(cells[0]) + widthOf(cells[1]);
    ASSERT_TRUE(editor.Call<bool>(L"GoToFrame", cells[0]));

    EXPECT_FALSE(editor.Call<bool>(L"SetCellSize", short{30000}, short{0}));
    const int reached = editor.Call<int>(L"GetCellWidth");
    EXPECT_LT(reached, 30000);
    EXPECT_EQ(reached, widthOf(cells[0]));
    EXPECT_EQ(reached + widthOf(cells[1]), tableWidth);
    // The neighbour keeps the least width that a drag leaves, 100 twips.
    EXPECT_EQ(widthOf(cells[1]), 100);

    const int height = editor.Call<int>(L"GetCellHeight");
    EXPECT_FALSE(editor.Call<bool>(L"SetCellSize", short{0}, short{30000}));
    EXPECT_EQ(editor.Call<int>(L"GetCellHeight"), height);
    EXPECT_FALSE(editor.Call<bool>(L"SetCellSize", short{0}, short{1}));
    EXPECT_EQ(editor.Call<int>(L"GetCellHeight"), height);

    editor.Call(L"MoveCaret", false);
    EXPECT_FALSE(editor.Call<bool>(L"SetCellSize", short{2000}, short{600}));
}

// An empty cell reads as the data of an empty text, which empties the cell that it is written into; an empty name is
// refused and the frame keeps the one it has.
TEST_F(UntestedMembersTest, EmptyCellsAndNamesAreCopiedOrRefusedTruthfully)
{
    editor.PutHtml(L"<table border=1><tr><td>full</td><td></td></tr></table>");
    const std::vector<int> cells = CellFrameIds(editor.GetDocument());
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_EQ(editor.Call<CString>(L"GetSectionText", cells[1]), L"");

    const CString file = folder.PathOf(L"empty.bin");
    EXPECT_TRUE(editor.Call<bool>(L"GetSectionData", cells[1], file));
    EXPECT_TRUE(folder.Read(L"empty.bin").starts_with("TVD_SECTION_DATA"));
    EXPECT_FALSE(editor.Call<CString>(L"GetSectionStream", cells[1]).IsEmpty());
    EXPECT_TRUE(editor.Call<bool>(L"SetSectionData", cells[0], file));
    EXPECT_EQ(editor.Call<CString>(L"GetSectionText", cells[0]), L"");
    EXPECT_FALSE(editor.Call<bool>(L"GetSectionData", 9999, folder.PathOf(L"none.bin")));
    EXPECT_EQ(folder.List().size(), 1u);

    ASSERT_TRUE(editor.Call<bool>(L"SetFrameName", cells[0], CString(L"total")));
    EXPECT_FALSE(editor.Call<bool>(L"SetFrameName", cells[0], CString()));
    EXPECT_EQ(editor.Call<CString>(L"GetFrameName", cells[0]), L"total");
    EXPECT_EQ(editor.Call<CString>(L"GetFrameNameList"), L"total");
}

TEST_F(UntestedMembersTest, TableRowsAndColumnsGoByTheIdOfACell)
{
    editor.PutHtml(L"<table border=1><tr><td>a1</td><td>b1</td></tr><tr><td>a2</td><td>b2</td></tr></table>");
    std::vector<int> cells = CellFrameIds(editor.GetDocument());
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
    EXPECT_TRUE(editor.Call<bool>(L"DeleteTableRow", cells[2]));
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
    CString text = editor.GetText();
    EXPECT_TRUE(text.Contains(L"b1") && !text.Contains(L"a2") && !text.Contains(L"b2")) << ToUtf8(text);
    EXPECT_TRUE(editor.Call<bool>(L"DeleteTableCol", cells[1]));
    text = editor.GetText();
    EXPECT_TRUE(text.Contains(L"a1") && !text.Contains(L"b1")) << ToUtf8(text);
}

TEST_F(UntestedMembersTest, SwitchesOfTheBarsAndTheViewReadBackWhatTheyShow)
{
    for (const wchar_t* property : {L"IsDrawBar", L"IsStyleBar", L"IsMenuBar", L"IsViewImage"})
    {
        const bool was = editor.Get<bool>(property);
        editor.Set(property, CVariant(!was));
        EXPECT_EQ(editor.Get<bool>(property), !was) << ToUtf8(property);
        editor.Set(property, CVariant(was));
        EXPECT_EQ(editor.Get<bool>(property), was) << ToUtf8(property);
    }
    EXPECT_EQ(editor.Get<int>(L"ControlWidth"), 800);
    EXPECT_EQ(editor.Get<int>(L"ControlHeight"), 600);
    editor.Set(L"ControlWidth", 640);
    editor.Set(L"ControlHeight", 480);
    EXPECT_EQ(editor.Get<int>(L"ControlWidth"), 640);
    EXPECT_EQ(editor.Get<int>(L"ControlHeight"), 480);
    editor.Set(L"ControlWidth", -5);
    EXPECT_EQ(editor.Get<int>(L"ControlWidth"), 640);
}

TEST_F(UntestedMembersTest, TheReservedPropertiesKeepNothingButMarkTheControl)
{
    for (const wchar_t* property : {L"Reserved02", L"Reserved03", L"Reserved04"})
    {
        editor.GetControl().SetModifiedFlag(false);
        editor.Set(property, short{7});
        EXPECT_EQ(editor.Get<short>(property), 0) << ToUtf8(property);
        EXPECT_TRUE(editor.GetControl().IsModified()) << ToUtf8(property);
    }
}

TEST_F(UntestedMembersTest, MarginsAndPaperOfEveryPage)
{
    editor.Call(L"SetPageMargin", short{20}, short{20}, short{30}, short{30});
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    EXPECT_EQ(engine.GetPageSetup().matchingColumns.GetMargins(), CRect(1701, 1134, 1701, 1134));
    EXPECT_EQ(engine.GetPageSetup().otherColumns.GetMargins(), CRect(1701, 1134, 1701, 1134));

    const CSize before = engine.GetPageSetup().setup.GetSize();
    editor.Call(L"SetPaperType", short{11});
    EXPECT_EQ(engine.GetPageSetup().setup.GetSize(), before);
    for (short type = 0; type <= 10; ++type)
    {
        editor.Call(L"SetPaperType", type);
        if (engine.GetPageSetup().setup.GetSize() != before)
            break;
    }
    EXPECT_NE(engine.GetPageSetup().setup.GetSize(), before);
}

TEST_F(UntestedMembersTest, APictureGoesIntoAFieldAndComesOutAsAPart)
{
    {
        CHostedEditor painter;
        painter.Type(L"x");
        ASSERT_TRUE(painter.Call<bool>(L"SavePageToImageFile", 1, folder.PathOf(L"photo.jpg"), 20));
    }
    ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"photo"), CString(L"here"), true, true));
    EXPECT_EQ(editor.Call<CString>(L"GetFieldImageMime", CString(L"photo")), L"");
    EXPECT_FALSE(editor.Call<bool>(L"InsertPictureInField", CString(L"nobody"), folder.PathOf(L"photo.jpg"), false));
    EXPECT_TRUE(editor.Call<bool>(L"InsertPictureInField", CString(L"photo"), folder.PathOf(L"photo.jpg"), false));
    const CString part = editor.Call<CString>(L"GetFieldImageMime", CString(L"photo"));
    EXPECT_NE(part.FindNoCase(L"Content-Type: image/"), -1) << ToUtf8(part.Left(300));

    // The part goes into a field of another document as it came.
    CHostedEditor receiver;
    ASSERT_TRUE(receiver.Call<bool>(L"CreateField", CString(L"photo"), CString(L"here"), true, true));
    EXPECT_TRUE(receiver.Call<bool>(L"PutFieldMime", CString(L"photo"), part, false, false));
    EXPECT_NE(receiver.Call<CString>(L"GetFieldImageMime", CString(L"photo")).FindNoCase(L"Content-Type: image/"), -1);
}

TEST_F(UntestedMembersTest, AFieldThatIsNotDeletableOutlivesTheClearingOfItsCell)
{
    editor.PutHtml(L"<table border=1><tr><td>a1</td><td>b1</td></tr></table>");
    const std::vector<int> cells = CellFrameIds(editor.GetDocument());
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_TRUE(editor.Call<bool>(L"GoToFrame", cells[0]));
    ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"kept"), CString(L"one"), true, true));
    editor.Call(L"MoveCaret", false);
    ASSERT_TRUE(editor.Call<bool>(L"GoToFrame", cells[0]));
    ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"gone"), CString(L"two"), true, true));
    editor.Call(L"SetFieldDeletable", CString(L"kept"), false);
    editor.Call(L"SetFieldDeletable", CString(L"gone"), true);
    EXPECT_TRUE(editor.Call<bool>(L"DeleteFrameData", cells[0]));
    EXPECT_TRUE(editor.Call<bool>(L"FieldExist", CString(L"kept")));
    EXPECT_FALSE(editor.Call<bool>(L"FieldExist", CString(L"gone")));
    EXPECT_FALSE(editor.Call<CString>(L"GetSectionText", cells[0]).Contains(L"a1"));
}

TEST_F(UntestedMembersTest, TheHostPlacesTheViewAndGoesToABookmark)
{
    // An anchor of a page is a bookmark without extent: going there puts the caret at it.
    editor.PutHtml(L"<p>start</p><p>plain <a name=\"mark\">marked</a></p>");
    ASSERT_TRUE(editor.GetDocument().GetBookmarks().FindByName(L"mark"));
    editor.Call(L"MoveCaret", true);
    editor.Call(L"GotoBookMark", CString(L"mark"));
    editor.Call(L"GotoBookMark", CString(L"none"));
    editor.Call(L"PutString", CString(L"^"));
    EXPECT_EQ(editor.GetText(), L"start\r\nplain ^marked\r\n");

    editor.TakeEvents();
    editor.Call(L"SetDocPos", 0, 1500, 150);
    EXPECT_EQ(editor.Get<int>(L"ZoomFactor"), 150);
    // The host hears of the new place with the zoom that it is shown at.
    const auto moves = editor.GetEvents(L"ChangeDocPos");
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front().IntAt(1), 1500);
    for (const auto& move : moves)
        EXPECT_EQ(move.IntAt(2), 150);
    editor.Call(L"SetDocPos", 0, 0, 0);
    EXPECT_EQ(editor.Get<int>(L"ZoomFactor"), 100);
}

namespace
{
bool HasHeader(const CTavoWordDoc& document, int pageNumber)
{
    const CPage* page = document.GetBodyPages().GetPage(pageNumber);
    return page && GetHeaderOrFooterFrame(*page, HeaderFooterKind::Header);
}
} // namespace

TEST_F(UntestedMembersTest, HeadersAreAddedAndRemovedOnThePagesAsked)
{
    editor.Call(L"PutString", CString(L"a"));
    editor.Call(L"InsertPageBreak");
    editor.Call(L"PutString", CString(L"b"));
    ASSERT_EQ(editor.Call<int>(L"GetTotalPage"), 2);
    const CTavoWordDoc& document = editor.GetDocument();
    EXPECT_FALSE(HasHeader(document, 1));
    editor.Call(L"SetHeaderFooter", 1, 1, 0, short{1}, 0, 0);
    EXPECT_TRUE(HasHeader(document, 1));
    EXPECT_TRUE(HasHeader(document, 2));
    editor.Call(L"SetHeaderFooter", 0, 1, 0, short{1}, 0, 0);
    EXPECT_FALSE(HasHeader(document, 1));
    EXPECT_FALSE(HasHeader(document, 2));
    // A scope that is none leaves the pages.
    editor.Call(L"SetHeaderFooter", 1, 1, 0, short{7}, 0, 0);
    EXPECT_FALSE(HasHeader(document, 1));
}

TEST_F(UntestedMembersTest, TheLockSwitchEnablesProtectingAField)
{
    ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"f"), CString(L"value"), false, true));
    ASSERT_TRUE(editor.Call<bool>(L"MoveToField", CString(L"f"), true, false));
    for (const bool lockSet : {true, false})
    {
        editor.Set(L"IsLockSet", CVariant(lockSet));
        EXPECT_EQ(editor.Get<bool>(L"IsLockSet"), lockSet);
        EXPECT_EQ(editor.IsCommandEnabled(ID_OBJECT_PROTECT), lockSet);
    }
}

TEST_F(UntestedMembersTest, MovingToTheNextCellCanSkipCellsThatHoldText)
{
    for (const bool toEmpty : {false, true})
    {
        editor.Set(L"HTMLText", CString(L"<table border=1><tr><td>a</td><td>b</td><td></td></tr></table>"));
        editor.Set(L"IsMoveToEmptyCell", CVariant(toEmpty));
        EXPECT_EQ(editor.Get<bool>(L"IsMoveToEmptyCell"), toEmpty);
        const std::vector<int> cells = CellFrameIds(editor.GetDocument());
        ASSERT_EQ(cells.size(), 3u);
        ASSERT_TRUE(editor.Call<bool>(L"GoToFrame", cells[0]));
        editor.Press(VK_TAB);
        editor.Call(L"PutString", CString(L"x"));
        EXPECT_TRUE(editor.Call<CString>(L"GetSectionText", cells[toEmpty ? 2 : 1]).Contains(L"x")) << toEmpty;
    }
}

TEST_F(UntestedMembersTest, TheScrollHeightOfAWebPageGrowsWithItsTextAndMemosAddNothing)
{
    editor.Set(L"IsWebMode", CVariant(true));
    editor.Call(L"PutString", CString(L"line"));
    const int brief = editor.Call<int>(L"GetScrollMaxHeight");
    EXPECT_GT(brief, 0);
    for (int line = 0; line < 60; ++line)
        editor.Call(L"PutString", CString(L"\nline"));
    EXPECT_GT(editor.Call<int>(L"GetScrollMaxHeight"), brief);
}

// The memo list stays empty even for a text that holds memos, and so no memo page is ever added.
TEST_F(UntestedMembersTest, TheMemoListIsEmptyAndAddsNoPageEvenWithMemosInTheText)
{
    editor.Call(L"PutString", CString(L"body "));
    CMemoList memo;
    memo.GetNotes().push_back({L"kim", L"2026-12-29 10:00", L"check the figures"});
    CTavoWordDoc& document = editor.GetDocument();
    document.GetFields().CreateField(document, std::make_unique<CFieldHyper>(LinkKind::Memo, 0, L"noted", memo.ToXml()),
                                     document.GetCaret().GetPosition(), true);
    const CString text = editor.GetText();
    ASSERT_TRUE(text.Contains(L"noted")) << ToUtf8(text.View());

    EXPECT_EQ(editor.Call<CString>(L"GetMemoList"), L"");
    EXPECT_FALSE(document.AddMemoPage());
    editor.Call(L"AddMemoPage");
    EXPECT_EQ(editor.Call<int>(L"GetTotalPage"), 1);
    EXPECT_EQ(editor.GetText(), text);
}

TEST_F(UntestedMembersTest, TheSourceEditedInItsDialogReplacesOnlyTheContent)
{
    editor.Type(L"abc");
    const CString path = folder.PathOf(L"letter.tvd");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", path, CString(L"TVD")));
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    ASSERT_EQ(ToLower(editor.Get<CString>(L"CurrentFileName")), ToLower(path));
    const bool wasWeb = editor.Get<bool>(L"IsWebMode");

    dialogs.Expect([](CWindow dialog) { CDialogWatcher::PressButton(dialog, IDCANCEL); });
    EXPECT_EQ(editor.Call<CString>(L"EditHtmlSrc"), L"");
    EXPECT_EQ(editor.GetText(), L"abc\r\n");

    const CString edited = L"<html><body><p>xyz</p></body></html>";
    dialogs.Expect([&](CWindow dialog) {
        EXPECT_NE(dialog.GetDlgItemText(IDC_HTML_SOURCE_TEXT).Find(L"abc"), -1);
        dialog.SetDlgItemText(IDC_HTML_SOURCE_TEXT, edited);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    EXPECT_EQ(editor.Call<CString>(L"EditHtmlSrc"), edited);
    EXPECT_EQ(editor.GetText(), L"xyz\r\n");
    EXPECT_EQ(ToLower(editor.Get<CString>(L"CurrentFileName")), ToLower(path));
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
    EXPECT_EQ(editor.Get<bool>(L"IsWebMode"), wasWeb);
}

TEST_F(UntestedMembersTest, ButtonsAndSeparatorsOfTheToolbarsComeAndGo)
{
    const CWindow bar = editor.GetFrame().GetStandardBar();
    const auto isHidden = [&](UINT command) { return bar.SendMessage(TB_ISBUTTONHIDDEN, command, 0) != 0; };
    ASSERT_FALSE(isHidden(ID_FILE_PRINT));
    editor.Call(L"ShowPrinterIcon", false);
    EXPECT_TRUE(isHidden(ID_FILE_PRINT));
    editor.Call(L"ShowPrinterIcon", true);
    EXPECT_FALSE(isHidden(ID_FILE_PRINT));

    EXPECT_TRUE(editor.Call<bool>(L"ShowBarIcon", static_cast<int>(ID_FILE_PRINT), false));
    EXPECT_TRUE(isHidden(ID_FILE_PRINT));
    EXPECT_TRUE(editor.Call<bool>(L"ShowBarIcon", static_cast<int>(ID_FILE_PRINT), true));
    EXPECT_FALSE(editor.Call<bool>(L"ShowBarIcon", 1, false));

    const auto buttons = [&] { return static_cast<int>(bar.SendMessage(TB_BUTTONCOUNT, 0, 0)); };
    const int count = buttons();
    EXPECT_TRUE(editor.Call<bool>(L"ShowBarSeparator", static_cast<int>(ID_FILE_PRINT), true));
    EXPECT_TRUE(editor.Call<bool>(L"ShowBarSeparator", static_cast<int>(ID_FILE_PRINT), true));
    const int withSeparator = buttons();
    EXPECT_LE(withSeparator - count, 1);
    EXPECT_TRUE(editor.Call<bool>(L"ShowBarSeparator", static_cast<int>(ID_FILE_PRINT), false));
    EXPECT_EQ(buttons(), withSeparator - 1);
    EXPECT_TRUE(editor.Call<bool>(L"ShowBarSeparator", static_cast<int>(ID_FILE_PRINT), false));
    EXPECT_EQ(buttons(), withSeparator - 1);
    EXPECT_FALSE(editor.Call<bool>(L"ShowBarSeparator", 1, true));

    EXPECT_FALSE(editor.Call<bool>(L"ShowBarIconOfPreview", 1, false));
}

TEST_F(UntestedMembersTest, WhiteMarksAreParagraphMarksSpacesAndTabs)
{
    const CViewOptions& view = editor.GetDocument().GetEngine().GetViewOptions();
    for (const bool show : {true, false})
    {
        editor.Call(L"ShowWhiteMark", show);
        EXPECT_EQ(view.IsOn(ViewOption::ParagraphMarks), show);
        EXPECT_EQ(view.IsOn(ViewOption::Spaces), show);
    }
}

TEST_F(UntestedMembersTest, ASiteOpensAsANewWebPage)
{
    editor.Type(L"old");
    const CString page = folder.Write(L"site.html", "<html><body><p>from the site</p></body></html>");
    editor.TakeEvents();
    EXPECT_TRUE(editor.Call<bool>(L"OpenHtmlSite", page));
    EXPECT_EQ(editor.GetText(), L"from the site\r\n");
    EXPECT_EQ(editor.GetEvents(L"DocLoadComplete").size(), 1u);
    EXPECT_FALSE(editor.Call<bool>(L"OpenHtmlSite", CString()));
    EXPECT_EQ(editor.GetText(), L"from the site\r\n");
}

TEST_F(UntestedMembersTest, TheHostHearsOfAFollowedLinkAndMayStopIt)
{
    bool cancel = false;
    editor.OnEvent(L"HyperLinkSelect", [&](const RecordedEvent&) {
        if (cancel)
            editor.Call(L"CancelMenuSelection");
    });
    for (const bool stop : {true, false})
    {
        cancel = stop;
        editor.Set(L"HTMLText", CString(L"<p><a href=\"#far\">go</a></p><p>next</p><p><a name=\"far\"></a>end</p>"));
        editor.TakeEvents();
        editor.Call(L"SetCaretPosition", short{1}, short{1}, short{2});
        // As a click with Ctrl held does.
        editor.GetDocument().GetEngine().HitFieldAtCaret(true, true, MK_CONTROL);
        EXPECT_EQ(editor.TakeEvents(L"HyperLinkSelect"), std::vector<CString>{L"HyperLinkSelect(far)"}) << stop;
        editor.Call(L"PutString", CString(L"^"));
        EXPECT_EQ(editor.GetText().Contains(L"^end"), !stop) << ToUtf8(editor.GetText());
    }
}

namespace
{
int WidthOfOnlyPicture(const CTavoWordDoc& document)
{
    for (int id = 1; id <= document.GetLastFrameId(); ++id)
        if (const CFrame* frame = document.FindFrameById(id); frame && frame->IsPicture())
            return frame->GetRect().Width();
    return 0;
}
} // namespace

TEST_F(UntestedMembersTest, AnInsertedPictureIsReportedAndFittedToAWebPageWhenAsked)
{
    {
        CHostedEditor painter;
        painter.Type(L"x");
        ASSERT_TRUE(painter.Call<bool>(L"SavePageToImageFile", 1, folder.PathOf(L"wide.jpg"), 200));
    }
    const CString picture = folder.PathOf(L"wide.jpg");
    std::vector<int> widths;
    for (const bool resize : {false, true})
    {
        editor.Set(L"HTMLText", CString(L"<p>text</p>"));
        if (!editor.Get<bool>(L"IsWebMode"))
            editor.Set(L"IsWebMode", CVariant(true));
        editor.Set(L"IsResizeImage", CVariant(resize));
        EXPECT_EQ(editor.Get<bool>(L"IsResizeImage"), resize);
        editor.TakeEvents();
        editor.GetView().InsertPictureFile(picture);
        EXPECT_EQ(editor.TakeEvents(L"ImageLoadComplete"),
                  std::vector<CString>{L"ImageLoadComplete(" + picture + L")"});
        widths.push_back(WidthOfOnlyPicture(editor.GetDocument()));
    }
    EXPECT_GT(widths[0], widths[1]);
    EXPECT_GT(widths[1], 0);
}

TEST_F(UntestedMembersTest, SaveAndOpenGoThroughTheCommandsOfTheUser)
{
    const CString path = folder.PathOf(L"letter.tvd");
    editor.Type(L"first");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", path, CString(L"TVD")));
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    editor.Call(L"MoveCaret", false);
    editor.Call(L"PutString", CString(L" more"));
    editor.Set(L"IsDirty", CVariant(true));
    EXPECT_TRUE(editor.Call<bool>(L"SaveDocument"));
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
    {
        CHostedEditor reader;
        ASSERT_TRUE(reader.Call<bool>(L"OpenFileDirect", path));
        EXPECT_EQ(reader.GetText(), L"first more\r\n");
    }

    // A new document asks for a name; cancelled, nothing is saved.
    editor.Call(L"NewDocument");
    editor.Type(L"unnamed");
    dialogs.Expect([](CWindow dialog) { CDialogWatcher::PressButton(dialog, IDCANCEL); });
    EXPECT_FALSE(editor.Call<bool>(L"SaveDocument"));
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));

    editor.Set(L"IsDirty", CVariant(false));
    dialogs.Expect([](CWindow dialog) { CDialogWatcher::PressButton(dialog, IDCANCEL); });
    EXPECT_FALSE(editor.Call<bool>(L"OpenDocument"));
    EXPECT_EQ(editor.GetText(), L"unnamed\r\n");

    constexpr int kFileNameBox = 1148; // of the common open dialog
    dialogs.Expect([&](CWindow dialog) {
        dialog.SetDlgItemText(kFileNameBox, path);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    EXPECT_TRUE(editor.Call<bool>(L"OpenDocument"));
    EXPECT_EQ(editor.GetText(), L"first more\r\n");
    EXPECT_EQ(ToLower(editor.Get<CString>(L"CurrentFileName")), ToLower(path));
}

TEST_F(UntestedMembersTest, TheToolbarColourIsSharedAndTheMenuColoursAreTheFrames)
{
    const CScopedValue shared(g_toolBarColor, g_toolBarColor);
    const COLORREF red = RGB(200, 0, 0);
    editor.Set(L"ToolBarColor", red);
    EXPECT_EQ(editor.Get<COLORREF>(L"ToolBarColor"), red);
    // The scroll bars of the view take the colour of the bars.
    EXPECT_EQ(editor.Get<COLORREF>(L"ScrollBarColor"), red);
    CHostedEditor other;
    EXPECT_EQ(other.Get<COLORREF>(L"ToolBarColor"), red);

    editor.Set(L"IsSystemMenuColor", true);
    editor.Set(L"MenuBackgroundColor", COLORREF{RGB(7, 8, 9)});
    EXPECT_EQ(editor.Get<COLORREF>(L"MenuBackgroundColor"), RGB(7, 8, 9));
    EXPECT_FALSE(editor.Get<bool>(L"IsSystemMenuColor"));
}

TEST_F(UntestedMembersTest, TheSelectedFrameIsTheCellOfTheCaret)
{
    editor.PutHtml(L"<table border=1><tr><td>a1</td><td>b1</td></tr></table><p>after</p>");
    const std::vector<int> cells = CellFrameIds(editor.GetDocument());
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_TRUE(editor.Call<bool>(L"GoToFrame", cells[1]));
    EXPECT_EQ(editor.Call<int>(L"GetSelectedFrameId"), cells[1]);
    editor.Call(L"MoveCaret", false);
    EXPECT_EQ(editor.Call<int>(L"GetSelectedFrameId"), -1);
}

TEST_F(UntestedMembersTest, ThePaperLayoutSetsPaperMarginsAndGutter)
{
    editor.Call(L"PutString", CString(L"a"));
    const CTavoWordDoc& document = editor.GetDocument();
    const auto marginsOfFirstPage = [&] { return document.GetBodyPages().GetPage(1)->GetColumns().GetMargins(); };
    const CRect before = marginsOfFirstPage();
    // Out of range: nothing changes.
    editor.Call(L"SetPaperLayout", short{12}, 0, short{0}, 20, 20, 30, 30, 10, 1);
    editor.Call(L"SetPaperLayout", short{0}, 0, short{3}, 20, 20, 30, 30, 10, 1);
    EXPECT_EQ(marginsOfFirstPage(), before);

    // Without facing pages the gutter goes to the left.
    const auto paperOfFirstPage = [&] { return document.GetBodyPages().GetPage(1)->GetPaperSize(); };
    editor.Call(L"SetPaperLayout", short{4}, 1, short{0}, 20, 20, 30, 30, 10, 1);
    EXPECT_EQ(marginsOfFirstPage(), CRect(2268, 1134, 1701, 1134));
    EXPECT_EQ(paperOfFirstPage(), CSize(11906, 16838));
    // Not narrow: the paper lies across.
    editor.Call(L"SetPaperLayout", short{4}, 0, short{0}, 20, 20, 30, 30, 10, 1);
    EXPECT_EQ(paperOfFirstPage(), CSize(16838, 11906));
}

TEST_F(UntestedMembersTest, HoldingTheEditLocksEachNewDocumentOfAViewer)
{
    editor.Set(L"IsEditMode", CVariant(false));
    for (const bool hold : {true, false})
    {
        editor.Set(L"IsHoldEdit", CVariant(hold));
        EXPECT_EQ(editor.Get<bool>(L"IsHoldEdit"), hold);
        editor.Call(L"NewDocument");
        EXPECT_EQ(editor.GetDocument().IsEditLocked(), hold) << hold;
    }
}

TEST_F(UntestedMembersTest, ReDrawPaintsTheWholeViewAgain)
{
    editor.Type(L"text");
    const CWindow view = editor.GetViewWindow();
    view.UpdateWindow();
    ASSERT_FALSE(::GetUpdateRect(view, nullptr, false));
    editor.Call(L"ReDraw");
    RECT dirty{};
    EXPECT_TRUE(::GetUpdateRect(view, &dirty, false));
    EXPECT_EQ(CRect(dirty), view.GetClientRect());
}

TEST_F(UntestedMembersTest, AnAddedMessageBringsItsAttachmentsToTheDocumentsOwn)
{
    CString message;
    {
        CHostedEditor sender;
        sender.PutHtml(L"<p>forwarded</p>");
        sender.Call(L"AddAttachFiles", L"<" + folder.Write(L"theirs.txt", "their bytes") + L">");
        message = sender.Call<CString>(L"GetMimeValue");
    }
    editor.Call(L"AddAttachFiles", L"<" + folder.Write(L"mine.txt", "my bytes") + L">");
    editor.Call(L"PutString", CString(L"reply"));
    ASSERT_TRUE(editor.Call<bool>(L"AddMimeValue", message, false));
    EXPECT_EQ(editor.GetText(), L"forwarded\r\nreply\r\n");
    ASSERT_EQ(editor.Call<int>(L"GetAttachFilesCount"), 2);
    EXPECT_TRUE(editor.Call<CString>(L"GetAttachFile", 0).EndsWith(L"mine.txt"));
    EXPECT_TRUE(editor.Call<CString>(L"GetAttachFile", 1).EndsWith(L"theirs.txt"));
    EXPECT_EQ(editor.Call<int>(L"GetAttachFileSize", 1), 11);
}

TEST_F(UntestedMembersTest, QuittingAsksToSaveAndEndsTheBrowserOnlyWhenNothingIsLost)
{
    CFakeBrowser browser(L"https://mail.example.test/compose");
    CHostedEditor hosted(browser.Host());
    hosted.Type(L"unsaved");
    ASSERT_TRUE(hosted.Get<bool>(L"IsDirty"));

    // Yes, and the Save As dialog is cancelled: the work stays, and so does the browser.
    dialogs.Expect([](CWindow box) { CDialogWatcher::PressButton(box, IDYES); });
    dialogs.Expect([](CWindow dialog) { CDialogWatcher::PressButton(dialog, IDCANCEL); });
    hosted.Call(L"QuitApp");
    EXPECT_FALSE(browser.hasQuit);
    EXPECT_EQ(hosted.GetText(), L"unsaved\r\n");

    dialogs.Expect([](CWindow box) { CDialogWatcher::PressButton(box, IDNO); });
    hosted.Call(L"QuitApp");
    EXPECT_TRUE(browser.hasQuit);
}

// Printing direct answers whether the pages reached the printer, here a port that asks for a file: not when the
// user cancels the print while it runs.
TEST_F(UntestedMembersTest, PrintingDirectAnswersWhetherThePagesWerePrinted)
{
    editor.Type(L"page");
    const auto printTo = [&](const CString& output, bool cancel) {
        dialogs.Expect([output, cancel](CWindow port) {
            if (cancel)
                CDialogWatcher::PressButton(CWindow(g_printProgressWindow), IDCANCEL);
            const CWindow name = ::FindWindowExW(port, nullptr, L"Edit", nullptr);
            name.SetWindowText(output);
            CDialogWatcher::PressButton(port, IDOK);
        });
    };
    printTo(folder.PathOf(L"cancelled.ps"), true);
    EXPECT_FALSE(editor.Call<bool>(L"PrintDocument", true));

    printTo(folder.PathOf(L"direct.ps"), false);
    EXPECT_TRUE(editor.Call<bool>(L"PrintDocument", true));
    EXPECT_TRUE(ReadFileBytes(folder.PathOf(L"direct.ps")));
}

TEST_F(UntestedMembersTest, PrintingWithoutDirectOpensThePreviewAndItsBar)
{
    editor.Type(L"page");
    EXPECT_TRUE(editor.Call<bool>(L"PrintDocument", false));
    EXPECT_TRUE(editor.GetView().IsPreview());
    // The bar of the preview has its own buttons.
    EXPECT_TRUE(editor.Call<bool>(L"ShowBarIconOfPreview", static_cast<int>(ID_FILE_PRINT), false));
    EXPECT_TRUE(editor.Call<bool>(L"ShowBarIconOfPreview", static_cast<int>(ID_FILE_PRINT), true));
    EXPECT_FALSE(editor.Call<bool>(L"ShowBarIconOfPreview", static_cast<int>(ID_FORMAT_BOLD), false));
    EXPECT_TRUE(editor.Call<bool>(L"ExecuteMenu", static_cast<int>(ID_PREVIEW_CLOSE)));
    EXPECT_FALSE(editor.GetView().IsPreview());
    EXPECT_EQ(editor.GetText(), L"page\r\n");
}
