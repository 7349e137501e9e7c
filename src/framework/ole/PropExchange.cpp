#include "framework/ole/PropExchange.h"

int CPropExchange::ExchangeVersion(int current)
{
    int version = current;
    Exchange(L"_Version", version);
    return version;
}

template <class Value>
void CBagPropExchange::Read(const wchar_t* name, Value& value)
{
    // The type on the way in tells the bag what to convert to; some bags answer with text all the same.
    CVariant stored;
    stored.vt = CVariant(Value()).vt;
    if (FAILED(m_bag.Read(name, &stored, m_errorLog)))
        return;
    try
    {
        value = VariantAs<Value>(stored);
    }
    catch (const COleException& error)
    {
        EXCEPINFO report{};
        report.scode = error.GetResult();
        if (m_errorLog)
            m_errorLog->AddError(name, &report);
    }
}

void CBagPropExchange::ExchangeValue(const wchar_t* name, ValueRef value)
{
    if (IsLoading())
        return std::visit([&](auto* target) { Read(name, *target); }, value);
    CVariant stored = std::visit([](auto* source) { return CVariant(*source); }, value);
    ThrowIfFailed(m_bag.Write(name, &stored));
}

template <class Value>
void CArchivePropExchange::Read(Value& value)
{
    std::conditional_t<std::is_same_v<Value, bool>, uint8_t, Value> stored;
    m_archive >> stored;
    value = stored;
}

void CArchivePropExchange::ExchangeValue(const wchar_t*, ValueRef value)
{
    if (IsLoading())
        std::visit([&](auto* target) { Read(*target); }, value);
    else
        std::visit([&](auto* source) { m_archive << *source; }, value);
}
