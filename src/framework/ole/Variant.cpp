#include "framework/ole/Variant.h"

#include "framework/core/ComPtr.h"
#include "framework/core/Exception.h"

namespace
{
CVariant ConvertedTo(const VARIANT& value, VARTYPE type)
{
    CVariant converted;
    ThrowIfFailed(VariantCopyInd(&converted, const_cast<VARIANT*>(&value)));
    if (converted.vt == VT_NULL && type == VT_BSTR)
        return CVariant(L"");
    if (converted.vt != type)
        ThrowIfFailed(VariantChangeType(&converted, &converted, 0, type));
    return converted;
}

template <class Unsigned>
Unsigned BitsOf(const VARIANT& value)
{
    const int64_t number = ConvertedTo(value, VT_I8).llVal;
    if (number < std::numeric_limits<std::make_signed_t<Unsigned>>::min() ||
        number > std::numeric_limits<Unsigned>::max())
        throw COleException(DISP_E_OVERFLOW);
    return static_cast<Unsigned>(number);
}
} // namespace

CVariant::CVariant(bool value) : CVariant()
{
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

CVariant::CVariant(short value) : CVariant()
{
    vt = VT_I2;
    iVal = value;
}

CVariant::CVariant(int value) : CVariant()
{
    vt = VT_I4;
    lVal = value;
}

CVariant::CVariant(std::wstring_view text) : CVariant()
{
    bstrVal = CBstr(text).Detach();
    vt = VT_BSTR;
}

CVariant::CVariant(const VARIANT& value) : CVariant()
{
    ThrowIfFailed(VariantCopy(this, const_cast<VARIANT*>(&value)));
}

CVariant& CVariant::operator=(CVariant other) noexcept
{
    std::swap(static_cast<VARIANT&>(*this), static_cast<VARIANT&>(other));
    return *this;
}

template <>
bool VariantAs<bool>(const VARIANT& value)
{
    return ConvertedTo(value, VT_BOOL).boolVal != VARIANT_FALSE;
}

template <>
short VariantAs<short>(const VARIANT& value)
{
    return ConvertedTo(value, VT_I2).iVal;
}

template <>
uint16_t VariantAs<uint16_t>(const VARIANT& value)
{
    return BitsOf<uint16_t>(value);
}

template <>
int VariantAs<int>(const VARIANT& value)
{
    return ConvertedTo(value, VT_I4).lVal;
}

template <>
COLORREF VariantAs<COLORREF>(const VARIANT& value)
{
    return BitsOf<COLORREF>(value);
}

template <>
CString VariantAs<CString>(const VARIANT& value)
{
    if (value.vt == VT_BSTR)
        return CBstr::ViewOf(value.bstrVal);
    return CBstr::ViewOf(ConvertedTo(value, VT_BSTR).bstrVal);
}
