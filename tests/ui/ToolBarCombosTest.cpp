#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/window/WinApp.h"
#include "model/font/SystemFontList.h"
#include "model/format/StyleSheet.h"
#include "model/text/Line.h"
#include "resources/ids/CommandIds.h"
#include "support/HostedEditor.h"
#include "ui/bars/ToolBars.h"
#include "ui/frame/MainFrame.h"

namespace
{

void TypeInto(const CComboBox& combo, const CString& text)
{
    const CWindow field = combo.GetEditField();
    field.SetFocus();
    field.SetWindowText(text);
    field.SendMessage(WM_KEYDOWN, VK_RETURN);
    field.SendMessage(WM_KEYUP, VK_RETURN);
}

void Choose(const CComboBox& combo, int index)
{
    combo.SetCurSel(index);
    combo.GetParent().SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE), combo.GetSafeHwnd());
}

// The index in the style box of a paragraph style that changes the look of the text.
int FindHeadingEntry(const CTavoWordDoc& doc, const CStyleCombo& styles)
{
    for (int index = 0; index < styles.GetCount(); ++index)
    {
        const CStyle* style = doc.GetStyles().FindById(static_cast<int>(styles.GetItemData(index)));
        if (!style->IsCharacterStyle() && style->id != kNormalStyleId && !style->charFormat.mask.IsEmpty())
            return index;
    }
    return -1;
}

void PressInFocus(UINT key)
{
    PressKey(GetFocus(), key);
}

// The bars show the caret's format once the program is idle.
void RunIdleTick(const CHostedEditor& editor)
{
    editor.GetFrame().SendMessage(WM_TIMER, CMainFrame::kIdleTimerId);
}

using ToolBarCombosTest = CEditorTest;

} // namespace

TEST_F(ToolBarCombosTest, ATypedZoomIsLimitedAndApplied)
{
    const CZoomCombo& zoom = editor.GetFrame().GetStandardBar().GetZoomCombo();
    const CCmdEngine& engine = editor.GetDocument().GetEngine();
    Choose(zoom, ToNumber(CZoomCombo::Entry::Percent150));
    EXPECT_EQ(engine.GetZoom(), 150);
    for (const auto& [typed, percent] : {std::pair{L"1000", 600}, {L"5%", 10}})
    {
        TypeInto(zoom, typed);
        EXPECT_EQ(zoom.GetWindowText(), CString::FromInt(percent) + L'%');
        EXPECT_EQ(engine.GetZoom(), percent);
    }
    TypeInto(zoom, L"wide");
    EXPECT_EQ(engine.GetZoom(), 10);
}

TEST_F(ToolBarCombosTest, TheLastTenTypedSizesAreRemembered)
{
    CFontSizeCombo& sizes = editor.GetFrame().GetFormatBar().GetFontSizeCombo();
    TypeInto(sizes, L"5");
    EXPECT_EQ(sizes.GetLBText(0), L"5");
    EXPECT_EQ(sizes.GetSelectedSize(), 7);
    for (int size = 50; size < 60; ++size)
        TypeInto(sizes, CString::FromInt(size));
    EXPECT_EQ(sizes.GetLBText(0), L"7");
    EXPECT_EQ(sizes.GetSelectedSize(), 59);
    sizes.SetSize(std::nullopt);
    EXPECT_EQ(sizes.GetWindowText(), L"");

    editor.Close();
    EXPECT_EQ(AfxGetApp().GetProfileString(L"Font Cache", L"User Font Size"), L"50,51,52,53,54,55,56,57,58,59");
}

TEST_F(ToolBarCombosTest, TheSizeOfTheTextIsShownButNotRemembered)
{
    CFontSizeCombo& sizes = editor.GetFrame().GetFormatBar().GetFontSizeCombo();
    const int listed = sizes.GetCount();
    for (const int size : {1638, 3277, 15})
    {
        sizes.SetSize(size);
        EXPECT_EQ(sizes.GetWindowText(), CString::FromInt(size));
    }
    sizes.SetSize(12);
    EXPECT_EQ(sizes.GetSelectedSize(), 12);
    EXPECT_EQ(sizes.GetCount(), listed);

    editor.Close();
    EXPECT_EQ(AfxGetApp().GetProfileString(L"Font Cache", L"User Font Size"), L"");
}

TEST_F(ToolBarCombosTest, RecentFontsStandOnTopAlsoAfterARefill)
{
    const CSystemFontList& installed = GetSystemFontList();
    ASSERT_GT(installed.GetCount(), 6);
    CFontNameCombo& fonts = editor.GetFrame().GetFormatBar().GetFontNameCombo();
    const auto choose = [&](int font) { Choose(fonts, fonts.GetCount() - installed.GetCount() + font); };
    for (const int font : {1, 2, 3, 4, 5, 0})
        choose(font);
    fonts.Fill();
    choose(6);
    choose(3);

    ASSERT_EQ(fonts.GetCount(), installed.GetCount() + 5);
    for (int index = 0; const int font : {3, 6, 5, 4, 2})
        EXPECT_EQ(fonts.GetLBText(index++), installed.GetAt(font).GetFaceName());
    EXPECT_EQ(fonts.GetLBText(5), L"(Default Font)");
    editor.Close();
    EXPECT_EQ(AfxGetApp().GetProfileString(L"Font Cache", L"Item0"), installed.GetAt(3).GetFaceName());
}

TEST_F(ToolBarCombosTest, AStyleFromTheBoxIsOneStepOfUndo)
{
    CTavoWordDoc& doc = editor.GetDocument();
    CStyleCombo& styles = editor.GetFrame().GetFormatBar().GetStyleCombo();
    const CStyle* heading = nullptr;
    int index = 0;
    for (; index < doc.GetStyles().GetCount() && !heading; ++index)
    {
        const CStyle* style = doc.GetStyles().GetAt(index);
        if (!style->IsCharacterStyle() && style->id != kNormalStyleId && !style->charFormat.mask.IsEmpty())
            heading = style;
    }
    ASSERT_TRUE(heading);
    --index;
    editor.Type(L"one\ntwo");
    const CString typed = editor.GetText();
    const auto lineStyle = [&] { return doc.GetCaret().GetLine()->GetStyleId(); };
    const int before = lineStyle();

    Choose(styles, index);
    EXPECT_EQ(lineStyle(), heading->id);
    ASSERT_TRUE(editor.IsCommandEnabled(ID_EDIT_UNDO));
    editor.Command(ID_EDIT_UNDO);
    EXPECT_EQ(lineStyle(), before);
    EXPECT_EQ(editor.GetText(), typed);
    ASSERT_TRUE(editor.IsCommandEnabled(ID_EDIT_REDO));
    editor.Command(ID_EDIT_REDO);
    EXPECT_EQ(lineStyle(), heading->id);
    // The typing before it is still there to be undone.
    editor.Command(ID_EDIT_UNDO);
    editor.Command(ID_EDIT_UNDO);
    EXPECT_NE(editor.GetText(), typed);
}

TEST_F(ToolBarCombosTest, TheArrowsInTheStyleBoxOnlyMoveTheChoice)
{
    CTavoWordDoc& doc = editor.GetDocument();
    CStyleCombo& styles = editor.GetFrame().GetFormatBar().GetStyleCombo();
    const int heading = FindHeadingEntry(doc, styles);
    ASSERT_GE(heading, 1);
    editor.Type(L"one\ntwo");
    const CString typed = editor.GetText();
    const auto lineStyle = [&] { return doc.GetCaret().GetLine()->GetStyleId(); };
    const int before = lineStyle();
    RunIdleTick(editor);
    const int shown = styles.GetCurSel();
    ASSERT_GE(shown, 0);
    ASSERT_LT(shown, heading);
    const int headingId = static_cast<int>(styles.GetItemData(heading));
    const auto chooseHeading = [&](bool dropped) {
        RunIdleTick(editor);
        ASSERT_EQ(styles.GetCurSel(), shown);
        styles.SetFocus();
        if (dropped)
            styles.SendMessage(CB_SHOWDROPDOWN, TRUE);
        for (int step = shown; step < heading; ++step)
            PressInFocus(VK_DOWN);
        RunIdleTick(editor);
        EXPECT_EQ(styles.GetCurSel(), heading);
    };

    for (const bool dropped : {false, true})
    {
        SCOPED_TRACE(dropped ? "list dropped" : "list closed");
        // Escape takes the choice back.
        chooseHeading(dropped);
        EXPECT_EQ(lineStyle(), before);
        EXPECT_TRUE(styles.HasFocus());
        PressInFocus(VK_ESCAPE);
        EXPECT_FALSE(styles.GetDroppedState());
        EXPECT_EQ(styles.GetCurSel(), shown);
        EXPECT_EQ(lineStyle(), before);
        EXPECT_TRUE(editor.GetView().HasFocus());

        // Enter applies it, in place of a new paragraph.
        chooseHeading(dropped);
        PressInFocus(VK_RETURN);
        EXPECT_FALSE(styles.GetDroppedState());
        EXPECT_EQ(lineStyle(), headingId);
        EXPECT_EQ(editor.GetText(), typed);
        EXPECT_TRUE(editor.GetView().HasFocus());
        editor.Command(ID_EDIT_UNDO);
        EXPECT_EQ(lineStyle(), before);
        EXPECT_EQ(editor.GetText(), typed);
    }

    // A letter moves the choice as well.
    RunIdleTick(editor);
    styles.SetFocus();
    const wchar_t initial[] = {styles.GetLBText(heading).c_str()[0], L'\0'};
    TypeText(GetFocus(), initial);
    EXPECT_NE(styles.GetCurSel(), shown);
    EXPECT_EQ(lineStyle(), before);
    EXPECT_TRUE(styles.HasFocus());
    PressInFocus(VK_ESCAPE);
    EXPECT_EQ(styles.GetCurSel(), shown);
}

// With the list dropped by its arrow, the keys reach the box's edit field, which hands the arrows on to the list.
TEST_F(ToolBarCombosTest, TheArrowsInTheDroppedSizeListOnlyMoveTheChoice)
{
    CTavoWordDoc& doc = editor.GetDocument();
    CFontSizeCombo& sizes = editor.GetFrame().GetFormatBar().GetFontSizeCombo();
    editor.Type(L"words");
    const CString typed = editor.GetText();
    CCaret& caret = doc.GetCaret();
    caret.SelectRange({caret.GetLine(), 0}, {caret.GetLine(), 5});
    const auto sizeOfWords = [&] { return caret.GetLine()->GetCells()[2].GetFormat().wideSize / kTwipsPerPoint; };
    const auto chooseTwelve = [&] {
        RunIdleTick(editor);
        // As a click on the arrow does.
        sizes.SetFocus();
        sizes.SendMessage(CB_SHOWDROPDOWN, TRUE);
        PressInFocus(VK_DOWN);
        PressInFocus(VK_DOWN);
        RunIdleTick(editor);
        EXPECT_TRUE(sizes.GetDroppedState());
        EXPECT_EQ(sizes.GetWindowText(), L"12");
        EXPECT_EQ(sizeOfWords(), 10);
        EXPECT_TRUE(sizes.IsEditing());
    };

    // Escape takes the choice back.
    chooseTwelve();
    PressInFocus(VK_ESCAPE);
    EXPECT_FALSE(sizes.GetDroppedState());
    EXPECT_TRUE(editor.GetView().HasFocus());
    EXPECT_EQ(sizeOfWords(), 10);
    RunIdleTick(editor);
    EXPECT_EQ(sizes.GetWindowText(), L"10");

    // Enter applies it, in place of a new paragraph, and the words stay selected.
    chooseTwelve();
    PressInFocus(VK_RETURN);
    EXPECT_FALSE(sizes.GetDroppedState());
    EXPECT_EQ(sizeOfWords(), 12);
    EXPECT_EQ(editor.GetText(), typed);
    EXPECT_EQ(caret.GetSelectedText(), L"words");
    EXPECT_TRUE(editor.GetView().HasFocus());
    editor.Command(ID_EDIT_UNDO);
    EXPECT_EQ(sizeOfWords(), 10);
}

TEST_F(ToolBarCombosTest, AZoomMovedToWithTheArrowsIsTakenAtEnter)
{
    CZoomCombo& zoom = editor.GetFrame().GetStandardBar().GetZoomCombo();
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    Choose(zoom, ToNumber(CZoomCombo::Entry::Percent50));
    ASSERT_EQ(engine.GetZoom(), 50);
    zoom.SetFocus();
    zoom.SendMessage(CB_SHOWDROPDOWN, TRUE);
    PressInFocus(VK_UP);
    EXPECT_EQ(zoom.GetSelectedEntry(), CZoomCombo::Entry::TextWidth);
    EXPECT_EQ(engine.GetZoom(), 50);
    // An entry without a number is taken as well as a percentage.
    PressInFocus(VK_RETURN);
    EXPECT_FALSE(zoom.GetDroppedState());
    EXPECT_EQ(engine.GetViewOptions().GetZoomFit(), ZoomFitMode::TextWidth);
}
