#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "control/view/ViewState.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/Menu.h"
#include "resources/ids/CommandIds.h"
#include "support/HostedEditor.h"
#include "ui/frame/MainFrame.h"

using BarsAndViewTest = CEditorTest;

TEST_F(BarsAndViewTest, ZoomTakesOnlyValuesFromFiveToFiveThousand)
{
    for (const auto& [value, expected] : {std::pair{4, 100}, {5, 5}, {5000, 5000}, {5001, 5000}, {-1, 5000}})
    {
        editor.Set(L"ZoomFactor", value);
        EXPECT_EQ(editor.Get<int>(L"ZoomFactor"), expected) << value;
    }
}

TEST_F(BarsAndViewTest, BarPropertiesReadTheBarsThemselves)
{
    editor.Set(L"IsToolBar", false);
    EXPECT_FALSE(editor.Get<bool>(L"IsToolBar"));
    EXPECT_FALSE(editor.GetFrame().IsBarVisible(FrameBar::Standard));
    EXPECT_TRUE(editor.GetControl().GetOptions().IsToolBar);
    editor.Set(L"IsToolBar", true);
    EXPECT_TRUE(editor.Get<bool>(L"IsToolBar"));
}

TEST_F(BarsAndViewTest, EditModeLocksTheDocument)
{
    editor.Set(L"IsEditMode", false);
    EXPECT_FALSE(editor.Get<bool>(L"IsEditMode"));
    editor.Type(L"abc");
    EXPECT_EQ(editor.GetText(), L"\r\n");
    EXPECT_FALSE(editor.Call<bool>(L"IsMenuEnable", ID_EDIT_PASTE));
    editor.Set(L"IsEditMode", true);
    editor.Type(L"abc");
    EXPECT_EQ(editor.GetText(), L"abc\r\n");
}

TEST_F(BarsAndViewTest, CommandStateComesFromTheUpdateHandlers)
{
    constexpr int kUnknownCommand = 12345;
    EXPECT_FALSE(editor.Call<bool>(L"IsMenuEnable", kUnknownCommand));
    EXPECT_FALSE(editor.Call<bool>(L"IsMenuCheck", kUnknownCommand));
    EXPECT_TRUE(editor.Call<bool>(L"ExecuteMenu", kUnknownCommand));
    EXPECT_TRUE(editor.Call<bool>(L"IsMenuEnable", ID_VIEW_PRINT_LAYOUT));
    EXPECT_TRUE(editor.Call<bool>(L"IsMenuCheck", ID_VIEW_PRINT_LAYOUT));
    EXPECT_FALSE(editor.Call<bool>(L"IsMenuCheck", ID_VIEW_WEB_LAYOUT));
    editor.Call(L"SetViewSize", short{9});
    editor.Call(L"SetViewMultiPages", short{16});
    EXPECT_EQ(editor.GetView().GetEngine()->GetViewOptions().GetOptionBit(ViewOption::PagesAcross), 15);
    editor.Call(L"SetViewMultiPages", short{1});
    EXPECT_EQ(editor.GetView().GetEngine()->GetViewOptions().GetOptionBit(ViewOption::PagesAcross), 2);
}

// The View menu checks the bars that show; the members answer the same, also for the bars that the frame updates.
TEST_F(BarsAndViewTest, BarCommandsAreCheckedWhileTheirBarsShow)
{
    const std::pair<UINT, const wchar_t*> bars[] = {{ID_VIEW_MENU_BAR, L"IsMenuBar"},
                                                    {ID_VIEW_STANDARD_BAR, L"IsToolBar"},
                                                    {ID_VIEW_FORMAT_BAR, L"IsStyleBar"},
                                                    {ID_VIEW_DRAW_BAR, L"IsDrawBar"},
                                                    {ID_VIEW_STATUS_BAR, L"IsStatusBar"}};
    for (const auto& [command, property] : bars)
    {
        for (const bool shown : {false, true})
        {
            editor.Set(property, shown);
            ASSERT_EQ(editor.Get<bool>(property), shown) << property;
            EXPECT_EQ(editor.IsCommandChecked(command), shown) << property;
            EXPECT_TRUE(editor.IsCommandEnabled(command)) << property;
        }
    }
}

TEST_F(BarsAndViewTest, RemoveMenuTakesCommandsAndPositions)
{
    EXPECT_FALSE(editor.Call<bool>(L"RemoveMenu", 200));
    EXPECT_TRUE(editor.Call<bool>(L"RemoveMenu", ID_FILE_PRINT));
    EXPECT_FALSE(editor.GetFrame().GetMainMenu().HasItem(ID_FILE_PRINT));
    EXPECT_FALSE(editor.Call<bool>(L"RemoveMenu", ID_FILE_PRINT));

    // 2xx is the Edit menu, counted from 1.
    const CMenuHandle edit = editor.GetFrame().GetMainMenu().GetSubMenu(0).GetSubMenu(3);
    const int count = ::GetMenuItemCount(edit);
    const UINT third = edit.GetMenuItemID(2), fourth = edit.GetMenuItemID(3);
    ASSERT_NE(third, fourth);
    EXPECT_TRUE(editor.Call<bool>(L"RemoveMenu", 203));
    EXPECT_EQ(::GetMenuItemCount(edit), count - 1);
    EXPECT_EQ(edit.GetMenuItemID(2), fourth);
    EXPECT_FALSE(editor.Call<bool>(L"RemoveMenu", 299));
}

TEST_F(BarsAndViewTest, ColoursAndScrollBars)
{
    const CScopedValue overrides(g_scrollBarOverrides, g_scrollBarOverrides);
    editor.Set(L"BackColor", COLORREF{RGB(10, 20, 30)});
    EXPECT_EQ(editor.Get<COLORREF>(L"BackColor"), RGB(255, 255, 255));
    EXPECT_EQ(editor.GetDocument().GetBackgroundColor(), RGB(10, 20, 30));

    editor.Set(L"IsSystemMenuColor", true);
    editor.Set(L"MenuTextColor", COLORREF{RGB(1, 2, 3)});
    EXPECT_FALSE(editor.Get<bool>(L"IsSystemMenuColor"));
    EXPECT_EQ(editor.Get<COLORREF>(L"MenuTextColor"), RGB(1, 2, 3));

    editor.Set(L"ScrollBarColor", COLORREF{RGB(4, 5, 6)});
    EXPECT_EQ(editor.Get<COLORREF>(L"ScrollBarColor"), RGB(4, 5, 6));

    EXPECT_TRUE(editor.Call<bool>(L"ShowScrollBar", short{1}, false));
    EXPECT_EQ(g_scrollBarOverrides.showVertical, false);
    EXPECT_FALSE(g_scrollBarOverrides.showHorizontal.has_value());
    // Codes that name no bar of the view change nothing and are not refused.
    for (const short code : {2, 7})
    {
        EXPECT_TRUE(editor.Call<bool>(L"ShowScrollBar", code, false)) << code;
        EXPECT_TRUE(editor.GetViewWindow().IsWindowVisible()) << code;
    }
    EXPECT_FALSE(g_scrollBarOverrides.showHorizontal.has_value());
    // The choice outlives the view's own refreshes of its bars.
    const auto hasVerticalBar = [&] { return (editor.GetViewWindow().GetStyle() & WS_VSCROLL) != 0; };
    editor.Type(L"text");
    editor.Set(L"ZoomFactor", 300);
    editor.GetView().UpdateScrollBars();
    EXPECT_FALSE(hasVerticalBar());
    EXPECT_TRUE(editor.Call<bool>(L"ShowScrollBar", short{3}, true));
    editor.Set(L"ZoomFactor", 100);
    EXPECT_TRUE(hasVerticalBar());
}

TEST_F(BarsAndViewTest, ForceWebSwitchesOnceAndCountsAsNoChange)
{
    editor.Type(L"x");
    ASSERT_TRUE(editor.Get<bool>(L"IsDirty"));
    editor.Set(L"IsForceWeb", true);
    EXPECT_TRUE(editor.Get<bool>(L"IsWebMode"));
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
    editor.Set(L"IsForceWeb", false);
    EXPECT_TRUE(editor.Get<bool>(L"IsWebMode"));
    EXPECT_FALSE(editor.Get<bool>(L"IsForceWeb"));
}

TEST_F(BarsAndViewTest, ForceWebHoldsAfterTheOpenDialogWhateverItGave)
{
    constexpr int kFileNameBox = 1148; // of the common open dialog
    const CString path = folder.PathOf(L"note.txt");
    ASSERT_TRUE(WriteFileBytes(path, AsBytes(std::string_view("abc"))));
    const auto openWithForcedWeb = [&](std::function<void(CWindow)> answer) {
        editor.Set(L"IsWebMode", false);
        editor.Type(L"x");
        editor.GetControl().GetOptions().IsForceWeb = true;
        ASSERT_FALSE(editor.Get<bool>(L"IsWebMode"));
        dialogs.Answer(IDNO);
        dialogs.Expect(std::move(answer));
        editor.Call<bool>(L"ExecuteMenu", static_cast<int>(ID_FILE_OPEN));
        EXPECT_TRUE(editor.Get<bool>(L"IsWebMode"));
        editor.GetControl().GetOptions().IsForceWeb = false;
    };

    // Cancelled: the text that was not saved is still asked about.
    openWithForcedWeb([](CWindow dialog) { CDialogWatcher::PressButton(dialog, IDCANCEL); });
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));

    openWithForcedWeb([&](CWindow dialog) {
        dialog.SetDlgItemText(kFileNameBox, path);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    EXPECT_EQ(editor.GetText(), L"abc\r\n");
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
}
