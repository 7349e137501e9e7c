#include "WindowFixture.h"

#include "framework/core/Exception.h"
#include "framework/window/CommonControls.h"
#include "framework/window/Menu.h"

namespace
{
using WndTest = WindowFixture;
using Log = std::vector<std::string>;

constexpr UINT kAddMessage = WM_APP;
constexpr UINT kThrowMessage = WM_APP + 1;
const UINT kRegisteredMessage = RegisterWindowMessageW(L"Framework window test");
constexpr CRect kPlace(0, 0, 200, 100);

class CBaseWindow : public CWnd
{
public:
    Log log;
    bool secondEnabled = true;

private:
    void OnAnyCommand(UINT id) { log.push_back("base " + std::to_string(id)); }
    void OnUpdateSecond(CCmdUI& ui)
    {
        ui.Enable(secondEnabled);
        ui.SetCheck(true);
    }
    void OnEditChange() { log.push_back("parent change"); }
    void OnEditFocus() { log.push_back("parent focus"); }
    LRESULT OnSpin(NMUPDOWN& change) { return change.iDelta * 2; }
    LRESULT OnAdd(WPARAM first, LPARAM second) { return first + second; }
    LRESULT OnRegistered() { return 42; }
    void OnThrow() { throw CException(L"Broken"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWindow, CWnd)
    ON_COMMAND_RANGE(ID_TEST_FIRST, ID_TEST_SECOND, OnAnyCommand)
    ON_UPDATE_COMMAND_UI(ID_TEST_SECOND, OnUpdateSecond)
    ON_EN_CHANGE(IDC_TEST_NAME, OnEditChange)
    ON_EN_SETFOCUS(IDC_TEST_NAME, OnEditFocus)
    ON_NOTIFY(UDN_DELTAPOS, IDC_TEST_COUNT, OnSpin)
    ON_MESSAGE(kAddMessage, OnAdd)
    ON_MESSAGE(kThrowMessage, OnThrow)
    ON_REGISTERED_MESSAGE(kRegisteredMessage, OnRegistered)
END_MESSAGE_MAP()

class CDerivedWindow : public CBaseWindow
{
public:
    explicit CDerivedWindow(CWindow parent) { Create(nullptr, nullptr, WS_VISIBLE, kPlace, parent, 1); }

private:
    void OnFirst() { log.push_back("derived"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWindow, CBaseWindow)
    ON_COMMAND(ID_TEST_FIRST, OnFirst)
END_MESSAGE_MAP()

class CCountingEdit : public CEdit
{
public:
    int changes = 0;
    int characters = 0;

private:
    void OnChange() { ++changes; }
    void OnChar(UINT character, UINT repeatCount, UINT flags) override
    {
        ++characters;
        CEdit::OnChar(character, repeatCount, flags);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingEdit, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

// Lives on the heap and deletes itself.
class CMortalWindow : public CWnd
{
public:
    CMortalWindow(int& deaths, bool refuseCreation) : m_deaths(deaths), m_refuseCreation(refuseCreation) {}
    ~CMortalWindow() override { ++m_deaths; }

private:
    int OnCreate(CREATESTRUCTW&) override { return m_refuseCreation ? -1 : 0; }
    void OnLButtonDown(UINT, CPoint) override { DestroyWindow(); }
    void OnRButtonDown(UINT, CPoint) override { delete this; }
    void PostNcDestroy() override { delete this; }

    int& m_deaths;
    bool m_refuseCreation;
};

WNDPROC g_procBelowForeign = nullptr;

LRESULT CALLBACK ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(g_procBelowForeign, window, message, wParam, lParam);
}
} // namespace

TEST_F(WndTest, TheFirstEntryWinsAndADisabledCommandIsDropped)
{
    CDerivedWindow window(host);
    window.SendMessage(WM_COMMAND, ID_TEST_FIRST);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_SECOND, 1)); // from an accelerator
    window.secondEnabled = false;
    window.SendMessage(WM_COMMAND, ID_TEST_SECOND);
    EXPECT_EQ(window.log, (Log{"derived", "base 401"}));
}

TEST_F(WndTest, HandlersGetTheirArgumentsAndGiveTheirResults)
{
    CDerivedWindow window(host);
    NMUPDOWN spin{{nullptr, IDC_TEST_COUNT, UDN_DELTAPOS}, 0, 4};
    EXPECT_EQ(window.SendMessage(WM_NOTIFY, IDC_TEST_COUNT, &spin), 8);
    EXPECT_EQ(window.SendMessage(kAddMessage, 2, 3), 5);
    EXPECT_EQ(window.SendMessage(kRegisteredMessage), 42);
}

TEST_F(WndTest, AControlTakesItsOwnNotificationsBeforeItsParent)
{
    CDerivedWindow window(host);
    CCountingEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, kPlace, window, IDC_TEST_NAME));
    edit.SetFocus();
    edit.SendMessage(WM_CHAR, L'한');
    EXPECT_EQ(edit.GetWindowText(), L"한");
    EXPECT_EQ(edit.changes, 1);
    EXPECT_EQ(window.log, Log{"parent focus"});
}

TEST_F(WndTest, AnExceptionIsReportedAndEndsAtTheWindowProcedure)
{
    CDerivedWindow window(host);
    window.SendMessage(kThrowMessage);
    EXPECT_EQ(app.messages, std::vector<CString>{L"Broken"});
    EXPECT_EQ(window.SendMessage(kAddMessage, 1, 1), 2);
}

TEST_F(WndTest, AWindowMayDeleteItselfInAHandler)
{
    for (const UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN})
    {
        int deaths = 0;
        auto* const mortal = new CMortalWindow(deaths, false);
        ASSERT_TRUE(mortal->Create(nullptr, nullptr, 0, kPlace, host, 1));
        const CWindow window = mortal;
        window.SendMessage(message);
        EXPECT_EQ(deaths, 1);
        EXPECT_FALSE(window.IsWindow());
        EXPECT_EQ(CWnd::FromHandle(window), nullptr);
    }
}

TEST_F(WndTest, AFailedCreationEndsTheObjectExactlyOnce)
{
    for (const wchar_t* className : {static_cast<const wchar_t*>(nullptr), L"No such class"})
    {
        int deaths = 0;
        EXPECT_FALSE((new CMortalWindow(deaths, true))->Create(className, nullptr, 0, kPlace, host, 1));
        EXPECT_EQ(deaths, 1);
    }
}

TEST_F(WndTest, ASubclassedWindowOutlivesItsObjectEvenUnderAForeignSubclass)
{
    const CWindow field = CreateWindowW(L"EDIT", L"", WS_CHILD, 0, 0, 200, 20, host, nullptr, nullptr, nullptr);
    {
        CCountingEdit edit;
        ASSERT_TRUE(edit.SubclassWindow(field));
        EXPECT_FALSE(CEdit().SubclassWindow(field));
        g_procBelowForeign =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignProc)));
    }
    field.SendMessage(WM_CHAR, L'a');

    CCountingEdit successor;
    ASSERT_TRUE(successor.SubclassWindow(field));
    field.SendMessage(WM_CHAR, L'b');
    EXPECT_EQ(field.GetWindowText(), L"ab");
    EXPECT_EQ(successor.characters, 1);
}

TEST_F(WndTest, WindowClassesAreRemovedWhenTheApplicationEnds)
{
    const CString name = AfxRegisterWndClass(CS_SAVEBITS);
    WNDCLASSW found;
    EXPECT_TRUE(GetClassInfoW(AfxGetInstanceHandle(), name.c_str(), &found));
    app.ExitInstance();
    EXPECT_FALSE(GetClassInfoW(AfxGetInstanceHandle(), name.c_str(), &found));
    EXPECT_TRUE(CWnd().Create(AfxRegisterWndClass(CS_SAVEBITS).c_str(), nullptr, 0, kPlace, host, 1));
}

TEST_F(WndTest, KeysAreFilteredInAForeignLoopExceptDuringADrag)
{
    struct CFilteringWindow : CWnd
    {
        bool PreTranslateMessage(MSG& message) override { return message.message == WM_KEYDOWN; }
    } window;
    window.Create(nullptr, nullptr, WS_VISIBLE, kPlace, host, 1);
    CCountingEdit edit;
    edit.Create(WS_VISIBLE, kPlace, window, IDC_TEST_NAME);
    edit.SetFocus();

    window.EnableMessageFilter();
    PressKey('A');
    EXPECT_EQ(edit.characters, 0);
    edit.SetCapture();
    PressKey('A');
    ReleaseCapture();
    EXPECT_EQ(edit.characters, 1);
}

TEST_F(WndTest, MenusComeInTheResourceLanguageAndShowTheStateOfTheirCommands)
{
    CDerivedWindow window(host);
    window.secondEnabled = false;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    menu.UpdateItems(window);
    const auto state = [&](UINT id) { return menu.GetMenuState(id) & (MF_GRAYED | MF_CHECKED); };
    EXPECT_EQ(state(ID_TEST_FIRST), 0u);
    EXPECT_EQ(state(ID_TEST_SECOND), UINT{MF_GRAYED | MF_CHECKED});
    EXPECT_EQ(state(ID_TEST_UNHANDLED), UINT{MF_GRAYED});
    EXPECT_TRUE(window.log.empty());

    SetResourceLanguage(kLanguageKorean);
    menu.LoadMenu(IDR_TEST_MENU);
    EXPECT_EQ(menu.GetMenuString(ID_TEST_FIRST), L"첫째");
}

TEST_F(WndTest, AnOwnerDrawnMenuMeasuresAndDrawsItsItems)
{
    struct CDrawnMenu : CMenu
    {
        void MeasureItem(MEASUREITEMSTRUCT& item) override { item.itemHeight = 33; }
        void DrawItem(DRAWITEMSTRUCT& item) override
        {
            drawnHeight = CRect(item.rcItem).Height();
            EndMenu();
        }
        int drawnHeight = 0;
    } menu;
    CDerivedWindow window(host);
    menu.CreatePopupMenu();
    menu.AppendOwnerDrawn(0, ID_TEST_FIRST, 7);
    SetTimer(window, 1, 2000, [](HWND, UINT, UINT_PTR, DWORD) WINAPI { EndMenu(); });
    menu.TrackPopupMenu(0, CPoint(150, 150), window);
    EXPECT_EQ(menu.drawnHeight, 33);
}

// The menu that a person works in: a letter that two items share moves the highlight on to the next of them, and
// Return runs that one; a letter of one item runs it at once.
TEST_F(WndTest, ALetterThatTwoMenuItemsShareOnlyMovesTheHighlight)
{
    constexpr UINT kPaste = 101, kSpecial = 102, kParagraph = 103, kFont = 104;
    CDerivedWindow window(host);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kPaste, L"&Paste");
    menu.AppendMenu(MF_STRING, kSpecial, L"Paste &Special...");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kFont, L"&Font...");
    menu.AppendMenu(MF_STRING, kParagraph, L"&Paragraph...");
    static HMENU shown;
    static int highlighted;
    shown = menu;
    const auto choose = [&](std::wstring_view keys) {
        highlighted = -1;
        for (const wchar_t key : keys)
            PostMessageW(window, WM_CHAR, key, 1);
        // Once the keys are handled, note the highlight and press Return.
        SetTimer(window, 1, 300, [](HWND owner, UINT, UINT_PTR timer, DWORD) WINAPI {
            KillTimer(owner, timer);
            for (int position = 0; position < GetMenuItemCount(shown); ++position)
            {
                if (GetMenuState(shown, position, MF_BYPOSITION) & MF_HILITE)
                    highlighted = position;
            }
            PostMessageW(owner, WM_CHAR, L'\r', 1);
        });
        const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD, CPoint(150, 150), window);
        KillTimer(window, 1);
        PumpPendingMessages();
        return chosen;
    };

    EXPECT_EQ(choose(L"p"), kPaste);
    EXPECT_EQ(highlighted, 0);
    EXPECT_EQ(choose(L"pp"), kParagraph);
    EXPECT_EQ(highlighted, 4);
    EXPECT_EQ(choose(L"ppP"), kPaste) << "the letter goes round to the first again";
    EXPECT_EQ(choose(L"f"), kFont) << "a letter of one item runs it at once";
    EXPECT_EQ(highlighted, -1);
}

TEST_F(WndTest, AListGivesBackLongTexts)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_LIST, kPlace, host, 1));
    const CString longText(L'x', 700);
    list.InsertItem(0, longText, 0, 2);
    list.InsertItem(1, L"short", 0, 1);
    list.SelectItem(0);
    EXPECT_EQ(list.GetItemText(list.GetSelectedItem()), longText);
}
