#include "layout/measure/LineGeometry.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/Numeric.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/TextMeasure.h"
#include "model/format/ParaFormat.h"
#include "model/text/Line.h"

namespace
{
// From this zoom on a selection also covers the mark at the end of a line.
constexpr int kMinZoomForBreakMarks = 70;
constexpr int kBreakMarkWidth = 180;

constexpr int kGlyphOverhang = 200;
constexpr int kBorderAllowance = 20;
constexpr int kAnchorMarkAllowance = 60;

// The shading of a body line reaches this far below it, less when its lines overlap.
constexpr int kBodyBandExtra = 60;
constexpr int kOverlapBandReduction = 30;

int GetLineTop(const CLine& line)
{
    return line.GetY() - line.GetAscent();
}

bool HasBand(const CLine& line)
{
    return line.IsPlaced() && line.GetY() != 0;
}

// In flow coordinates: `height` from the line's top across the frame, with the space around its paragraph.
CRect GetSpacedBand(const CFrame& frame, const CLine& line, const CParaFormat& format, int height)
{
    CRect band(0, GetLineTop(line), GetFlowWidth(frame), GetLineTop(line) + height);
    const bool startsAlignedBlock = !line.GetPrev() && frame.GetVerticalAlign() != VerticalAlign::Top;
    if (line.StartsParagraph() && !startsAlignedBlock)
        band.top -= format.spaceBefore;
    if (line.EndsParagraph() && line.GetNext())
        band.bottom += format.spaceAfter;
    return band;
}

void AddOverhang(CRect& band, const CLine& line)
{
    const std::vector<int>& positions = line.GetCellPositions();
    if (line.HasFlag(LineFlag::Laid) && !positions.empty())
    {
        // A table or a word wider than the frame pushes the mark at the line's end out past the frame's edge.
        band.right = std::max<LONG>(band.right, positions.back());
        band.left = std::min(positions.front(), 0);
    }
    band.InflateRect(kGlyphOverhang, 0);
}

void AddBorder(CRect& band, const CParaFormat& format)
{
    const int reach = (format.borderWidth >> 1) + kBorderAllowance;
    const int beyondOverhang = std::max(reach - kGlyphOverhang, 0);
    const auto has = [&](BorderSide side) { return format.borderSides.Has(side); };
    band.InflateRect(has(BorderSide::Left) ? beyondOverhang : 0, has(BorderSide::Top) ? reach : 0,
                     has(BorderSide::Right) ? beyondOverhang : 0, has(BorderSide::Bottom) ? reach : 0);
    if (has(BorderSide::Shadow))
        band.InflateRect(0, 0, format.shadowWidth > kGlyphOverhang ? format.shadowWidth : 0, format.shadowWidth);
}
} // namespace

LineExtent GetLineTextExtent(const CTavoWordDoc& doc, const CFrame& frame, const CLine& line)
{
    const CParaFormat& format = GetParaFormat(doc, line);
    const CRect insets = GetFlowInsets(frame);
    const int length = GetFlowWidth(frame);

    int start = insets.left + format.leftIndent;
    if (format.firstIndent != 0)
        start += std::max(BeginsParagraph(line) ? format.firstIndent : -format.firstIndent, 0);
    start = std::min(start, length);
    return {start, std::max<int>(length - format.rightIndent - start - insets.right, 1)};
}

std::optional<CRect> GetLineBoxRect(const CTavoWordDoc& doc, const CFrame& frame, const CLine& line)
{
    if (!line.IsPlaced())
        return std::nullopt;
    const LineExtent extent = GetLineTextExtent(doc, frame, line);
    const int bottom = line.GetY() + line.GetDescent() + GetLineSpacingBelow(doc, line);
    return FlowToPage(frame, CRect(extent.start, GetLineTop(line), extent.start + extent.width, bottom)).Normalized();
}

std::optional<CRect> GetCellRangeRect(CTavoWordDoc& doc, const CFrame& frame, CLine& line, int from, int to)
{
    from = std::max(from, 0);
    to = to == kLineEdge ? line.GetCellCount() : to;
    if (from >= line.GetCellCount() || !line.IsPlaced())
        return std::nullopt;

    const int left = GetCharXInLine(doc, line, from);
    int right = GetCharXInLine(doc, line, to);
    if (to >= line.GetCellCount() && EndsWithHardBreak(line) && doc.GetEngine().GetZoom() >= kMinZoomForBreakMarks)
        right += kBreakMarkWidth;

    const int height = line.GetAscent() + GetLineSpacingBelow(doc, line, SpaceAfter::Omit);
    const CRect band = GetSpacedBand(frame, line, GetParaFormat(doc, line), height);
    return FlowToPage(frame, CRect(left, band.top, right, band.bottom));
}

std::optional<CRect> GetLineInvalidRect(const CTavoWordDoc& doc, const CFrame& frame, const CLine& line)
{
    if (!HasBand(line))
        return std::nullopt;

    const CParaFormat& format = GetParaFormat(doc, line);
    const int gap = std::max(GetLineSpacingBelow(doc, line, SpaceAfter::Omit), 0);
    CRect band = GetSpacedBand(frame, line, format, line.GetAscent() + line.GetDescent() + gap);
    AddOverhang(band, line);
    if (!format.borderSides.IsEmpty())
        AddBorder(band, format);
    else if (line.HasFlag(LineFlag::HasAnchors))
        band.top -= kAnchorMarkAllowance;
    return FlowToPage(frame, band).Normalized();
}

std::optional<CRect> GetLineDrawRect(const CTavoWordDoc& doc, const CFrame& frame, const CLine& line)
{
    if (!HasBand(line))
        return std::nullopt;

    const int gap = GetLineSpacingBelow(doc, line, SpaceAfter::Omit);
    const int height = line.GetAscent() + line.GetDescent();
    if (!frame.IsBody())
        return FlowToPage(frame, GetSpacedBand(frame, line, GetParaFormat(doc, line), height + gap + std::min(gap, 0)));

    const int extra = kBodyBandExtra + (gap < 0 ? gap - kOverlapBandReduction : 0);
    return GetFlowBand(frame, GetLineTop(line), GetLineTop(line) + height + extra);
}

int GetLineBottom(const CFrame& frame, const CLine& line)
{
    const CTavoWordDoc* doc = frame.GetDocument();
    const int spacing = doc && !doc->HasFlag(DF_FROM_HWP) ? GetLineSpacingBelow(*doc, line) : 0;
    return line.GetY() + line.GetDescent() + spacing;
}

int GetLineSpacingBelow(const CTavoWordDoc& doc, const CLine& line, SpaceAfter spaceAfter)
{
    const CParaFormat& format = GetParaFormat(doc, line);
    const int gap = format.GetLineGap(line, true);
    return spaceAfter == SpaceAfter::Include && line.EndsParagraph() ? gap + format.spaceAfter : gap;
}

int GetCharXInLine(CTavoWordDoc& doc, CLine& line, int index)
{
    if (!line.HasValidPositions() &&
        (ReflowLines(doc, line, {.mayDefer = false}) == ReflowCode::Failed || !line.HasValidPositions()))
        return 0;
    if (CountOf(line.GetCellPositions()) <= line.GetCellCount())
        return 0;
    return line.GetCellPosition(std::clamp(index, 0, line.GetCellCount()));
}

int GetCellAdvance(CTavoWordDoc& doc, const CLine& line, int index)
{
    const CCharCell* cell = line.GetCellAt(index);
    const CFrame* frame = line.GetFrame();
    return cell ? MeasureCellWidth(doc, *cell, frame && frame->IsVertical(), &line.GetCells(), index) : 0;
}
