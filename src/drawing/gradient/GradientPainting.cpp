#include "drawing/DrawGeometry.h"
#include "drawing/gradient/GradientBands.h"
#include "drawing/style/FillStyle.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"

namespace
{
using Points = std::span<const CPoint>;
using Counts = std::span<const int>;

void PaintPolygons(CDC& dc, COLORREF color, Points points, Counts counts)
{
    const CScopedBrush brush(dc, color);
    if (counts.size() == 1)
        dc.Polygon(points.first(counts[0]));
    else
        dc.PolyPolygon(points, counts);
}

void DrawBand(CDC& dc, const GradientBand& band)
{
    if (band.points.empty())
        dc.Ellipse(band.ellipse);
    else
        dc.Polygon(band.points);
}

void PaintBand(CDC& dc, const GradientBand& band)
{
    // Printers let the edges of neighbouring areas overlap, unless each is clipped to itself.
    std::optional<CScopedDCState> saved;
    if (dc.IsPrinting())
    {
        saved.emplace(dc);
        if (!ClipToPath(dc, [&] { DrawBand(dc, band); }))
            return;
    }
    const CScopedBrush brush(dc, band.color);
    DrawBand(dc, band);
}

// Paints a gradient into a Windows metafile, which cannot record a clip path. The bands are laid twice with XOR
// around a black mask of the shape, so that they cancel outside it. PostScript devices skip that and clip instead.
class CMetafileGradient
{
public:
    CMetafileGradient(CDC& dc, Points points, Counts counts) : m_dc(dc), m_points(points), m_counts(counts) {}

    void Paint(const GradientBands& gradient)
    {
        const CScopedPolyFillMode rings(m_dc, ALTERNATE);
        Send(POSTSCRIPT_IGNORE, kOn);
        PaintBands(gradient);

        const bool clips = Send(POSTSCRIPT_IGNORE, kOff);
        if (clips)
            Send(CLIP_TO_PATH, kSaveClip);
        DefinePaths();
        if (clips)
            Send(CLIP_TO_PATH, kClipInside);

        Send(POSTSCRIPT_IGNORE, kOn);
        m_dc.SetROP2(R2_COPYPEN);
        Send(POSTSCRIPT_IGNORE, kOff);
        Send(POSTSCRIPT_IGNORE, kOn);
        ForEachPolygon([this](Points polygon, Counts count) { PaintPolygons(m_dc, kBlack, polygon, count); });
        Send(POSTSCRIPT_IGNORE, kOff);

        PaintBands(gradient);
        if (clips)
            Send(CLIP_TO_PATH, kRestoreClip);
    }

private:
    static constexpr WORD kOff = 0;
    static constexpr WORD kOn = 1;
    static constexpr WORD kSaveClip = 0;
    static constexpr WORD kRestoreClip = 1;
    static constexpr WORD kClipInside = 2;

    bool Send(int escape, WORD value) const
    {
        return Escape(m_dc, escape, sizeof value, reinterpret_cast<const char*>(&value), nullptr) != 0;
    }

    template <class Visit>
    void ForEachPolygon(const Visit& visit) const
    {
        Points rest = m_points;
        for (const int& count : m_counts)
        {
            visit(rest.first(count), Counts(&count, 1));
            rest = rest.subspan(count);
        }
    }

    void DefinePaths()
    {
        // Not rendered, alternate filling, transparent background, no pen.
        constexpr std::array<char, 26> kPathInfo = {0, 0, ALTERNATE, TRANSPARENT, PS_NULL};
        const auto define = [&](Points points, Counts counts) {
            Escape(m_dc, BEGIN_PATH, 0, nullptr, nullptr);
            PaintPolygons(m_dc, kBlack, points, counts);
            Escape(m_dc, END_PATH, CountOf(kPathInfo), kPathInfo.data(), nullptr);
        };
        m_dc.SetROP2(R2_NOP);
        ForEachPolygon(define);
        define(m_points, m_counts);
    }

    // XOR bands must not overlap, so nested ones become rings.
    void PaintBands(const GradientBands& gradient)
    {
        m_dc.SetROP2(R2_XORPEN);
        std::vector<CPoint> inner;
        for (auto band = gradient.bands.rbegin(); band != gradient.bands.rend(); ++band)
        {
            const std::vector<CPoint> outer = GetPolygon(*band);
            std::vector<CPoint> points = outer;
            std::vector<int> counts = {CountOf(outer)};
            if (gradient.nested && !inner.empty())
            {
                points.insert(points.end(), inner.begin(), inner.end());
                counts.push_back(CountOf(inner));
            }
            PaintPolygons(m_dc, band->color, points, counts);
            inner = outer;
        }
    }

    std::vector<CPoint> GetPolygon(const GradientBand& band) const
    {
        if (!band.points.empty())
            return band.points;
        const CPoint center = band.ellipse.CenterPoint();
        std::vector<CPoint> points = m_circle;
        for (CPoint& point : points)
        {
            point = center + CSize(MulDiv(point.x, band.ellipse.Width(), 2 * kCircleRadius),
                                   MulDiv(point.y, band.ellipse.Height(), 2 * kCircleRadius));
        }
        return points;
    }

    // Every ellipse is this circle scaled, which keeps a record's size within bounds.
    static std::vector<CPoint> MakeCircle()
    {
        std::vector<CPoint> points = EllipseArcPoints({kCircleRadius, kCircleRadius}, 0, 0);
        points.pop_back();
        return points;
    }
    static constexpr int kCircleRadius = 200;

    CDC& m_dc;
    Points m_points;
    Counts m_counts;
    std::vector<CPoint> m_circle = MakeCircle();
};
} // namespace

void CFillStyle::PaintGradient(CDC& dc, const CRect& rect) const
{
    if (rect.Width() == 0 || rect.Height() == 0)
        return;
    const std::vector<CPoint> corners = GetCorners(rect);
    PaintFill(dc, corners, std::array{CountOf(corners)});
}

void CFillStyle::PaintPolygonsWithMode(CDC& dc, Points points, Counts counts, int mode) const
{
    const CScopedPolyFillMode fillMode(dc, mode);
    PaintFill(dc, points, counts);
}

void CFillStyle::PaintFill(CDC& dc, Points points, Counts counts) const
{
    if (points.empty() || counts.empty() || !CountsFitPoints(points, counts))
        return;
    const GradientBands gradient = BuildGradientBands(*this, GetPointsBounds(points));
    if (gradient.bands.empty())
        return;

    const CScopedDCState saved(dc);
    dc.SelectStockObject(NULL_PEN);
    if (GetObjectType(dc) == OBJ_METADC)
    {
        CMetafileGradient(dc, points, counts).Paint(gradient);
    }
    else if (ClipToPath(dc, [&] { dc.PolyPolygon(points, counts); }))
    {
        for (const GradientBand& band : gradient.bands)
            PaintBand(dc, band);
    }
}
