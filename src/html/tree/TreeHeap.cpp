#include "html/tree/TreeHeap.h"

namespace
{
// Made at the first use, and kept while the module is loaded.
class CTreeHeap
{
public:
    CTreeHeap() : m_heap(::HeapCreate(0, 0, 0)) {}
    CTreeHeap(const CTreeHeap&) = delete;
    CTreeHeap& operator=(const CTreeHeap&) = delete;
    ~CTreeHeap()
    {
        if (m_heap)
            ::HeapDestroy(m_heap);
    }

    HANDLE Get() const { return m_heap ? m_heap : ::GetProcessHeap(); }

private:
    HANDLE m_heap;
};

HANDLE GetTreeHeap()
{
    static const CTreeHeap heap;
    return heap.Get();
}
} // namespace

void* AllocateTreeBlock(std::size_t size)
{
    void* block = ::HeapAlloc(GetTreeHeap(), 0, size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void FreeTreeBlock(void* block) noexcept
{
    if (block)
        ::HeapFree(GetTreeHeap(), 0, block);
}
