#include "ControlSite.h"

#include "framework/window/Window.h"

void CControlSite::Attach(IUnknown& control, IPropertyBag* properties)
{
    ThrowIfFailed(control.QueryInterface(IID_IOleObject, m_control.ReceiveVoid()));
    ThrowIfFailed(m_control->SetClientSite(this));
    if (const auto persistence = CComPtr<IPersistPropertyBag>::Query(&control))
        ThrowIfFailed(properties ? persistence->Load(properties, nullptr) : persistence->InitNew());
}

void CControlSite::Activate()
{
    const CRect position = CWindow(m_window).GetClientRect();
    ThrowIfFailed(m_control->DoVerb(OLEIVERB_UIACTIVATE, nullptr, this, 0, m_window, &position));
}

void CControlSite::Detach()
{
    if (const CComPtr<IOleObject> control = std::move(m_control))
    {
        control->Close(OLECLOSE_NOSAVE);
        control->SetClientSite(nullptr);
    }
    m_active.Reset();
}

void CControlSite::FitControl()
{
    const CRect position = CWindow(m_window).GetClientRect();
    OnPosRectChange(&position);
}

void CControlSite::FocusControl()
{
    HWND window = nullptr;
    if (m_active && SUCCEEDED(m_active->GetWindow(&window)))
        SetFocus(window);
}

bool CControlSite::PreTranslate(MSG& message)
{
    const CComPtr<IOleInPlaceActiveObject> active = m_active;
    const bool isKey = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    return active && isKey && GetAncestor(message.hwnd, GA_ROOT) == m_window &&
           active->TranslateAccelerator(&message) == S_OK;
}

STDMETHODIMP CControlSite::GetContainer(IOleContainer** container)
{
    GiveValue(container, nullptr);
    return E_NOINTERFACE;
}

STDMETHODIMP CControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                            LPRECT clip, OLEINPLACEFRAMEINFO* info)
{
    GiveReference(frame, this);
    *document = nullptr;
    *position = *clip = CWindow(m_window).GetClientRect();
    *info = {info->cb, FALSE, m_window, nullptr, 0};
    return S_OK;
}

STDMETHODIMP CControlSite::OnPosRectChange(LPCRECT position)
{
    const auto control = CComPtr<IOleInPlaceObject>::Query(m_control.Get());
    const CRect clip = CWindow(m_window).GetClientRect();
    return control ? control->SetObjectRects(position, &clip) : E_UNEXPECTED;
}

STDMETHODIMP CControlSite::SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR)
{
    m_active = active;
    return S_OK;
}

IUnknown* CControlSite::FindInterface(REFIID id)
{
    if (id == IID_IOleWindow)
        return static_cast<IOleInPlaceSite*>(this);
    return CComObject::FindInterface(id == IID_IOleInPlaceUIWindow ? IID_IOleInPlaceFrame : id);
}
