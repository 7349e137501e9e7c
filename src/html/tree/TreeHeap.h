#pragma once

#include <cstddef>
#include <new>

// The HTML trees, which the reader and the writer build of many small elements and text runs, live in a heap of their
// own. The process heap is fragmented by the layout of a long document, and finding room there for each of the
// elements of its tree costs more than building the element; a tree is also dropped whole, so its heap is left
// without holes for the next one.

// Throws std::bad_alloc when there is no room.
void* AllocateTreeBlock(std::size_t size);
void FreeTreeBlock(void* block) noexcept;

// For the containers of the tree's elements.
template <class T>
struct CTreeAllocator
{
    using value_type = T;

    CTreeAllocator() = default;
    template <class U>
    CTreeAllocator(const CTreeAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocateTreeBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { FreeTreeBlock(block); }

    template <class U>
    bool operator==(const CTreeAllocator<U>&) const noexcept
    {
        return true;
    }
};
