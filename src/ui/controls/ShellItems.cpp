#include "ui/controls/ShellItems.h"

#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"

namespace
{
constexpr size_t kTerminatorSize = sizeof(SHITEMID::cb);
}

LPITEMIDLIST PidlAllocZeroed(IMalloc& allocator, size_t size)
{
    void* const block = allocator.Alloc(size);
    if (block)
        std::memset(block, 0, size);
    return static_cast<LPITEMIDLIST>(block);
}

LPCITEMIDLIST PidlNext(LPCITEMIDLIST list)
{
    return list ? reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(list) + list->mkid.cb) : nullptr;
}

size_t PidlGetSize(LPCITEMIDLIST list)
{
    if (!list)
        return 0;
    size_t size = kTerminatorSize;
    for (; list->mkid.cb != 0; list = PidlNext(list))
        size += list->mkid.cb;
    return size;
}

// The shell's allocator is the task allocator, so the result can be freed as any list.
// The terminator is written, not copied: behind the first item of a longer list stands the next item's length.
CPidl PidlCopyFirstItem(IMalloc& allocator, LPCITEMIDLIST list)
{
    if (!list || list->mkid.cb == 0)
        return {};
    const size_t itemSize = list->mkid.cb;
    CPidl copy(PidlAllocZeroed(allocator, itemSize + kTerminatorSize));
    if (copy)
        std::memcpy(copy.Get(), list, itemSize);
    return copy;
}

CPidl PidlConcat(LPCITEMIDLIST first, LPCITEMIDLIST second)
{
    CComPtr<IMalloc> allocator;
    if (FAILED(SHGetMalloc(allocator.Receive())))
        return {};
    const size_t firstSize = first ? PidlGetSize(first) - kTerminatorSize : 0;
    const size_t secondSize = second ? PidlGetSize(second) : kTerminatorSize;
    CPidl combined(PidlAllocZeroed(*allocator, firstSize + secondSize));
    if (!combined)
        return {};
    BYTE* const bytes = reinterpret_cast<BYTE*>(combined.Get());
    if (first)
        std::memcpy(bytes, first, firstSize);
    if (second)
        std::memcpy(bytes + firstSize, second, secondSize);
    return combined;
}

CPidl PidlFromPath(IShellFolder& folder, CString name)
{
    CPidl item;
    folder.ParseDisplayName(nullptr, nullptr, name.GetBuffer(name.GetLength()), nullptr, item.Receive(), nullptr);
    return item;
}

CString GetShellPath(LPCITEMIDLIST absolute)
{
    wchar_t path[MAX_PATH] = {};
    return SHGetPathFromIDListW(absolute, path) ? CString(path) : CString();
}

CString GetShellDisplayName(IShellFolder& folder, LPCITEMIDLIST item)
{
    STRRET name{};
    if (FAILED(folder.GetDisplayNameOf(item, SHGDN_NORMAL, &name)))
        return {};
    if (name.uType == STRRET_WSTR)
    {
        const CScopeGuard release([&] { CoTaskMemFree(name.pOleStr); });
        return name.pOleStr;
    }
    return DecodeText(name.uType == STRRET_OFFSET ? reinterpret_cast<const char*>(item) + name.uOffset : name.cStr,
                      CP_ACP);
}

int GetShellIconIndex(LPCITEMIDLIST absolute, UINT flags)
{
    SHFILEINFOW info{};
    SHGetFileInfoW(reinterpret_cast<const wchar_t*>(absolute), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | flags);
    return info.iIcon;
}
