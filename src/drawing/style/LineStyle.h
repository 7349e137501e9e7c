#pragma once

#include "drawing/style/ArrowHead.h"
#include "drawing/style/LineType.h"
#include "drawing/style/Outline.h"
#include "model/Units.h"

class CDC;
class CDrawContext;
class CRecordArchive;
class CShape;

// How far each of the up to three strokes of a compound line is moved along the line at one of its ends.
using StrokeExtensions = std::array<int, 3>;

// Whether a painter saves and restores the device context, or leaves that to its caller.
enum class DcState
{
    Save,
    Keep, // needed inside an open path, which restoring would discard
};

// The outline of a drawing object, a separator line or a table border. Painters take device pixels.
class CLineStyle
{
public:
    // A solid black line of the configured default cell line width.
    CLineStyle();

    void Reset();
    void CopyFrom(const CLineStyle& other);
    bool Equals(const CLineStyle& other) const;
    bool SerializeRecord(CRecordArchive& archive);

    // Twips.
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    LineType GetLineType() const { return m_type; }
    // Stores the type limited to Solid..Invisible.
    void SetLineType(LineType type) { m_type = ClampLineType(type); }
    // Stores the type as it is, None included.
    void SetRawLineType(LineType type) { m_type = type; }
    // kNoColor means no line.
    COLORREF GetColor() const { return m_color; }
    // Whether nothing of the line is drawn, whatever its width.
    bool IsNone() const { return m_type == LineType::None || m_color == kNoColor; }
    void SetColor(COLORREF color) { m_color = color; }

    // The arrowhead record, made on demand; null from GetArrowHead when there is none.
    CArrowHead& CreateArrowHead();
    const CArrowHead* GetArrowHead() const { return m_arrows ? &*m_arrows : nullptr; }
    bool HasArrows() const;
    ArrowType GetStartArrow() const { return m_arrows ? m_arrows->GetStart() : ArrowType::None; }
    ArrowType GetEndArrow() const { return m_arrows ? m_arrows->GetEnd() : ArrowType::None; }
    int GetArrowSize() const { return m_arrows ? m_arrows->GetSize() : 0; }
    void SetArrowSize(int index);
    // These return HasArrows(); a record left without heads is dropped.
    bool SetStartArrow(ArrowType type);
    bool SetEndArrow(ArrowType type);
    bool SetArrows(ArrowType start, ArrowType end);

    // Corner joins of a compound table border; they last for one PaintAxisLine.
    void SetJoinExtensions(const StrokeExtensions& start, const StrokeExtensions& end)
    {
        m_startExtensions = start;
        m_endExtensions = end;
    }
    // While on, the width is taken as device pixels.
    bool IsDeviceWidthMode() const { return m_deviceWidthMode; }
    void SetDeviceWidthMode(bool on);

    // The width in pixels of the current document's view, with and without its zoom; at least 1.
    int GetDeviceWidth() const;
    int GetPrintWidth() const;

    void PaintLine(CDC& dc, CPoint from, CPoint to) const;
    void PaintRect(CDC& dc, const CRect& rect) const;
    // The ratio is the corner diameter in percent of the shorter side.
    void PaintRoundRect(CDC& dc, const CRect& rect, int ratio) const;
    void PaintEllipse(CDC& dc, const CRect& rect) const;
    // The rectangle is that of the quarter.
    void PaintArc(CDC& dc, const CRect& rect, Quadrant quadrant) const;
    void PaintPie(CDC& dc, const CRect& rect, CPoint from, CPoint to) const;
    void PaintPoly(CDC& dc, const CRect& rect, std::span<const CPoint> points, PolyForm form) const;
    void PaintShape(CDC& dc, const CRect& rect, CShape& shape, DcState state = DcState::Save) const;
    void PaintOutline(CDC& dc, Outline outline, DcState state = DcState::Save) const;
    // Paints a horizontal or vertical line as filled bands. With a context the points are twips.
    void PaintAxisLine(CDC& dc, CPoint from, CPoint to, const CDrawContext* context);
    // Draws the bare primitive with the selected pen.
    static void StrokeGeometry(CDC& dc, const Outline& outline);

private:
    int GetPenWidth() const { return m_deviceWidthMode ? m_width : GetDeviceWidth(); }
    bool DropEmptyArrows();
    void StrokeSimple(CDC& dc, const Outline& outline, LineType type) const;
    void StrokeCompoundLine(CDC& dc, Outline outline) const;
    void StrokeCompoundFigure(CDC& dc, Outline outline) const;

    int m_width;
    LineType m_type = LineType::Solid;
    COLORREF m_color = RGB(0, 0, 0);
    StrokeExtensions m_startExtensions{};
    StrokeExtensions m_endExtensions{};
    std::optional<CArrowHead> m_arrows;
    bool m_deviceWidthMode = false;
};

// Draws a start point and groups of three Bezier points with the selected pen.
void DrawSmoothCurve(CDC& dc, std::span<const CPoint> points);

// One stroke of a compound line across it, in pixels from the edge where its first stroke lies.
struct CompoundStroke
{
    int offset;
    int size;
};

// The strokes of a compound line of that width in pixels, in the shares of its width that the axis painter gives
// them, each stroke and each gap at least one pixel: a line too thin for its shares grows until it shows them all.
// Empty for a line of one stroke.
std::vector<CompoundStroke> GetCompoundStrokes(LineType type, int width);

// Paint with a temporary line style whose width is in device pixels.
void PaintStyledLine(CDC& dc, CPoint from, CPoint to, LineType type, int width, COLORREF color);
void PaintStyledRect(CDC& dc, const CRect& rect, LineType type, int width, COLORREF color);
