#include "framework/core/Module.h"
#include "framework/ole/control/ControlParts.h"
#include "framework/ole/control/ControlTracker.h"

// The site may call back, and even close the control, from any of its methods. So each is called through a reference
// of our own, and each step looks at the state anew.

HRESULT COleControl::OnActivateInPlace(bool uiActivate, MSG* message)
{
    return ActivateInPlace(uiActivate, message);
}

HRESULT COleControl::ActivateInPlace(bool uiActivate, MSG* message)
{
    if (m_openFrame)
    {
        m_openFrame->SetActiveWindow();
        if (const auto client = m_clientSite)
            client->OnShowWindow(TRUE);
        return S_OK;
    }
    if (const HRESULT connected = ConnectInPlaceSite(); FAILED(connected))
        return connected;
    if (IsActiveAtSite(uiActivate))
        return S_OK;
    if (const auto site = m_inPlaceSite; site->CanInPlaceActivate() != S_OK)
        return m_inPlaceActive ? E_FAIL : OnOpen(message);

    const bool wasInPlace = m_inPlaceActive;
    NotifyInPlaceActivation();
    if (!TakePlaceAtSite())
    {
        // A control already in place keeps its window, and with it all that it shows; only the site's windows go.
        if (wasInPlace)
            ReleaseSiteWindows();
        else
            DeactivateInPlace();
        return E_FAIL;
    }
    if (uiActivate)
        ActivateUI();
    if (message)
        ForwardActivationMessage(*message);
    if (const auto client = m_clientSite)
        client->ShowObject();
    return S_OK;
}

HRESULT COleControl::ConnectInPlaceSite()
{
    if (m_inPlaceSite)
        return S_OK;
    if (!m_clientSite)
        return E_UNEXPECTED;
    if (GetControlFlags().Has(ControlFlag::NoFlickerActivate))
        m_extendedSite = CComPtr<IOleInPlaceSiteEx>::Query(m_clientSite.Get());
    m_inPlaceSite = m_extendedSite ? m_extendedSite.Get() : CComPtr<IOleInPlaceSite>::Query(m_clientSite.Get());
    return m_inPlaceSite ? S_OK : E_FAIL;
}

bool COleControl::IsActiveAtSite(bool uiActivate) const
{
    if (!m_uiActive && (uiActivate || !m_inPlaceActive))
        return false;
    HWND siteWindow = nullptr;
    return SUCCEEDED(m_inPlaceSite->GetWindow(&siteWindow)) && siteWindow == GetParent().GetSafeHwnd();
}

void COleControl::NotifyInPlaceActivation()
{
    const auto site = m_inPlaceSite;
    if (!site || std::exchange(m_siteKnowsActive, true))
        return;
    BOOL noRedraw = FALSE;
    if (m_extendedSite)
        m_extendedSite->OnInPlaceActivateEx(&noRedraw, 0);
    else
        site->OnInPlaceActivate();
}

bool COleControl::TakePlaceAtSite()
{
    const auto site = m_inPlaceSite;
    HWND parent = nullptr;
    if (!site || FAILED(site->GetWindow(&parent)))
        return false;
    CRect position;
    CRect clip;
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof frameInfo;
    if (FAILED(site->GetWindowContext(m_siteFrame.Receive(), m_siteDocument.Receive(), &position, &clip, &frameInfo)))
        return false;
    m_inPlaceActive = CreateControlWindow(parent, position);
    if (m_inPlaceActive)
        OnSetObjectRects(position, &clip);
    return m_inPlaceActive;
}

bool COleControl::CreateControlWindow(CWindow parent, const CRect& position)
{
    if (!GetSafeHwnd() && !Create(nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, position, parent, 0))
        return false;
    if (GetParent().GetSafeHwnd() != parent.GetSafeHwnd())
        SetParent(parent);
    ShowWindow(SW_SHOWNA);
    return IsWindow();
}

void COleControl::ActivateUI()
{
    const auto site = m_inPlaceSite;
    if (!site || m_uiActive)
        return;
    if (m_extendedSite && m_extendedSite->RequestUIActivate() != S_OK)
        site->OnUIDeactivate(FALSE);
    // Set first, since a site that moves the focus to the control asks for the activation once more.
    m_uiActive = true;
    if (FAILED(site->OnUIActivate()))
        m_uiActive = false;
    if (!m_uiActive)
        return;

    for (const CComPtr<IOleInPlaceUIWindow>& window : {CComPtr<IOleInPlaceUIWindow>(m_siteFrame.Get()), m_siteDocument})
    {
        if (!window)
            continue;
        window->SetActiveObject(m_inPlace.get(), nullptr);
        // The control has no tools or menus to share: the container keeps its own.
        window->SetBorderSpace(nullptr);
    }
    const CControlTracker::Style style{IsAmbientOn(DISPID_AMBIENT_SHOWHATCHING),
                                       IsAmbientOn(DISPID_AMBIENT_SHOWGRABHANDLES)};
    if (style.hatched || style.handles)
    {
        m_tracker = std::make_unique<CControlTracker>(this, style);
        PlaceWindow();
    }
    if (IsWindow() && !IsChild(GetFocus()))
        SetFocus();
}

// The click that activated the control also counts as a click on it.
void COleControl::ForwardActivationMessage(const MSG& message)
{
    if (message.message < WM_LBUTTONDOWN || message.message > WM_MBUTTONDBLCLK || !IsWindow())
        return;
    const CPoint point = ScreenToClient(CWindow(message.hwnd).ClientToScreen(CPoint::FromLParam(message.lParam)));
    if (GetClientRect().PtInRect(point))
        SendMessage(message.message, message.wParam, MAKELPARAM(point.x, point.y));
}

void COleControl::OnSetObjectRects(const CRect& position, const RECT* clip)
{
    m_position = position;
    m_clip = clip ? std::optional<CRect>(*clip) : std::nullopt;
    PlaceWindow();
}

void COleControl::PlaceWindow()
{
    if (!IsWindow() || m_openFrame)
        return;
    const int border = m_tracker ? CControlTracker::kBorderWidth : 0;
    const CRect outer = m_position.Inflated(border, border);
    const CRect visible = m_clip ? outer & *m_clip : outer;
    const CRect region = visible - outer.TopLeft();
    // The window takes the region over.
    SetWindowRgn(*this, visible == outer ? nullptr : CreateRectRgnIndirect(&region), TRUE);
    if (GetRectInParent() != outer)
        MoveWindow(outer);
}

void COleControl::DeactivateUI()
{
    if (!std::exchange(m_uiActive, false))
        return;
    if (std::exchange(m_tracker, nullptr))
        PlaceWindow();
    if (const auto document = m_siteDocument)
        document->SetActiveObject(nullptr, nullptr);
    if (const auto frame = m_siteFrame)
        frame->SetActiveObject(nullptr, nullptr);
    if (const auto site = m_inPlaceSite)
        site->OnUIDeactivate(FALSE);
}

void COleControl::DeactivateInPlace()
{
    if (!std::exchange(m_siteKnowsActive, false))
        return;
    DeactivateUI();
    m_inPlaceActive = false;
    DestroyWindow();
    OnDeactivatedInPlace();
    ReleaseSiteWindows();
    if (const auto extendedSite = m_extendedSite)
        extendedSite->OnInPlaceDeactivateEx(FALSE);
    else if (const auto site = m_inPlaceSite)
        site->OnInPlaceDeactivate();
}

void COleControl::ReleaseSiteWindows()
{
    m_siteFrame.Reset();
    m_siteDocument.Reset();
}

void COleControl::Hide()
{
    if (const std::unique_ptr<COpenFrame> frame = std::move(m_openFrame))
    {
        DestroyWindow();
        if (const auto client = m_clientSite)
            client->OnShowWindow(FALSE);
        return;
    }
    DeactivateUI();
    ShowWindow(SW_HIDE);
}

void COleControl::Close(DWORD saveOption)
{
    if (const auto client = m_clientSite; client && m_modified && saveOption != OLECLOSE_NOSAVE)
        client->SaveObject();
    if (m_openFrame)
        Hide();
    DeactivateInPlace();
    m_inPlaceSite.Reset();
    m_extendedSite.Reset();
    if (const auto holder = m_adviseHolder)
        holder->SendOnClose();
}

HRESULT COleControl::OnOpen(MSG* message)
{
    if (!m_openFrame)
    {
        CRect rect(CPoint(), GetControlSize());
        AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
        rect.MoveToXY(0, 0);
        m_openFrame = std::make_unique<COpenFrame>(*this);
        if (!m_openFrame->CreateEx(0, nullptr, LoadText(m_class.nameId).c_str(), WS_OVERLAPPEDWINDOW, rect, nullptr) ||
            !CreateControlWindow(*m_openFrame, m_openFrame->GetClientRect()))
        {
            m_openFrame.reset();
            return E_FAIL;
        }
        m_openFrame->CenterWindow();
        m_openFrame->ShowWindow(SW_SHOW);
    }
    return OnActivateInPlace(true, message);
}
