#include "drawing/style/DashStroker.h"
#include "drawing/style/LineStyle.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "layout/render/DrawContext.h"

namespace
{
// A stretch along a line or across it.
struct Interval
{
    int from;
    int to;
};

// Collects the rectangles of a horizontal or vertical line, and fills them all at once.
class CAxisBands
{
public:
    CAxisBands(bool vertical, const CDrawContext* context) : m_vertical(vertical), m_context(context) {}

    void Add(Interval along, Interval across)
    {
        CRect band = m_vertical ? CRect(across.from, along.from, across.to, along.to)
                                : CRect(along.from, across.from, along.to, across.to);
        if (m_context)
            band = m_context->TwipsToDevice(band);
        if (m_vertical && band.Width() == 0)
            ++band.right;
        if (!m_vertical && band.Height() == 0)
            ++band.bottom;
        m_corners.insert(m_corners.end(), {band.TopLeft(), CPoint(band.right, band.top), band.BottomRight(),
                                           CPoint(band.left, band.bottom)});
    }

    void Paint(CDC& dc, COLORREF color) const
    {
        constexpr int kCorners = 4;
        if (m_corners.empty())
            return;
        const CScopedSelect noPen(dc, GetStockObject(NULL_PEN));
        const CScopedBrush brush(dc, color);
        dc.PolyPolygon(m_corners, std::vector<int>(m_corners.size() / kCorners, kCorners));
    }

private:
    bool m_vertical;
    const CDrawContext* m_context;
    std::vector<CPoint> m_corners;
};

void AddDashes(CAxisBands& bands, Interval along, Interval across, LineType type)
{
    // Only a damaged file has a longer line; it is drawn solid.
    constexpr int64_t kMaxLengthInWidths = 1 << 20;
    const int width = across.to - across.from;
    const std::vector<int> pattern = BuildDashPattern(width, type);
    if (pattern.empty() || int64_t{along.to} - along.from > kMaxLengthInWidths * width)
    {
        bands.Add(along, across);
        return;
    }

    int64_t start = along.from;
    for (size_t dash = 0; start < along.to; dash = (dash + 2) % pattern.size())
    {
        const int64_t end = std::min<int64_t>(start + pattern[dash], along.to);
        bands.Add({static_cast<int>(start), static_cast<int>(end)}, across);
        start = end + pattern[dash + 1];
    }
}

// The strokes of a compound line, in twelfths of its width.
constexpr int kStrokeUnits = 12;

std::vector<Interval> GetStrokeShares(LineType type)
{
    switch (type)
    {
    case LineType::Double: return {{0, 3}, {9, 12}};
    case LineType::ThickThin: return {{0, 6}, {9, 12}};
    case LineType::ThinThick: return {{0, 3}, {6, 12}};
    case LineType::Triple: return {{0, 2}, {4, 8}, {10, 12}};
    default: return {};
    }
}
} // namespace

std::vector<CompoundStroke> GetCompoundStrokes(LineType type, int width)
{
    const std::vector<Interval> shares = GetStrokeShares(type);
    if (shares.empty())
        return {};
    const auto share = [](const Interval& interval) { return interval.to - interval.from; };
    const auto part = [width](int units) { return static_cast<int>(int64_t{width} * units / kStrokeUnits); };
    const int thinnest = share(*std::ranges::min_element(shares, {}, share));
    std::vector<CompoundStroke> strokes;
    int at = 0;
    for (size_t stroke = 0; stroke < shares.size(); ++stroke)
    {
        if (stroke > 0)
            at += std::max(part(shares[stroke].from - shares[stroke - 1].to), 1);
        // A thick stroke stays thicker than a thin one however thin the line is.
        const int size = std::max(part(share(shares[stroke])), share(shares[stroke]) / thinnest);
        strokes.push_back({at, size});
        at += size;
    }
    return strokes;
}

void CLineStyle::PaintAxisLine(CDC& dc, CPoint from, CPoint to, const CDrawContext* context)
{
    const StrokeExtensions atStart = std::exchange(m_startExtensions, {});
    const StrokeExtensions atEnd = std::exchange(m_endExtensions, {});
    if (m_type == LineType::None || m_color == kNoColor)
        return;

    const int width = std::max(context ? m_width : GetPrintWidth(), 1);
    const bool vertical = from.x == to.x;
    const CRect ends = CRect(from, to).Normalized();
    const Interval along = vertical ? Interval(ends.top, ends.bottom) : Interval(ends.left, ends.right);
    const int side = (vertical ? from.x : from.y) - width / 2;

    CAxisBands bands(vertical, context);
    if (!IsCompoundLineType(m_type))
        AddDashes(bands, along, {side, side + width}, m_type);
    const std::vector<Interval> shares = GetStrokeShares(m_type);
    for (size_t stroke = 0; stroke < shares.size(); ++stroke)
    {
        bands.Add({along.from + atStart[stroke], along.to + atEnd[stroke]},
                  {side + width * shares[stroke].from / kStrokeUnits, side + width * shares[stroke].to / kStrokeUnits});
    }
    bands.Paint(dc, m_color);
}
