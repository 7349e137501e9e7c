#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "framework/window/WinApp.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/FrameIds.h"
#include "support/HostedEditor.h"
#include "support/Screenshot.h"
#include "ui/bars/BarTheme.h"
#include "ui/bars/MainStatusBar.h"
#include "ui/bars/MenuBar.h"
#include "ui/bars/ToolBarLayouts.h"
#include "ui/bars/ToolBars.h"
#include "ui/frame/MainFrame.h"

namespace
{

void RunIdleTick(const CHostedEditor& editor)
{
    editor.GetFrame().SendMessage(WM_TIMER, CMainFrame::kIdleTimerId);
}

void ClickButton(const CToolBar& bar, UINT commandId)
{
    Click(bar, bar.GetItemRect(bar.CommandToIndex(commandId)).CenterPoint());
}

// All items in order, with 0 for a separator and UINT_MAX for a submenu.
std::vector<UINT> ListItems(CMenuHandle menu)
{
    std::vector<UINT> items;
    for (int position = 0; position < menu.GetMenuItemCount(); ++position)
    {
        items.push_back(menu.GetMenuItemID(position));
        std::ranges::copy(ListItems(menu.GetSubMenu(position)), std::back_inserter(items));
    }
    return items;
}

std::vector<FrameBar> ListVisibleBars(const CMainFrame& frame)
{
    using enum FrameBar;
    std::vector<FrameBar> bars{Menu, Standard, Format, Drawing, Status, Attachments, Preview};
    std::erase_if(bars, [&](FrameBar bar) { return !frame.IsBarVisible(bar); });
    return bars;
}

using FrameResourcesTest = CEditorHostTest;
using FrameSetupTest = CEditorHostTest;

class FrameTest : public CEditorTest
{
protected:
    CMainFrame& frame = editor.GetFrame();
};

} // namespace

TEST(BarColorsTest, MixesRoundOrCutOffTheirShares)
{
    EXPECT_EQ(MixColors70(RGB(1, 100, 255), RGB(0, 50, 255)), RGB(1, 85, 255));
    EXPECT_EQ(MixColors86(RGB(1, 100, 255), RGB(0, 50, 255)), RGB(0, 93, 254));
    EXPECT_EQ(MixColors86(RGB(255, 255, 255), RGB(255, 255, 255)), RGB(254, 254, 254));
    EXPECT_EQ(LightenColor(100, RGB(0, 200, 255)), RGB(100, 221, 255));
    EXPECT_EQ(DarkenColor(20, RGB(0, 200, 255)), RGB(0, 184, 235));
}

TEST_F(FrameResourcesTest, MenusHaveTheSameOrderInBothLanguages)
{
    for (const UINT id : {IDR_MAIN_MENU, IDR_VIEWER_MENU})
    {
        CMenu english;
        CMenu korean;
        SetResourceLanguage(kLanguageEnglish);
        ASSERT_TRUE(english.LoadMenu(id));
        SetResourceLanguage(kLanguageKorean);
        ASSERT_TRUE(korean.LoadMenu(id));
        EXPECT_EQ(ListItems(english), ListItems(korean));
        EXPECT_EQ(korean.GetSubMenu(0).GetMenuString(2, MF_BYPOSITION), L"파일(&F)");
    }
}

TEST_F(FrameResourcesTest, EveryButtonHasATooltipAndAPictureOfItsOwn)
{
    for (const UINT stripId : {IDB_STANDARD_BAR, IDB_VIEWER_BAR, IDB_FORMAT_BAR, IDB_DRAWING_BAR, IDB_PREVIEW_BAR})
    {
        CBitmap strip;
        ASSERT_TRUE(strip.LoadBitmap(stripId));
        const CBitmapDC dc(strip);
        std::set<std::vector<COLORREF>> pictures{std::vector<COLORREF>(16 * 16, dc.GetPixel(0, 0))};
        int left = 0;
        for (const UINT id : GetToolBarLayout(stripId))
        {
            if (id == ID_SEPARATOR)
                continue;
            EXPECT_TRUE(LoadText(id, kLanguageEnglish).Contains(L'\n') && LoadText(id, kLanguageKorean).Contains(L'\n'))
                << id;
            std::vector<COLORREF> picture;
            for (int pixel = 0; pixel < 16 * 16; ++pixel)
                picture.push_back(dc.GetPixel(left + pixel % 16, pixel / 16));
            const bool isBox = id >= ID_STYLE_COMBO && id <= ID_ZOOM_COMBO;
            EXPECT_EQ(pictures.insert(picture).second, !isBox) << id;
            left += 16;
        }
        EXPECT_EQ(left, strip.GetSize().cx) << stripId;
    }
}

TEST_F(FrameSetupTest, TheConfigurationChoosesTheSchemeAndHidesButtons)
{
    CHostedEditor editor({.activate = false});
    const CScopedValue theme(GetEditorOptions().ui.theme, BarTheme::Blue);
    const CScopedValue hidden(GetEditorOptions().ui.hideIcons, L"10051, 10052,,x,9999");
    editor.Activate();
    RunIdleTick(editor);

    const CFormatBar& bar = editor.GetFrame().GetFormatBar();
    for (const UINT id : GetToolBarLayout(IDB_FORMAT_BAR))
        EXPECT_EQ(bar.IsButtonHidden(id), id == ID_FORMAT_BOLD || id == ID_FORMAT_ITALIC) << id;
    const CScreenshot shot(bar);
    EXPECT_EQ(shot.At({300, bar.GetClientRect().bottom - 1}), 0x9C613Bu);
    EXPECT_EQ(shot.At(bar.GetItemRect(bar.CommandToIndex(ID_FONT_COLOR)).TopLeft() + CSize(10, 18)), 0x0000FFu);
    EXPECT_EQ(editor.GetFrame().GetMenuBar().GetCount(), 7);
}

TEST_F(FrameSetupTest, TheViewerHasFourMenusAndNoEditingBars)
{
    CHostedEditor editor({.properties = {{L"IsViewerMode", true}}});
    EXPECT_EQ(editor.GetFrame().GetMenuBar().GetCount(), 4);
    EXPECT_EQ(ListVisibleBars(editor.GetFrame()), (std::vector{FrameBar::Menu, FrameBar::Standard, FrameBar::Status}));
    dialogs.ExpectMenu([](CMenuHandle menu) {
        EXPECT_TRUE(menu.HasItem(ID_HELP_ABOUT));
        return 0;
    });
    editor.Command(ID_MENU_HELP);
}

TEST_F(FrameSetupTest, TheLastFiveFilesAreKeptForTheNextControl)
{
    // Only documents of the editor's own format are listed.
    const auto pathOf = [&](int number) { return folder.PathOf(CString::Formatted(L"%d.tvd", number)); };
    {
        CHostedEditor editor;
        for (int number = 1; number <= 6; ++number)
        {
            editor.Call(L"PutHtmlSrc", CString::Formatted(L"<p>text %d</p>", number));
            ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", pathOf(number), CString(L"TVD")));
            editor.Call(L"NewDocument");
        }
        folder.Write(L"other.txt", "text");
        ASSERT_TRUE(editor.GetDocument().OpenFile(folder.PathOf(L"other.txt")));
        for (int number = 1; number <= 6; ++number)
            ASSERT_TRUE(editor.GetDocument().OpenFile(pathOf(number)));
        editor.GetFrame().AddRecentFile(ToUpper(pathOf(6)));
        editor.GetFrame().AddRecentFile(L"http://example.com/page.htm");
    }
    for (int index = 0; index < 5; ++index)
    {
        const CString stored = AfxGetApp().GetProfileString(L"Recent Open", CString::Formatted(L"Opened%i", index));
        EXPECT_EQ(ToLower(stored), ToLower(pathOf(6 - index)));
    }

    CHostedEditor editor;
    editor.Command(ID_FILE_RECENT_FIRST);
    EXPECT_TRUE(editor.GetText().StartsWith(L"text 6"));
}

TEST_F(FrameSetupTest, TheQuickMenuKeepsFifteenCommands)
{
    AfxGetApp().WriteProfileInt(L"Quick Menu", L"Item Count", 1'000'000);
    for (int index = 0; index < 20; ++index)
        AfxGetApp().WriteProfileInt(L"Quick Menu", CString::Formatted(L"MenuItem%i", index), ID_TABLE_INSERT + index);

    const CHostedEditor editor;
    CMainFrame& frame = editor.GetFrame();
    const CMenuHandle quick = frame.GetMainMenu().GetSubMenu(0).GetSubMenu(0);
    EXPECT_EQ(quick.GetMenuItemCount(), 15);
    frame.AddToQuickMenu(ID_EDIT_COPY);
    frame.AddToQuickMenu(ID_TABLE_SPLIT);
    EXPECT_EQ(quick.GetMenuItemCount(), 15);
    EXPECT_EQ(std::ranges::count(ListItems(quick), ID_TABLE_SPLIT), 1);
    EXPECT_EQ(quick.GetMenuString(1, MF_BYPOSITION), L"&Copy\tCtrl+C");
    EXPECT_EQ(AfxGetApp().GetProfileInt(L"Quick Menu", L"MenuItem0", 0), ID_TABLE_SPLIT);
}

TEST_F(FrameTest, EveryMenuItemAndButtonReachesAHandler)
{
    std::vector<UINT> commands = ListItems(frame.GetMainMenu());
    for (const UINT stripId : {IDB_STANDARD_BAR, IDB_VIEWER_BAR, IDB_FORMAT_BAR, IDB_DRAWING_BAR, IDB_PREVIEW_BAR})
        std::ranges::copy(GetToolBarLayout(stripId), std::back_inserter(commands));
    for (const UINT id : commands)
    {
        const bool isCommand = id != ID_SEPARATOR && id != UINT_MAX && (id < ID_STYLE_COMBO || id > ID_ZOOM_COMBO);
        EXPECT_TRUE(!isCommand || frame.HasCommandHandler(id)) << id;
    }
}

TEST_F(FrameTest, AMenuButtonStandsInForTheHiddenMenuBar)
{
    CStandardToolBar& bar = frame.GetStandardBar();
    const int zoomLeft = bar.GetZoomCombo().GetRectInParent().left;
    for (const bool hidden : {true, false})
    {
        editor.Command(ID_VIEW_MENU_BAR);
        EXPECT_EQ(frame.IsBarVisible(FrameBar::Menu), !hidden);
        EXPECT_EQ(bar.IsButtonHidden(ID_QUICK_MENU), !hidden);
        EXPECT_EQ(bar.GetItemID(1), hidden ? ID_SEPARATOR : ID_FILE_NEW);
        EXPECT_EQ(bar.GetZoomCombo().GetRectInParent().left > zoomLeft, hidden);
    }
}

TEST_F(FrameTest, HidingABoxMovesTheOthersUp)
{
    CFormatBar& bar = frame.GetFormatBar();
    const CRect fontPlace = bar.GetFontNameCombo().GetRectInParent();
    ASSERT_TRUE(frame.ShowBarButton(ID_FONT_NAME_COMBO, false));
    EXPECT_FALSE(bar.GetFontNameCombo().IsWindowVisible());
    EXPECT_EQ(bar.GetFontSizeCombo().GetRectInParent().left, fontPlace.left);
    ASSERT_TRUE(frame.ShowBarButton(ID_FONT_NAME_COMBO, true));
    // Each box stands in a gap exactly as wide as itself.
    EXPECT_EQ(bar.GetFontSizeCombo().GetRectInParent().left, fontPlace.right);

    const int count = bar.GetCount();
    EXPECT_TRUE(frame.ShowBarSeparator(ID_FORMAT_BOLD, true) && frame.ShowBarSeparator(ID_FORMAT_BOLD, true));
    EXPECT_EQ(bar.GetCount(), count + 1);
    EXPECT_FALSE(frame.ShowBarSeparator(ID_TABLE_DELETE_CELLS, true));
    EXPECT_FALSE(frame.ShowBarButton(ID_EDIT_GO_TO, false));
}

TEST_F(FrameTest, LeavingPrintPreviewBringsBackTheSameBars)
{
    editor.Command(ID_VIEW_STATUS_BAR);
    editor.Command(ID_VIEW_FORMAT_BAR);
    const std::vector<FrameBar> before = ListVisibleBars(frame);
    editor.Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(ListVisibleBars(frame), std::vector{FrameBar::Preview});
    editor.Command(ID_PREVIEW_CLOSE);
    EXPECT_EQ(ListVisibleBars(frame), before);
}

TEST_F(FrameTest, TheArrowKeysGoRoundTheMenus)
{
    const auto pressInMenu = [&](UINT expectedItem, UINT key) {
        dialogs.ExpectMenu([=](CMenuHandle menu) {
            EXPECT_TRUE(menu.HasItem(expectedItem));
            CWindow(GetFocus()).PostMessage(WM_KEYDOWN, key);
            return CDialogWatcher::kLeaveMenuOpen;
        });
    };
    pressInMenu(ID_HELP_ABOUT, VK_RIGHT);
    pressInMenu(ID_FILE_NEW, VK_LEFT);
    pressInMenu(ID_HELP_ABOUT, VK_ESCAPE);
    editor.Command(ID_MENU_HELP);

    dialogs.ExpectMenu([](HMENU) { return ID_VIEW_STATUS_BAR; });
    editor.Command(ID_MENU_VIEW);
    EXPECT_FALSE(frame.IsBarVisible(FrameBar::Status));
}

TEST_F(FrameTest, TheHostCanCancelOneCommand)
{
    bool cancel = true;
    editor.OnEvent(L"MenuSelect", [&](const RecordedEvent&) {
        if (std::exchange(cancel, false))
            editor.Call(L"CancelMenuSelection");
    });
    RunIdleTick(editor);
    ClickButton(frame.GetFormatBar(), ID_FORMAT_BOLD);
    EXPECT_EQ(editor.TakeEvents(L"MenuSelect"), std::vector<CString>{L"MenuSelect(10051)"});
    EXPECT_FALSE(editor.IsCommandChecked(ID_FORMAT_BOLD));
    ClickButton(frame.GetFormatBar(), ID_FORMAT_BOLD);
    EXPECT_TRUE(editor.IsCommandChecked(ID_FORMAT_BOLD));
}

TEST_F(FrameTest, TheHostMayCloseTheControlWhenToldOfACommand)
{
    editor.OnEvent(L"MenuSelect", [&](const RecordedEvent&) { editor.Close(); });
    const CWindow window = frame;
    window.SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(window.IsWindow());
}

TEST_F(FrameTest, TheStatusBarFollowsTheCaretAndTheLayout)
{
    const CMainStatusBar& bar = frame.GetStatusBar();
    CMouseScript(editor.GetViewWindow()).MoveTo({50, 50}).Run(); // a button under the mouse would show its prompt
    editor.Type(L"abc");
    RunIdleTick(editor);
    EXPECT_EQ(bar.GetPaneText(1), L"1 / 1");
    EXPECT_EQ(bar.GetPaneText(2), L"Ln 1   Col 4");
    EXPECT_TRUE(bar.GetPaneText(3).EndsWith(L" *"));

    editor.Command(ID_VIEW_WEB_LAYOUT);
    RunIdleTick(editor);
    EXPECT_EQ(bar.GetPaneText(1), L"");
    editor.Command(ID_VIEW_PRINT_LAYOUT);
    editor.Type(L"\nd");
    RunIdleTick(editor);
    EXPECT_EQ(bar.GetPaneText(1), L"1 / 1");
    EXPECT_EQ(bar.GetPaneText(2), L"Ln 2   Col 2");
}

TEST_F(FrameTest, ProgressShowsTheShareOfTheFileAndDoesNotNest)
{
    CMainStatusBar& bar = frame.GetStatusBar();
    {
        const CProgressScope outer(&bar, ProgressKind::OpenDocument);
        EXPECT_EQ(CProgressScope(&bar, ProgressKind::Download).GetCtrl(), nullptr);
        CMemFile file{ByteVector(4000)};
        file.Seek(1000);
        bar.StepProgress(file);
        RunIdleTick(editor);
        EXPECT_EQ(outer.GetCtrl()->GetPos(), 25);
        EXPECT_EQ(bar.GetPaneText(3), L"Open Document :");
    }
    EXPECT_EQ(bar.GetProgressCtrl(), nullptr);
}

// The bars are shaded from the host's colour; CLR_NONE gives the system's plain face, and the starting colour the
// scheme's look.
TEST_F(FrameTest, TheBarsTakeTheToolBarColour)
{
    const CScopedValue shared(g_toolBarColor, g_toolBarColor);
    const CStandardToolBar& bar = frame.GetStandardBar();
    const CPoint bottomLine(1, bar.GetClientRect().bottom - 1);
    const COLORREF schemeLine = CScreenshot(bar).At(bottomLine);
    const COLORREF red = RGB(200, 40, 40);
    // The bar's window reaches beyond the frame.
    const auto reddish = [&](const CScreenshot& shot) {
        int count = 0;
        CRect bounds = shot.GetBounds();
        bounds.right = std::min(bounds.right, frame.GetClientRect().right);
        for (int y = bounds.top; y < bounds.bottom; ++y)
        {
            for (int x = bounds.left; x < bounds.right; ++x)
            {
                const COLORREF pixel = shot.At({x, y});
                count += GetRValue(pixel) > GetGValue(pixel) + 30 && GetRValue(pixel) > GetBValue(pixel) + 30;
            }
        }
        return count * 100 / std::max<int>(bounds.Width() * bounds.Height(), 1);
    };
    EXPECT_LT(reddish(CScreenshot(bar)), 10);

    editor.Set(L"ToolBarColor", red);
    const CScreenshot tinted(bar);
    EXPECT_GT(reddish(tinted), 50) << "percent of the toolbar";
    EXPECT_EQ(tinted.At(bottomLine), DarkenColor(110, red));
    EXPECT_EQ(CScreenshot(frame.GetMenuBar()).At({1, 1}), red);
    EXPECT_EQ(editor.Get<COLORREF>(L"ToolBarColor"), red);

    editor.Set(L"ToolBarColor", CLR_NONE);
    EXPECT_EQ(CScreenshot(bar).At(bottomLine), GetSysColor(COLOR_BTNFACE));
    editor.Set(L"ToolBarColor", ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(CScreenshot(bar).At(bottomLine), schemeLine);
}
