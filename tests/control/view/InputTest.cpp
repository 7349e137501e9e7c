#include "ViewFixture.h"
#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "framework/window/Menu.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "resources/ids/CommandIds.h"
#include "ui/frame/MainFrame.h"

namespace
{
class ViewInputTest : public CViewTest
{
protected:
    CPoint GetCaretPoint()
    {
        caret.ComputeCaretRect();
        return view.DocToDevicePoint(caret.GetCaretRect().CenterPoint());
    }

    void UseJapaneseLayout()
    {
        view.RefreshImeLanguage(reinterpret_cast<HKL>(UINT_PTR{MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)}));
    }
};

TEST_F(ViewInputTest, TypedTextIsUndoneRedoneSavedAndOpenedAgain)
{
    editor.Type(L"abc\ndef ");
    CComposition ime(view);
    ime.Compose(L"ㅎ");
    ime.Compose(L"한");
    ime.Commit(L"한", L"ㄱ");
    ime.Commit(L"글");
    const CString text = L"abc\ndef 한글\n";
    ASSERT_EQ(GetText(), text);
    EXPECT_TRUE(doc.IsModified());

    for (int step = 0; step < 10; ++step)
        editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(GetText(), L"\n");
    for (int step = 0; step < 10; ++step)
        editor.Press('Y', Modifier::Ctrl);
    EXPECT_EQ(GetText(), text);

    const CString path = folder.PathOf(L"typed.tvd");
    ASSERT_TRUE(doc.DoSave(path));
    editor.Press('N', Modifier::Ctrl);
    EXPECT_EQ(GetText(), L"\n");
    ASSERT_TRUE(doc.OpenFile(path));
    EXPECT_EQ(GetText(), text);
}

TEST_F(ViewInputTest, AShortcutIsReportedTwiceAndCanBeCancelled)
{
    editor.Type(L"abc");
    editor.TakeEvents();
    editor.Press('A', Modifier::Ctrl);
    EXPECT_EQ(editor.TakeEvents(L"MenuSelect"), std::vector<CString>(2, L"MenuSelect(57642)"));

    editor.OnEvent(L"MenuSelect", [&](const RecordedEvent&) { editor.GetFrame().CancelMenuSelection(); });
    editor.Press('Z', Modifier::Ctrl);
    editor.Press('Q', Modifier::Ctrl);
    EXPECT_EQ(GetText(), L"abc\n");
}

TEST_F(ViewInputTest, ControlKeysStopAtTheViewAndShiftKeysGoOnToTheText)
{
    editor.TakeEvents();
    editor.Press('Q', Modifier::Ctrl);
    editor.Press('Q', Modifier::Shift);
    EXPECT_EQ(GetText(), L"Q\n");
    EXPECT_TRUE(editor.TakeEvents(L"MenuSelect").empty());

    editor.Type(L"\nab");
    editor.Press(VK_UP, Modifier::Shift);
    ASSERT_TRUE(caret.IsSelection());
    EXPECT_EQ(caret.GetSelectedText(), L"\r\nab");
}

TEST_F(ViewInputTest, CtrlShiftKeysExtendByWordsAndToTheEndsOfTheText)
{
    editor.Type(L"ab cd\nef gh");
    struct Case
    {
        UINT start;
        UINT key;
        const wchar_t* selected;
    };
    for (const Case& test : {Case{VK_HOME, VK_END, L"ab cd\r\nef gh"}, Case{VK_END, VK_HOME, L"ab cd\r\nef gh"},
                             Case{VK_HOME, VK_RIGHT, L"ab "}, Case{VK_END, VK_LEFT, L"gh"}})
    {
        editor.Press(test.start, Modifier::Ctrl);
        editor.Press(test.key, Modifier::Ctrl | Modifier::Shift);
        EXPECT_EQ(caret.GetSelectedText(), CString(test.selected)) << test.key;
    }
}

TEST_F(ViewInputTest, TurningANewTextBoxVerticalMovesTheCaretWithItsText)
{
    editor.Command(ID_INSERT_TEXT_BOX);
    Drag(view, {200, 100}, {300, 250});
    editor.Type(L"세로 글");
    ASSERT_TRUE(caret.GetFrame()->IsTextBox());
    ASSERT_FALSE(engine.GetSelFrames().IsEmpty());

    editor.Command(ID_FORMAT_VERTICAL_TEXT);
    ASSERT_TRUE(caret.GetFrame()->IsVertical());
    CPoint shown;
    ASSERT_TRUE(GetCaretPos(&shown));
    caret.ComputeCaretRect();
    EXPECT_EQ(shown, view.DocToDevicePoint(caret.GetCaretRect().TopLeft()));
    EXPECT_GT(caret.GetCaretRect().Width(), caret.GetCaretRect().Height());
}

TEST_F(ViewInputTest, NoKeyChangesALockedDocument)
{
    editor.Type(L"abc");
    editor.Press('A', Modifier::Ctrl);
    doc.SetFlag(DF_EDIT_LOCKED);
    doc.SetModifiedFlag(false);
    for (const UINT key : std::initializer_list<UINT>{'B', 'I', 'U', 'X', 'Z', VK_OEM_6, VK_RETURN})
        editor.Press(key, Modifier::Ctrl);
    editor.Press(VK_F3, Modifier::Shift);
    editor.Type(L"x");
    CComposition(view).Commit(L"한");

    EXPECT_EQ(GetText(), L"abc\n");
    EXPECT_TRUE(engine.GetStyleBits().IsEmpty());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ViewInputTest, AnEmptyCompositionRemovesOnlyWhatWasComposed)
{
    editor.Type(L"a");
    CComposition ime(view);
    ime.Compose(L"ㅎ");
    ime.Compose(L"");
    ime.Compose(L"");
    EXPECT_EQ(GetText(), L"a\n");

    ime.Compose(L"ㄱ");
    view.SendMessage(WM_IME_COMPOSITION, 0, LPARAM{0});
    EXPECT_EQ(GetText(), L"a\n");
}

TEST_F(ViewInputTest, AJapaneseCompositionIsReplacedAsAWhole)
{
    UseJapaneseLayout();
    EXPECT_EQ(view.GetKeyboardCodePage(), 932u);
    editor.Type(L"a");
    CComposition ime(view);
    ime.Compose(CString(L'あ', 300));
    EXPECT_EQ(GetText().GetLength(), 302);
    ime.Compose(L"にほんご");
    ime.Commit(L"日本語", L"です");
    EXPECT_EQ(GetText(), L"a日本語です\n");
    ime.Compose(L"");
    EXPECT_EQ(GetText(), L"a日本語\n");
}

TEST_F(ViewInputTest, AClickEndsTheCompositionBeforeItMovesTheCaret)
{
    editor.Type(L"가");
    const CPoint afterFirst = GetCaretPoint();
    editor.Type(L"나");
    CComposition ime(view);
    ime.Compose(L"다");
    Click(view, afterFirst);
    ime.Commit(L"라");
    EXPECT_EQ(GetText(), L"가라나다\n");
}

TEST_F(ViewInputTest, TheMousePlacesTheCaretAndSelects)
{
    editor.Type(L"one ");
    const CPoint start = GetCaretPoint();
    editor.Type(L"two");
    const CPoint end = GetCaretPoint();
    editor.Type(L" three");

    Click(view, start);
    EXPECT_EQ(caret.GetOffset(), 4);
    EXPECT_EQ(editor.GetEvents(L"FrameClick").size(), 1u);
    Drag(view, end, start);
    EXPECT_EQ(caret.GetSelectedText(), L"two");
    editor.Press(VK_ESCAPE);
    EXPECT_TRUE(caret.IsInsertionPoint());
    DoubleClick(view, end + CSize(15, 0));
    EXPECT_EQ(caret.GetSelectedText(), L"three");
}

// The button of a dialog takes the press, and the dialog is gone when the release reaches the window behind it.
TEST_F(ViewInputTest, AReleaseWithoutItsPressIsNoClick)
{
    editor.Type(L"one two");
    const CPoint end = GetCaretPoint();
    editor.Press(VK_HOME);
    view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
    PumpMessages();
    EXPECT_EQ(caret.GetOffset(), 0);
    EXPECT_TRUE(editor.GetEvents(L"FrameClick").empty());

    Click(view, end);
    EXPECT_EQ(caret.GetOffset(), 7);
    // A double click ends with a release as well.
    DoubleClick(view, end - CSize(5, 0));
    EXPECT_EQ(caret.GetSelectedText(), L"two");
}

TEST_F(ViewInputTest, AShapeIsSelectedOnceDrawnAndEscapeReturnsToTheText)
{
    view.SelectDrawTool(ToolMode::Ellipse);
    Drag(view, {200, 100}, {300, 200});
    EXPECT_TRUE(engine.IsObjectMode());
    EXPECT_EQ(doc.GetSelectedFrames().GetCount(), 1);

    editor.Press(VK_ESCAPE);
    EXPECT_TRUE(doc.GetSelectedFrames().IsEmpty());
    EXPECT_TRUE(caret.IsInsertionPoint());
}

TEST_F(ViewInputTest, TheContextMenuFitsTheSelection)
{
    editor.Type(L"one ");
    const CPoint point = GetCaretPoint();
    editor.Type(L"two");
    const auto expectMenu = [&](bool hasCopy) {
        dialogs.ExpectMenu([=](CMenuHandle menu) {
            EXPECT_EQ(menu.HasItem(ID_EDIT_COPY), hasCopy);
            EXPECT_TRUE(menu.HasItem(ID_FORMAT_FONT));
            return 0;
        });
        RightClick(view, point);
    };
    expectMenu(false);
    EXPECT_EQ(caret.GetOffset(), 4);
    editor.Command(ID_EDIT_SELECT_ALL);
    expectMenu(true);
    EXPECT_TRUE(caret.IsSelection());

    doc.SetFlag(DF_EDIT_LOCKED);
    editor.GetControl().GetOptions().IsShowPopup = false;
    RightClick(view, point);
}
} // namespace
