#pragma once

#include "framework/core/ComPtr.h"

struct CControlClass;

// Names the type library that the module carries as its first TYPELIB resource.
struct TypeLibraryId
{
    GUID id;
    WORD majorVersion;
    WORD minorVersion;
};

// The module's own type library, registered or not; null when it carries none.
CComPtr<ITypeLib> LoadModuleTypeLib();

// All of these give false on failure. Classes are registered as apartment threaded.
bool AfxOleRegisterTypeLib();
bool AfxOleUnregisterTypeLib(const TypeLibraryId& library);
bool AfxOleRegisterControlClass(const CControlClass& control);
bool AfxOleRegisterPropertyPageClass(REFCLSID classId, const CString& progId, UINT nameId);
// A class that is not registered counts as done.
bool AfxOleUnregisterClass(REFCLSID classId, const CString& progId);
