#include "framework/ole/ObjectFactory.h"

STDMETHODIMP COleObjectFactory::CreateInstance(IUnknown* outer, REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer && id != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    return ComCall([&] { return m_class.create(outer)->QueryInterface(id, object); });
}

STDMETHODIMP COleObjectFactory::LockServer(BOOL lock)
{
    if (lock)
        AfxOleLockApp();
    else
        AfxOleUnlockApp();
    return S_OK;
}
