#pragma once

#include "framework/core/ComPtr.h"
#include "framework/core/Exception.h"

#include <atomic>

// The count of the objects and locks that keep the library loaded.
void AfxOleLockApp();
void AfxOleUnlockApp();
bool AfxOleCanExitApp();

// Keeps the library loaded while it lives.
class CModuleLock
{
public:
    CModuleLock() { AfxOleLockApp(); }
    CModuleLock(const CModuleLock&) = delete;
    CModuleLock& operator=(const CModuleLock&) = delete;
    ~CModuleLock() { AfxOleUnlockApp(); }
};

// The result that stands for the exception being handled.
HRESULT ResultOfCurrentException() noexcept;

// Runs the body of a COM method, from which no exception may escape. A body without a result gives S_OK.
template <class Body>
HRESULT ComCall(Body&& body) noexcept
{
    try
    {
        if constexpr (std::is_void_v<decltype(body())>)
            return body(), S_OK;
        else
            return body();
    }
    catch (...)
    {
        return ResultOfCurrentException();
    }
}

// Stores a value through an out-parameter of a COM method.
template <class Value>
HRESULT GiveValue(Value* out, std::type_identity_t<Value> value)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

// Stores a new reference to an object, or null, through an out-parameter.
template <class Interface>
HRESULT GiveReference(Interface** out, std::type_identity_t<Interface>* object)
{
    if (out && object)
        object->AddRef();
    return GiveValue(out, object);
}

// Ends a QueryInterface with the interface that was found, or null.
HRESULT GiveInterface(void** out, IUnknown* found);

// A copy of the text in task memory, which the receiver frees.
wchar_t* CopyToTaskMemory(std::wstring_view text);

// A heap object with these interfaces, which deletes itself at its last Release. Make one with MakeComObject.
template <class First, class... Others>
class CComObject : public First, public Others...
{
public:
    virtual ~CComObject() = default;

    STDMETHODIMP QueryInterface(REFIID id, void** out) override { return GiveInterface(out, FindInterface(id)); }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // An override answers for the bases of the interfaces, and for other ids.
    virtual IUnknown* FindInterface(REFIID id)
    {
        IUnknown* found = id == IID_IUnknown || id == __uuidof(First) ? static_cast<First*>(this) : nullptr;
        ((found = id == __uuidof(Others) ? static_cast<Others*>(this) : found), ...);
        return found;
    }

private:
    CModuleLock m_moduleLock;
    std::atomic<ULONG> m_references = 0;
};

template <class Object, class... Arguments>
CComPtr<Object> MakeComObject(Arguments&&... arguments)
{
    return new Object(std::forward<Arguments>(arguments)...);
}

// Interfaces that belong to a larger object, whose identity and reference count they share.
template <class... Interfaces>
class CComPart : public Interfaces...
{
public:
    explicit CComPart(IUnknown& whole) : m_whole(whole) {}
    virtual ~CComPart() = default;

    STDMETHODIMP QueryInterface(REFIID id, void** out) override { return m_whole.QueryInterface(id, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_whole.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_whole.Release(); }

    // The one of the interfaces that has this id, or null.
    IUnknown* FindOwnInterface(REFIID id)
    {
        IUnknown* found = nullptr;
        ((found = id == __uuidof(Interfaces) ? static_cast<Interfaces*>(this) : found), ...);
        return found;
    }

protected:
    IUnknown& GetWhole() const { return m_whole; }

private:
    IUnknown& m_whole;
};
