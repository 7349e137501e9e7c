#include "support/CrashTrace.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace
{
constexpr UINT kCrashExitCode = 3;

[[noreturn]] void PrintStackAndExit(DWORD code)
{
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::fflush(stdout);
    std::fprintf(stderr, "Crash %08lx in %s\nStack of %s:", code, test ? test->name() : "no test", program);
    void* frames[40];
    for (void* frame : std::span(frames, CaptureStackBackTrace(0, std::size(frames), frames, nullptr)))
        std::fprintf(stderr, " %p", frame);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), kCrashExitCode);
    std::abort();
}

// The system's own libraries probe memory and handle the faults themselves.
bool IsSystemProbe(void* address)
{
    MEMORY_BASIC_INFORMATION memory{};
    VirtualQuery(address, &memory, sizeof memory);
    return memory.AllocationBase == GetModuleHandleW(L"kernel32") ||
           memory.AllocationBase == GetModuleHandleW(L"kernelbase");
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    switch (record.ExceptionCode)
    {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_STACK_OVERFLOW:
        if (!IsSystemProbe(record.ExceptionAddress))
            PrintStackAndExit(record.ExceptionCode);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
} // namespace

void InstallCrashTrace()
{
    ULONG roomAfterOverflow = 1 << 16;
    SetThreadStackGuarantee(&roomAfterOverflow);
    AddVectoredExceptionHandler(TRUE, OnException);
    std::signal(SIGABRT, [](int signal) { PrintStackAndExit(signal); });
}
