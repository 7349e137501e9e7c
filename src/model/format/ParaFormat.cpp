#include "model/format/ParaFormat.h"

#include "framework/core/Numeric.h"
#include "model/record/RecordArchive.h"
#include "model/text/Line.h"

namespace
{
constexpr int kPercentSpacingStep = 10;
constexpr int kMaxPercentSpacing = 500;
constexpr int kAlignmentBits = 0x0F;

void StepLineSpacing(CParaFormat& format, int direction)
{
    const std::int64_t spacing = format.lineSpacing;
    if (format.lineSpacingKind == LineSpacingKind::Percent)
        format.lineSpacing = std::clamp<std::int64_t>(spacing + direction * kPercentSpacingStep, 0, kMaxPercentSpacing);
    else
        format.lineSpacing = SaturateTo<int>(spacing + direction * kTwipsPerPoint);
}

void ScaleLengths(CParaFormat& format, int numerator, int denominator)
{
    const auto scale = [=](int& length) { length = MulDiv(length, numerator, denominator); };
    for (int* length : {&format.firstIndent, &format.leftIndent, &format.rightIndent, &format.spaceBefore,
                        &format.spaceAfter, &format.defaultTabStep})
        scale(*length);
    for (TabStop& tab : format.tabs)
        scale(tab.position);
    if (format.lineSpacingKind == LineSpacingKind::Gap || format.lineSpacingKind == LineSpacingKind::Exact)
        scale(format.lineSpacing);
}
} // namespace

std::size_t CParaFormat::GetHash() const
{
    std::size_t hash = HashValues(alignment, flags.Bits(), auxiliary, firstIndent, leftIndent, rightIndent,
                                  lineSpacingKind, lineSpacing, spaceBefore, spaceAfter, wordSpacing, defaultTabStep,
                                  borderSides.Bits(), borderStyle, shadingPattern, shadowWidth, borderWidth,
                                  borderColor, backColor, shadingColor, shadowColor, pagination.Bits());
    for (const TabStop& tab : tabs)
        hash = HashValues(hash, tab.position, tab.leader, tab.kind);
    return hash;
}

int CParaFormat::GetLineGap(int lineHeight) const
{
    const double height = lineHeight;
    switch (lineSpacingKind)
    {
    case LineSpacingKind::Percent: return SaturateTo<int>(height * lineSpacing * 0.01 + 0.5 - height);
    case LineSpacingKind::Exact: return SaturateTo<int>(lineSpacing - height);
    case LineSpacingKind::AtLeast: return SaturateTo<int>(std::max(lineSpacing - height, 0.0));
    default: return lineSpacing;
    }
}

int CParaFormat::GetLineGap(const CLine& line, bool skipInlineTables) const
{
    return skipInlineTables && line.HasInlineTableAnchor() ? 0 : GetLineGap(line.GetHeight());
}

void CParaFormat::StepLineSpacingUp()
{
    StepLineSpacing(*this, 1);
}

void CParaFormat::StepLineSpacingDown()
{
    StepLineSpacing(*this, -1);
}

int CParaFormat::GetTabCount() const
{
    return static_cast<int>(std::ranges::find(tabs, 0, &TabStop::position) - tabs.begin());
}

std::optional<int> CParaFormat::AddTab(int position, int leader, TabKind kind)
{
    const auto slot =
        std::ranges::find_if(tabs, [=](const TabStop& tab) { return tab.position < 1 || tab.position >= position; });
    if (slot == tabs.end())
        return std::nullopt;
    if (slot->position >= 1 && slot->position > position)
        std::copy_backward(slot, tabs.end() - 1, tabs.end());
    *slot = {position, leader, kind > TabKind::Decimal ? TabKind::Left : kind};
    return static_cast<int>(slot - tabs.begin());
}

bool CParaFormat::RemoveTab(int index)
{
    if (!IsValidIndex(tabs, index))
        return false;
    std::copy(tabs.begin() + index + 1, tabs.end(), tabs.begin() + index);
    tabs.back() = {};
    return true;
}

TabStop CParaFormat::NextTabStop(int x, int limit) const
{
    if (x >= limit)
        return {limit};
    for (const TabStop& tab : tabs)
    {
        if (tab.position > limit)
            return {tab.kind == TabKind::Right ? tab.position : limit, 0, tab.kind};
        if (tab.position > x)
            return {tab.position, 0, tab.kind};
    }
    if (defaultTabStep <= 0)
        return {x};
    const std::int64_t implicitStop = std::int64_t{x} + defaultTabStep - x % defaultTabStep;
    return {static_cast<int>(std::min<std::int64_t>(implicitStop, limit))};
}

int CParaFormat::GetTabLeaderAt(int x) const
{
    for (const TabStop& tab : std::span(tabs).first(GetTabCount()))
    {
        if (tab.position > x)
            return tab.leader;
    }
    return 0;
}

void CParaFormat::ToTwips()
{
    ScaleLengths(*this, kTwipsPerPoint, 1);
}

void CParaFormat::FromTwips()
{
    ScaleLengths(*this, 1, kTwipsPerPoint);
}

RulerParaInfo CParaFormat::ToRulerInfo() const
{
    RulerParaInfo info;
    info.firstLineStart = SaturateTo<int>(std::int64_t{leftIndent} + std::max(firstIndent, 0));
    info.rightIndent = rightIndent;
    info.followingLinesOffset = SaturateTo<int>(-std::int64_t{firstIndent});
    info.tabCount = GetTabCount();
    for (int index = 0; index < info.tabCount; ++index)
    {
        info.tabPositions[index] = tabs[index].position;
        info.tabKinds[index] = tabs[index].kind;
    }
    info.defaultTabStep = defaultTabStep;
    return info;
}

void CParaFormat::FromRulerInfo(const RulerParaInfo& info)
{
    firstIndent = -info.followingLinesOffset;
    leftIndent = info.firstLineStart + std::min(info.followingLinesOffset, 0);
    rightIndent = info.rightIndent;
    for (int index = 0; index < kMaxTabs; ++index)
    {
        const TabStop shown{info.tabPositions[index], tabs[index].leader, info.tabKinds[index]};
        tabs[index] = index < info.tabCount ? shown : TabStop();
    }
    if (info.defaultTabStep > 0)
        defaultTabStep = info.defaultTabStep;
}

// The record joins alignment and flags in one byte, and keeps the tabs as three arrays.
void CParaFormat::SerializeRecord(CRecordArchive& archive)
{
    auto firstByte = static_cast<std::uint8_t>((ToNumber(alignment) & kAlignmentBits) | flags.Bits());
    std::array<int, kMaxTabs> positions, leaders;
    std::array<TabKind, kMaxTabs> kinds;
    std::ranges::transform(tabs, positions.begin(), &TabStop::position);
    std::ranges::transform(tabs, leaders.begin(), &TabStop::leader);
    std::ranges::transform(tabs, kinds.begin(), &TabStop::kind);

    archive.ExchangeRecord(RecordTag::ParaFormat, firstByte, auxiliary, firstIndent, leftIndent, rightIndent,
                           lineSpacingKind, lineSpacing, spaceBefore, spaceAfter, wordSpacing, positions, leaders,
                           kinds, defaultTabStep, borderSides, borderStyle, shadingPattern, shadowWidth, borderWidth,
                           borderColor, backColor, shadingColor, shadowColor, pagination);

    alignment = static_cast<ParaAlign>(firstByte & kAlignmentBits);
    flags = Flags<ParaFlag>::FromBits(firstByte & ~kAlignmentBits);
    for (int index = 0; index < kMaxTabs; ++index)
        tabs[index] = {positions[index], leaders[index], kinds[index]};
    if (archive.IsLoading())
        KeepLengthsInBounds();
}

// Lengths that were read stay within what a page could hold, so that the sums of layout cannot overflow.
void CParaFormat::KeepLengthsInBounds()
{
    constexpr int kLongestLength = 1 << 20;
    for (int* length : {&firstIndent, &leftIndent, &rightIndent, &lineSpacing, &spaceBefore, &spaceAfter,
                        &defaultTabStep, &borderWidth})
        *length = std::clamp(*length, -kLongestLength, kLongestLength);
    for (TabStop& tab : tabs)
        tab.position = std::clamp(tab.position, -kLongestLength, kLongestLength);
}

void ApplyParaFormatMask(CParaFormat& target, const CParaFormat& source, ParaMask mask)
{
    const auto copy = [&](ParaFormatMask bit, auto member) {
        if (mask.Has(bit))
            target.*member = source.*member;
    };
    const auto copyFlag = [&](ParaFormatMask bit, ParaFlag flag) {
        if (mask.Has(bit))
            target.flags.Set(flag, source.flags.Has(flag));
    };
    copy(ParaFormatMask::Alignment, &CParaFormat::alignment);
    copy(ParaFormatMask::WordSpacing, &CParaFormat::wordSpacing);
    copy(ParaFormatMask::LineSpacing, &CParaFormat::lineSpacing);
    copy(ParaFormatMask::SpaceBefore, &CParaFormat::spaceBefore);
    copy(ParaFormatMask::SpaceAfter, &CParaFormat::spaceAfter);
    copy(ParaFormatMask::FirstIndent, &CParaFormat::firstIndent);
    copy(ParaFormatMask::LeftIndent, &CParaFormat::leftIndent);
    copy(ParaFormatMask::RightIndent, &CParaFormat::rightIndent);
    copy(ParaFormatMask::Tabs, &CParaFormat::tabs);
    copy(ParaFormatMask::Auxiliary, &CParaFormat::auxiliary);
    copy(ParaFormatMask::DefaultTabStep, &CParaFormat::defaultTabStep);
    copyFlag(ParaFormatMask::KeepKoreanWords, ParaFlag::KeepKoreanWords);
    copyFlag(ParaFormatMask::KeepEnglishWords, ParaFlag::KeepEnglishWords);
}

// Formats come from importers of every kind, whose lengths are as large as their files say.
std::uint16_t CParaFormatTable::FindOrAdd(const CParaFormat& format)
{
    CParaFormat bounded = format;
    bounded.KeepLengthsInBounds();
    return TryFindOrAdd(bounded).value_or(0);
}

void CParaFormatTable::TakeFrom(CParaFormatTable& other)
{
    *this = std::move(other);
    other.SetSize(0);
}

void CParaFormatTable::Serialize(CRecordArchive& archive)
{
    const std::optional<int> count = archive.ExchangeCount(RecordTag::ParaFormatTable, GetCount());
    if (count && archive.IsLoading())
        SetSize(0);
    for (int index = 0; index < count.value_or(0); ++index)
    {
        CParaFormat format = archive.IsStoring() ? GetAt(index) : CParaFormat();
        format.SerializeRecord(archive);
        if (archive.IsLoading())
            Append(format);
    }
}
