#include "framework/gdi/DC.h"
#include "framework/ole/control/ControlParts.h"

IUnknown* COleControl::CPresentationPart::Find(REFIID id)
{
    if (id == IID_IPointerInactive && !m_control.GetControlFlags().Has(ControlFlag::PointerInactive))
        return nullptr;
    return FindOwnInterface(id == IID_IViewObject || id == IID_IViewObject2 ? IID_IViewObjectEx : id);
}

STDMETHODIMP COleControl::CPresentationPart::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc,
                                                  LPCRECTL bounds, LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR),
                                                  ULONG_PTR)
{
    if (aspect != DVASPECT_CONTENT && aspect != DVASPECT_OPAQUE)
        return DV_E_DVASPECT;
    return ComCall([&] {
        const CScopedDCState restore(dc);
        CDC target(dc);
        m_control.OnDraw(target, bounds ? CRect(bounds->left, bounds->top, bounds->right, bounds->bottom)
                                        : m_control.m_position);
    });
}

STDMETHODIMP COleControl::CPresentationPart::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink)
{
    m_adviseAspects = aspects;
    m_adviseFlags = flags;
    m_sink = sink;
    if (sink && (flags & ADVF_PRIMEFIRST))
        sink->OnViewChange(DVASPECT_CONTENT, -1);
    return S_OK;
}

STDMETHODIMP COleControl::CPresentationPart::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink)
{
    GiveValue(aspects, m_adviseAspects);
    GiveValue(flags, m_adviseFlags);
    GiveReference(sink, m_sink.Get());
    return S_OK;
}

STDMETHODIMP COleControl::CPresentationPart::GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL size)
{
    return GiveValue(size, m_control.OnGetViewExtent());
}

STDMETHODIMP COleControl::CPresentationPart::GetRect(DWORD aspect, LPRECTL rect)
{
    if (aspect != DVASPECT_CONTENT && aspect != DVASPECT_OPAQUE)
        return DV_E_DVASPECT;
    return GiveValue(rect, {0, 0, m_control.m_extent.cx, m_control.m_extent.cy});
}

STDMETHODIMP COleControl::CPresentationPart::QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT point, LONG, DWORD* hit)
{
    if (aspect != DVASPECT_CONTENT || !bounds)
        return E_FAIL;
    return ComCall(
        [&] { return GiveValue(hit, m_control.OnQueryHitPoint(*bounds, point) ? HITRESULT_HIT : HITRESULT_OUTSIDE); });
}

STDMETHODIMP COleControl::CPresentationPart::QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT area, LONG, DWORD* hit)
{
    if (aspect != DVASPECT_CONTENT || !bounds || !area)
        return E_FAIL;
    return GiveValue(hit, CRect(*bounds).Intersects(*area) ? HITRESULT_HIT : HITRESULT_OUTSIDE);
}

STDMETHODIMP COleControl::CPresentationPart::OnInactiveSetCursor(LPCRECT, LONG, LONG, DWORD, BOOL always)
{
    if (!always)
        return S_FALSE;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return S_OK;
}
