#include "control/CurrentDocScope.h"
#include "control/TavoXCtrl.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "html/HtmlState.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/CharCell.h"
#include "model/text/Line.h"
#include "net/Paths.h"
#include "support/HostedEditor.h"

using HtmlMembersTest = CEditorTest;

TEST_F(HtmlMembersTest, PutHtmlSrcFillsAnEmptyDocumentAndChangesNothingElse)
{
    CHostedEditor other;
    editor.PutHtml(L"<p>one</p><p><b>한글</b></p>");
    EXPECT_EQ(editor.GetText(), L"one\r\n한글\r\n");
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
    EXPECT_EQ(other.GetText(), L"\r\n");
    const CString body = editor.GetHtmlBody();
    EXPECT_TRUE(body.Contains(L"한글"));
    EXPECT_FALSE(body.Contains(L"<head"));
    EXPECT_TRUE(editor.Call<CString>(L"GetHtmlHead").Contains(L"<head"));
    EXPECT_TRUE(editor.Call<CString>(L"GetHtmlSrc").Contains(L"<body"));
}

// While other programs hold every temporary folder, an export fails with a message instead of giving an empty page.
TEST_F(HtmlMembersTest, AnExportWithoutAFreeTemporaryFolderFailsAndSaysSo)
{
    editor.PutHtml(L"<p>kept text</p>");
    {
        std::vector<CTempFolderClaim> held;
        while (CTempFolderClaim claim = GetTempHtmlFolder())
            held.push_back(std::move(claim));
        ASSERT_FALSE(held.empty());
        for (const wchar_t* member : {L"GetHtmlSrc", L"GetHtmlBody", L"HTMLText", L"GetMimeValue"})
        {
            const HRESULT result = editor.TryInvoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, nullptr);
            EXPECT_TRUE(FAILED(result)) << ToUtf8(member);
        }
        const CVariant message(CString(L"Content-Type: text/html\r\n\r\n<p>sent</p>"));
        EXPECT_TRUE(FAILED(editor.TryInvoke(L"MimeToHtml", DISPATCH_METHOD, {message}, nullptr)));
        EXPECT_TRUE(FAILED(editor.TryInvoke(L"ViewInBrowser", DISPATCH_METHOD, {}, nullptr)));
    }
    EXPECT_TRUE(
        editor.Call<CString>(L"MimeToHtml", CString(L"Content-Type: text/html\r\n\r\n<p>sent</p>")).Contains(L"sent"));
    EXPECT_TRUE(editor.Call<CString>(L"GetHtmlSrc").Contains(L"kept text"));
    EXPECT_TRUE(editor.Call<CString>(L"GetMimeValue").Contains(L"Content-Type"));
}

TEST_F(HtmlMembersTest, PutHtmlSrcGoesInFrontOfTheCaretsParagraph)
{
    editor.Type(L"first\nsecond");
    editor.Call(L"SetCaretPosition", short{1}, short{2}, short{1});
    editor.PutHtml(L"<p>inserted</p>");
    const CString text = editor.GetText();
    EXPECT_TRUE(text.StartsWith(L"first\r\ninserted\r\n")) << ToUtf8(text);
    EXPECT_TRUE(text.EndsWith(L"\r\nsecond\r\n")) << ToUtf8(text);
}

TEST_F(HtmlMembersTest, InsertHtmlIsOneStepOfUndo)
{
    editor.Type(L"ab");
    editor.Call(L"SetCaretPosition", short{1}, short{1}, short{2});
    EXPECT_TRUE(editor.Call<bool>(L"InsertHtml", CString(L"<b>X</b>")));
    EXPECT_EQ(editor.GetText(), L"aXb\r\n");
    // The caret follows what came in.
    EXPECT_EQ(editor.GetDocument().GetCaret().GetOffset(), 2);
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(editor.GetText(), L"ab\r\n");
    EXPECT_FALSE(editor.Call<bool>(L"InsertHtml", CString()));

    // Under the host's protection nothing of it is recorded.
    CUndoManager& undo = editor.GetDocument().GetUndoManager();
    undo.ClearUndo();
    editor.Set(L"IsProtectUndo", true);
    const CScopeGuard unprotect([&] { editor.Set(L"IsProtectUndo", false); });
    EXPECT_TRUE(editor.Call<bool>(L"InsertHtml", CString(L"<i>Y</i>")));
    EXPECT_TRUE(editor.GetText().Contains(L"Y")) << ToUtf8(editor.GetText());
    EXPECT_FALSE(undo.CanUndo());
}

// A table is a block of its own: after the text of the caret's paragraph it starts on a line of its own.
TEST_F(HtmlMembersTest, ATableInsertedAtTheEndOfAParagraphStartsAfterIt)
{
    editor.Type(L"Best regards");
    EXPECT_TRUE(editor.Call<bool>(L"InsertHtml", CString(L"<table border=1><tr><td>Item</td></tr></table>")));
    const CString text = editor.GetText();
    EXPECT_TRUE(text.StartsWith(L"Best regards\r\nItem\r\n")) << ToUtf8(text);
    const CLine* first = editor.GetDocument().GetFirstLine();
    ASSERT_NE(first, nullptr);
    for (const CCharCell& cell : first->GetCells())
        EXPECT_FALSE(cell.IsAnchor());
}

// The view is switched to web layout and back while a page comes in; the host hears only where the view stands after.
TEST_F(HtmlMembersTest, ALoadTellsTheHostOnlyTheOriginThatTheViewShows)
{
    for (const wchar_t* page : {L"<table border=1><tr><td>cell</td></tr></table>", L"<p>one</p><p>two</p>"})
    {
        editor.TakeEvents();
        editor.PutHtml(page);
        const CCmdEngine& engine = editor.GetDocument().GetEngine();
        const auto moves = editor.GetEvents(L"ChangeDocPos");
        EXPECT_LE(moves.size(), 1u) << ToUtf8(page);
        for (const RecordedEvent& move : moves)
        {
            EXPECT_EQ(CPoint(move.IntAt(0), move.IntAt(1)), engine.GetOrigin()) << ToUtf8(move.Describe());
            EXPECT_EQ(move.IntAt(2), editor.Get<int>(L"ZoomFactor"));
        }
    }
}

TEST_F(HtmlMembersTest, TheTitleIsSharedAndMarksTheControl)
{
    const CScopedValue title(g_strHtmlTitle, CString());
    editor.GetControl().SetModifiedFlag(false);
    editor.Set(L"HtmlTitle", CString(L"Report"));
    EXPECT_TRUE(editor.GetControl().IsModified());
    CHostedEditor other;
    EXPECT_EQ(other.Get<CString>(L"HtmlTitle"), L"Report");
}

TEST_F(HtmlMembersTest, GetCharSetNamesTheCharsetOfTheLastPageRead)
{
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\"></head><p>a</p>", L"euc-kr"},
        {L"<head><meta charset=\"Shift_JIS\"></head><p>a</p>", L"Shift_JIS"},
        {L"<p>a page that names none</p>", L"utf-8"},
    };
    for (const auto& [page, charset] : cases)
    {
        editor.Set(L"HTMLText", CString(page));
        EXPECT_EQ(editor.Call<CString>(L"GetCharSet"), charset) << ToUtf8(page);
    }
    // Writing a page reads none.
    editor.Set(L"HTMLText", CString(cases[0].first));
    editor.Call<CString>(L"GetHtmlSrc");
    EXPECT_EQ(editor.Call<CString>(L"GetCharSet"), L"euc-kr");
}

TEST_F(HtmlMembersTest, TheDocumentGoesOutAsAMimeMessage)
{
    editor.PutHtml(L"<p>mail <b>body</b></p>");
    const CString message = editor.Call<CString>(L"GetMimeValue");
    EXPECT_TRUE(message.FindNoCase(L"Content-Type:") >= 0) << ToUtf8(message.Left(300));
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
    EXPECT_EQ(editor.GetText(), L"mail body\r\n");
}

TEST_F(HtmlMembersTest, TheNativeMimePartIsACopyThatChangesNothing)
{
    editor.Type(L"unsaved");
    const CString part = editor.Call<CString>(L"GetMimeDocument");
    EXPECT_TRUE(part.Contains(L"noname.tvd")) << ToUtf8(part.Left(300));
    EXPECT_TRUE(part.EndsWith(L"\r\n\r\n"));
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
    EXPECT_EQ(editor.Get<CString>(L"CurrentFileName"), L"");

    editor.Set(L"CurrentFileName", folder.PathOf(L"report.doc"));
    EXPECT_TRUE(editor.Call<CString>(L"GetMimeDocument").Contains(L"report.tvd"));
    EXPECT_EQ(editor.Get<CString>(L"CurrentFileName"), folder.PathOf(L"report.doc"));
    EXPECT_TRUE(folder.List().empty());
}

TEST_F(HtmlMembersTest, InsertHtmlInPageLayoutLeavesFloatingFramesOnTheirPage)
{
    editor.Type(L"text");
    CTavoWordDoc& document = editor.GetDocument();
    ASSERT_FALSE(document.IsWebLayout());
    CFrame* ellipse = nullptr;
    {
        const CCurrentDocScope current(&document);
        CPage& page = *document.GetBodyPages().GetPage(1);
        CCmdEngine& engine = document.GetEngine();
        std::unique_ptr<CFrame> created =
            engine.CreateEllipseFrame(page, CRect(1500, 3000, 4500, 4500), document.GetDrawDefaults());
        ASSERT_TRUE(created);
        ellipse = &engine.PlaceFrame(page, std::move(created), FramePlacement::Floating, PositionBase::Page);
    }
    const CPoint offset = ellipse->GetOffset();
    EXPECT_TRUE(editor.Call<bool>(L"InsertHtml", CString(L"<b>X</b>")));
    EXPECT_FALSE(document.IsWebLayout());
    EXPECT_EQ(ellipse->GetPositionBase(), PositionBase::Page);
    EXPECT_EQ(ellipse->GetOffset(), offset);
}

TEST_F(HtmlMembersTest, InWebLayoutThePageWidensForWhatCameIn)
{
    CTavoWordDoc& document = editor.GetDocument();
    editor.Set(L"IsWebMode", true);
    ASSERT_TRUE(document.IsWebLayout());
    const auto pageWidth = [&] { return document.GetWebPages().GetPage(1)->GetPaperWidth(); };
    const int narrow = pageWidth();
    const auto widestFrame = [&] { return document.GetEngine().GetMaxFloatingFrameWidth(); };

    EXPECT_TRUE(editor.Call<bool>(L"InsertHtml", CString(L"<table width=2000 border=1><tr><td>x</td></tr></table>")));
    ASSERT_GT(widestFrame(), narrow);
    EXPECT_GE(pageWidth(), widestFrame());

    editor.Call(L"PutHtmlSrc", CString(L"<table width=3000 border=1><tr><td>y</td></tr></table>"));
    EXPECT_GE(pageWidth(), widestFrame());
}

TEST_F(HtmlMembersTest, AMessageNamesTheDocumentButGivesItNoPlace)
{
    const CString message = L"Content-Type: text/html; charset=utf-8; name=\"..\\\\..\\\\evil.htm\"\r\n\r\n"
                            L"<p>hello</p>\r\n";
    ASSERT_TRUE(editor.Call<bool>(L"PutMimeValue", message));
    EXPECT_EQ(editor.GetText(), L"hello\r\n");
    EXPECT_EQ(editor.GetDocument().GetTitle(), L"evil.htm");
    EXPECT_EQ(editor.Get<CString>(L"CurrentFileName"), L"");
    // So the first Save asks where to.
    editor.Set(L"IsDirty", true);
    bool asked = false;
    dialogs.Expect([&](CWindow dialog) {
        asked = true;
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    EXPECT_FALSE(editor.Call<bool>(L"SaveDocument"));
    EXPECT_TRUE(asked);
}
