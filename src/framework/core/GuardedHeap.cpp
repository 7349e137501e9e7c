// In the checked configuration, with SKRIVO2_GUARD_HEAP set in the environment, each block ends where an unreadable
// page begins, and is unreadable itself once it is freed.
#ifdef SKRIVO2_CHECKED

namespace
{
constexpr size_t kPageSize = 4096;
// Addresses are never used twice; once the region is spent, blocks come from the plain heap.
constexpr size_t kRegionSize = size_t{1} << 36;
// Each live block costs the kernel two memory mappings, of which a process may have about 65,000.
constexpr int kMostLiveBlocks = 25000;

SRWLOCK g_lock = SRWLOCK_INIT;
uint8_t* g_region = nullptr;
size_t g_used = 0;
int g_liveBlocks = 0;

bool IsGuarding()
{
    static const bool isGuarding =
        GetEnvironmentVariableW(L"SKRIVO2_GUARD_HEAP", nullptr, 0) > 0 &&
        (g_region = static_cast<uint8_t*>(VirtualAlloc(nullptr, kRegionSize, MEM_RESERVE, PAGE_NOACCESS)));
    return isGuarding;
}

uint8_t* TakePages(size_t size)
{
    AcquireSRWLockExclusive(&g_lock);
    uint8_t* pages = nullptr;
    if (g_liveBlocks < kMostLiveBlocks && size + kPageSize <= kRegionSize - g_used)
    {
        pages = g_region + std::exchange(g_used, g_used + size + kPageSize);
        ++g_liveBlocks;
    }
    ReleaseSRWLockExclusive(&g_lock);
    return pages;
}

// The block's size is stored in front of it.
void* AllocateGuarded(size_t size)
{
    const size_t room = (size + sizeof size + kPageSize - 1) / kPageSize * kPageSize;
    uint8_t* pages = size < kRegionSize ? TakePages(room) : nullptr;
    if (!pages || !VirtualAlloc(pages, room, MEM_COMMIT, PAGE_READWRITE))
        return nullptr;
    uint8_t* block = pages + room - size;
    std::memcpy(block - sizeof size, &size, sizeof size);
    return block;
}

void FreeGuarded(uint8_t* block)
{
    size_t size;
    std::memcpy(&size, block - sizeof size, sizeof size);
    VirtualFree(block - sizeof size, size + sizeof size, MEM_DECOMMIT);
    AcquireSRWLockExclusive(&g_lock);
    --g_liveBlocks;
    ReleaseSRWLockExclusive(&g_lock);
}
} // namespace

void* operator new(size_t size)
{
    void* block = IsGuarding() ? AllocateGuarded(size) : nullptr;
    if (!block)
        block = std::malloc(std::max<size_t>(size, 1));
    if (!block)
        throw std::bad_alloc();
    return block;
}

void operator delete(void* block) noexcept
{
    const auto offset = reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(g_region);
    if (g_region && offset < kRegionSize)
        FreeGuarded(static_cast<uint8_t*>(block));
    else
        std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}

#endif
