#include "framework/ole/Dispatch.h"
#include "framework/ole/control/ControlParts.h"

COleControl::CAutomationPart::CAutomationPart(COleControl& control)
    : CComPart(control.GetControllingUnknown()), m_control(control),
      m_events(GetWhole(), control.m_class.eventInterface), m_propertyNotifications(GetWhole(), IID_IPropertyNotifySink)
{
}

IUnknown* COleControl::CAutomationPart::Find(REFIID id)
{
    if (id == m_control.m_class.dispatchInterface)
        return FindOwnInterface(IID_IDispatch);
    return FindOwnInterface(id == IID_IProvideClassInfo ? IID_IProvideClassInfo2 : id);
}

void COleControl::CAutomationPart::FireEvent(DISPID id, const std::vector<CVariant>& arguments) const
{
    for (const CComPtr<IUnknown>& sink : m_events.GetSinks())
        InvokeDispatch(static_cast<IDispatch&>(*sink), id, DISPATCH_METHOD, arguments);
}

void COleControl::CAutomationPart::NotifyChanged(DISPID property) const
{
    for (const CComPtr<IUnknown>& sink : m_propertyNotifications.GetSinks())
        static_cast<IPropertyNotifySink&>(*sink).OnChanged(property);
}

HRESULT COleControl::CAutomationPart::GiveTypeInfo(REFGUID id, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    return ComCall([&] {
        if (!m_typeLibrary)
            m_typeLibrary = LoadModuleTypeLib();
        return m_typeLibrary ? m_typeLibrary->GetTypeInfoOfGuid(id, info) : TYPE_E_CANTLOADLIBRARY;
    });
}

STDMETHODIMP COleControl::CAutomationPart::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    return index == 0 ? GiveTypeInfo(m_control.m_class.dispatchInterface, info) : DISP_E_BADINDEX;
}

STDMETHODIMP COleControl::CAutomationPart::GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID,
                                                         DISPID* ids)
{
    if (reserved != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    return FindDispatchIds(m_control.m_class.members(), {names, count}, ids);
}

STDMETHODIMP COleControl::CAutomationPart::Invoke(DISPID id, REFIID reserved, LCID, WORD flags, DISPPARAMS* parameters,
                                                  VARIANT* result, EXCEPINFO* exception, UINT* faultyArgument)
{
    if (reserved != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    const CComPtr<IUnknown> keepAlive(&GetWhole());
    const CCallScope call(m_control);
    return InvokeDispatchMember(m_control.m_class.members(), m_control,
                                {id, flags, parameters, result, exception, faultyArgument});
}

STDMETHODIMP COleControl::CAutomationPart::GetGUID(DWORD kind, GUID* id)
{
    return kind == GUIDKIND_DEFAULT_SOURCE_DISP_IID ? GiveValue(id, m_control.m_class.eventInterface) : E_INVALIDARG;
}

STDMETHODIMP COleControl::CAutomationPart::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    return ComCall([&] { return EnumerateConnectionPoints({&m_events, &m_propertyNotifications}, points); });
}

STDMETHODIMP COleControl::CAutomationPart::FindConnectionPoint(REFIID id, IConnectionPoint** point)
{
    if (id == m_control.m_class.eventInterface || id == IID_IDispatch)
        return GiveReference(point, &m_events);
    if (id == IID_IPropertyNotifySink)
        return GiveReference(point, &m_propertyNotifications);
    GiveValue(point, nullptr);
    return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP COleControl::CAutomationPart::GetPages(CAUUID* pages)
{
    if (!pages)
        return E_POINTER;
    *pages = {};
    const std::span<const CLSID> classIds = m_control.m_class.propertyPages;
    if (classIds.empty())
        return S_OK;
    pages->pElems = static_cast<CLSID*>(CoTaskMemAlloc(classIds.size_bytes()));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    std::ranges::copy(classIds, pages->pElems);
    pages->cElems = static_cast<ULONG>(classIds.size());
    return S_OK;
}
