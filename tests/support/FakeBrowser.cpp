#include "support/FakeBrowser.h"

#include "framework/ole/ConnectionPoint.h"
#include "framework/ole/Dispatch.h"

// As tables of functions, so that the few methods that matter can be filled in and the hundreds of others left out.
#define CINTERFACE
#include <exdisp.h>
#include <mshtml.h>

namespace
{
// An object that lives as long as its browser. Its methods, but those that are filled in, are not implemented.
template <class Interface>
struct FakeObject : Interface
{
    using Methods = std::remove_cvref_t<decltype(*Interface::lpVtbl)>;

    explicit FakeObject(CFakeBrowser& owner) : Interface{&methods}, browser(owner)
    {
        using Method = HRESULT (*)();
        const std::vector<Method> notImplemented(sizeof methods / sizeof(Method), [] { return E_NOTIMPL; });
        std::memcpy(&methods, notImplemented.data(), sizeof methods);
        methods.AddRef = methods.Release = &KeepAlive;
        methods.QueryInterface = &QueryInterface;
    }

    static ULONG STDMETHODCALLTYPE KeepAlive(Interface*) { return 1; }
    static HRESULT STDMETHODCALLTYPE QueryInterface(Interface* self, REFIID id, void** out)
    {
        return GiveInterface(out, static_cast<FakeObject*>(self)->find(id));
    }

    static CFakeBrowser& BrowserOf(Interface* self) { return static_cast<FakeObject*>(self)->browser; }
    IUnknown* AsUnknown() { return reinterpret_cast<IUnknown*>(static_cast<Interface*>(this)); }

    template <CString CFakeBrowser::*text>
    static HRESULT STDMETHODCALLTYPE GetText(Interface* self, BSTR* out)
    {
        return GiveValue(out, CBstr(BrowserOf(self).*text).Detach());
    }
    template <bool CFakeBrowser::*flag, class Value>
    static HRESULT STDMETHODCALLTYPE GetFlag(Interface* self, Value* out)
    {
        return GiveValue(out, BrowserOf(self).*flag ? VARIANT_TRUE : VARIANT_FALSE);
    }
    template <bool CFakeBrowser::*flag, class Value>
    static HRESULT STDMETHODCALLTYPE PutFlag(Interface* self, Value value)
    {
        BrowserOf(self).*flag = value != 0;
        return S_OK;
    }

    Methods methods;
    CFakeBrowser& browser;
    std::function<IUnknown*(REFIID)> find;
};

class CEventSource final : public CComPart<IConnectionPointContainer>
{
public:
    explicit CEventSource(IUnknown& browser) : CComPart(browser), point(browser, DIID_DWebBrowserEvents2) {}

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID, IConnectionPoint** out) override { return GiveReference(out, &point); }

    CConnectionPoint point;
};
} // namespace

struct CFakeBrowser::Objects
{
    using Page = FakeObject<IHTMLDocument2>;
    using Browser = FakeObject<IWebBrowser2>;

    explicit Objects(CFakeBrowser& owner) : page(owner), browser(owner), events(*browser.AsUnknown())
    {
        page.find = [this](REFIID id) { return id == IID_IHTMLDocument2 ? page.AsUnknown() : nullptr; };
        page.methods.get_URL = Page::GetText<&CFakeBrowser::address>;
        page.methods.get_charset = Page::GetText<&CFakeBrowser::charset>;
        page.methods.get_cookie = Page::GetText<&CFakeBrowser::cookie>;

        browser.find = [this](REFIID id) { return events.FindOwnInterface(id); };
        auto& methods = browser.methods;
        methods.get_LocationURL = Browser::GetText<&CFakeBrowser::address>;
        methods.get_MenuBar = Browser::GetFlag<&CFakeBrowser::showsMenuBar>;
        methods.put_MenuBar = Browser::PutFlag<&CFakeBrowser::showsMenuBar>;
        methods.get_StatusBar = Browser::GetFlag<&CFakeBrowser::showsStatusBar>;
        methods.put_StatusBar = Browser::PutFlag<&CFakeBrowser::showsStatusBar>;
        methods.get_ToolBar = Browser::GetFlag<&CFakeBrowser::showsToolBar>;
        methods.put_ToolBar = Browser::PutFlag<&CFakeBrowser::showsToolBar>;
        methods.Quit = &Quit;
        methods.Navigate2 = &Navigate2;
        methods.get_Document = &GetDocument;
    }

    static HRESULT STDMETHODCALLTYPE Quit(IWebBrowser2* self)
    {
        return Browser::PutFlag<&CFakeBrowser::hasQuit>(self, true);
    }
    static HRESULT STDMETHODCALLTYPE Navigate2(IWebBrowser2* self, VARIANT* address, VARIANT* flags, VARIANT*, VARIANT*,
                                               VARIANT*)
    {
        if (!address || address->vt != VT_BSTR)
            return E_INVALIDARG;
        const int flagBits = flags && flags->vt == VT_I4 ? flags->lVal : 0;
        Browser::BrowserOf(self).navigations.emplace_back(CString(address->bstrVal), flagBits);
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE GetDocument(IWebBrowser2* self, IDispatch** out)
    {
        return GiveValue(out, static_cast<IDispatch*>(Browser::BrowserOf(self).m_objects->page.AsUnknown()));
    }

    Page page;
    Browser browser;
    CEventSource events;
};

class CFakeBrowser::CSite final : public CControlSite
{
public:
    CSite(HWND window, Objects& objects) : CControlSite(window), m_objects(objects) {}

    STDMETHODIMP GetContainer(IOleContainer** container) override
    {
        return GiveValue(container, static_cast<IOleContainer*>(m_objects.page.AsUnknown()));
    }

private:
    struct Services final : CComPart<IServiceProvider>
    {
        explicit Services(CSite& site) : CComPart(static_cast<IOleClientSite&>(site)), objects(site.m_objects) {}

        STDMETHODIMP QueryService(REFGUID service, REFIID id, void** out) override
        {
            const bool wantsBrowser = service == IID_IWebBrowserApp && id == IID_IWebBrowser2;
            return GiveInterface(out, wantsBrowser ? objects.browser.AsUnknown() : nullptr);
        }

        Objects& objects;
    };

    IUnknown* FindInterface(REFIID id) override
    {
        return id == IID_IServiceProvider ? &m_services : CControlSite::FindInterface(id);
    }

    Objects& m_objects;
    Services m_services{*this};
};

CFakeBrowser::CFakeBrowser(CString pageAddress)
    : address(std::move(pageAddress)), m_objects(std::make_unique<Objects>(*this))
{
}

CFakeBrowser::~CFakeBrowser() = default;

HostOptions CFakeBrowser::Host(HostOptions options)
{
    options.makeSite = [this](HWND window) { return CComPtr<CControlSite>(new CSite(window, *m_objects)); };
    return options;
}

void CFakeBrowser::Fire(DISPID event, const std::vector<CVariant>& arguments)
{
    for (const CComPtr<IUnknown>& sink : m_objects->events.point.GetSinks())
        InvokeDispatch(static_cast<IDispatch&>(*sink), event, DISPATCH_METHOD, arguments);
}

bool CFakeBrowser::FireCancellable(DISPID event, std::vector<CVariant> arguments)
{
    VARIANT_BOOL cancel = VARIANT_FALSE;
    CVariant& reference = arguments.emplace_back();
    reference.vt = VT_BYREF | VT_BOOL;
    reference.pboolVal = &cancel;
    Fire(event, arguments);
    return cancel == VARIANT_TRUE;
}
