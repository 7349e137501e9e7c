#include "framework/window/WinThread.h"

namespace
{
struct ThreadStart
{
    std::function<void()> work;
    CLibraryHandle module;
};

// Returns the thread's hold on the module, after everything else of it has been destroyed.
HMODULE RunWork(std::unique_ptr<ThreadStart> start)
{
    try
    {
        start->work();
    }
    catch (...)
    {
        // Nobody is here to be told. Whoever waits for the thread finds its result missing.
    }
    return start->module.Detach();
}

DWORD WINAPI ThreadProc(void* start)
{
    const HMODULE module = RunWork(std::unique_ptr<ThreadStart>(static_cast<ThreadStart*>(start)));
    FreeLibraryAndExitThread(module, 0);
}

// False for WM_QUIT, which is left for the loop that it is meant for.
bool Deliver(const MSG& message)
{
    if (message.message == WM_QUIT)
    {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}
} // namespace

bool CWinThread::Start(std::function<void()> work, int priority)
{
    auto start = std::make_unique<ThreadStart>();
    start->work = std::move(work);
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<const wchar_t*>(&ThreadProc),
                       start->module.Receive());
    m_thread = CKernelHandle(CreateThread(nullptr, 0, ThreadProc, start.get(), 0, nullptr));
    if (!m_thread)
        return false;
    start.release();
    SetThreadPriority(m_thread.Get(), priority);
    return true;
}

bool CWinThread::Wait(DWORD milliseconds) const
{
    return !m_thread || WaitForSingleObject(m_thread.Get(), milliseconds) == WAIT_OBJECT_0;
}

void CWinThread::WaitPumpingMessages() const
{
    // A message handler may start another thread with this object meanwhile.
    while (IsRunning() && PumpPendingMessages())
    {
        if (const HANDLE thread = m_thread.Get())
            MsgWaitForMultipleObjectsEx(1, &thread, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    Wait();
}

bool PumpPendingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (!Deliver(message))
            return false;
    }
    return true;
}

bool PumpMessagesWhile(const std::function<bool()>& condition)
{
    // Peeking also runs the handlers of sent messages, any of which may end the condition.
    while (condition())
    {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            if (!Deliver(message))
                return false;
        }
        else if (condition())
        {
            WaitMessage();
        }
    }
    return true;
}
