#include "filters/word/records/Sprm.h"

#include "filters/word/records/WordUnits.h"
#include "framework/core/Exception.h"

namespace
{
// sprmPChgTabs with the length byte 255: a deletion list with tolerances and an addition list.
std::optional<size_t> ComputedChgTabsSize(ByteSpan rest)
{
    constexpr size_t kDeletedEntry = 4; // a position and its tolerance
    constexpr size_t kAddedEntry = 3;   // a position and its descriptor
    if (rest.size() < 2)
        return std::nullopt;
    const size_t deleted = rest[1];
    const size_t addedAt = 2 + deleted * kDeletedEntry;
    if (rest.size() <= addedAt)
        return std::nullopt;
    return addedAt + 1 + rest[addedAt] * kAddedEntry;
}

std::optional<size_t> VariableSize(uint16_t opcode, ByteSpan rest)
{
    if (opcode == kSprmTDefTable || opcode == kSprmTDefTable10)
    {
        // A 16-bit length that counts itself less one byte.
        if (rest.size() < 2)
            return std::nullopt;
        return std::max<size_t>(ReadLE16(rest, 0), 1) + 1;
    }
    if (opcode == kSprmTSetBrc10)
        return kSetBrc10Size;
    if (rest.empty())
        return std::nullopt;
    if (opcode == kSprmPChgTabs && rest[0] == kChgTabsComputedLength)
        return ComputedChgTabsSize(rest);
    return size_t{rest[0]} + 1;
}
} // namespace

std::optional<size_t> GetSprmOperandSize(uint16_t opcode, ByteSpan rest)
{
    static constexpr size_t kFixedSizes[] = {1, 1, 2, 4, 2, 2, 0, 3};
    const auto kind = static_cast<SprmOperandKind>((opcode >> 13) & 7);
    const std::optional<size_t> size =
        kind == SprmOperandKind::Variable ? VariableSize(opcode, rest) : kFixedSizes[static_cast<int>(kind)];
    if (!size || *size > rest.size())
        return std::nullopt;
    return size;
}

uint8_t CSprm::Byte(size_t offset) const
{
    if (offset >= operand.size())
        throw CArchiveException(CArchiveException::Cause::EndOfFile);
    return operand[offset];
}

uint16_t CSprm::Word(size_t offset) const
{
    return ReadLE16(operand, offset);
}

uint32_t CSprm::Long(size_t offset) const
{
    return ReadLE32(operand, offset);
}

uint32_t CSprm::Value() const
{
    switch (operand.size())
    {
    case 0: return 0;
    case 1: return operand[0];
    case 2: return Word();
    case 3: return Word() | uint32_t{operand[2]} << 16;
    default: return GetOperandKind() == SprmOperandKind::Variable ? operand[0] : Long();
    }
}
