#include "framework/ole/ConnectionPoint.h"

namespace
{
using Connection = std::pair<DWORD, CComPtr<IUnknown>>;

IConnectionPoint* HandOut(CComPtr<IConnectionPoint> point)
{
    return point.Detach();
}

CONNECTDATA HandOut(Connection connection)
{
    return {connection.second.Detach(), connection.first};
}

// Walks a snapshot of items, each of which is handed out with a reference of its own.
template <class Interface, class Item>
class CEnumerator final : public CComObject<Interface>
{
public:
    using Element = decltype(HandOut(std::declval<Item>()));

    CEnumerator(std::vector<Item> items, size_t position) : m_items(std::move(items)), m_position(position) {}

    static HRESULT Give(Interface** out, const std::vector<Item>& items, size_t position = 0)
    {
        return ComCall([&] { return GiveReference(out, MakeComObject<CEnumerator>(items, position).Get()); });
    }

    STDMETHODIMP Next(ULONG wanted, Element* elements, ULONG* fetched) override
    {
        if (!elements || (wanted > 1 && !fetched))
            return E_POINTER;
        ULONG count = 0;
        while (count < wanted && m_position < m_items.size())
            elements[count++] = HandOut(m_items[m_position++]);
        GiveValue(fetched, count);
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG wanted) override
    {
        const size_t count = std::min<size_t>(wanted, m_items.size() - m_position);
        m_position += count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Reset() override
    {
        m_position = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(Interface** copy) override { return Give(copy, m_items, m_position); }

private:
    std::vector<Item> m_items;
    size_t m_position;
};

CComPtr<IConnectionPoint> FindConnectionPoint(IUnknown& source, REFIID outgoing)
{
    CComPtr<IConnectionPoint> point;
    if (const auto container = CComPtr<IConnectionPointContainer>::Query(&source))
        container->FindConnectionPoint(outgoing, point.Receive());
    return point;
}
} // namespace

std::vector<CComPtr<IUnknown>> CConnectionPoint::GetSinks() const
{
    std::vector<CComPtr<IUnknown>> sinks;
    for (const auto& [cookie, sink] : m_sinks)
        sinks.push_back(sink);
    return sinks;
}

STDMETHODIMP CConnectionPoint::QueryInterface(REFIID id, void** out)
{
    return GiveInterface(out, id == IID_IUnknown ? this : FindOwnInterface(id));
}

STDMETHODIMP CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    return GetWhole().QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
}

STDMETHODIMP CConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    auto connected = CComPtr<IUnknown>::Query(sink, m_outgoing);
    // Script hosts often answer only for IDispatch, which serves any dispatch interface.
    if (!connected && m_outgoing != IID_IPropertyNotifySink)
        connected = CComPtr<IUnknown>::Query(sink, IID_IDispatch);
    if (!connected)
        return CONNECT_E_CANNOTCONNECT;
    return ComCall([&] {
        m_sinks.emplace(++m_lastCookie, std::move(connected));
        *cookie = m_lastCookie;
    });
}

STDMETHODIMP CConnectionPoint::Unadvise(DWORD cookie)
{
    return m_sinks.extract(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

STDMETHODIMP CConnectionPoint::EnumConnections(IEnumConnections** connections)
{
    return ComCall([&] {
        return CEnumerator<IEnumConnections, Connection>::Give(connections, {m_sinks.begin(), m_sinks.end()});
    });
}

HRESULT EnumerateConnectionPoints(std::vector<CComPtr<IConnectionPoint>> points, IEnumConnectionPoints** out)
{
    return CEnumerator<IEnumConnectionPoints, CComPtr<IConnectionPoint>>::Give(out, points);
}

std::optional<DWORD> AfxConnectionAdvise(IUnknown& source, REFIID outgoing, IUnknown& sink)
{
    const auto point = FindConnectionPoint(source, outgoing);
    DWORD cookie = 0;
    if (!point || FAILED(point->Advise(&sink, &cookie)))
        return std::nullopt;
    return cookie;
}

bool AfxConnectionUnadvise(IUnknown& source, REFIID outgoing, DWORD cookie)
{
    const auto point = FindConnectionPoint(source, outgoing);
    return point && SUCCEEDED(point->Unadvise(cookie));
}
