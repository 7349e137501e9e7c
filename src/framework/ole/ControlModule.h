#pragma once

#include "framework/ole/ObjectFactory.h"
#include "framework/ole/Registration.h"
#include "framework/window/WinApp.h"

// The application object of a library that serves controls, and the bodies of the library's four exports.
// InitInstance runs at the first use, never while the library is being attached.
class COleControlModule : public CWinApp
{
public:
    COleControlModule(CString name, const TypeLibraryId& typeLibrary, std::span<const ServedClass> classes)
        : CWinApp(std::move(name)), m_typeLibrary(typeLibrary), m_classes(classes)
    {
    }
    ~COleControlModule() override;

    HRESULT GetClassObject(REFCLSID classId, REFIID id, void** factory);
    HRESULT CanUnloadNow() const { return AfxOleCanExitApp() ? S_OK : S_FALSE; }
    HRESULT RegisterServer();
    HRESULT UnregisterServer();

protected:
    // Runs the most derived ExitInstance once, if InitInstance ran. For the destructor of the most derived module,
    // where that override can still be reached.
    void EndInstance();

private:
    bool EnsureInitialized();
    bool UpdateRegistryAll(bool add) const;

    TypeLibraryId m_typeLibrary;
    std::span<const ServedClass> m_classes;
    bool m_initialized = false;
};
