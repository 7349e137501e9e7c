#pragma once

#include "framework/core/String.h"

// Holds one reference to a COM object.
template <typename Interface>
class CComPtr
{
public:
    CComPtr() = default;
    CComPtr(Interface* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.m_object) {}
    CComPtr(CComPtr&& other) noexcept : m_object(other.Detach()) {}
    CComPtr& operator=(CComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~CComPtr() { Reset(); }

    // Takes over a reference that the caller holds.
    static CComPtr Adopt(Interface* object)
    {
        CComPtr result;
        result.m_object = object;
        return result;
    }
    // Both give null on failure.
    static CComPtr Create(REFCLSID classId, REFIID id = __uuidof(Interface))
    {
        CComPtr result;
        CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, id, result.ReceiveVoid());
        return result;
    }
    static CComPtr Query(IUnknown* object, REFIID id = __uuidof(Interface))
    {
        CComPtr result;
        if (object && FAILED(object->QueryInterface(id, result.ReceiveVoid())))
            result.Detach();
        return result;
    }

    explicit operator bool() const { return m_object != nullptr; }
    Interface* operator->() const { return m_object; }
    Interface& operator*() const { return *m_object; }
    Interface* Get() const { return m_object; }
    Interface* Detach() { return std::exchange(m_object, nullptr); }
    void Reset()
    {
        if (m_object)
            Detach()->Release();
    }
    // For a call that gives the object through a pointer.
    Interface** Receive()
    {
        Reset();
        return &m_object;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

private:
    Interface* m_object = nullptr;
};

// Owns an automation string.
class CBstr
{
public:
    CBstr() = default;
    explicit CBstr(std::wstring_view text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
        if (!m_text)
            throw std::bad_alloc();
    }
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    ~CBstr() { SysFreeString(m_text); }

    static std::wstring_view ViewOf(BSTR text) { return {text ? text : L"", SysStringLen(text)}; }

    std::wstring_view View() const { return ViewOf(m_text); }
    BSTR Get() const { return m_text; }
    BSTR Detach() { return std::exchange(m_text, nullptr); }
    BSTR* Receive()
    {
        SysFreeString(Detach());
        return &m_text;
    }

private:
    BSTR m_text = nullptr;
};
