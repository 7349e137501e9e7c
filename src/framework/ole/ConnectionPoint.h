#pragma once

#include "framework/ole/ComObject.h"

// The sinks that listen to one outgoing interface of an object. It lives as long as that object.
class CConnectionPoint final : public CComPart<IConnectionPoint>
{
public:
    CConnectionPoint(IUnknown& container, REFIID outgoing) : CComPart(container), m_outgoing(outgoing) {}

    // A copy, since a sink that is being called may connect or disconnect others. Each is the outgoing interface.
    std::vector<CComPtr<IUnknown>> GetSinks() const;

    STDMETHODIMP QueryInterface(REFIID id, void** out) override;
    STDMETHODIMP GetConnectionInterface(IID* id) override { return GiveValue(id, m_outgoing); }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

private:
    IID m_outgoing;
    std::map<DWORD, CComPtr<IUnknown>> m_sinks;
    DWORD m_lastCookie = 0;
};

HRESULT EnumerateConnectionPoints(std::vector<CComPtr<IConnectionPoint>> points, IEnumConnectionPoints** out);

// Connects a sink to an outgoing interface of `source` and gives the cookie, or nothing on failure.
std::optional<DWORD> AfxConnectionAdvise(IUnknown& source, REFIID outgoing, IUnknown& sink);
bool AfxConnectionUnadvise(IUnknown& source, REFIID outgoing, DWORD cookie);
