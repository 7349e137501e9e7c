#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/Exception.h"

// Property modifiers (SPRMs): a 16-bit opcode and its operand.

// The record that an opcode's sgc names.
enum class SprmGroup : uint8_t
{
    Paragraph = 1,
    Character = 2,
    Picture = 3,
    Section = 4,
    Table = 5,
};

// How long the operand is (spra).
enum class SprmOperandKind : uint8_t
{
    Toggle = 0,
    Byte = 1,
    Word = 2,
    Long = 3,
    Position = 4,
    Span = 5,
    Variable = 6,
    ThreeBytes = 7,
};

// The opcodes whose operand does not start with a one-byte length.
constexpr uint16_t kSprmTDefTable10 = 0xD606;
constexpr uint16_t kSprmTDefTable = 0xD608;
constexpr uint16_t kSprmTSetBrc10 = 0xD626; // a cell index and a BRC80
constexpr size_t kSetBrc10Size = 5;
constexpr uint16_t kSprmPChgTabs = 0xC615;
// The length byte of sprmPChgTabs that says the length must be computed.
constexpr uint8_t kChgTabsComputedLength = 255;

struct CSprm
{
    uint16_t opcode = 0;
    ByteSpan operand; // of a variable operand, from its length byte on

    int GetIspmd() const { return opcode & 0x01FF; }
    SprmGroup GetGroup() const { return static_cast<SprmGroup>((opcode >> 10) & 7); }
    SprmOperandKind GetOperandKind() const { return static_cast<SprmOperandKind>((opcode >> 13) & 7); }

    // Checked reads from the operand, which throw CArchiveException past its end.
    uint8_t Byte(size_t offset = 0) const;
    uint16_t Word(size_t offset = 0) const;
    int16_t SignedWord(size_t offset = 0) const { return static_cast<int16_t>(Word(offset)); }
    uint32_t Long(size_t offset = 0) const;
    // The fixed value, zero-extended, whatever its size; the first byte of a variable operand.
    uint32_t Value() const;
};

// The size of the operand that starts at `rest`, as the format defines it; none when it runs past the bytes.
std::optional<size_t> GetSprmOperandSize(uint16_t opcode, ByteSpan rest);

// Calls `apply` with each whole modifier of a group of modifiers (grpprl), in order. A fragment at the end, too
// short for its opcode or operand, is left out, and so is a modifier whose operand does not hold what it should.
// `apply` returns false to stop the walk.
template <typename Apply>
void WalkGrpprl(ByteSpan grpprl, Apply&& apply)
{
    size_t position = 0;
    while (grpprl.size() - position >= 2)
    {
        const auto opcode = static_cast<uint16_t>(grpprl[position] | grpprl[position + 1] << 8);
        position += 2;
        const ByteSpan rest = grpprl.subspan(position);
        const std::optional<size_t> size = GetSprmOperandSize(opcode, rest);
        if (!size)
            return;
        bool goOn = true;
        try
        {
            goOn = apply(CSprm{opcode, rest.first(*size)});
        }
        catch (const CArchiveException&)
        {
        }
        if (!goOn)
            return;
        position += *size;
    }
}
