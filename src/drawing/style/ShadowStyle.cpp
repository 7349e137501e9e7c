#include "drawing/style/ShadowStyle.h"

#include "framework/core/Numeric.h"
#include "layout/render/DrawContext.h"
#include "model/record/RecordArchive.h"

namespace
{
// Twips.
constexpr int kDialogDistance = 100;
constexpr int kImportDistance = 120;

CSize OffsetTowards(ShadowDirection direction, int distance)
{
    switch (direction)
    {
    case ShadowDirection::DownRight: return {distance, distance};
    case ShadowDirection::DownLeft: return {-distance, distance};
    case ShadowDirection::UpRight: return {distance, -distance};
    case ShadowDirection::UpLeft: return {-distance, -distance};
    default: return {};
    }
}

std::optional<ShadowDirection> GetPerspectiveDirection(const ImportedShadow& imported, CSize offset)
{
    using enum ShadowDirection;
    if (offset.cx != 0)
        return imported.scaleYToX < 0 && imported.scaleYToY < 0 ? std::optional(UpLeft) : std::nullopt;

    // By the signs of the slant, the vertical scale and the perspective.
    constexpr std::pair<std::array<int, 3>, ShadowDirection> kDirections[] = {
        {{1, 1, 0}, DownLeft},  {{-1, 1, 0}, UpRight},    {{1, -1, 0}, DownLeft},  {{-1, -1, 0}, DownRight},
        {{1, 0, -1}, DownLeft}, {{-1, 0, -1}, DownRight}, {{1, -1, -1}, DownLeft}, {{-1, -1, -1}, DownRight},
        {{0, 1, -1}, None},     {{0, -1, 0}, DownRight},
    };
    const std::array signs = {SignOf(imported.scaleYToX), SignOf(imported.scaleYToY), SignOf(imported.perspectiveY)};
    for (const auto& [rowSigns, direction] : kDirections)
    {
        if (rowSigns == signs)
            return direction;
    }
    return std::nullopt;
}

// None leaves the imported offset as it is.
std::optional<ShadowDirection> GetImportedDirection(const ImportedShadow& imported, CSize offset)
{
    const bool isDiagonal = offset.cx != 0 && offset.cy != 0;
    switch (imported.type)
    {
    case ShadowType::Offset: return isDiagonal ? CShadowStyle::GetDirection(offset) : ShadowDirection::DownRight;
    case ShadowType::Double: return ShadowDirection::UpLeft;
    case ShadowType::Emboss:
        if (isDiagonal && SignOf(offset.cx) == SignOf(offset.cy))
            return CShadowStyle::GetDirection(offset);
        return std::nullopt;
    case ShadowType::Perspective: return GetPerspectiveDirection(imported, offset);
    default: return std::nullopt;
    }
}

std::vector<CPoint> MovePoints(std::span<const CPoint> points, CSize twips, const CDrawContext& context)
{
    std::vector<CPoint> moved(points.begin(), points.end());
    for (CPoint& point : moved)
        point.Offset(context.LengthToDeviceX(twips.cx), context.LengthToDeviceY(twips.cy));
    return moved;
}
} // namespace

CShadowStyle::CShadowStyle()
{
    SetColor(kLightGray);
}

void CShadowStyle::CopyFrom(const CShadowStyle& other)
{
    Copy(other);
    m_offset = other.m_offset;
}

bool CShadowStyle::Equals(const CShadowStyle& other) const
{
    return m_offset == other.m_offset && IsEqual(other);
}

bool CShadowStyle::SerializeRecord(CRecordArchive& archive)
{
    return archive.ExchangeRecord(RecordTag::ShadowStyle, m_offset) && Serialize(archive);
}

ShadowDirection CShadowStyle::GetDirection(CSize offset)
{
    if (offset == CSize())
        return ShadowDirection::None;
    if (offset.cy > 0 && offset.cx != 0)
        return offset.cx > 0 ? ShadowDirection::DownRight : ShadowDirection::DownLeft;
    return offset.cy < 0 && offset.cx > 0 ? ShadowDirection::UpRight : ShadowDirection::UpLeft;
}

CSize CShadowStyle::OffsetsForDirection(ShadowDirection direction)
{
    return OffsetTowards(direction, kDialogDistance);
}

CRect CShadowStyle::OffsetRect(const CRect& rect) const
{
    return rect + m_offset;
}

void CShadowStyle::ApplyImportType()
{
    if (const std::optional<ShadowDirection> direction = GetImportedDirection(m_imported, m_offset))
        m_offset = OffsetTowards(*direction, kImportDistance);
}

void CShadowStyle::PaintRoundRect(CDC& dc, const CRect& rect, int ratio, const CDrawContext& context) const
{
    CFillStyle::PaintRoundRect(dc, context.TwipsToDevice(OffsetRect(rect)), ratio);
}

void CShadowStyle::PaintEllipse(CDC& dc, const CRect& rect, const CDrawContext& context) const
{
    CFillStyle::PaintEllipse(dc, context.TwipsToDevice(OffsetRect(rect)));
}

void CShadowStyle::PaintArc(CDC& dc, const CRect& rect, Quadrant quadrant, const CDrawContext& context) const
{
    CFillStyle::PaintArc(dc, context.TwipsToDevice(OffsetRect(rect)), quadrant);
}

void CShadowStyle::PaintPie(CDC& dc, const CRect& rect, CPoint from, CPoint to, const CDrawContext& context) const
{
    const CRect moved = context.TwipsToDevice(OffsetRect(rect));
    const CSize shift = moved.TopLeft() - context.TwipsToDevice(rect.TopLeft());
    CFillStyle::PaintPie(dc, moved, from + shift, to + shift);
}

void CShadowStyle::PaintPolygon(CDC& dc, std::span<const CPoint> points, const CDrawContext& context) const
{
    CFillStyle::PaintPolygon(dc, MovePoints(points, m_offset, context));
}

void CShadowStyle::PaintPolyCurve(CDC& dc, std::span<const CPoint> points, const CDrawContext& context) const
{
    PaintCurve(dc, MovePoints(points, m_offset, context));
}

void CShadowStyle::PaintShape(CDC& dc, const CRect& rect, const CDrawContext& context, const CShape& shape) const
{
    PaintShapePath(dc, context.TwipsToDevice(OffsetRect(rect)), shape);
}
