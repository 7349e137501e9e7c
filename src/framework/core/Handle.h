#pragma once

#include "framework/core/Bytes.h"

// Owns a platform handle and passes it to `Close`. Null and INVALID_HANDLE_VALUE both mean none.
template <typename Handle, auto Close>
class CUniqueHandle
{
public:
    CUniqueHandle() = default;
    explicit CUniqueHandle(Handle handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    CUniqueHandle(CUniqueHandle&& other) noexcept : m_handle(other.Detach()) {}
    CUniqueHandle& operator=(CUniqueHandle other) noexcept
    {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    ~CUniqueHandle() { Reset(); }

    explicit operator bool() const { return m_handle != nullptr; }
    Handle Get() const { return m_handle; }
    Handle Detach() { return std::exchange(m_handle, nullptr); }
    void Reset()
    {
        if (m_handle)
            Close(Detach());
    }
    // For a call that gives the handle through a pointer.
    Handle* Receive()
    {
        Reset();
        return &m_handle;
    }

private:
    Handle m_handle = nullptr;
};

// The address of an imported function is no constant, so the closers are functions of our own.
namespace HandleCloser
{
inline void Kernel(HANDLE handle)
{
    CloseHandle(handle);
}
inline void Search(HANDLE search)
{
    FindClose(search);
}
inline void Key(HKEY key)
{
    RegCloseKey(key);
}
inline void Library(HMODULE library)
{
    FreeLibrary(library);
}
inline void Global(HGLOBAL memory)
{
    GlobalFree(memory);
}
} // namespace HandleCloser

using CKernelHandle = CUniqueHandle<HANDLE, HandleCloser::Kernel>;
using CKeyHandle = CUniqueHandle<HKEY, HandleCloser::Key>;
using CLibraryHandle = CUniqueHandle<HMODULE, HandleCloser::Library>;
using CGlobalMemory = CUniqueHandle<HGLOBAL, HandleCloser::Global>;

// Keeps a block of global memory locked. A null or unusable handle gives no bytes.
class CGlobalLock
{
public:
    explicit CGlobalLock(HGLOBAL memory);
    CGlobalLock(const CGlobalLock&) = delete;
    CGlobalLock& operator=(const CGlobalLock&) = delete;
    ~CGlobalLock();

    explicit operator bool() const { return !m_bytes.empty(); }
    std::span<uint8_t> GetBytes() const { return m_bytes; }
    // Null when the block is too small for a T.
    template <typename T>
    T* As() const
    {
        return m_bytes.size() >= sizeof(T) ? reinterpret_cast<T*>(m_bytes.data()) : nullptr;
    }

private:
    HGLOBAL m_memory;
    std::span<uint8_t> m_bytes;
};

// A movable copy of the bytes, followed by `zeros` zero bytes. Throws std::bad_alloc.
CGlobalMemory CopyToGlobalMemory(ByteSpan bytes, size_t zeros = 0);
