#pragma once

#include "converter/workbook/ShapeFormats.h"
#include "framework/gdi/DC.h"

class CTextMeasurer;
class CWorkbook;

// With the numbers that files use. Any other number centres.
struct TextAlignment
{
    enum class Horizontal
    {
        Left = 1,
        Center = 2,
        Right = 3,
        Justified = 5
    };
    enum class Vertical
    {
        Top = 1,
        Center = 2,
        Bottom = 3
    };

    Horizontal horizontal = Horizontal::Center;
    Vertical vertical = Vertical::Center;
};

// The surface that drawing objects and charts are drawn on. Set its formats, then draw; nothing stays selected.
class CRenderContext
{
public:
    CRenderContext(const CWorkbook& workbook, CDC& dc) : m_workbook(workbook), m_dc(dc) {}

    const CWorkbook& GetWorkbook() const { return m_workbook; }
    CDC& GetDC() const { return m_dc; }
    COLORREF ToColorRef(int index) const;

    CPen MakePen(const CLineFormat& format) const;
    // A gradient gives its fore colour, and no fill gives no brush.
    CBrush MakeBrush(const CFillFormat& format) const;

    // Without its end point.
    void Line(CPoint from, CPoint to);
    void Rectangle(const CRect& rect);
    void Ellipse(const CRect& rect);
    void Polygon(std::span<const CPoint> points);

    // From its top left corner.
    void TextOutAt(std::wstring_view text, CPoint at);
    // Wrapped at the rectangle's width, and cut at its edges. There is no form that keeps the text on one line: every
    // text that a chart places in a rectangle (a title, a data label, the notice of unusable data) wraps, and those
    // that stand on one line (legend entries, axis labels) are measured first and written from a point.
    void DrawText(std::wstring_view text, const CRect& rect, TextAlignment alignment);
    CRect GetClipRect() const;

    CLineFormat line;
    CFillFormat fill;
    int fontIndex = 0;
    int textColor = CColorPalette::kBlack;

private:
    // Runs a drawing with the pen and the brush of the current formats.
    void DrawWithFormats(const std::function<void()>& draw);
    void WriteWithFont(const std::function<void(const CTextMeasurer&)>& write);
    void WriteJustified(const CTextMeasurer& measurer, std::wstring_view text, CPoint at, int width);

    const CWorkbook& m_workbook;
    CDC& m_dc;
};
