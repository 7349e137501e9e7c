#pragma once

#include "drawing/style/FillPattern.h"
#include "drawing/style/FillType.h"
#include "drawing/style/Gradient.h"
#include "drawing/style/Outline.h"
#include "model/Units.h"

class CDC;
class CRecordArchive;
class CShape;

// The fill of a drawing object, a cell or a shadow. Painters take device pixels and paint nothing unless
// IsPresent().
class CFillStyle
{
public:
    CFillStyle() = default;
    CFillStyle(const CFillStyle&) = default;
    CFillStyle& operator=(const CFillStyle&) = default;
    virtual ~CFillStyle() = default;

    void Reset();
    void Copy(const CFillStyle& other);
    // Compares type, pattern, colours and gradient id, not the gradient's parameters.
    bool IsEqual(const CFillStyle& other) const;
    bool Serialize(CRecordArchive& archive);

    // Whether anything is painted: the fill has a type and a colour.
    bool IsPresent() const;

    FillType GetType() const { return m_type; }
    void SetType(FillType type) { m_type = type; }
    COLORREF GetColor() const { return m_color; }
    // Resolves a palette reference. A fill without a type, or given kNoColor, becomes solid. Gives the type that
    // the fill had.
    FillType SetColor(COLORREF color);
    COLORREF GetBackColor() const { return m_backColor; }
    void SetBackColor(COLORREF color);
    int GetPattern() const { return m_pattern; }
    // A pattern makes the fill a pattern fill; kNoFillPattern turns a pattern fill into a solid one. Gives the
    // pattern.
    int SetPattern(int pattern);

    // The gradient's style number in HTML import and export.
    int GetGradientId() const { return m_gradientId; }
    void SetGradientId(int id) { m_gradientId = id; }
    const GradientParams& GetGradient() const { return m_gradient; }
    GradientParams& GetGradient() { return m_gradient; }
    // Whether the colour stops, not the two colours, define the gradient.
    bool UsesStops() const { return m_usesStops; }
    void SetUsesStops(bool on) { m_usesStops = on; }
    std::span<const COLORREF> GetStops() const { return m_stops; }
    // Also looks the stops up among the presets.
    void SetStops(std::span<const COLORREF> stops);
    int GetPresetIndex() const { return m_presetIndex; }
    // The preset whose colours the stops are, or kGradientPresetCount.
    int FindPresetIndex() const;

    // A brightness other than kUnshaded paints the fill colour solid, shaded to that percentage.
    static constexpr int kUnshaded = 100;
    void PaintRect(CDC& dc, const CRect& rect, int brightness = kUnshaded) const;
    // The ratio is the corner diameter in percent of the shorter side.
    void PaintRoundRect(CDC& dc, const CRect& rect, int ratio) const;
    void PaintEllipse(CDC& dc, const CRect& rect) const;
    void PaintPolygon(CDC& dc, std::span<const CPoint> points) const;
    void PaintCurve(CDC& dc, std::span<const CPoint> points) const;
    void PaintArc(CDC& dc, const CRect& rect, Quadrant quadrant) const;
    void PaintPie(CDC& dc, const CRect& rect, CPoint from, CPoint to) const;
    void PaintShapePath(CDC& dc, const CRect& rect, const CShape& shape) const;

    // These paint the gradient whatever the fill's type. The points of the polygons follow one another.
    void PaintGradient(CDC& dc, const CRect& rect) const;
    void PaintFill(CDC& dc, std::span<const CPoint> points, std::span<const int> counts) const;
    // The mode is ALTERNATE or WINDING.
    void PaintPolygonsWithMode(CDC& dc, std::span<const CPoint> points, std::span<const int> counts, int mode) const;

private:
    // Makes the outline the clip path and fills the rectangle.
    void PaintClipped(CDC& dc, const CRect& rect, const Outline& outline) const;

    FillType m_type = FillType::Solid;
    int m_pattern = kNoFillPattern;
    COLORREF m_color = RGB(255, 255, 255);
    COLORREF m_backColor = RGB(255, 255, 255);
    int m_gradientId = kNoGradientId;
    GradientParams m_gradient;
    std::vector<COLORREF> m_stops;
    int m_presetIndex = kNoGradientPreset;
    bool m_usesStops = false;
};

// Gives the fill the colour stops of a preset.
void SetFillPreset(CFillStyle& fill, int preset);

// Fills with a temporary fill: solid for kNoFillPattern, else the pattern in the colour.
void PaintFilledRect(CDC& dc, const CRect& rect, int pattern, COLORREF color);
