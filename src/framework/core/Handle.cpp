#include "framework/core/Handle.h"

CGlobalLock::CGlobalLock(HGLOBAL memory) : m_memory(memory)
{
    if (void* start = memory ? GlobalLock(memory) : nullptr)
        m_bytes = {static_cast<uint8_t*>(start), GlobalSize(memory)};
}

CGlobalLock::~CGlobalLock()
{
    if (m_bytes.data())
        GlobalUnlock(m_memory);
}

CGlobalMemory CopyToGlobalMemory(ByteSpan bytes, size_t zeros)
{
    CGlobalMemory memory(GlobalAlloc(GHND, bytes.size() + zeros));
    if (!memory)
        throw std::bad_alloc();
    std::ranges::copy(bytes, CGlobalLock(memory.Get()).GetBytes().begin());
    return memory;
}
