#include "control/shell/ObjectSafety.h"

#include "framework/ole/OleControl.h"

#include <mshtml.h>
#include <urlmon.h>

namespace
{
constexpr DWORD kSafeForAll = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
// A page saved with the mark of the web, as every page that the control writes for a browser is, lies in the zone
// that the mark names, also on a share.
constexpr DWORD kZoneFlags = MUTZ_REQUIRESAVEDFILECHECK;

// The address of the very document that holds the control, which may be a frame of another page. Nothing that a page
// can set has a say in it.
CString GetAddressOfContainer(IOleClientSite* site)
{
    CComPtr<IOleContainer> container;
    if (!site || FAILED(site->GetContainer(container.Receive())))
        return {};
    const auto page = CComPtr<IHTMLDocument2>::Query(container.Get());
    CBstr address;
    return page && SUCCEEDED(page->get_URL(address.Receive())) ? CString(address.View()) : CString();
}
} // namespace

CObjectSafety::CObjectSafety(COleControl& control) : CComPart(control.GetControllingUnknown()), m_control(control) {}

STDMETHODIMP CObjectSafety::GetInterfaceSafetyOptions(REFIID id, DWORD* supported, DWORD* enabled)
{
    if (!supported || !enabled)
        return E_POINTER;
    *supported = *enabled = 0;
    return ComCall([&] {
        if (IsPageTrusted())
            *supported = *enabled = kSafeForAll;
        return HasInterface(id) ? S_OK : E_NOINTERFACE;
    });
}

STDMETHODIMP CObjectSafety::SetInterfaceSafetyOptions(REFIID id, DWORD mask, DWORD enabled)
{
    return ComCall([&] {
        if (!IsPageTrusted())
            return E_FAIL;
        if (!HasInterface(id))
            return E_NOINTERFACE;
        const bool onlySwitchesOn = (mask & ~kSafeForAll) == 0 && (mask & enabled) == mask;
        return onlySwitchesOn ? S_OK : E_FAIL;
    });
}

bool CObjectSafety::HasInterface(REFIID id) const
{
    return static_cast<bool>(CComPtr<IUnknown>::Query(&GetWhole(), id));
}

bool CObjectSafety::IsPageTrusted() const
{
    const CString address = GetAddressOfContainer(m_control.GetClientSite());
    CComPtr<IInternetSecurityManager> security;
    DWORD zone = URLZONE_UNTRUSTED;
    if (address.IsEmpty() || FAILED(CoInternetCreateSecurityManager(nullptr, security.Receive(), 0)) ||
        security->MapUrlToZone(address.c_str(), &zone, kZoneFlags) != S_OK)
        return false;
    // Not the local machine: a page on the disk may be a stranger's, saved or written from a mail.
    return zone == URLZONE_INTRANET || zone == URLZONE_TRUSTED;
}
