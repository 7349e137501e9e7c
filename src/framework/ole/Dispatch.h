#pragma once

#include "framework/core/Exception.h"
#include "framework/core/Object.h"
#include "framework/ole/Variant.h"

// The arguments of one call through IDispatch, counted from the left.
class CDispatchArguments
{
public:
    explicit CDispatchArguments(const DISPPARAMS& parameters) : m_parameters(parameters) {}

    // Both throw COleException.
    void RequireCount(size_t count) const;
    template <class Value>
    Value Get(size_t index)
    {
        m_converting = m_parameters.cArgs - 1 - static_cast<UINT>(index);
        Value value = VariantAs<Value>(m_parameters.rgvarg[*m_converting]);
        m_converting.reset();
        return value;
    }

    // After Get has thrown: the place of that argument in DISPPARAMS.
    std::optional<UINT> GetFaultyArgument() const { return m_converting; }

private:
    const DISPPARAMS& m_parameters;
    std::optional<UINT> m_converting;
};

using DispatchFunction = CVariant (*)(CObject& target, CDispatchArguments& arguments);

// One row of a dispatch table. Make its functions with Dispatched.
struct DispatchMember
{
    enum class Kind
    {
        Method,
        Property
    };

    DISPID id;
    const wchar_t* name;
    Kind kind;
    DispatchFunction call;             // the method, or the property's getter
    DispatchFunction assign = nullptr; // the setter; null for a read-only property
};

// Calls a member function with arguments converted to its parameter types.
template <auto function, class Class, class Result, class... Parameters>
CVariant CallConverted(Result (Class::*)(Parameters...), CObject& target, CDispatchArguments& arguments)
{
    arguments.RequireCount(sizeof...(Parameters));
    return [&]<size_t... index>(std::index_sequence<index...>)->CVariant
    {
        auto& object = static_cast<Class&>(target);
        if constexpr (std::is_void_v<Result>)
            return (object.*function)(arguments.Get<std::decay_t<Parameters>>(index)...), CVariant();
        else
            return (object.*function)(arguments.Get<std::decay_t<Parameters>>(index)...);
    }
    (std::index_sequence_for<Parameters...>());
}

template <auto function>
CVariant Dispatched(CObject& target, CDispatchArguments& arguments)
{
    return CallConverted<function>(function, target, arguments);
}

// The two halves of IDispatch over a table. Names are matched without regard to case; arguments have none.
HRESULT FindDispatchIds(std::span<const DispatchMember> members, std::span<const LPOLESTR> names, DISPID* ids);

struct DispatchCall
{
    DISPID id;
    WORD flags;
    DISPPARAMS* parameters;
    VARIANT* result;
    EXCEPINFO* exception;
    UINT* faultyArgument;
};

// An exception that leaves the member reaches the caller as an automation exception.
HRESULT InvokeDispatchMember(std::span<const DispatchMember> members, CObject& target, const DispatchCall& call);

// Calls a member of another object, with arguments from left to right.
HRESULT InvokeDispatch(IDispatch& object, DISPID id, WORD flags, std::vector<CVariant> arguments = {},
                       CVariant* result = nullptr, EXCEPINFO* exception = nullptr);
