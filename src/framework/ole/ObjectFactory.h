#pragma once

#include "framework/ole/ComObject.h"

// A class that the library serves.
struct ServedClass
{
    CLSID id;
    // A new object's own IUnknown. `outer` is the object that aggregates it, or null.
    CComPtr<IUnknown> (*create)(IUnknown* outer);
    // Writes the class to the registry, or with false removes it; false on failure.
    bool (*updateRegistry)(bool add);
};

// The class object that COM asks the library for.
class COleObjectFactory final : public CComObject<IClassFactory>
{
public:
    explicit COleObjectFactory(const ServedClass& served) : m_class(served) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID id, void** object) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    ServedClass m_class;
};
