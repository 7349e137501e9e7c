#include "framework/ole/OleControl.h"

#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "framework/ole/Dispatch.h"
#include "framework/ole/PropExchange.h"
#include "framework/ole/control/ControlParts.h"
#include "framework/ole/control/ControlTracker.h"

namespace
{
constexpr int kHimetricPerInch = 2540;

// Asking for this gives the COleControl itself, without a reference.
constexpr IID kControlObjectId = {0x6f1d7c40, 0x93b2, 0x4e57, {0x8a, 0x6c, 0x21, 0xd4, 0x0b, 0x7e, 0x5f, 0x39}};

// The last references to controls that were given up too early, by the timer that will release each.
std::map<UINT_PTR, IUnknown*> g_postponedReleases;

void CALLBACK ReleasePostponed(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    if (const auto entry = g_postponedReleases.extract(timer))
        entry.mapped()->Release();
}

CSize GetScreenResolution()
{
    const CClientDC screen;
    return {screen.GetDeviceCaps(LOGPIXELSX), screen.GetDeviceCaps(LOGPIXELSY)};
}
} // namespace

STDMETHODIMP COleControl::CIdentity::QueryInterface(REFIID id, void** out)
{
    if (id == kControlObjectId)
        return GiveValue(out, &m_control);
    return GiveInterface(out, id == IID_IUnknown ? this : m_control.FindInterface(id));
}

STDMETHODIMP_(ULONG) COleControl::CIdentity::Release()
{
    if (m_references > 1)
        return --m_references;
    // From here on the control holds the last reference itself, and an outer object is gone.
    m_controlling.target = this;
    ComCall([&] {
        m_control.Close(OLECLOSE_NOSAVE);
        m_control.DestroyWindow();
    });
    if (m_references > 1)
        return --m_references;
    if (!PostponeLastRelease())
        delete &m_control;
    return 0;
}

// A host may let go of the control in an event that was fired from deep inside it. That code must return first.
bool COleControl::CIdentity::PostponeLastRelease()
{
    if (!m_control.IsInCall())
        return false;
    if (const UINT_PTR timer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, ReleasePostponed))
        ComCall([&] { g_postponedReleases.emplace(timer, this); });
    return true;
}

COleControl::CCallScope::CCallScope(COleControl& control) : m_control(control)
{
    m_control.m_identity->AddRef();
    ++m_control.m_callDepth;
}

COleControl::CCallScope::~CCallScope()
{
    // In this order, so that the release of the last reference finds the call in progress and is postponed.
    m_control.m_identity->Release();
    --m_control.m_callDepth;
}

COleControl::COleControl(const CControlClass& controlClass)
    : m_class(controlClass), m_identity(std::make_unique<CIdentity>(*this)),
      m_automation(std::make_unique<CAutomationPart>(*this)), m_embedding(std::make_unique<CEmbeddingPart>(*this)),
      m_inPlace(std::make_unique<CInPlacePart>(*this)), m_persistence(std::make_unique<CPersistencePart>(*this)),
      m_presentation(std::make_unique<CPresentationPart>(*this))
{
}

COleControl::~COleControl() = default;

CComPtr<IUnknown> COleControl::TakeOver(std::unique_ptr<COleControl> control, IUnknown* outer)
{
    if (outer)
        control->m_identity->SetOuter(*outer);
    return control.release()->m_identity.get();
}

COleControl* COleControl::FromUnknown(IUnknown& object)
{
    void* control = nullptr;
    object.QueryInterface(kControlObjectId, &control);
    return static_cast<COleControl*>(control);
}

IUnknown& COleControl::GetControllingUnknown() const
{
    return m_identity->GetControlling();
}

IUnknown* COleControl::FindInterface(REFIID id)
{
    for (IUnknown* found : {m_automation->Find(id), m_embedding->FindOwnInterface(id), m_presentation->Find(id),
                            m_inPlace->FindOwnInterface(id == IID_IOleWindow ? IID_IOleInPlaceObject : id),
                            m_persistence->FindOwnInterface(id == IID_IPersist ? IID_IPersistStreamInit : id)})
    {
        if (found)
            return found;
    }
    return nullptr;
}

CSize COleControl::PixelsToHimetric(CSize pixels)
{
    const CSize dpi = GetScreenResolution();
    return {MulDiv(pixels.cx, kHimetricPerInch, dpi.cx), MulDiv(pixels.cy, kHimetricPerInch, dpi.cy)};
}

CSize COleControl::GetControlSize() const
{
    if (m_inPlaceActive)
        return m_position.Size();
    const CSize dpi = GetScreenResolution();
    return {MulDiv(m_extent.cx, dpi.cx, kHimetricPerInch), MulDiv(m_extent.cy, dpi.cy, kHimetricPerInch)};
}

bool COleControl::SetControlSize(CSize pixels)
{
    // Window coordinates have 16 bits.
    if (std::min(pixels.cx, pixels.cy) < 0 || std::max(pixels.cx, pixels.cy) > SHRT_MAX)
        return false;
    SetExtent(PixelsToHimetric(pixels));
    if (const auto site = m_inPlaceSite; site && m_inPlaceActive)
    {
        const CRect wanted(m_position.TopLeft(), pixels);
        return SUCCEEDED(site->OnPosRectChange(&wanted));
    }
    if (const auto client = m_clientSite)
        client->RequestNewObjectLayout();
    return true;
}

void COleControl::SetInitialSize(CSize pixels)
{
    m_extent = PixelsToHimetric(pixels);
}

void COleControl::SetExtent(CSize himetric)
{
    if (std::exchange(m_extent, himetric) != himetric)
        SetModifiedFlag();
}

void COleControl::DoPropExchange(CPropExchange& exchange)
{
    int width = m_extent.cx;
    int height = m_extent.cy;
    exchange.Exchange(L"_ExtentX", width);
    exchange.Exchange(L"_ExtentY", height);
    m_extent = {width, height};
}

void COleControl::FireEvent(DISPID id, const std::vector<CVariant>& arguments)
{
    const CCallScope call(*this);
    m_automation->FireEvent(id, arguments);
}

void COleControl::SetReadyState(int state)
{
    if (std::exchange(m_readyState, state) == state)
        return;
    FireEvent(DISPID_READYSTATECHANGE, {state});
    m_automation->NotifyChanged(DISPID_READYSTATE);
}

bool COleControl::IsInCall() const
{
    return IsHandlingCall() || GetCurrentMessage().hwnd;
}

std::optional<CVariant> COleControl::GetAmbientProperty(DISPID id) const
{
    const auto ambients = CComPtr<IDispatch>::Query(m_clientSite.Get());
    CVariant value;
    if (!ambients || FAILED(InvokeDispatch(*ambients, id, DISPATCH_PROPERTYGET, {}, &value)))
        return std::nullopt;
    return value;
}

bool COleControl::IsAmbientOn(DISPID id) const
{
    const std::optional<CVariant> value = GetAmbientProperty(id);
    return value && value->vt == VT_BOOL && value->boolVal != VARIANT_FALSE;
}

HRESULT COleControl::OnProperties(CWindow parent)
{
    const auto site = CComPtr<IOleControlSite>::Query(m_clientSite.Get());
    if (site && SUCCEEDED(site->ShowPropertyFrame()))
        return S_OK;
    if (m_class.propertyPages.empty())
        return OLEOBJ_E_NOVERBS;
    std::vector<CLSID> pages(m_class.propertyPages.begin(), m_class.propertyPages.end());
    IUnknown* object = &GetControllingUnknown();
    const CWindow owner = (IsWindow() ? CWindow(this) : parent).GetTopLevelParent();
    return OleCreatePropertyFrame(owner, 0, 0, LoadText(m_class.nameId).c_str(), 1, &object,
                                  static_cast<ULONG>(pages.size()), pages.data(), GetResourceLanguage(), 0, nullptr);
}

void COleControl::EnableContainerModeless(bool enable)
{
    if (const auto frame = m_siteFrame)
        frame->EnableModeless(enable);
}

void COleControl::NotifyFocus(bool focused)
{
    if (const auto site = CComPtr<IOleControlSite>::Query(m_clientSite.Get()))
        site->OnFocus(focused);
}

void COleControl::OnSetFocus(CWindow previous)
{
    CWnd::OnSetFocus(previous);
    if (m_inPlaceActive && !m_uiActive)
        OnActivateInPlace(true);
    NotifyFocus(true);
}

void COleControl::OnKillFocus(CWindow next)
{
    CWnd::OnKillFocus(next);
    if (!IsChild(next))
        NotifyFocus(false);
}

bool COleControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!m_tracker)
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    if (const auto site = m_inPlaceSite; site && message == WM_EXITSIZEMOVE)
    {
        const CRect wanted = GetRectInParent().Inflated(-CControlTracker::kBorderWidth, -CControlTracker::kBorderWidth);
        site->OnPosRectChange(&wanted);
        PlaceWindow();
        return true;
    }
    const std::optional<LRESULT> answer = m_tracker->HandleMessage(message, lParam);
    result = answer.value_or(0);
    return answer || CWnd::OnWndMsg(message, wParam, lParam, result);
}

// The window also goes when the container destroys its own without deactivating the control.
void COleControl::PostNcDestroy()
{
    m_tracker.reset();
    m_inPlaceActive = false;
    m_uiActive = false;
}
