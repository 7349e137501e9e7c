#pragma once

#include "framework/ole/ComObject.h"

// Receives the events of one dispatch interface, by id.
class CDispatchSink : public CComObject<IDispatch>
{
public:
    explicit CDispatchSink(REFIID events) : m_events(events) {}

    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return GiveValue(count, 0); }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) override;

protected:
    // The arguments run from left to right and still belong to the caller.
    virtual void OnEvent(DISPID id, std::span<const VARIANT> arguments) = 0;
    IUnknown* FindInterface(REFIID id) override { return id == m_events ? this : CComObject::FindInterface(id); }

private:
    IID m_events;
};
