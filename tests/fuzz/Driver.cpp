#include "Driver.h"

#include "framework/core/File.h"

#include <csignal>
#include <cstdio>

namespace
{
constexpr UINT kHangExitCode = 4;
constexpr UINT kFaultExitCode = 3;
constexpr DWORD kWatchdogTick = 200;
// Of the cases, this share is mutated as raw bytes even where the seed has a container.
constexpr size_t kRawMutationChances = 3;
constexpr size_t kSpliceChances = 8;

// What the fault handlers report; they run when the heap may be damaged, so nothing here allocates then.
struct CurrentCase
{
    char target[32] = {};
    uint64_t seed = 0;
    uint64_t index = 0;
    const uint8_t* input = nullptr;
    size_t inputSize = 0;
    wchar_t faultsFolder[MAX_PATH] = {};
    volatile ULONGLONG startedAt = 0; // 0 between cases
    HANDLE thread = nullptr;          // the thread that runs the cases
};
CurrentCase g_case;

void KeepInputAndReport(const char* kind)
{
    wchar_t path[MAX_PATH + 64];
    swprintf(path, std::size(path), L"%ls\\%hs-%llu-%llu.bin", g_case.faultsFolder, g_case.target, g_case.seed,
             g_case.index);
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
    {
        DWORD written = 0;
        WriteFile(file, g_case.input, static_cast<DWORD>(g_case.inputSize), &written, nullptr);
        CloseHandle(file);
    }
    std::fflush(stdout);
    std::fprintf(stderr, "FAULT %s %s seed=%llu case=%llu kept=%ls\n", kind, g_case.target, g_case.seed, g_case.index,
                 path);
    std::fflush(stderr);
}

bool IsSystemProbe(void* address)
{
    MEMORY_BASIC_INFORMATION memory{};
    VirtualQuery(address, &memory, sizeof memory);
    return memory.AllocationBase == GetModuleHandleW(L"kernel32") ||
           memory.AllocationBase == GetModuleHandleW(L"kernelbase");
}

// Runs before the crash trace, which then prints the stack and ends the process.
LONG CALLBACK OnFault(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    switch (record.ExceptionCode)
    {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_STACK_OVERFLOW:
        if (g_case.startedAt && !IsSystemProbe(record.ExceptionAddress))
        {
            char kind[32];
            std::snprintf(kind, sizeof kind, "crash-%08lx", record.ExceptionCode);
            KeepInputAndReport(kind);
        }
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int)
{
    KeepInputAndReport("abort");
    TerminateProcess(GetCurrentProcess(), kFaultExitCode);
}

// The stack of the thread that runs the cases, as the crash trace prints one: `addr2line -Cfpe PROGRAM ADDRESS...`.
void PrintStackOfCases()
{
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    if (SuspendThread(g_case.thread) == static_cast<DWORD>(-1) || !GetThreadContext(g_case.thread, &context))
        return;
    std::fprintf(stderr, "Stack of the hung case:");
    constexpr int kMostFrames = 40;
    for (int frame = 0; frame < kMostFrames && context.Rip; ++frame)
    {
        std::fprintf(stderr, " %p", reinterpret_cast<void*>(context.Rip));
        DWORD64 imageBase = 0;
        const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
        if (!function)
        {
            context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
            context.Rsp += sizeof(DWORD64);
            continue;
        }
        void* handlerData = nullptr;
        DWORD64 establisher = 0;
        RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData, &establisher,
                         nullptr);
    }
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

DWORD WINAPI WatchCases(void* parameter)
{
    const auto timeout = static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
    for (;;)
    {
        Sleep(kWatchdogTick);
        const ULONGLONG started = g_case.startedAt;
        if (started && GetTickCount64() - started > timeout)
        {
            KeepInputAndReport("hang");
            PrintStackOfCases();
            TerminateProcess(GetCurrentProcess(), kHangExitCode);
        }
    }
}

struct PreparedSeed
{
    CFuzzTarget::Seed seed;
    std::unique_ptr<CSeedLayout> layout;
};

std::vector<PreparedSeed> PrepareSeeds(CFuzzTarget& target, const CString& corpus)
{
    std::vector<PreparedSeed> prepared;
    const std::vector<SeedContainer> containers = target.GetContainers();
    for (CFuzzTarget::Seed& seed : target.LoadSeeds(corpus))
    {
        PreparedSeed entry{std::move(seed), nullptr};
        for (const SeedContainer container : containers)
        {
            if ((entry.layout = MakeSeedLayout(container, entry.seed.bytes)))
                break;
        }
        prepared.push_back(std::move(entry));
    }
    return prepared;
}

// An exception that leaves the reader is a fault too: no caller of a reader expects one.
bool FeedCase(CFuzzTarget& target, ByteSpan input)
{
    try
    {
        return target.Feed(input);
    }
    catch (const std::exception& exception)
    {
        std::fprintf(stderr, "%s\n", exception.what());
    }
    KeepInputAndReport("exception");
    TerminateProcess(GetCurrentProcess(), kFaultExitCode);
    return false;
}

ByteVector MakeInput(CFuzzTarget& target, const std::vector<PreparedSeed>& seeds, CFuzzRandom& random)
{
    // The smaller of two seeds: a fault is as likely in a small file, and it is read many times faster.
    const PreparedSeed& first = seeds[random.Below(seeds.size())];
    const PreparedSeed& second = seeds[random.Below(seeds.size())];
    const PreparedSeed& chosen = first.seed.bytes.size() <= second.seed.bytes.size() ? first : second;
    CByteMutator mutator(random, target.GetWords());
    const size_t largest = target.GetLargestInput();
    const CSeedLayout* layout = chosen.layout.get();
    if (layout && !random.OneIn(kRawMutationChances))
    {
        const size_t part = random.Below(layout->GetPartCount());
        ByteVector plain(layout->GetPart(part).begin(), layout->GetPart(part).end());
        mutator.Mutate(plain, largest);
        return layout->Rebuild(part, plain);
    }
    ByteVector input = chosen.seed.bytes;
    if (random.OneIn(kSpliceChances))
        mutator.Splice(input, seeds[random.Below(seeds.size())].seed.bytes);
    mutator.Mutate(input, std::max(largest, input.size()));
    return input;
}
} // namespace

FuzzOptions ParseFuzzOptions(std::span<const CString> arguments)
{
    FuzzOptions options;
    for (size_t i = 0; i + 1 < arguments.size(); i += 2)
    {
        const CString& name = arguments[i];
        const CString& value = arguments[i + 1];
        const uint64_t number = wcstoull(value.c_str(), nullptr, 10);
        if (name == L"--seed")
            options.seed = number;
        else if (name == L"--start")
            options.start = number;
        else if (name == L"--count")
            options.count = number;
        else if (name == L"--timeout")
            options.timeoutMilliseconds = static_cast<DWORD>(number);
        else if (name == L"--corpus")
            options.corpus = value;
        else if (name == L"--faults")
            options.faultsFolder = value;
        else if (name == L"--replay")
            options.replay = value;
    }
    return options;
}

std::vector<CFuzzTarget::Seed> ReadSeedFiles(const CString& folder, const std::vector<std::wstring_view>& extensions)
{
    std::vector<CFuzzTarget::Seed> seeds;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return seeds;
    do
    {
        CString name(found.cFileName);
        const CString lower = name.MakeLower();
        const bool wanted = std::ranges::any_of(
            extensions, [&](std::wstring_view extension) { return std::wstring_view(lower).ends_with(extension); });
        if (!wanted || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (std::optional<ByteVector> bytes = ReadFileBytes(folder + L"\\" + name))
            seeds.push_back({name, std::move(*bytes)});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::ranges::sort(seeds, {}, &CFuzzTarget::Seed::name);
    return seeds;
}

void BeginFuzzCase(std::string_view target, uint64_t seed, uint64_t index, ByteSpan input)
{
    const size_t length = std::min(target.size(), sizeof g_case.target - 1);
    std::memcpy(g_case.target, target.data(), length);
    g_case.target[length] = 0;
    g_case.seed = seed;
    g_case.index = index;
    g_case.input = input.data();
    g_case.inputSize = input.size();
    g_case.startedAt = GetTickCount64();
}

void EndFuzzCase()
{
    g_case.startedAt = 0;
}

void StartFuzzWatchdog(DWORD timeoutMilliseconds, const CString& faultsFolder)
{
    const CString folder = faultsFolder.IsEmpty() ? GetFullPath(L".") : faultsFolder;
    CreateDirectoryW(folder.c_str(), nullptr);
    wcsncpy(g_case.faultsFolder, folder.c_str(), std::size(g_case.faultsFolder) - 1);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_case.thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    AddVectoredExceptionHandler(TRUE, OnFault);
    std::signal(SIGABRT, OnAbort);
    CloseHandle(
        CreateThread(nullptr, 0, WatchCases, reinterpret_cast<void*>(uintptr_t{timeoutMilliseconds}), 0, nullptr));
}

int RunFuzzTarget(CFuzzTarget& target, const FuzzOptions& options)
{
    StartFuzzWatchdog(options.timeoutMilliseconds, options.faultsFolder);
    if (!options.replay.IsEmpty())
    {
        const ByteVector input = ReadFileBytes(options.replay).value_or(ByteVector());
        target.LoadSeeds(options.corpus);
        BeginFuzzCase(target.GetName(), 0, 0, input);
        const bool isRead = FeedCase(target, input);
        EndFuzzCase();
        std::printf("%s: the input was %s, no fault\n", std::string(target.GetName()).c_str(),
                    isRead ? "read" : "refused");
        return 0;
    }
    const std::vector<PreparedSeed> seeds = PrepareSeeds(target, options.corpus);
    if (seeds.empty())
    {
        std::fprintf(stderr, "%.*s: no seeds\n", static_cast<int>(target.GetName().size()), target.GetName().data());
        return 1;
    }
    const std::string name(target.GetName());
    uint64_t accepted = 0;
    for (uint64_t index = options.start; index < options.start + options.count; ++index)
    {
        CFuzzRandom random(MixSeed(options.seed, index, name));
        const ByteVector input = MakeInput(target, seeds, random);
        BeginFuzzCase(name, options.seed, index, input);
        accepted += FeedCase(target, input);
        EndFuzzCase();
    }
    const auto takenApart =
        std::ranges::count_if(seeds, [](const PreparedSeed& seed) { return seed.layout != nullptr; });
    std::printf("%s: %llu inputs from %zu seeds (%lld taken apart), %llu of them read, no fault\n", name.c_str(),
                options.count, seeds.size(), static_cast<long long>(takenApart), accepted);
    return 0;
}
