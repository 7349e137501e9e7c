#include "document/CustomerCode.h"

#include "framework/core/Flags.h"
#include "framework/core/String.h"

CustomerCode ParseCustomerCode(std::wstring_view company)
{
    const std::wstring_view name = Trimmed(company);
    if (name.empty())
        return CustomerCode::None;
    for (int code = ToNumber(CustomerCode::Edition1); code <= ToNumber(CustomerCode::Edition14); ++code)
    {
        if (EqualsNoCase(name, L"Edition" + CString::FromInt(code)))
            return static_cast<CustomerCode>(code);
    }
    return CustomerCode::Unlisted;
}
