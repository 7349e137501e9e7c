#include "ViewFixture.h"
#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "framework/core/Handle.h"
#include "layout/measure/LineGeometry.h"
#include "model/field/FieldList.h"
#include "resources/ids/CommandIds.h"
#include "support/Input.h"

namespace
{
class ViewCommandsTest : public CViewTest
{
protected:
    CString ReadClipboardText()
    {
        EXPECT_TRUE(PumpUntil([] { return OpenClipboard(nullptr); }));
        const CString text = CGlobalLock(GetClipboardData(CF_UNICODETEXT)).As<wchar_t>();
        CloseClipboard();
        return text;
    }

    int CountFieldCells() const
    {
        const CCharCellArray& cells = doc.GetFirstLine()->GetCells();
        return static_cast<int>(std::ranges::count_if(cells, &CCharCell::IsFieldCell));
    }
};

TEST_F(ViewCommandsTest, CopiedTextIsPastedAndTakenBackInOneStep)
{
    editor.Type(L"abc\ndef");
    EXPECT_FALSE(view.IsCommandEnabled(ID_EDIT_COPY));
    editor.Press('A', Modifier::Ctrl);
    const CPoint origin = engine.GetOrigin();
    doc.SetModifiedFlag(false);
    editor.Press('C', Modifier::Ctrl);
    EXPECT_EQ(ReadClipboardText(), L"abc\r\ndef");
    EXPECT_FALSE(doc.IsWebLayout());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(engine.GetOrigin(), origin);

    editor.Press(VK_END, Modifier::Ctrl);
    editor.Press('V', Modifier::Ctrl);
    EXPECT_EQ(GetText(), L"abc\ndefabc\ndef\n");
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(GetText(), L"abc\ndef\n");
}

TEST_F(ViewCommandsTest, WhatWasCutOutlivesItsDocumentAndItsControl)
{
    {
        CHostedEditor source;
        source.Type(L"한글 text");
        source.Command(ID_EDIT_SELECT_ALL);
        source.Command(ID_EDIT_CUT);
        EXPECT_EQ(GetBodyText(source.GetDocument()), L"\n");
    }
    EXPECT_EQ(ReadClipboardText(), L"한글 text");
    editor.Command(ID_EDIT_PASTE);
    EXPECT_EQ(GetText(), L"한글 text\n");
}

TEST_F(ViewCommandsTest, CutKeepsTheTextWhenTheClipboardIsBusy)
{
    editor.Type(L"abc");
    editor.Command(ID_EDIT_SELECT_ALL);
    ASSERT_TRUE(PumpUntil([&] { return OpenClipboard(editor.GetHostWindow()); }));
    editor.Command(ID_EDIT_CUT);
    CloseClipboard();
    EXPECT_EQ(GetText(), L"abc\n");
}

TEST_F(ViewCommandsTest, NewAsksFirstAndKeepsTheLayout)
{
    editor.Type(L"abc");
    editor.Command(ID_VIEW_WEB_LAYOUT);
    editor.GetControl().GetOptions().IsForceWeb = true;
    dialogs.Answer(IDCANCEL);
    editor.Command(ID_FILE_NEW);
    EXPECT_EQ(GetText(), L"abc\n");

    dialogs.Answer(IDNO);
    editor.Command(ID_FILE_NEW);
    EXPECT_TRUE(doc.IsWebLayout());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(view.IsCommandEnabled(ID_VIEW_PRINT_LAYOUT));
    editor.Type(L"x");
    EXPECT_EQ(GetText(), L"x\n");
}

TEST_F(ViewCommandsTest, ExitAsksFirstLikeNewAndWithoutBoxesLeavesItToTheHost)
{
    // Whether the host was told to end; the queue is looked at as the host's loop would.
    bool quit = false;
    const MessageFilter takeQuit = [&quit](MSG& message) { return quit |= message.message == WM_QUIT; };
    const auto exitFromMenu = [&] {
        view.SendMessage(WM_COMMAND, ID_APP_EXIT);
        PumpMessages(takeQuit);
    };
    const auto exitByKey = [&] { PressKey(view, VK_F4, Modifier::Alt, takeQuit); };

    editor.Type(L"abc");
    for (const auto& exit : {std::function<void()>(exitFromMenu), std::function<void()>(exitByKey)})
    {
        dialogs.Answer(IDCANCEL);
        const size_t seen = dialogs.GetSeen().size();
        exit();
        EXPECT_EQ(dialogs.GetSeen().size(), seen + 1);
        EXPECT_FALSE(quit);
        EXPECT_TRUE(doc.IsModified());
    }
    dialogs.Answer(IDNO);
    exitByKey();
    EXPECT_TRUE(std::exchange(quit, false));
    // The host that asks IsDirty as its window closes does not ask a second time.
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));

    editor.Type(L"d");
    editor.Set(L"EnableMsgBox", false);
    const size_t seen = dialogs.GetSeen().size();
    exitFromMenu();
    EXPECT_EQ(dialogs.GetSeen().size(), seen);
    EXPECT_TRUE(quit);
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
}

TEST_F(ViewCommandsTest, AllMarksGoOffOnlyWhenBothAreOn)
{
    const CViewOptions& options = engine.GetViewOptions();
    for (const bool expected : {true, false})
    {
        editor.Command(ID_VIEW_ALL_MARKS);
        EXPECT_EQ(options.IsOn(ViewOption::ParagraphMarks), expected);
        EXPECT_EQ(options.IsOn(ViewOption::Spaces), expected);
    }
    EXPECT_FALSE(doc.IsModified());
    editor.Command(ID_VIEW_SPACES);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ViewCommandsTest, TheRulersTakeTheirRoomFromTheView)
{
    const CSize size = view.GetWindowRect().Size();
    editor.Command(ID_VIEW_RULER);
    EXPECT_EQ(view.GetWindowRect().Size(), size - CSize(25, 25));
    editor.Command(ID_VIEW_RULER);
    EXPECT_EQ(view.GetWindowRect().Size(), size);
}

TEST_F(ViewCommandsTest, IndentationHangsTheParagraphAtTheCaret)
{
    editor.Type(L"가나다");
    editor.Command(ID_FORMAT_INDENTATION);
    EXPECT_EQ(caret.GetCaretParaFormat()->firstIndent, -3 * kDefaultFontSize);
}

TEST_F(ViewCommandsTest, DeletingAMemoLeavesItsTextAndCanBeUndone)
{
    editor.Type(L"a");
    doc.GetFields().CreateField(doc, std::make_unique<CFieldHyper>(LinkKind::Memo, 0, L"noted", L"<memo/>"),
                                caret.GetPosition(), true);
    caret.MoveTo(doc.GetFirstLine(), 4);
    EXPECT_FALSE(view.IsCommandEnabled(ID_INSERT_HYPERLINK));

    editor.Command(ID_MEMO_DELETE);
    EXPECT_EQ(CountFieldCells(), 0);
    editor.Type(L"z");
    EXPECT_EQ(GetText(), L"anotedz\n");
    editor.Command(ID_EDIT_UNDO);
    EXPECT_EQ(CountFieldCells(), 0);
    editor.Command(ID_EDIT_UNDO);
    EXPECT_EQ(CountFieldCells(), 7);
}

TEST_F(ViewCommandsTest, TheWebLayoutSpacesTextAlikeAfterAnyZoomOfThePages)
{
    editor.Command(ID_VIEW_WEB_LAYOUT);
    editor.Type(L"Zoom words and more words");
    const auto xAt = [&](int index) { return GetCharXInLine(doc, *doc.GetFirstLine(), index); };
    const int laid = xAt(25);
    const int wordsWidth = xAt(19) - xAt(10);
    editor.Command(ID_VIEW_PRINT_LAYOUT);
    editor.Command(ID_ZOOM_WHOLE_PAGE);
    ASSERT_LT(view.GetZoom(), 50);
    editor.Command(ID_VIEW_WEB_LAYOUT);
    EXPECT_EQ(view.GetZoom(), 100);
    EXPECT_EQ(xAt(25), laid);
    // What is typed then is spaced as the same words were before.
    editor.Type(L" and more");
    EXPECT_EQ(xAt(34) - xAt(25), wordsWidth);
}
} // namespace
