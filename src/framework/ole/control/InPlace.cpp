#include "framework/ole/control/ControlParts.h"

namespace
{
DWORD GetKeyModifiers()
{
    // Each key with its bit in the modifiers of IOleControlSite::TranslateAccelerator.
    constexpr std::pair<int, DWORD> kModifiers[] = {{VK_SHIFT, 0x1}, {VK_CONTROL, 0x2}, {VK_MENU, 0x4}};
    DWORD modifiers = 0;
    for (const auto& [key, modifier] : kModifiers)
        modifiers |= GetKeyState(key) < 0 ? modifier : 0;
    return modifiers;
}
} // namespace

STDMETHODIMP COleControl::CInPlacePart::GetWindow(HWND* window)
{
    const HRESULT result = GiveValue(window, m_control.GetSafeHwnd());
    return m_control.GetSafeHwnd() ? result : E_FAIL;
}

STDMETHODIMP COleControl::CInPlacePart::InPlaceDeactivate()
{
    const CComPtr<IUnknown> keepAlive(&GetWhole());
    return ComCall([&] { m_control.DeactivateInPlace(); });
}

STDMETHODIMP COleControl::CInPlacePart::UIDeactivate()
{
    const CComPtr<IUnknown> keepAlive(&GetWhole());
    return ComCall([&] { m_control.DeactivateUI(); });
}

STDMETHODIMP COleControl::CInPlacePart::SetObjectRects(LPCRECT position, LPCRECT clip)
{
    if (!position)
        return E_POINTER;
    return ComCall([&] { m_control.OnSetObjectRects(*position, clip); });
}

STDMETHODIMP COleControl::CInPlacePart::TranslateAccelerator(MSG* message)
{
    if (!message)
        return E_POINTER;
    const CComPtr<IUnknown> keepAlive(&GetWhole());
    return ComCall([&] {
        if (!m_control.GetSafeHwnd())
            return S_FALSE;
        const bool isOurs = message->hwnd == m_control.GetSafeHwnd() || m_control.IsChild(message->hwnd);
        if (isOurs ? WalkPreTranslateTree(m_control, *message) : m_control.PreTranslateMessage(*message))
            return S_OK;
        if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST)
            return S_FALSE;
        const auto site = CComPtr<IOleControlSite>::Query(m_control.GetClientSite());
        return site && site->TranslateAccelerator(message, GetKeyModifiers()) == S_OK ? S_OK : S_FALSE;
    });
}

STDMETHODIMP COleControl::CInPlacePart::OnDocWindowActivate(BOOL activate)
{
    const CComPtr<IOleInPlaceFrame> frame = m_control.m_siteFrame;
    if (!frame || !m_control.IsUIActive())
        return S_OK;
    frame->SetActiveObject(activate ? this : nullptr, nullptr);
    if (activate)
        frame->SetBorderSpace(nullptr);
    return S_OK;
}
