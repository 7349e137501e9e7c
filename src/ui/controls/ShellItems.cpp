#include "ui/controls/ShellItems.h"

#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"

CPidl PidlConcat(LPCITEMIDLIST first, LPCITEMIDLIST second)
{
    return CPidl(ILCombine(first, second));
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
