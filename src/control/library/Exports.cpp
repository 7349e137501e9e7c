#include "control/EditorModule.h"

STDAPI DllGetClassObject(REFCLSID classId, REFIID id, void** factory)
{
    return GetEditorModule().GetClassObject(classId, id, factory);
}

STDAPI DllCanUnloadNow()
{
    return GetEditorModule().CanUnloadNow();
}

STDAPI DllRegisterServer()
{
    return GetEditorModule().RegisterServer();
}

STDAPI DllUnregisterServer()
{
    return GetEditorModule().UnregisterServer();
}
