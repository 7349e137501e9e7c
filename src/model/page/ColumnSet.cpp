#include "model/page/ColumnSet.h"

#include "document/EditorOptions.h"
#include "model/page/Page.h"
#include "model/record/RecordArchive.h"

namespace
{
constexpr std::size_t kReservedRecordBytes = 255;

// Equal parts with gaps between them; the first parts take one twip each of the remainder.
void Split(int extent, int count, int gap, std::span<int> sizes, std::span<int> gaps)
{
    const int room = extent - (count - 1) * gap;
    for (int index = 0; index < count; ++index)
    {
        sizes[index] = room / count + (index < room % count);
        if (index < count - 1)
            gaps[index] = gap;
    }
}

// The distance from the start of the first part to the start of this one.
int GetStartOf(int index, std::span<const int> sizes, std::span<const int> gaps)
{
    return std::accumulate(sizes.begin(), sizes.begin() + index, 0) +
           std::accumulate(gaps.begin(), gaps.begin() + index, 0);
}

CSize GetTextSize(const CColumnSet& set, CSize paper)
{
    return CSize(paper.cx - set.leftMargin - set.rightMargin, paper.cy - set.topMargin - set.bottomMargin);
}

// The length that the columns of a band share.
int GetColumnExtent(const CColumnSet& set, CSize paper)
{
    return set.IsVertical() ? GetTextSize(set, paper).cy : GetTextSize(set, paper).cx;
}

// The page point that lies so far through the bands and so far through the columns.
CPoint ToPagePoint(const CColumnSet& set, int paperWidth, int throughBands, int throughColumns)
{
    if (set.IsVertical())
        return {paperWidth - set.rightMargin - throughBands, set.topMargin + throughColumns};
    return {set.leftMargin + throughColumns, set.topMargin + throughBands};
}

void ConvertLengths(CColumnSet& set, int (*convert)(int))
{
    const auto convertParts = [=](int count, std::span<int> sizes, std::span<int> gaps) {
        for (int index = 0; index < count; ++index)
        {
            sizes[index] = convert(sizes[index]);
            if (index < count - 1)
                gaps[index] = convert(gaps[index]);
        }
    };
    for (int* margin : {&set.topMargin, &set.bottomMargin, &set.leftMargin, &set.rightMargin})
        *margin = convert(*margin);
    convertParts(set.GetBandCount(), set.bandSizes, set.bandGaps);
    for (int band = 0; band < set.GetBandCount(); ++band)
        convertParts(set.GetColumnCount(band), set.columnWidths[band], set.columnGaps[band]);
}
} // namespace

CColumnSet::CColumnSet()
{
    SetMargins(CPageSetup(), GetMargins());
    columnOrder[0][0] = 1;
}

void CColumnSet::LoadDefault(DefaultColumnSet which)
{
    const CEditorOptions& options = GetEditorOptions();
    *this = which == DefaultColumnSet::Alternate ? options.GetAlternateColumnSet() : options.GetDefaultColumnSet();
}

void CColumnSet::SetMargins(const CPageSetup& paper, const CRect& margins)
{
    leftMargin = margins.left;
    topMargin = margins.top;
    rightMargin = margins.right;
    bottomMargin = margins.bottom;
    const CSize text = GetTextSize(*this, paper.GetSize());
    bandSizes[0] = text.cy;
    columnWidths[0][0] = text.cx;
}

int CColumnSet::GetBandCount() const
{
    return static_cast<int>(std::ranges::find(columnCounts, 0) - columnCounts.begin());
}

int CColumnSet::GetColumnCount(int band) const
{
    return band >= 0 && band < GetBandCount() ? std::min<int>(columnCounts[band], kMaxColumns) : 0;
}

void CColumnSet::Distribute(CSize paper, std::optional<int> bandGap, std::optional<int> columnGap)
{
    const int bandCount = GetBandCount();
    if (bandCount == 0)
        return ClearBandsFrom(0);
    // A negative gap, as callers pass it, also keeps the present one.
    const auto given = [](std::optional<int> gap, int present) { return gap && *gap >= 0 ? *gap : present; };
    const CSize text = GetTextSize(*this, paper);
    Split(IsVertical() ? text.cx : text.cy, bandCount, given(bandGap, bandGaps[0]), bandSizes, bandGaps);
    for (int band = 0; band < bandCount; ++band)
        SetBandColumns(band, GetColumnCount(band), GetColumnExtent(*this, paper),
                       given(columnGap, columnGaps[band][0]));
}

void CColumnSet::SetColumns(CSize paper, std::optional<int> band, int count, int gap)
{
    for (int index = band.value_or(GetBandCount() - 1); index >= band.value_or(0); --index)
        SetBandColumns(index, count, GetColumnExtent(*this, paper), gap);
}

void CColumnSet::SetBandColumns(int band, int count, int extent, int gap)
{
    if (band < 0 || band >= kMaxBands)
        return;
    if (count <= 0)
        return ClearBandsFrom(band);
    columnCounts[band] = static_cast<std::uint8_t>(std::min(count, kMaxColumns));
    Split(extent, columnCounts[band], gap, columnWidths[band], columnGaps[band]);
}

void CColumnSet::ClearBandsFrom(int band)
{
    for (int index = std::max(band, 0); index < kMaxBands; ++index)
    {
        columnCounts[index] = 0;
        bandSizes[index] = bandGaps[index] = 0;
        columnWidths[index] = columnGaps[index] = {};
        columnOrder[index] = {};
    }
}

void CColumnSet::MergeBands()
{
    const int bandCount = GetBandCount();
    if (bandCount < 2)
        return;
    const std::uint8_t columnCount = columnCounts[bandCount - 1];
    const int total = GetStartOf(bandCount, bandSizes, bandGaps) - (bandCount == kMaxBands ? bandGaps.back() : 0);
    ClearBandsFrom(0);
    columnCounts[0] = columnCount;
    bandSizes[0] = total;
    NumberColumns();
}

int CColumnSet::NumberColumns()
{
    const bool isFromLeft =
        columnDirection == ColumnDirection::FromLeft || (columnDirection == ColumnDirection::Mirrored && otherParity);
    std::uint8_t number = 0;
    for (int band = 0; band < GetBandCount(); ++band)
    {
        const int count = GetColumnCount(band);
        for (int index = 0; index < count; ++index)
            columnOrder[band][isFromLeft ? index : count - 1 - index] = ++number;
    }
    return GetBandCount();
}

CColumnSet::PerColumn<CRect> CColumnSet::GetColumnRects(int paperWidth) const
{
    PerColumn<CRect> rects;
    for (int band = 0; band < GetBandCount(); ++band)
    {
        const int bandStart = GetStartOf(band, bandSizes, bandGaps);
        for (int column = 0; column < GetColumnCount(band); ++column)
        {
            const int start = GetStartOf(column, columnWidths[band], columnGaps[band]);
            CRect& rect = rects[band][column];
            rect = {ToPagePoint(*this, paperWidth, bandStart, start),
                    ToPagePoint(*this, paperWidth, bandStart + bandSizes[band], start + columnWidths[band][column])};
            if (IsVertical())
                std::swap(rect.left, rect.right);
        }
    }
    return rects;
}

bool CColumnSet::ContainsFrameCentre(const CFrame& frame) const
{
    if (!frame.GetPage())
        return false;
    const CPoint centre = frame.GetRect().TopLeft() + CSize(frame.GetWidth() / 2, frame.GetHeight() / 2);
    const PerColumn<CRect> rects = GetColumnRects(frame.GetPage()->GetPaperWidth());
    for (int band = 0; band < GetBandCount(); ++band)
    {
        for (const CRect& rect : std::span(rects[band]).first(GetColumnCount(band)))
        {
            if (rect.Contains(CRect(centre, centre)))
                return true;
        }
    }
    return false;
}

std::optional<SeparatorSegment> CColumnSet::GetBandSeparator(int band, CSize paper) const
{
    if (GetColumnCount(band) == 0)
        return std::nullopt;
    const int place = GetStartOf(band, bandSizes, bandGaps) + bandSizes[band] + bandGaps[band] / 2;
    return SeparatorSegment{ToPagePoint(*this, paper.cx, place, 0),
                            ToPagePoint(*this, paper.cx, place, GetColumnExtent(*this, paper))};
}

std::optional<SeparatorSegment> CColumnSet::GetColumnSeparator(int band, int column, CSize paper) const
{
    if (column < 0 || column >= GetColumnCount(band))
        return std::nullopt;
    const int bandStart = GetStartOf(band, bandSizes, bandGaps);
    const int place = GetStartOf(column, columnWidths[band], columnGaps[band]) + columnWidths[band][column] +
                      (columnGaps[band][column] >> 1);
    const CPoint atStart = ToPagePoint(*this, paper.cx, bandStart, place);
    const CPoint atEnd = ToPagePoint(*this, paper.cx, bandStart + bandSizes[band], place);
    return IsVertical() ? SeparatorSegment{atEnd, atStart} : SeparatorSegment{atStart, atEnd};
}

void CColumnSet::ToTwips()
{
    ConvertLengths(*this, MillimetresToTwips);
}

void CColumnSet::ToMillimetres()
{
    ConvertLengths(*this, TwipsToMillimetres);
}

void CColumnSet::SerializeRecord(CRecordArchive& archive)
{
    CColumnSet set = *this;
    archive.ExchangeRecord(RecordTag::ColumnSet, set.topMargin, set.bottomMargin, set.leftMargin, set.rightMargin,
                           set.columnCounts, set.direction, set.bandSizes, set.bandGaps, set.columnWidths,
                           set.columnGaps, set.columnOrder, StoredAs<std::uint8_t>(set.columnRule.type),
                           StoredAs<std::uint8_t>(set.bandRule.type), set.columnDirection, set.columnRule.width,
                           set.bandRule.width, set.columnRule.color, set.bandRule.color, set.otherParity,
                           ReservedBytes{kReservedRecordBytes});
    // A band holds no more columns than it has widths for; a larger stored count is limited, not a reason to
    // refuse the whole file.
    if (archive.IsLoading())
    {
        for (std::uint8_t& count : set.columnCounts)
            count = std::min<std::uint8_t>(count, kMaxColumns);
    }
    *this = set;
}
