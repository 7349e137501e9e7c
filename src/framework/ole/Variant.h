#pragma once

#include "framework/core/String.h"

// Owns an automation value. An array of these passes for an array of VARIANT.
class CVariant : public VARIANT
{
public:
    CVariant() : VARIANT{} {}
    CVariant(bool value);
    CVariant(short value);
    CVariant(int value);
    CVariant(long value) : CVariant(static_cast<int>(value)) {}
    // Colours travel as long, since script languages know no unsigned types.
    CVariant(COLORREF value) : CVariant(static_cast<int>(value)) {}
    CVariant(std::wstring_view text);
    CVariant(const CString& text) : CVariant(text.View()) {}
    CVariant(const wchar_t* text) : CVariant(std::wstring_view(text)) {}
    template <class Other>
    CVariant(const Other*) = delete;
    explicit CVariant(const VARIANT& value);
    CVariant(const CVariant& other) : CVariant(static_cast<const VARIANT&>(other)) {}
    CVariant(CVariant&& other) noexcept : VARIANT(other.Detach()) {}
    CVariant& operator=(CVariant other) noexcept;
    ~CVariant() { VariantClear(this); }

    VARIANT Detach() { return std::exchange(static_cast<VARIANT&>(*this), VARIANT{}); }
};

// A value, or the one that it refers to, converted as automation does. Throws COleException when it cannot be.
// A uint16_t and a COLORREF also accept the signed number with the same bits; a null text is empty.
template <class Value>
Value VariantAs(const VARIANT& value);

template <>
bool VariantAs<bool>(const VARIANT& value);
template <>
short VariantAs<short>(const VARIANT& value);
template <>
uint16_t VariantAs<uint16_t>(const VARIANT& value);
template <>
int VariantAs<int>(const VARIANT& value);
template <>
COLORREF VariantAs<COLORREF>(const VARIANT& value);
template <>
CString VariantAs<CString>(const VARIANT& value);
