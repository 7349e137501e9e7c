#include "framework/ole/ComObject.h"

namespace
{
std::atomic<int> g_lockCount = 0;
} // namespace

void AfxOleLockApp()
{
    ++g_lockCount;
}

void AfxOleUnlockApp()
{
    --g_lockCount;
}

bool AfxOleCanExitApp()
{
    return g_lockCount == 0;
}

HRESULT ResultOfCurrentException() noexcept
{
    try
    {
        throw;
    }
    catch (const COleException& error)
    {
        return error.GetResult();
    }
    catch (const CFileException& error)
    {
        return error.GetSystemError() == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error.GetSystemError());
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (const CException&)
    {
        return E_FAIL;
    }
    catch (...)
    {
        return E_UNEXPECTED;
    }
}

HRESULT GiveInterface(void** out, IUnknown* found)
{
    if (!out)
        return E_POINTER;
    *out = found;
    if (!found)
        return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}

wchar_t* CopyToTaskMemory(std::wstring_view text)
{
    auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!copy)
        throw std::bad_alloc();
    *std::ranges::copy(text, copy).out = L'\0';
    return copy;
}
