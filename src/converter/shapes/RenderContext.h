#pragma once

#include "converter/workbook/ShapeFormats.h"
#include "framework/gdi/DC.h"

class CWorkbook;

// The surface that drawing objects and charts are drawn on. Set `line` and `fill`, then draw; nothing stays selected.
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

    CLineFormat line;
    CFillFormat fill;

private:
    // Runs a drawing with the pen and the brush of the current formats.
    void DrawWithFormats(const std::function<void()>& draw);

    const CWorkbook& m_workbook;
    CDC& m_dc;
};
