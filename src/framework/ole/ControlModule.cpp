#include "framework/ole/ControlModule.h"

COleControlModule::~COleControlModule()
{
    EndInstance();
}

void COleControlModule::EndInstance()
{
    if (std::exchange(m_initialized, false))
        ExitInstance();
}

bool COleControlModule::EnsureInitialized()
{
    if (!m_initialized)
        m_initialized = InitInstance();
    return m_initialized;
}

HRESULT COleControlModule::GetClassObject(REFCLSID classId, REFIID id, void** factory)
{
    if (!factory)
        return E_POINTER;
    *factory = nullptr;
    const auto served = std::ranges::find_if(m_classes, [&](const ServedClass& each) { return each.id == classId; });
    if (served == m_classes.end())
        return CLASS_E_CLASSNOTAVAILABLE;
    return ComCall([&] {
        return EnsureInitialized() ? MakeComObject<COleObjectFactory>(*served)->QueryInterface(id, factory) : E_FAIL;
    });
}

bool COleControlModule::UpdateRegistryAll(bool add) const
{
    return std::ranges::all_of(m_classes, [&](const ServedClass& served) { return served.updateRegistry(add); });
}

HRESULT COleControlModule::RegisterServer()
{
    return ComCall([&] {
        if (!AfxOleRegisterTypeLib())
            return SELFREG_E_TYPELIB;
        return UpdateRegistryAll(true) ? S_OK : SELFREG_E_CLASS;
    });
}

HRESULT COleControlModule::UnregisterServer()
{
    return ComCall([&] {
        if (!AfxOleUnregisterTypeLib(m_typeLibrary))
            return SELFREG_E_TYPELIB;
        return UpdateRegistryAll(false) ? S_OK : SELFREG_E_CLASS;
    });
}
