#include "framework/ole/Dispatch.h"

#include "framework/core/Module.h"
#include "framework/ole/ComObject.h"
#include "resources/ids/FrameworkIds.h"

namespace
{
// Thrown past the member, which has not been called.
struct WrongArgumentCount : std::exception
{
};

bool IsAssignment(WORD flags)
{
    return flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
}

bool HasUnexpectedNames(const DispatchCall& call, const DISPPARAMS& parameters)
{
    if (IsAssignment(call.flags) && parameters.cNamedArgs == 1)
        return parameters.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT;
    return parameters.cNamedArgs > 0;
}

CVariant RefuseAssignment(CObject&, CDispatchArguments&)
{
    throw COleException(CTL_E_SETNOTSUPPORTED);
}

// Null when the member cannot be used in that way.
DispatchFunction SelectFunction(const DispatchMember& member, WORD flags)
{
    if (member.kind == DispatchMember::Kind::Method)
        return flags & DISPATCH_METHOD ? member.call : nullptr;
    if (IsAssignment(flags))
        return member.assign ? member.assign : RefuseAssignment;
    return member.call;
}

HRESULT RaiseCurrentException(EXCEPINFO* exception, const CString& description)
{
    const HRESULT result = ResultOfCurrentException();
    if (!exception)
        return result;
    *exception = {};
    exception->scode = result;
    const CString text = result == CTL_E_SETNOTSUPPORTED ? LoadText(AFX_IDP_E_SETNOTSUPPORTED) : description;
    exception->bstrDescription = text.IsEmpty() ? nullptr : SysAllocString(text.c_str());
    return DISP_E_EXCEPTION;
}

HRESULT CallMember(DispatchFunction function, CObject& target, const DispatchCall& call, const DISPPARAMS& parameters)
{
    CDispatchArguments arguments(parameters);
    try
    {
        CVariant result = function(target, arguments);
        if (call.result && !IsAssignment(call.flags))
            *call.result = result.Detach();
        return S_OK;
    }
    catch (const WrongArgumentCount&)
    {
        return DISP_E_BADPARAMCOUNT;
    }
    catch (const CException& error)
    {
        if (!arguments.GetFaultyArgument())
            return RaiseCurrentException(call.exception, error.GetErrorMessage());
        GiveValue(call.faultyArgument, *arguments.GetFaultyArgument());
        return ResultOfCurrentException();
    }
    catch (...)
    {
        return RaiseCurrentException(call.exception, {});
    }
}
} // namespace

void CDispatchArguments::RequireCount(size_t count) const
{
    if (m_parameters.cArgs != count)
        throw WrongArgumentCount();
}

HRESULT FindDispatchIds(std::span<const DispatchMember> members, std::span<const LPOLESTR> names, DISPID* ids)
{
    if (names.empty() || !names.data() || !names[0] || !ids)
        return E_INVALIDARG;
    std::fill_n(ids, names.size(), DISPID_UNKNOWN);
    const std::wstring_view name = names[0];
    const auto member = std::ranges::find_if(members, [&](const auto& each) { return EqualsNoCase(each.name, name); });
    if (member == members.end())
        return DISP_E_UNKNOWNNAME;
    ids[0] = member->id;
    return names.size() == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT InvokeDispatchMember(std::span<const DispatchMember> members, CObject& target, const DispatchCall& call)
{
    const auto member = std::ranges::find(members, call.id, &DispatchMember::id);
    const DispatchFunction function = member == members.end() ? nullptr : SelectFunction(*member, call.flags);
    if (!function)
        return DISP_E_MEMBERNOTFOUND;
    const DISPPARAMS parameters = call.parameters ? *call.parameters : DISPPARAMS{};
    if (HasUnexpectedNames(call, parameters))
        return DISP_E_NONAMEDARGS;
    return ComCall([&] { return CallMember(function, target, call, parameters); });
}

HRESULT InvokeDispatch(IDispatch& object, DISPID id, WORD flags, std::vector<CVariant> arguments, CVariant* result,
                       EXCEPINFO* exception)
{
    static_assert(sizeof(CVariant) == sizeof(VARIANT));
    std::ranges::reverse(arguments);
    DISPID assignedValue = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    if (IsAssignment(flags))
    {
        parameters.rgdispidNamedArgs = &assignedValue;
        parameters.cNamedArgs = 1;
    }
    return object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result, exception, nullptr);
}
