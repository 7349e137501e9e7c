#pragma once

#include "framework/core/ComPtr.h"
#include "framework/core/Handle.h"
#include "framework/core/String.h"

#include <shlobj.h>

// Items of the shell's namespace are named by lists of identifiers.

inline void PidlFree(LPITEMIDLIST list)
{
    CoTaskMemFree(list);
}

using CPidl = CUniqueHandle<LPITEMIDLIST, PidlFree>;

// Zero-filled; null when the allocator has no room.
LPITEMIDLIST PidlAllocZeroed(IMalloc& allocator, size_t size);
// Behind the first item; null for null.
LPCITEMIDLIST PidlNext(LPCITEMIDLIST list);
// In bytes, with the terminator; 0 for null.
size_t PidlGetSize(LPCITEMIDLIST list);
// The list's first item alone, as a list of its own; null for null or an empty list.
CPidl PidlCopyFirstItem(IMalloc& allocator, LPCITEMIDLIST list);
// The first list may be null; a null second one is taken as empty.
CPidl PidlConcat(LPCITEMIDLIST first, LPCITEMIDLIST second);
// Null when the folder has no such item.
CPidl PidlFromPath(IShellFolder& folder, CString name);
// Empty for an item outside the file system.
CString GetShellPath(LPCITEMIDLIST absolute);
CString GetShellDisplayName(IShellFolder& folder, LPCITEMIDLIST item);
// In the system's list of small icons; the flags are further ones for SHGetFileInfoW.
int GetShellIconIndex(LPCITEMIDLIST absolute, UINT flags = 0);
