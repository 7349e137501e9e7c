#pragma once

using ByteVector = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

inline ByteSpan AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The text as UTF-16LE.
inline ByteSpan AsBytes(std::wstring_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size() * sizeof(wchar_t)};
}

inline std::string_view AsChars(ByteSpan bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A number or an enumerator: what files hold as its little-endian bytes.
template <typename T>
concept StoredValue = std::is_arithmetic_v<T> || std::is_enum_v<T>;
