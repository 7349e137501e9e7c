#include "control/EditorModule.h"
#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "model/CurrentDocument.h"
#include "resources/ids/CommandIds.h"
#include "support/HostedEditor.h"
#include "ui/bars/MenuBar.h"
#include "ui/frame/MainFrame.h"

#include <gmock/gmock.h>

#include <psapi.h>

using testing::ElementsAre;
using LifecycleTest = CEditorHostTest;

TEST_F(LifecycleTest, ACallIsRefusedWhileThereIsNoEditor)
{
    CHostedEditor editor({.activate = false});
    const CTavoXCtrl::CApiCall call(editor.GetControl());
    EXPECT_FALSE(call);
    EXPECT_FALSE(editor.GetControl().IsInApiCall());
    EXPECT_EQ(editor.Get<int>(L"ReadyState"), READYSTATE_LOADING);
    EXPECT_EQ(editor.TryInvoke(L"Version", DISPATCH_PROPERTYPUT, {L"3"}), CTL_E_SETNOTSUPPORTED);
    // The file version of the library, as "2, 0, 8, 814" reads in dotted form.
    EXPECT_EQ(editor.Get<CString>(L"Version"), L"2.0.8.814");
}

TEST_F(LifecycleTest, TheFirstActivationAppliesThePropertiesAndTellsTheHostOnce)
{
    CHostedEditor editor({.properties = {{L"IsWebMode", true}, {L"IsEditMode", false}}});
    editor.Activate();
    std::vector<CString> events = editor.TakeEvents();
    std::erase_if(events,
                  [](const CString& event) { return !event.StartsWith(L"Init") && !event.StartsWith(L"Ready"); });
    EXPECT_THAT(events, ElementsAre(L"InitComplete()", L"ReadyStateChange(4)"));
    EXPECT_TRUE(editor.GetDocument().IsWebLayout());
    EXPECT_TRUE(editor.GetDocument().IsEditLocked());
    EXPECT_FALSE(editor.GetDocument().IsModified());
    EXPECT_TRUE(editor.GetView().HasFocus());

    EXPECT_EQ(editor.GetFrame().GetRectInParent(), CRect(0, 0, 800, 600));
    editor.Resize({500, 400});
    EXPECT_EQ(editor.GetFrame().GetRectInParent(), CRect(0, 0, 500, 400));
}

TEST_F(LifecycleTest, EveryCallWorksOnItsOwnDocumentAndRestoresOnlyALiveOne)
{
    CHostedEditor a, b;
    {
        const CTavoXCtrl::CApiCall outer(a.GetControl());
        {
            const CTavoXCtrl::CApiCall other(b.GetControl());
            EXPECT_EQ(g_pCurrentDoc, &b.GetDocument());
            const CTavoXCtrl::CApiCall inner(a.GetControl());
            EXPECT_EQ(g_pCurrentDoc, &a.GetDocument());
        }
        EXPECT_EQ(g_pCurrentDoc, &a.GetDocument());
        EXPECT_TRUE(a.GetControl().IsInApiCall());
        b.Release();
    }
    EXPECT_EQ(g_pCurrentDoc, nullptr);
    EXPECT_THAT(GetEditorModule().GetControls(), ElementsAre(&a.GetControl()));
}

TEST_F(LifecycleTest, AHostsCallLeavesTheModifiedFlagAndSaysSo)
{
    CHostedEditor editor;
    CTavoWordDoc& document = editor.GetDocument();
    {
        const CTavoXCtrl::CApiCall call(editor.GetControl());
        EXPECT_TRUE(document.MarkModified());
        EXPECT_FALSE(document.IsModified());
    }
    EXPECT_FALSE(document.MarkModified());
    EXPECT_TRUE(document.IsModified());
}

TEST_F(LifecycleTest, AltKeysOpenTheMenusOnlyWithTheMenuHook)
{
    for (const bool hook : {true, false})
    {
        CHostedEditor editor({.properties = {{L"IsMenuHook", hook}}});
        MSG key{editor.GetViewWindow(), WM_SYSKEYDOWN, 'O'};
        EXPECT_EQ(editor.Query<IOleInPlaceActiveObject>()->TranslateAccelerator(&key), hook ? S_OK : S_FALSE);
        MSG posted{};
        PeekMessageW(&posted, editor.GetFrame(), WM_COMMAND, WM_COMMAND, PM_REMOVE);
        EXPECT_EQ(posted.wParam, hook ? ID_MENU_FORMAT : 0u);
    }
}

// Alt pressed and let go alone, or F10, selects the first menu title instead of leaving the key to the host window,
// whose own menu it would open. The keys then go round the titles and open one rather than reach the text, and
// Escape gives them back to the text.
TEST_F(LifecycleTest, AltAloneOrF10SelectsTheMenuBar)
{
    CHostedEditor editor({.properties = {{L"IsMenuHook", true}}});
    const CMenuBar& bar = editor.GetFrame().GetMenuBar();
    const auto press = [&](UINT message, WPARAM key) {
        MSG sent{editor.GetViewWindow(), message, key, 1};
        return editor.GetControl().PreTranslateMessage(sent);
    };
    const auto posted = [&] {
        MSG command{};
        PeekMessageW(&command, editor.GetFrame(), WM_COMMAND, WM_COMMAND, PM_REMOVE);
        return command.wParam;
    };

    EXPECT_TRUE(press(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_FALSE(bar.IsSelectingByKey());
    EXPECT_TRUE(press(WM_SYSKEYUP, VK_MENU));
    EXPECT_TRUE(bar.IsSelectingByKey());
    for (const WPARAM key : {VK_RIGHT, VK_LEFT, VK_LEFT})
        EXPECT_TRUE(press(WM_KEYDOWN, key)) << key;
    EXPECT_TRUE(press(WM_KEYUP, VK_LEFT));
    EXPECT_EQ(posted(), 0u);
    EXPECT_TRUE(press(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(posted(), static_cast<WPARAM>(ID_MENU_HELP)); // Left from the first title goes round to the last
    EXPECT_FALSE(bar.IsSelectingByKey());

    EXPECT_TRUE(press(WM_SYSKEYDOWN, VK_F10));
    EXPECT_TRUE(press(WM_SYSKEYUP, VK_F10));
    EXPECT_TRUE(press(WM_KEYDOWN, 'O'));
    EXPECT_EQ(posted(), static_cast<WPARAM>(ID_MENU_FORMAT));

    EXPECT_TRUE(press(WM_SYSKEYDOWN, VK_F10));
    EXPECT_TRUE(press(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_FALSE(bar.IsSelectingByKey());
    EXPECT_TRUE(press(WM_KEYDOWN, VK_DOWN)); // the text's again
    EXPECT_EQ(posted(), 0u);

    // The keypad's keys and the function keys are no title letters, though their codes upper-cased are letters.
    EXPECT_TRUE(press(WM_SYSKEYDOWN, VK_F10));
    for (const WPARAM key : {WPARAM{VK_NUMPAD6}, WPARAM{VK_NUMPAD5}, WPARAM{VK_DIVIDE}, WPARAM{VK_F7}})
        EXPECT_TRUE(press(WM_KEYDOWN, key)) << key;
    EXPECT_EQ(posted(), 0u);
    EXPECT_TRUE(bar.IsSelectingByKey());
    // The focus leaving the editor gives the title up, so that keys typed on coming back are the text's.
    SetFocus(editor.GetViewWindow());
    EXPECT_TRUE(bar.IsSelectingByKey());
    SetFocus(nullptr);
    EXPECT_FALSE(bar.IsSelectingByKey());

    // Alt together with a letter opens that menu and selects no title when it is let go.
    EXPECT_TRUE(press(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_TRUE(press(WM_SYSKEYDOWN, 'E'));
    EXPECT_TRUE(press(WM_SYSKEYUP, VK_MENU));
    EXPECT_FALSE(bar.IsSelectingByKey());
    EXPECT_EQ(posted(), static_cast<WPARAM>(ID_MENU_EDIT));
}

TEST_F(LifecycleTest, TheViewGetsItsKeysBeforeTheHostDoes)
{
    struct Case
    {
        UINT message;
        WPARAM key;
        bool takenInPage;
        bool takenInApplication;
    };
    constexpr Case kCases[] = {{WM_KEYDOWN, VK_LEFT, true, true},   {WM_KEYUP, VK_TAB, true, true},
                               {WM_KEYDOWN, VK_F11, false, false},  {WM_KEYDOWN, VK_RETURN, false, true},
                               {WM_KEYUP, VK_RETURN, false, false}, {WM_CHAR, 'a', false, true}};
    for (const bool withApp : {false, true})
    {
        CHostedEditor editor({.properties = {{L"IsWithApp", withApp}}});
        for (const Case& each : kCases)
        {
            MSG message{editor.GetViewWindow(), each.message, each.key, 1};
            EXPECT_EQ(editor.GetControl().PreTranslateMessage(message),
                      withApp ? each.takenInApplication : each.takenInPage)
                << each.message << ' ' << each.key;
        }
    }
}

namespace
{
// A site that can fail to say where the control stands.
class CForgetfulSite : public CControlSite
{
public:
    using CControlSite::CControlSite;

    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, OLEINPLACEFRAMEINFO* info) override
    {
        return forgets ? E_FAIL : CControlSite::GetWindowContext(frame, document, position, clip, info);
    }

    bool forgets = false;
};
} // namespace

TEST_F(LifecycleTest, AControlInPlaceKeepsItsWindowAndTextWhenTheSiteFailsItsActivation)
{
    CComPtr<CForgetfulSite> site;
    CHostedEditor editor({.makeSite = [&](HWND window) {
        site = MakeComObject<CForgetfulSite>(window);
        return CComPtr<CControlSite>(site.Get());
    }});
    editor.Type(L"kept");
    const CWindow window = editor.GetControlWindow();
    ASSERT_EQ(editor.Query<IOleInPlaceObject>()->UIDeactivate(), S_OK);
    EXPECT_FALSE(editor.GetControl().IsUIActive());

    site->forgets = true;
    const CRect position = editor.GetHostWindow().GetClientRect();
    EXPECT_EQ(editor.Query<IOleObject>()->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site.Get(), 0, editor.GetHostWindow(),
                                                 &position),
              E_FAIL);
    EXPECT_TRUE(window.IsWindow());
    EXPECT_EQ(editor.GetText(), L"kept\r\n");

    site->forgets = false;
    editor.Activate();
    EXPECT_TRUE(editor.GetControl().IsUIActive());
    EXPECT_EQ(editor.GetControlWindow(), window);
    editor.Type(L"!");
    EXPECT_EQ(editor.GetText(), L"kept!\r\n");
}

TEST_F(LifecycleTest, AHostMayDropTheControlInAnEvent)
{
    for (const wchar_t* event : {L"OnNewDocument", L"InitComplete"})
    {
        CHostedEditor editor({.activate = false});
        editor.OnEvent(event, [&](const RecordedEvent&) { editor.Release(); });
        editor.Query<IOleObject>()->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr);
        EXPECT_TRUE(GetEditorModule().GetControls().empty());
    }
    EXPECT_TRUE(PumpUntil([] { return DllCanUnloadNow() == S_OK; }));
}

TEST_F(LifecycleTest, TwoHundredControlsLeaveNothingBehind)
{
    const auto countWindows = [] {
        int count = 0;
        EnumThreadWindows(
            GetCurrentThreadId(), [](HWND, LPARAM sum) WINAPI { return ++*reinterpret_cast<int*>(sum); },
            reinterpret_cast<LPARAM>(&count));
        return count;
    };
    const auto cycle = [] { const CHostedEditor first({.size = {300, 200}}), second({.size = {300, 200}}); };
    cycle();
    const int windows = countWindows();
    const int gdiObjects = CountGdiObjects();
    ASSERT_GT(gdiObjects, 0);
    for (int round = 1; round < 100; ++round)
        cycle();
    EXPECT_EQ(countWindows(), windows);
    EXPECT_LE(CountGdiObjects(), gdiObjects);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    EXPECT_EQ(g_pMultiLanguage, nullptr);
}

namespace
{
// What the process holds in memory now, in bytes.
size_t ResidentBytes()
{
    PROCESS_MEMORY_COUNTERS counters{.cb = sizeof(counters)};
    return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) ? counters.WorkingSetSize : 0;
}

constexpr size_t kMegabyte = 1024 * 1024;

// Words of both scripts, taken in turn.
CString Words(int count, int& next)
{
    constexpr std::wstring_view kWords[] = {L"report", L"quarter", L"budget", L"meeting", L"the",  L"of",
                                            L"and",    L"보고서",  L"회의",   L"일정",    L"예산", L"승인"};
    CString text;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += L' ';
        text += kWords[next++ % std::size(kWords)];
    }
    return text;
}

// Paragraphs of about fifty words in three formats, with a five-row table after every fiftieth, as a long
// report has.
CString LongPage(int paragraphs)
{
    int next = 0;
    CString body = L"<html><body>";
    for (int i = 0; i < paragraphs; ++i)
    {
        const CString plain = Words(25, next), bold = Words(4, next), coloured = Words(25, next);
        body.AppendFormat(L"<p>%s <b>%s</b> <font color=#%02x3366>%s</font></p>", plain, bold, i % 200, coloured);
        if (i % 50 == 49)
        {
            body += L"<table border=1 width=600>";
            for (int row = 0; row < 5; ++row)
            {
                body += L"<tr>";
                for (int cell = 0; cell < 4; ++cell)
                    body += L"<td>" + Words(3, next) + L"</td>";
                body += L"</tr>";
            }
            body += L"</table>";
        }
    }
    return body + L"<p>lastword</p></body></html>";
}
} // namespace

TEST_F(LifecycleTest, AFiveThousandParagraphDocumentNeedsLessThanAHundredMegabytes)
{
    const CString page = LongPage(5000);
    CHostedEditor editor;
    editor.PutHtml(L"<p>empty</p>");
    const size_t empty = ResidentBytes();
    editor.PutHtml(page);
    ASSERT_TRUE(editor.GetText().Contains(L"lastword"));
    UpdateWindow(editor.GetViewWindow());
    const size_t loaded = ResidentBytes();
    ASSERT_GT(empty, 0u);
    RecordProperty("EmptyMegabytes", static_cast<int>(empty / kMegabyte));
    RecordProperty("LoadedMegabytes", static_cast<int>(loaded / kMegabyte));
    EXPECT_LT(loaded - std::min(loaded, empty), 100 * kMegabyte)
        << "empty " << empty / kMegabyte << " MB, loaded " << loaded / kMegabyte << " MB";
}

TEST_F(LifecycleTest, OpeningPaintingAndClosingTwoHundredTimesKeepsMemoryAndDrawingObjectsLevel)
{
    const CString path = folder.PathOf(L"letter.tvd");
    {
        CHostedEditor writer;
        writer.PutHtml(LongPage(60));
        ASSERT_TRUE(writer.Call<bool>(L"SaveFileDirect", path, CString(L"tvd")));
    }
    const auto round = [&] {
        CHostedEditor editor({.size = {600, 400}});
        ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
        RedrawWindow(editor.GetViewWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_TRUE(editor.Call<bool>(L"SavePageToImageFile", 1, folder.PathOf(L"page.jpg"), 50));
    };
    // The first rounds fill the caches that live as long as the process: fonts, widths, the picture store.
    for (int i = 0; i < 20; ++i)
        round();
    const size_t settled = ResidentBytes();
    const int gdiObjects = CountGdiObjects();
    for (int i = 20; i < 200; ++i)
        round();
    const size_t last = ResidentBytes();
    const int lastGdiObjects = CountGdiObjects();
    EXPECT_LE(lastGdiObjects, gdiObjects);
    RecordProperty("KilobytesAfter20Rounds", static_cast<int>(settled / 1024));
    RecordProperty("KilobytesAfter200Rounds", static_cast<int>(last / 1024));
    RecordProperty("GdiObjectsAfter20Rounds", gdiObjects);
    RecordProperty("GdiObjectsAfter200Rounds", lastGdiObjects);
    EXPECT_LT(last - std::min(last, settled), 8 * kMegabyte)
        << "after 20 rounds " << settled / kMegabyte << " MB, after 200 " << last / kMegabyte << " MB";
}
