#include "control/TavoXCtrl.h"
#include "framework/ole/Dispatch.h"

namespace
{
// The types of the table, as C++ has them.
using Void = void;
using Bool = bool;
using Flag = bool;
using Long = int;
using Short = short;
using Port = uint16_t;
using Color = COLORREF;
using Text = CString;

template <class Type>
using Parameter = std::conditional_t<std::is_class_v<Type>, const Type&, Type>;
} // namespace

// The cast does not compile unless the function's signature is the one that the type library states.
#define FUNCTION(result, function, parameters)                                                                         \
    Dispatched<static_cast<result(CTavoXCtrl::*) parameters>(&CTavoXCtrl::function)>
#define ARG(type, name) Parameter<type>
#define READ_ONLY(id, type, name) {id, L"" #name, DispatchMember::Kind::Property, FUNCTION(type, Get##name, ())},
#define PROPERTY(id, type, name)                                                                                       \
    {id, L"" #name, DispatchMember::Kind::Property, FUNCTION(type, Get##name, ()),                                     \
     FUNCTION(void, Set##name, (Parameter<type>))},
#define METHOD(id, result, name, parameters)                                                                           \
    {id, L"" #name, DispatchMember::Kind::Method, FUNCTION(result, name, parameters)},

std::span<const DispatchMember> CTavoXCtrl::GetMembers()
{
    static constexpr DispatchMember kMembers[] = {
#include "control/automation/Members.inc"
    };
    return kMembers;
}
