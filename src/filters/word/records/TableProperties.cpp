// Table row properties and their modifiers.

#include "filters/word/records/SectionRecords.h"
#include "filters/word/records/WordUnits.h"

namespace
{
// The table modifiers by ispmd. Each is read by the operand layout that the file gives it: the row's left edge moves
// every boundary, and merging, splitting, shading, text flow and alignment name a range of cells before their value.
enum TableSprm : int
{
    kJc = 0,
    kDxaLeft = 1,
    kDxaGapHalf = 2,
    kCantSplit = 3,
    kTableHeader = 4,
    kTableBorders80 = 5,
    kRowHeight = 7,
    kDefTable = 8,
    kDefTableShd80 = 9,
    kTlp = 10,
    kBiDi = 11,
    kHtmlProps = 12,
    kPc = 13,
    kDxaAbs = 14,
    kDyaAbs = 15,
    kDxaFromText = 16,
    kDyaFromText = 17,
    kDefTableShd = 18,
    kTableBorders = 19,
    kCellTopColor = 26,
    kCellRightColor = 29,
    kDxaFromTextRight = 30,
    kDyaFromTextBottom = 31,
    kSetBrc80 = 32,
    kInsert = 33,
    kDelete = 34,
    kDxaCol = 35,
    kMerge = 36,
    kSplit = 37,
    kSetBrc10 = 38,
    kSetShd80 = 39,
    kSetShdOdd80 = 40,
    kTextFlow = 41,
    // Vertical merges and full-colour cell borders, which later writers may keep nowhere else.
    kVertMerge = 43,
    kVertAlign = 44,
    kSetBrc = 47,
    kCellPadding = 50,
    kCellPaddingDefault = 52,
};

constexpr size_t kBrc80Size = 4;
constexpr size_t kBrcSize = 8;
constexpr size_t kShd80Size = 2;
constexpr size_t kShdSize = 10;

// The sides that sprmTSetBrc and sprmTCellPadding name, low bit first. A padding is kept in twips apart from the
// borders, whose spacing is in points.
constexpr uint8_t kSideTop = 0x01;
constexpr uint8_t kSideLeft = 0x02;
constexpr uint8_t kSideBottom = 0x04;
constexpr uint8_t kSideRight = 0x08;
constexpr uint8_t kDiagonalDown = 0x10;
constexpr uint8_t kDiagonalUp = 0x20;
constexpr uint8_t kSideMasks[] = {kSideTop, kSideLeft, kSideBottom, kSideRight};

// vertMerge of sprmTVertMerge.
constexpr uint8_t kVertMergeContinue = 1;
constexpr uint8_t kVertMergeRestart = 3;

// Text flows that run vertically, and those whose lines run bottom to top.
bool IsVerticalFlow(int flow)
{
    return flow == 1 || flow == 3 || flow == 5;
}
} // namespace

CWordTap::CWordTap()
{
    defaultPadding.fill(kNoCellPadding);
    cellPadding.fill(defaultPadding);
    for (auto& values : cellValues)
        values.fill(-1);
}

void CWordTap::Reset()
{
    *this = CWordTap();
}

void CWordTap::CopyFrom(const CWordTap& other)
{
    if (this == &other)
        return;
    const auto kept = cellValues;
    *this = other;
    cellValues = kept;
}

std::pair<int, int> CWordTap::ClampCells(int first, int limit) const
{
    first = std::clamp(first, 0, static_cast<int>(itcMac));
    limit = std::clamp(limit, first, static_cast<int>(itcMac));
    return {first, limit};
}

void CWordTap::ShiftBoundaries(int delta)
{
    for (int i = 0; i <= itcMac; ++i)
        rgdxaCenter[i] = static_cast<int16_t>(rgdxaCenter[i] + delta);
}

void CWordTap::DefineTable(const CSprm& sprm)
{
    const int count = std::min<int>(sprm.Byte(2), kMaxTableCells);
    itcMac = static_cast<int16_t>(count);
    for (int i = 0; i <= count; ++i)
        rgdxaCenter[i] = sprm.SignedWord(3 + 2 * i);
    const size_t cellsAt = 3 + 2 * (size_t(count) + 1);
    const size_t stored = cellsAt < sprm.operand.size() ? (sprm.operand.size() - cellsAt) / CWordTc::kSize : 0;
    for (size_t i = 0; i < std::min<size_t>(stored, count); ++i)
        rgtc[i].Parse(sprm.operand, cellsAt + i * CWordTc::kSize);
}

void CWordTap::InsertCells(int at, int count, int width)
{
    at = std::clamp(at, 0, static_cast<int>(itcMac));
    count = std::clamp(count, 0, kMaxTableCells - itcMac);
    if (count == 0)
        return;
    // The boundaries from `at` move right by the new cells' widths.
    for (int i = itcMac; i >= at; --i)
        rgdxaCenter[i + count] = static_cast<int16_t>(rgdxaCenter[i] + count * width);
    for (int i = 1; i <= count; ++i)
        rgdxaCenter[at + i] = static_cast<int16_t>(rgdxaCenter[at] + i * width);
    for (int i = itcMac - 1; i >= at; --i)
    {
        rgtc[i + count] = rgtc[i];
        rgshd[i + count] = rgshd[i];
        cellBorders[i + count] = cellBorders[i];
    }
    for (int i = at; i < at + count; ++i)
    {
        rgtc[i].Reset();
        rgshd[i] = CWordShd();
    }
    itcMac = static_cast<int16_t>(itcMac + count);
}

void CWordTap::DeleteCells(int first, int limit)
{
    std::tie(first, limit) = ClampCells(first, limit);
    const int count = limit - first;
    if (count == 0)
        return;
    const int width = rgdxaCenter[limit] - rgdxaCenter[first];
    for (int i = first; i + count <= itcMac; ++i)
        rgdxaCenter[i] = static_cast<int16_t>(rgdxaCenter[i + count] - width);
    for (int i = first; i + count < itcMac; ++i)
    {
        rgtc[i] = rgtc[i + count];
        rgshd[i] = rgshd[i + count];
        cellBorders[i] = cellBorders[i + count];
    }
    itcMac = static_cast<int16_t>(itcMac - count);
}

void CWordTap::SetBoundary(int from, int to, int width)
{
    // Only the one boundary moves: the cell after it takes up the difference.
    if (from <= itcMac && to <= itcMac)
        rgdxaCenter[to] = static_cast<int16_t>(rgdxaCenter[from] + width);
}

void CWordTap::SetCellBorders(const CSprm& sprm)
{
    const auto [first, limit] = ClampCells(sprm.Byte(1), sprm.Byte(2));
    const uint8_t sides = sprm.Byte(3);
    CWordBrc border;
    if (sprm.GetIspmd() == kSetBrc)
        border.ParseBrc(sprm.operand, 4);
    else
        border.Parse(sprm.operand, 4);
    for (int cell = first; cell < limit; ++cell)
    {
        for (int side = 0; side < 4; ++side)
        {
            if (sides & kSideMasks[side])
                cellBorders[cell][side] = border;
        }
        if (sides & kDiagonalDown)
            cellDiagonals[cell][0] = border;
        if (sides & kDiagonalUp)
            cellDiagonals[cell][1] = border;
    }
}

void CWordTap::SetCellPadding(const CSprm& sprm, bool defaults)
{
    const uint8_t sides = sprm.Byte(3);
    const int value = sprm.SignedWord(5);
    const auto set = [&](std::array<int32_t, 4>& padding) {
        for (int side = 0; side < 4; ++side)
        {
            if (sides & kSideMasks[side])
                padding[side] = value;
        }
    };
    if (defaults)
        return set(defaultPadding);
    const auto [first, limit] = ClampCells(sprm.Byte(1), sprm.Byte(2));
    for (int cell = first; cell < limit; ++cell)
        set(cellPadding[cell]);
}

void CWordTap::Apply(const CSprm& sprm, bool rowEnd)
{
    if (sprm.GetGroup() != SprmGroup::Table)
        return;
    const int ispmd = sprm.GetIspmd();
    if (ispmd >= kCellTopColor && ispmd <= kCellRightColor)
    {
        // Top, left, bottom, right: one colour per cell.
        const size_t count = std::min<size_t>(sprm.Byte() / 4, kMaxTableCells);
        for (size_t cell = 0; cell < count; ++cell)
        {
            CWordBrc& border = cellBorders[cell][ispmd - kCellTopColor];
            border.color = static_cast<int32_t>(sprm.Long(1 + 4 * cell));
            border.colorIsRgb = 1;
        }
        return;
    }
    switch (ispmd)
    {
    case kJc: jc = sprm.Byte(); return;
    case kDxaLeft: ShiftBoundaries(sprm.SignedWord() - (rgdxaCenter[0] + dxaGapHalf)); return;
    case kDxaGapHalf: dxaGapHalf = sprm.SignedWord(); return;
    case kCantSplit: fCantSplit = sprm.Byte(); return;
    case kTableHeader: fTableHeader = sprm.Byte(); return;
    case kTableBorders80:
        for (size_t i = 0; i < std::min<size_t>(sprm.Byte() / kBrc80Size, kTableBorderCount); ++i)
            rgbrcTable[i].Parse(sprm.operand, 1 + i * kBrc80Size);
        return;
    case kTableBorders:
        for (size_t i = 0; i < std::min<size_t>(sprm.Byte() / kBrcSize, kTableBorderCount); ++i)
            rgbrcTable[i].ParseBrc(sprm.operand, 1 + i * kBrcSize);
        bordersGiven = 1;
        return;
    case kRowHeight: dyaRowHeight = sprm.SignedWord(); return;
    case kDefTable: return DefineTable(sprm);
    case kDefTableShd80:
        for (size_t i = 0; i < std::min<size_t>(sprm.Byte() / kShd80Size, kMaxTableCells); ++i)
            rgshd[i].ParseShd80(sprm.operand, 1 + i * kShd80Size);
        return;
    case kDefTableShd:
        for (size_t i = 0; i < std::min<size_t>(sprm.Byte() / kShdSize, kMaxTableCells); ++i)
            rgshd[i].ParseShd(sprm.operand, 1 + i * kShdSize);
        shadingGiven = 1;
        return;
    case kTlp: tlp.Parse(sprm.operand, 0); return;
    case kBiDi: fBiDi = sprm.SignedWord(); return;
    case kHtmlProps: htmlProps = static_cast<int32_t>(sprm.Long()); return;
    case kPc: pc = sprm.Byte(); return;
    case kDxaAbs: dxaAbs = sprm.SignedWord(); return;
    case kDyaAbs: dyaAbs = sprm.SignedWord(); return;
    case kDxaFromText: dxaFromText = sprm.SignedWord(); return;
    case kDyaFromText: dyaFromText = sprm.SignedWord(); return;
    case kDxaFromTextRight: dxaFromTextRight = sprm.SignedWord(); return;
    case kDyaFromTextBottom: dyaFromTextBottom = sprm.SignedWord(); return;
    case kSetBrc80:
    case kSetBrc: return SetCellBorders(sprm);
    case kInsert:
        if (itcMac > 0 && rowEnd)
            InsertCells(sprm.Byte(0), sprm.Byte(1), sprm.SignedWord(2));
        return;
    case kDelete: return DeleteCells(sprm.Byte(0), sprm.Byte(1));
    case kDxaCol:
        if (itcMac > 0 && rowEnd)
            SetBoundary(sprm.Byte(0), sprm.Byte(1), sprm.SignedWord(2));
        return;
    case kSetBrc10:
        if (const int cell = sprm.Byte(0); cell < kMaxTableCells)
            rgtc[cell].top.Parse(sprm.operand, 1);
        return;
    case kMerge:
    case kSplit:
    {
        const auto [first, limit] = ClampCells(sprm.Byte(0), sprm.Byte(1));
        for (int cell = first; cell < limit; ++cell)
        {
            rgtc[cell].firstMerged = ispmd == kMerge && cell == first ? 1 : 0;
            rgtc[cell].merged = ispmd == kMerge && cell != first ? 1 : 0;
        }
        return;
    }
    case kSetShd80:
    case kSetShdOdd80:
    {
        const auto [first, limit] = ClampCells(sprm.Byte(0), sprm.Byte(1));
        for (int cell = first; cell < limit; ++cell)
        {
            if (ispmd == kSetShd80 || (cell - first) % 2 == 1)
                rgshd[cell].ParseShd80(sprm.operand, 2);
        }
        return;
    }
    case kTextFlow:
    {
        const auto [first, limit] = ClampCells(sprm.Byte(0), sprm.Byte(1));
        const int flow = sprm.Word(2);
        for (int cell = first; cell < limit; ++cell)
        {
            rgtc[cell].vertical = IsVerticalFlow(flow) ? 1 : 0;
            rgtc[cell].backward = flow == 3 ? 1 : 0;
            rgtc[cell].rotateFont = flow == 5 ? 1 : 0;
        }
        return;
    }
    case kVertMerge:
    {
        const int cell = sprm.Byte(1);
        if (cell >= itcMac)
            return;
        const uint8_t merge = sprm.Byte(2);
        rgtc[cell].verticalMerge = merge == kVertMergeContinue || merge == kVertMergeRestart ? 1 : 0;
        rgtc[cell].verticalRestart = merge == kVertMergeRestart ? 1 : 0;
        return;
    }
    case kVertAlign:
    {
        const auto [first, limit] = ClampCells(sprm.Byte(1), sprm.Byte(2));
        for (int cell = first; cell < limit; ++cell)
            rgtc[cell].verticalAlign = sprm.Byte(3);
        return;
    }
    case kCellPadding:
    case kCellPaddingDefault: return SetCellPadding(sprm, ispmd == kCellPaddingDefault);
    default: return;
    }
}
