#pragma once

#include "framework/core/String.h"

// A TCP connection for the user-interface thread: each call waits for its network event while the thread's
// messages keep flowing, and gives up after the time-out. Failures give false, with GetLastError's code in
// GetError; a close by the peer is no error.
class CBlockingSocket
{
public:
    explicit CBlockingSocket(DWORD timeoutMs) : m_timeoutMs(timeoutMs) {}
    CBlockingSocket(const CBlockingSocket&) = delete;
    CBlockingSocket& operator=(const CBlockingSocket&) = delete;
    ~CBlockingSocket() { Close(); }

    bool Connect(const CString& host, uint16_t port);
    // All of the bytes.
    bool Send(std::string_view bytes);
    // Up to `capacity` bytes; an empty result with no error when the peer has closed the connection.
    std::optional<std::string> Receive(size_t capacity);
    void Close();

    int GetError() const { return m_error; }

private:
    bool WaitFor(long events);

    uintptr_t m_socket = ~uintptr_t{0};
    HANDLE m_event = nullptr;
    DWORD m_timeoutMs;
    int m_error = 0;
};
