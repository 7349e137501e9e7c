#include "framework/ole/Registration.h"

#include "framework/core/Handle.h"
#include "framework/core/Module.h"
#include "framework/ole/OleControl.h"

#include <comcat.h>

namespace
{
struct RegistryValue
{
    CString key;
    CString text;
    const wchar_t* name = nullptr;
};

CString TextOf(REFGUID id)
{
    constexpr int kGuidTextSize = 39;
    wchar_t text[kGuidTextSize];
    StringFromGUID2(id, text, kGuidTextSize);
    return text;
}

CString KeyOf(REFCLSID classId)
{
    return CString(L"CLSID\\") + TextOf(classId);
}

bool Write(const RegistryValue& value)
{
    CKeyHandle key;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, value.key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                        nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD size = (value.text.GetLength() + 1) * sizeof(wchar_t);
    return RegSetValueExW(key.Get(), value.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()), size) ==
           ERROR_SUCCESS;
}

bool WriteAll(std::initializer_list<RegistryValue> values)
{
    return std::ranges::all_of(values, Write);
}

bool DeleteTree(const CString& key)
{
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool RegisterClassServer(REFCLSID classId, const CString& progId, const CString& name)
{
    const CString key = KeyOf(classId);
    return WriteAll({
        {progId, name},
        {progId + L"\\CLSID", TextOf(classId)},
        {key, name},
        {key + L"\\ProgID", progId},
        {key + L"\\InprocServer32", GetModulePath()},
        {key + L"\\InprocServer32", L"Apartment", L"ThreadingModel"},
    });
}
} // namespace

CComPtr<ITypeLib> LoadModuleTypeLib()
{
    CComPtr<ITypeLib> library;
    LoadTypeLibEx(GetModulePath().c_str(), REGKIND_NONE, library.Receive());
    return library;
}

bool AfxOleRegisterTypeLib()
{
    const CComPtr<ITypeLib> library = LoadModuleTypeLib();
    const CBstr path(GetModulePath());
    return library && SUCCEEDED(RegisterTypeLib(library.Get(), path.Get(), nullptr));
}

bool AfxOleUnregisterTypeLib(const TypeLibraryId& library)
{
    constexpr SYSKIND kSystem = sizeof(void*) == sizeof(uint64_t) ? SYS_WIN64 : SYS_WIN32;
    return SUCCEEDED(
        UnRegisterTypeLib(library.id, library.majorVersion, library.minorVersion, LOCALE_NEUTRAL, kSystem));
}

bool AfxOleRegisterControlClass(const CControlClass& control)
{
    const CString key = KeyOf(control.classId);
    const TypeLibraryId& library = control.typeLibrary;
    return RegisterClassServer(control.classId, control.progId, LoadText(control.nameId)) &&
           WriteAll({
               {key + L"\\Control", {}},
               {key + L"\\Implemented Categories\\" + TextOf(CATID_Control), {}},
               {key + L"\\MiscStatus", L"0"},
               {key + L"\\MiscStatus\\1", CString::FromInt(control.miscStatus)},
               {key + L"\\ToolboxBitmap32", CString::Formatted(L"%s, %u", GetModulePath(), control.toolboxBitmapId)},
               {key + L"\\TypeLib", TextOf(library.id)},
               {key + L"\\Version", CString::Formatted(L"%d.%d", library.majorVersion, library.minorVersion)},
           });
}

bool AfxOleRegisterPropertyPageClass(REFCLSID classId, const CString& progId, UINT nameId)
{
    return RegisterClassServer(classId, progId, LoadText(nameId));
}

bool AfxOleUnregisterClass(REFCLSID classId, const CString& progId)
{
    return DeleteTree(KeyOf(classId)) && (progId.IsEmpty() || DeleteTree(progId));
}
