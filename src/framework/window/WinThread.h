#pragma once

#include "framework/core/Handle.h"

// A worker thread. No exception leaves it. The thread keeps the module loaded, and may outlive this object, so the work
// must own, or share, all that it touches.
class CWinThread
{
public:
    CWinThread() = default;

    // False when the thread cannot be started. An earlier thread of this object is left to run on.
    bool Start(std::function<void()> work, int priority = THREAD_PRIORITY_NORMAL);

    bool IsRunning() const { return !Wait(0); }
    // For waiting on several threads; null before the start.
    HANDLE GetHandle() const { return m_thread.Get(); }
    // True when the thread has ended, or was never started.
    bool Wait(DWORD milliseconds = INFINITE) const;
    // Waits for the end while the calling thread's windows go on working.
    void WaitPumpingMessages() const;

private:
    CKernelHandle m_thread;
};

// Dispatches the messages that are waiting for the calling thread. False when WM_QUIT came, which is posted again.
bool PumpPendingMessages();
// Waits for messages and dispatches them as long as the condition holds. False when WM_QUIT came, which is posted
// again.
bool PumpMessagesWhile(const std::function<bool()>& condition);
