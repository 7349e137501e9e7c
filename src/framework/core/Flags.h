#pragma once

// A set of the bits that an enumeration names. Bits without a name are kept, since stored words carry them.
template <typename Enum>
class Flags
{
public:
    using Word = std::underlying_type_t<Enum>;

    constexpr Flags() = default;
    constexpr Flags(Enum flag) : m_bits(static_cast<Word>(flag)) {}
    static constexpr Flags FromBits(Word bits) { return Flags(static_cast<Enum>(bits)); }

    constexpr Word Bits() const { return m_bits; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr bool Has(Flags all) const { return (m_bits & all.m_bits) == all.m_bits; }
    constexpr bool HasAny(Flags any) const { return (m_bits & any.m_bits) != 0; }
    constexpr Flags Without(Flags flags) const { return FromBits(static_cast<Word>(m_bits & ~flags.m_bits)); }

    constexpr void Set(Flags flags, bool on = true) { *this = on ? *this | flags : Without(flags); }
    constexpr void Clear(Flags flags) { Set(flags, false); }
    constexpr void Toggle(Flags flags) { *this = *this ^ flags; }

    // The number held in the adjacent bits of `mask`.
    constexpr int GetField(Flags mask) const { return static_cast<int>((m_bits & mask.m_bits) / mask.LowestBit()); }
    constexpr void SetField(Flags mask, int value)
    {
        *this = Without(mask) | (FromBits(static_cast<Word>(static_cast<uint64_t>(value) * mask.LowestBit())) & mask);
    }

    friend constexpr Flags operator|(Flags a, Flags b) { return FromBits(static_cast<Word>(a.m_bits | b.m_bits)); }
    friend constexpr Flags operator&(Flags a, Flags b) { return FromBits(static_cast<Word>(a.m_bits & b.m_bits)); }
    friend constexpr Flags operator^(Flags a, Flags b) { return FromBits(static_cast<Word>(a.m_bits ^ b.m_bits)); }
    constexpr Flags& operator|=(Flags other) { return *this = *this | other; }
    constexpr Flags& operator&=(Flags other) { return *this = *this & other; }
    friend constexpr bool operator==(Flags, Flags) = default;

private:
    constexpr Word LowestBit() const { return static_cast<Word>(m_bits & (0ull - m_bits)); }

    Word m_bits = 0;
};

// Lets two enumerators be joined with |. Write it after the enumeration, outside any class.
#define DECLARE_FLAGS(Enum)                                                                                            \
    [[maybe_unused]] constexpr Flags<Enum> operator|(Enum a, Enum b)                                                   \
    {                                                                                                                  \
        return Flags<Enum>(a) | b;                                                                                     \
    }                                                                                                                  \
    static_assert(std::is_enum_v<Enum>)

// The number of an enumerator.
template <typename Enum>
constexpr std::underlying_type_t<Enum> ToNumber(Enum value)
{
    return static_cast<std::underlying_type_t<Enum>>(value);
}
