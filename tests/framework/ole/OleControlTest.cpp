#include "framework/ole/OleControl.h"
#include "framework/gdi/DC.h"
#include "framework/ole/ConnectionPoint.h"
#include "framework/ole/Dispatch.h"
#include "framework/ole/Guid.h"
#include "framework/ole/PropExchange.h"
#include "support/DialogWatcher.h"
#include "support/HostedControl.h"
#include "support/Screenshot.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
constexpr DISPID kRingEvent = 1;
constexpr COLORREF kFace = RGB(0, 160, 0);

int g_liveControls = 0;

// A green field with a few members and an event, which writes down the input that reaches it.
class CBellControl : public COleControl
{
public:
    CBellControl() : COleControl(kClass) { ++g_liveControls; }
    ~CBellControl() override { --g_liveControls; }

    CString GetCaption() { return caption; }
    void SetCaption(const CString& value) { caption = value; }
    int GetVolume() { return volume; }
    CString Describe(bool flag, short small, uint16_t port, COLORREF color)
    {
        return CString::Formatted(L"%d %d %d %lx", flag, small, port, color);
    }
    void Fail() { throw std::bad_alloc(); }
    int Ring(int times)
    {
        FireEvent(kRingEvent, {times, caption});
        return volume;
    }

    CString caption = L"bell";
    int volume = 5;
    bool muted = true;
    std::vector<CString> input;

private:
    static std::span<const DispatchMember> GetMembers()
    {
        using enum DispatchMember::Kind;
        static constexpr DispatchMember kMembers[] = {
            {1, L"Caption", Property, Dispatched<&CBellControl::GetCaption>, Dispatched<&CBellControl::SetCaption>},
            {2, L"Volume", Property, Dispatched<&CBellControl::GetVolume>},
            {3, L"Describe", Method, Dispatched<&CBellControl::Describe>},
            {4, L"Fail", Method, Dispatched<&CBellControl::Fail>},
            {5, L"Ring", Method, Dispatched<&CBellControl::Ring>},
        };
        return kMembers;
    }

    static constexpr CControlClass kClass{.eventInterface = MakeGuid("0a5be110-7a11-4c3e-9d55-6b1f0e2c8a47"),
                                          .members = GetMembers};

    void DoPropExchange(CPropExchange& exchange) override
    {
        COleControl::DoPropExchange(exchange);
        exchange.Exchange(L"Caption", caption);
        exchange.Exchange(L"Volume", volume);
        exchange.Exchange(L"Muted", muted, false);
    }

    int OnCreate(CREATESTRUCTW&) override { return SUCCEEDED(ActivateInPlace(true, nullptr)) ? 0 : -1; }
    void OnPaint() override { CPaintDC(*this).FillSolidRect(GetClientRect(), kFace); }
    void OnChar(UINT character, UINT, UINT) override { input.push_back(CString(static_cast<wchar_t>(character))); }
    void OnRButtonUp(UINT, CPoint) override { input.push_back(CString::FromInt(Ring(1))); }

    bool PreTranslateMessage(MSG& message) override
    {
        const bool isShortcut = message.message == WM_KEYDOWN && message.wParam == 'B' && GetKeyState(VK_CONTROL) < 0;
        if (isShortcut)
            input.push_back(L"shortcut");
        return isShortcut;
    }

    // A drag in a loop of its own.
    void OnLButtonDown(UINT, CPoint) override
    {
        SetCapture();
        for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_LBUTTONUP;)
        {
            if (message.message == WM_MOUSEMOVE && GetKeyState(VK_LBUTTON) < 0)
                input.push_back(CString::FromInt(CPoint::FromLParam(message.lParam).x));
        }
        ReleaseCapture();
    }

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message != WM_IME_COMPOSITION)
            return message == WM_IME_STARTCOMPOSITION || COleControl::OnWndMsg(message, wParam, lParam, result);
        wchar_t finished[8] = {}, composing[8] = {};
        ImmGetCompositionStringW(ImmGetContext(*this), GCS_RESULTSTR, finished, sizeof finished);
        ImmGetCompositionStringW(ImmGetContext(*this), GCS_COMPSTR, composing, sizeof composing);
        input.push_back(CString(finished) + L'|' + composing);
        return true;
    }
};

// Writes down what the control tells its site. It can refuse in-place activation, and ask for a hatched border.
class CWatchfulSite : public CControlSite
{
public:
    using CControlSite::CControlSite;

    STDMETHODIMP CanInPlaceActivate() override { return refuses ? S_FALSE : S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return Note("active"); }
    STDMETHODIMP OnUIActivate() override { return Note("ui active"); }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return Note("ui inactive"); }
    STDMETHODIMP OnInPlaceDeactivate() override { return Note("inactive"); }

    std::vector<std::string> calls;
    bool refuses = false;
    bool hatches = false;

private:
    struct Ambients : CComPart<IDispatch>
    {
        using CComPart::CComPart;
        STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
        STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
        {
            return GiveValue(result, CVariant(id == DISPID_AMBIENT_SHOWHATCHING).Detach());
        }
    };

    HRESULT Note(const char* call) { return calls.push_back(call), S_OK; }
    IUnknown* FindInterface(REFIID id) override
    {
        return id == IID_IDispatch && hatches ? &m_ambients : CControlSite::FindInterface(id);
    }

    Ambients m_ambients{*static_cast<IOleClientSite*>(this)};
};

CComPtr<IUnknown> MakeBell()
{
    return COleControl::CreateInstance<CBellControl>(nullptr);
}

CBellControl& BellOf(const CHostedControl& host)
{
    return dynamic_cast<CBellControl&>(*COleControl::FromUnknown(host.GetUnknown()));
}

class OleControlTest : public testing::Test
{
protected:
    CComPtr<CWatchfulSite> site;
    CHostedControl host{MakeBell(), {.size = {200, 100}, .activate = false, .makeSite = [this](HWND window) {
                                         site = MakeComObject<CWatchfulSite>(window);
                                         return CComPtr<CControlSite>(site.Get());
                                     }}};
    CBellControl& bell = BellOf(host);
};
} // namespace

TEST_F(OleControlTest, TheSiteHearsOfEachChangeOfStateOnceThoughCreationActivatesAgain)
{
    host.Activate();
    host.Activate();
    EXPECT_TRUE(bell.HasFocus());
    EXPECT_EQ(CScreenshot(host.GetHostWindow()).Count(kFace), 200 * 100);
    host.Close();
    EXPECT_FALSE(bell.IsWindow());
    EXPECT_THAT(site->calls, ElementsAre("active", "ui active", "ui inactive", "inactive"));

    host.Activate();
    EXPECT_TRUE(bell.IsWindowVisible());
    host.Query<IOleObject>()->SetClientSite(nullptr);
    EXPECT_EQ(host.Query<IOleObject>()->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr), E_UNEXPECTED);
}

TEST_F(OleControlTest, AControlScrolledOutOfItsContainerKeepsItsSizeAndIsClipped)
{
    host.Activate();
    const CRect position(-30, 20, 170, 120), clip(0, 0, 100, 60);
    host.Query<IOleInPlaceObject>()->SetObjectRects(&position, &clip);
    CRect region;
    GetWindowRgnBox(bell, &region);
    EXPECT_EQ(bell.GetRectInParent(), position);
    EXPECT_EQ(region, CRect(30, 0, 130, 40));

    EXPECT_TRUE(bell.SetControlSize({50, 40}));
    EXPECT_FALSE(bell.SetControlSize({-1, 40}));
    EXPECT_EQ(bell.GetRectInParent(), CRect(-30, 20, 20, 60));
}

TEST_F(OleControlTest, AHatchedBorderSurroundsTheControlOnlyWhileItIsUIActive)
{
    site->hatches = true;
    host.Activate();
    EXPECT_EQ(bell.GetRectInParent(), CRect(-4, -4, 204, 104));
    EXPECT_EQ(bell.GetClientRect().Size(), CSize(200, 100));
    host.Query<IOleInPlaceObject>()->UIDeactivate();
    EXPECT_EQ(bell.GetRectInParent(), CRect(0, 0, 200, 100));
}

TEST_F(OleControlTest, AContainerThatRefusesInPlaceActivationGetsAWindowOfItsOwn)
{
    site->refuses = true;
    host.Activate();
    const CWindow frame = bell.GetParent();
    ASSERT_NE(frame.GetSafeHwnd(), host.GetHostWindow().GetSafeHwnd());
    EXPECT_TRUE(bell.IsWindowVisible());
    frame.SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame.IsWindow() || bell.IsWindow());
}

TEST_F(OleControlTest, ArgumentsAreConvertedAsScriptsPassThem)
{
    EXPECT_EQ(host.Call<CString>(L"DESCRIBE", -1, L"12", 40000, -2147483633), L"1 12 40000 8000000f");
    EXPECT_EQ(host.Call<CString>(L"describe", L"false", true, short{-1}, L"255"), L"0 -1 65535 ff");

    CVariant text(L"by reference"), reference, nullText;
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &text;
    host.Set(L"Caption", reference);
    EXPECT_EQ(host.Get<CString>(L"Caption"), L"by reference");
    nullText.vt = VT_BSTR;
    host.Set(L"Caption", nullText);
    EXPECT_EQ(bell.caption, L"");
}

TEST_F(OleControlTest, EachWrongCallGetsItsOwnError)
{
    EXPECT_EQ(host.TryInvoke(L"Missing", DISPATCH_METHOD), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(host.TryInvoke(L"Ring", DISPATCH_PROPERTYGET, {1}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(host.TryInvoke(L"Ring", DISPATCH_METHOD), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(host.TryInvoke(L"Ring", DISPATCH_METHOD, {L"often"}), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(host.TryInvoke(L"Describe", DISPATCH_METHOD, {1, 1, 65536, 1}), DISP_E_OVERFLOW);
    EXPECT_EQ(host.TryInvoke(L"Volume", DISPATCH_PROPERTYPUT, {1}), CTL_E_SETNOTSUPPORTED);
    EXPECT_EQ(host.TryInvoke(L"Fail", DISPATCH_METHOD), E_OUTOFMEMORY);
    EXPECT_TRUE(host.GetEvents().empty());
}

TEST_F(OleControlTest, EventsReachTheSinksThatAreConnected)
{
    host.Call(L"Ring", 3);
    EXPECT_THAT(host.TakeEvents(), ElementsAre(L"1(3, bell)"));

    CComPtr<IEnumConnectionPoints> points;
    CComPtr<IConnectionPoint> point;
    CComPtr<IEnumConnections> connections;
    CONNECTDATA connection{};
    ASSERT_EQ(host.Query<IConnectionPointContainer>()->EnumConnectionPoints(points.Receive()), S_OK);
    ASSERT_EQ(points->Next(1, point.Receive(), nullptr), S_OK);
    ASSERT_EQ(point->EnumConnections(connections.Receive()), S_OK);
    ASSERT_EQ(connections->Next(1, &connection, nullptr), S_OK);
    connection.pUnk->Release();
    EXPECT_EQ(connections->Skip(1), S_FALSE);
    EXPECT_EQ(point->Unadvise(connection.dwCookie), S_OK);
    EXPECT_EQ(point->Unadvise(connection.dwCookie), CONNECT_E_NOCONNECTION);
    host.Call(L"Ring", 3);
    EXPECT_TRUE(host.GetEvents().empty());
}

TEST_F(OleControlTest, AControlThatTheHostDropsInAnEventLivesUntilItsCodeHasReturned)
{
    host.Activate();
    host.OnEvent(L"1", [&](const RecordedEvent&) { host.Release(); });
    bell.SendMessage(WM_RBUTTONUP);
    ASSERT_EQ(g_liveControls, 1);
    EXPECT_THAT(bell.input, ElementsAre(L"5"));
    EXPECT_TRUE(PumpUntil([] { return g_liveControls == 0; }));
}

TEST_F(OleControlTest, KeysCompositionsAndDragsArrive)
{
    host.Activate();
    host.Type(L"가\n");
    host.Press('B', Modifier::Ctrl);
    host.Press('B', Modifier::Shift);
    CComposition composition(bell);
    composition.Compose(L"하");
    composition.Commit(L"한", L"ㄱ");
    Drag(bell, {10, 10}, {50, 10});
    EXPECT_THAT(bell.input, ElementsAre(L"가", L"\r", L"shortcut", L"B", L"|하", L"한|ㄱ", L"20", L"30", L"40", L"50"));
}

TEST(OlePersistenceTest, ABagMayLackPropertiesOrHoldThemAsText)
{
    CHostedControl host(MakeBell(), {.properties = {{L"Volume", L"11"}, {L"_ExtentX", L"wide"}}, .activate = false});
    const PropertyValues saved = host.SaveProperties();
    EXPECT_EQ(VariantAs<CString>(saved.at(L"Caption")), L"bell");
    EXPECT_EQ(VariantAs<int>(saved.at(L"Volume")), 11);
    EXPECT_FALSE(VariantAs<bool>(saved.at(L"Muted")));
}

TEST_F(OleControlTest, PropertiesComeBackFromAStreamAndFromAStorage)
{
    bell.caption = L"종";
    bell.muted = true;
    bell.SetControlSize({96, 48});
    CComPtr<IStream> stream;
    CComPtr<IStorage> storage;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive());
    StgCreateDocfile(nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0, storage.Receive());
    const auto persistence = host.Query<IPersistStreamInit>();
    EXPECT_EQ(persistence->IsDirty(), S_OK);
    ASSERT_EQ(persistence->Save(stream.Get(), TRUE), S_OK);
    ASSERT_EQ(host.Query<IPersistStorage>()->Save(storage.Get(), FALSE), S_OK);
    EXPECT_EQ(persistence->IsDirty(), S_FALSE);

    CHostedControl fromStream(MakeBell(), {.activate = false}), fromStorage(MakeBell(), {.activate = false});
    EXPECT_TRUE(FAILED(fromStream.Query<IPersistStreamInit>()->Load(stream.Get())));
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(fromStream.Query<IPersistStreamInit>()->Load(stream.Get()), S_OK);
    ASSERT_EQ(fromStorage.Query<IPersistStorage>()->Load(storage.Get()), S_OK);
    for (const CBellControl* copy : {&BellOf(fromStream), &BellOf(fromStorage)})
    {
        EXPECT_EQ(copy->caption, L"종");
        EXPECT_TRUE(copy->muted);
        EXPECT_EQ(copy->GetControlSize(), CSize(96, 48));
    }
}

TEST(OleLifetimeTest, AnAggregatedControlAnswersWithTheIdentityOfItsOuterObject)
{
    const auto outer = MakeComObject<CPropertyBag>();
    const CComPtr<IUnknown> inner = COleControl::CreateInstance<CBellControl>(outer.Get());
    EXPECT_EQ(CComPtr<IUnknown>::Query(CComPtr<IOleObject>::Query(inner.Get()).Get()).Get(), outer.Get());
}

TEST(OleLifetimeTest, NoControlWindowOrLockIsLeftBehind)
{
    for (int round = 0; round < 20; ++round)
    {
        CHostedControl orderly(MakeBell(), {.size = {50, 50}}), abrupt(MakeBell(), {.size = {50, 50}});
        EXPECT_FALSE(AfxOleCanExitApp());
        const CWindow window = orderly.GetControlWindow();
        orderly.Release();
        EXPECT_FALSE(window.IsWindow());
        DestroyWindow(abrupt.GetHostWindow());
    }
    EXPECT_EQ(g_liveControls, 0);
    EXPECT_TRUE(AfxOleCanExitApp());
}

TEST_F(OleControlTest, TheWatcherChoosesFromAMenu)
{
    constexpr UINT kPlain = 1, kNested = 3;
    host.Activate();
    const HMENU menu = CreatePopupMenu(), submenu = CreatePopupMenu();
    AppendMenuW(submenu, MF_STRING, 2, L"other");
    AppendMenuW(submenu, MF_STRING, kNested, L"nested");
    AppendMenuW(menu, MF_STRING, kPlain, L"plain");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), L"more");
    CDialogWatcher watcher;
    for (const UINT command : {kPlain, kNested, 0u})
    {
        watcher.ExpectMenu([command](HMENU) { return command; });
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 300, 300, 0, bell, nullptr), static_cast<int>(command));
    }
    DestroyMenu(menu);
}
