#include "framework/net/Socket.h"

#include "framework/core/CodePage.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace
{
constexpr WORD kSocketsVersion = MAKEWORD(2, 2);

bool StartSockets()
{
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(kSocketsVersion, &data) == 0;
    }();
    return started;
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
} // namespace

bool CBlockingSocket::WaitFor(long events)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        WSANETWORKEVENTS happened{};
        if (WSAEnumNetworkEvents(m_socket, m_event, &happened) != 0)
        {
            m_error = WSAGetLastError();
            return false;
        }
        if (happened.lNetworkEvents & events)
        {
            for (int bit = 0; bit < FD_MAX_EVENTS; ++bit)
            {
                if ((happened.lNetworkEvents & events & (1L << bit)) && happened.iErrorCode[bit] != 0)
                {
                    m_error = happened.iErrorCode[bit];
                    return false;
                }
            }
            return true;
        }
        const DWORD spent = GetTickCount() - start;
        if (spent >= m_timeoutMs)
        {
            m_error = WSAETIMEDOUT;
            return false;
        }
        const DWORD woken = MsgWaitForMultipleObjects(1, &m_event, FALSE, m_timeoutMs - spent, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0 + 1)
            PumpMessages();
    }
}

bool CBlockingSocket::Connect(const CString& host, uint16_t port)
{
    Close();
    if (!StartSockets())
    {
        m_error = WSANOTINITIALISED;
        return false;
    }
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    ADDRINFOW* found = nullptr;
    if (GetAddrInfoW(host.c_str(), CString::FromInt(port).c_str(), &hints, &found) != 0 || !found)
    {
        m_error = WSAGetLastError();
        return false;
    }
    const std::unique_ptr<ADDRINFOW, decltype(&FreeAddrInfoW)> addresses(found, FreeAddrInfoW);
    m_socket = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    m_event = WSACreateEvent();
    if (m_socket == INVALID_SOCKET || !m_event ||
        WSAEventSelect(m_socket, m_event, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0)
    {
        m_error = WSAGetLastError();
        return false;
    }
    if (connect(m_socket, found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0)
        return true;
    if (WSAGetLastError() != WSAEWOULDBLOCK)
    {
        m_error = WSAGetLastError();
        return false;
    }
    return WaitFor(FD_CONNECT);
}

bool CBlockingSocket::Send(std::string_view bytes)
{
    while (!bytes.empty())
    {
        const int sent = send(m_socket, bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX)), 0);
        if (sent > 0)
        {
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK)
        {
            m_error = WSAGetLastError();
            return false;
        }
        if (!WaitFor(FD_WRITE | FD_CLOSE))
            return false;
    }
    return true;
}

std::optional<std::string> CBlockingSocket::Receive(size_t capacity)
{
    std::string bytes(capacity, '\0');
    for (;;)
    {
        const int received = recv(m_socket, bytes.data(), static_cast<int>(capacity), 0);
        if (received >= 0)
        {
            bytes.resize(static_cast<size_t>(received));
            return bytes;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK)
        {
            m_error = WSAGetLastError();
            return std::nullopt;
        }
        if (!WaitFor(FD_READ | FD_CLOSE))
        {
            // A close that comes with an error code still ends the stream.
            return std::nullopt;
        }
    }
}

void CBlockingSocket::Close()
{
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    if (m_event)
        WSACloseEvent(m_event);
    m_event = nullptr;
}
