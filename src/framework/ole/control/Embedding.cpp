#include "framework/core/Module.h"
#include "framework/ole/control/ControlParts.h"
#include "resources/ids/FrameworkIds.h"

namespace
{
constexpr LONG kPropertiesVerb = 1;

// Walks the control's one verb, which shows its property pages.
class CVerbEnumerator final : public CComObject<IEnumOLEVERB>
{
public:
    explicit CVerbEnumerator(bool atEnd = false) : m_atEnd(atEnd) {}

    STDMETHODIMP Next(ULONG wanted, OLEVERB* verbs, ULONG* fetched) override
    {
        const ULONG count = Advance(wanted);
        GiveValue(fetched, count);
        return ComCall([&] {
            if (!verbs)
                return E_POINTER;
            if (count > 0)
                *verbs = {kPropertiesVerb, CopyToTaskMemory(LoadText(AFX_IDS_VERB_PROPERTIES)), 0,
                          OLEVERBATTRIB_ONCONTAINERMENU};
            return count == wanted ? S_OK : S_FALSE;
        });
    }

    STDMETHODIMP Skip(ULONG wanted) override { return Advance(wanted) == wanted ? S_OK : S_FALSE; }

    STDMETHODIMP Reset() override
    {
        m_atEnd = false;
        return S_OK;
    }

    STDMETHODIMP Clone(IEnumOLEVERB** copy) override
    {
        return ComCall([&] { return GiveReference(copy, MakeComObject<CVerbEnumerator>(m_atEnd).Get()); });
    }

private:
    ULONG Advance(ULONG wanted) { return wanted > 0 && !std::exchange(m_atEnd, true) ? 1 : 0; }

    bool m_atEnd;
};
} // namespace

STDMETHODIMP COleControl::CEmbeddingPart::SetClientSite(IOleClientSite* site)
{
    return ComCall([&] {
        if (site == m_control.GetClientSite())
            return;
        const CComPtr<IUnknown> keepAlive(&GetWhole());
        m_control.DeactivateInPlace();
        m_control.m_inPlaceSite.Reset();
        m_control.m_extendedSite.Reset();
        m_control.m_clientSite = site;
    });
}

STDMETHODIMP COleControl::CEmbeddingPart::Close(DWORD saveOption)
{
    const CComPtr<IUnknown> keepAlive(&GetWhole());
    return ComCall([&] { m_control.Close(saveOption); });
}

STDMETHODIMP COleControl::CEmbeddingPart::DoVerb(LONG verb, MSG* message, IOleClientSite*, LONG, HWND parent, LPCRECT)
{
    const CComPtr<IUnknown> keepAlive(&GetWhole());
    return ComCall([&] { return RunVerb(verb, message, parent); });
}

HRESULT COleControl::CEmbeddingPart::RunVerb(LONG verb, MSG* message, CWindow parent)
{
    switch (verb)
    {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
    {
        const HRESULT result = m_control.OnActivateInPlace(verb != OLEIVERB_INPLACEACTIVATE, message);
        if (m_control.IsInPlaceActive())
            m_control.ShowWindow(SW_SHOWNA);
        return result;
    }
    case OLEIVERB_OPEN: return m_control.IsInPlaceActive() ? S_OK : m_control.OnOpen(message);
    case OLEIVERB_HIDE: m_control.Hide(); return S_OK;
    case OLEIVERB_PROPERTIES:
    case kPropertiesVerb: return m_control.OnProperties(parent);
    default:
        if (verb < 0)
            return E_NOTIMPL;
        RunVerb(OLEIVERB_PRIMARY, message, parent);
        return OLEOBJ_S_INVALIDVERB;
    }
}

STDMETHODIMP COleControl::CEmbeddingPart::EnumVerbs(IEnumOLEVERB** verbs)
{
    return ComCall([&] { return GiveReference(verbs, MakeComObject<CVerbEnumerator>().Get()); });
}

STDMETHODIMP COleControl::CEmbeddingPart::GetUserType(DWORD, LPOLESTR* name)
{
    if (!name)
        return E_POINTER;
    return ComCall([&] { *name = CopyToTaskMemory(LoadText(m_control.m_class.nameId)); });
}

STDMETHODIMP COleControl::CEmbeddingPart::SetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    return ComCall([&] { m_control.SetExtent(*size); });
}

STDMETHODIMP COleControl::CEmbeddingPart::GetExtent(DWORD aspect, SIZEL* size)
{
    return aspect == DVASPECT_CONTENT ? GiveValue(size, m_control.m_extent) : DV_E_DVASPECT;
}

STDMETHODIMP COleControl::CEmbeddingPart::Advise(IAdviseSink* sink, DWORD* cookie)
{
    if (!m_control.m_adviseHolder && FAILED(CreateOleAdviseHolder(m_control.m_adviseHolder.Receive())))
        return E_OUTOFMEMORY;
    return m_control.m_adviseHolder->Advise(sink, cookie);
}

STDMETHODIMP COleControl::CEmbeddingPart::Unadvise(DWORD cookie)
{
    return m_control.m_adviseHolder ? m_control.m_adviseHolder->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

STDMETHODIMP COleControl::CEmbeddingPart::EnumAdvise(IEnumSTATDATA** sinks)
{
    return m_control.m_adviseHolder ? m_control.m_adviseHolder->EnumAdvise(sinks) : GiveValue(sinks, nullptr);
}
