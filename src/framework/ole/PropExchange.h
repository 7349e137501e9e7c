#pragma once

#include "framework/core/Archive.h"
#include "framework/ole/Variant.h"

// Loads or saves the properties of a control, so that one function serves every medium and both directions.
// Values are bool, int or CString.
class CPropExchange
{
public:
    virtual ~CPropExchange() = default;

    bool IsLoading() const { return m_loading; }

    // A property that the medium lacks keeps its value.
    template <class Value>
    void Exchange(const wchar_t* name, Value& value)
    {
        ExchangeValue(name, &value);
    }

    // A property that the medium lacks takes the default.
    template <class Value>
    void Exchange(const wchar_t* name, Value& value, const std::type_identity_t<Value>& defaultValue)
    {
        if (m_loading)
            value = defaultValue;
        Exchange(name, value);
    }

    // Goes first. Gives the version of what is being loaded or saved, `current` when the medium names none.
    int ExchangeVersion(int current);

protected:
    using ValueRef = std::variant<bool*, int*, CString*>;

    explicit CPropExchange(bool loading) : m_loading(loading) {}
    virtual void ExchangeValue(const wchar_t* name, ValueRef value) = 0;

private:
    bool m_loading;
};

// Loads from a medium that holds nothing, as for a new control.
class CResetPropExchange final : public CPropExchange
{
public:
    CResetPropExchange() : CPropExchange(true) {}

private:
    void ExchangeValue(const wchar_t*, ValueRef) override {}
};

// Exchanges by name with a property bag. A value of a type that cannot be converted counts as absent.
class CBagPropExchange final : public CPropExchange
{
public:
    CBagPropExchange(IPropertyBag& bag, CArchive::Mode mode, IErrorLog* errorLog = nullptr)
        : CPropExchange(mode == CArchive::Mode::Load), m_bag(bag), m_errorLog(errorLog)
    {
    }

private:
    void ExchangeValue(const wchar_t* name, ValueRef value) override;
    template <class Value>
    void Read(const wchar_t* name, Value& value);

    IPropertyBag& m_bag;
    IErrorLog* m_errorLog;
};

// Exchanges by position with a stream, so loading must ask for exactly what saving wrote.
class CArchivePropExchange final : public CPropExchange
{
public:
    explicit CArchivePropExchange(CArchive& archive) : CPropExchange(archive.IsLoading()), m_archive(archive) {}

private:
    void ExchangeValue(const wchar_t* name, ValueRef value) override;
    template <class Value>
    void Read(Value& value);

    CArchive& m_archive;
};
