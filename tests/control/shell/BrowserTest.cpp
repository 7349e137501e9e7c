#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "resources/ids/CommandIds.h"
#include "support/FakeBrowser.h"
#include "support/HostedEditor.h"

#include <exdisp.h>
#include <exdispid.h>
#include <objsafe.h>
#include <urlmon.h>

namespace
{
CComPtr<IObjectSafety> SafetyOf(const CHostedEditor& editor)
{
    return CComPtr<IObjectSafety>::Query(&editor.GetUnknown(), IID_IObjectSafety);
}

class BrowserTest : public CEditorHostTest
{
protected:
    bool Navigate(const CVariant& address)
    {
        return browser.FireCancellable(DISPID_BEFORENAVIGATE2, {{}, address, {}, {}, {}, {}});
    }

    CFakeBrowser browser{L"https://mail.example.test/compose"};
};
} // namespace

TEST_F(BrowserTest, OnlyPagesOfTrustedZonesAreToldThatTheControlIsSafe)
{
    constexpr DWORD kCaller = INTERFACESAFE_FOR_UNTRUSTED_CALLER;
    const CHostedEditor editor(browser.Host({.activate = false}));
    const auto safety = SafetyOf(editor);
    const auto isSafe = [&] {
        DWORD supported = 99, enabled = 99;
        EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
        const HRESULT result = safety->SetInterfaceSafetyOptions(IID_IDispatch, kCaller, kCaller);
        EXPECT_EQ(std::tuple(result, supported, enabled),
                  result == S_OK ? std::tuple(S_OK, 3, 3) : std::tuple(E_FAIL, 0, 0));
        return result == S_OK;
    };
    EXPECT_FALSE(isSafe());
    editor.GetControl().GetOptions().BaseURL = editor.GetControl().GetOptions().pageAddress = L"file:///C:/page.htm";
    EXPECT_FALSE(isSafe());

    const CString site =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\ZoneMap\\Domains\\example.test";
    const DWORD trusted = URLZONE_TRUSTED;
    RegSetKeyValueW(HKEY_CURRENT_USER, (site + L"\\mail").c_str(), L"https", REG_DWORD, &trusted, sizeof trusted);
    const CScopeGuard distrust([&] { RegDeleteTreeW(HKEY_CURRENT_USER, site.c_str()); });
    EXPECT_TRUE(isSafe());
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, kCaller, 0), E_FAIL);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IStream, kCaller, kCaller), E_NOINTERFACE);
    // A page on the disk may be a mail's that the browser shows: the local machine is no trusted zone.
    for (const wchar_t* address : {L"https://mail.example.test.other.test/", L"http://mail.example.test/",
                                   L"about:blank", L"", L"file:///C:/page.htm", L"C:\\page.htm"})
    {
        browser.address = address;
        EXPECT_FALSE(isSafe()) << ToUtf8(address);
    }
    const CHostedEditor outsideBrowser({.activate = false});
    EXPECT_EQ(SafetyOf(outsideBrowser)->SetInterfaceSafetyOptions(IID_IDispatch, kCaller, kCaller), E_FAIL);
}

TEST_F(BrowserTest, TheControlTakesItsBaseAddressAndCharsetFromThePage)
{
    constexpr std::array<const wchar_t*, 3> kCases[] = {
        {L"https://mail.example.test:81/box/compose", L"https://mail.example.test:81/",
         L"https://mail.example.test:81/box/"},
        {L"http://example.test", L"http://example.test/", L"http://example.test/"},
        {L"file:///C:/pages/a.htm", L"file:///C:/", L"file:///C:/pages/"},
        {L"FILE://C:\\pages\\a.htm", L"C:\\", L"C:\\pages\\"},
        {L"file://server/share/a.htm", L"file://server/", L"file://server/share/"},
        {L"about:blank", L"", L""},
    };
    browser.charset = L"euc-kr";
    for (const auto& [address, root, base] : kCases)
    {
        browser.address = address;
        const CHostedEditor editor(browser.Host({.activate = false}));
        const CControlOptions& options = editor.GetControl().GetOptions();
        EXPECT_EQ(options.pageRoot, root);
        EXPECT_EQ(options.BaseURL, base);
        EXPECT_EQ(options.pageCharset, L"euc-kr");
    }
}

TEST_F(BrowserTest, TheBrowsersBarsAreHiddenOnRequest)
{
    const CHostedEditor editor(browser.Host({.properties = {{L"IsBrowserBar", false}}}));
    EXPECT_FALSE(browser.showsMenuBar || browser.showsStatusBar || browser.showsToolBar);
}

TEST_F(BrowserTest, LeavingThePageOffersToSaveButScriptLinksNeverLeaveIt)
{
    CHostedEditor editor(browser.Host({.properties = {{L"IsEventSink", true}}}));
    editor.GetDocument().SetModifiedFlag();
    EXPECT_TRUE(Navigate(L" Java%20Script:void(0)"));
    EXPECT_TRUE(Navigate(L"https://mail.example.test/compose#"));
    dialogs.Answer(IDCANCEL);
    EXPECT_TRUE(Navigate(L"https://mail.example.test/inbox"));
    dialogs.Answer(IDCANCEL);
    EXPECT_TRUE(browser.FireCancellable(DISPID_WINDOWCLOSING, {false}));
    dialogs.Answer(IDNO);
    EXPECT_FALSE(Navigate(L"https://mail.example.test/get?file=a.doc"));
    EXPECT_FALSE(Navigate(42));
    EXPECT_TRUE(Navigate(folder.Write(L"linked.TXT", "text")));

    editor.GetDocument().SetModifiedFlag();
    dialogs.Answer(IDNO);
    browser.Fire(DISPID_ONQUIT);
    EXPECT_EQ(dialogs.GetSeen().back().text, L"Do you want to save the changes?");
    EXPECT_FALSE(editor.GetDocument().IsModified());

    editor.Close();
    EXPECT_FALSE(Navigate(L"javascript:void(0)"));
}

TEST_F(BrowserTest, ViewInBrowserOpensTheDocumentAsAPageInANewWindow)
{
    CHostedEditor editor(browser.Host());
    editor.Type(L"shown");
    editor.Call(L"ViewInBrowser");
    ASSERT_EQ(browser.navigations.size(), 1u);
    const auto& [path, flags] = browser.navigations.front();
    EXPECT_EQ(flags, navOpenInNewWindow);
    const std::optional<ByteVector> page = ReadFileBytes(path);
    ASSERT_TRUE(page);
    const std::string text(page->begin(), page->end());
    EXPECT_NE(text.find("shown"), std::string::npos);
    // The page goes to the Internet zone, whatever script a received mail put into it.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF<!-- saved from url=(0014)about:internet -->") ||
                text.starts_with("<!-- saved from url=(0014)about:internet -->"))
        << text.substr(0, 80);
    EXPECT_FALSE(editor.GetDocument().IsWebLayout()); // back in the layout it had
}

// Exit ends the browser; with the host's events on it first offers to save, and a cancel keeps both.
TEST_F(BrowserTest, ExitAsksToSaveOnlyWhenTheHostTakesEventsAndThenEndsTheBrowser)
{
    for (const bool takesEvents : {true, false})
    {
        browser.hasQuit = false;
        CHostedEditor editor(browser.Host({.properties = {{L"IsEventSink", CVariant(takesEvents)}}}));
        editor.Type(L"unsaved");
        if (takesEvents)
        {
            dialogs.Answer(IDCANCEL);
            editor.Command(ID_APP_EXIT);
            EXPECT_FALSE(browser.hasQuit);
            EXPECT_EQ(editor.GetText(), L"unsaved\r\n");
            dialogs.Answer(IDNO);
        }
        editor.Command(ID_APP_EXIT);
        EXPECT_TRUE(browser.hasQuit) << takesEvents;
        editor.GetDocument().SetModifiedFlag(false);
    }
    EXPECT_EQ(dialogs.GetSeen().size(), 2u);
}
