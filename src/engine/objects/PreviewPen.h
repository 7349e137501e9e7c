#pragma once

#include "framework/gdi/DC.h"

// A dotted pen under exclusive-or, whose gaps show too: drawn twice, a line is gone. Holds the context's pen, brush,
// raster operation and background while it lives.
class CPreviewPen
{
public:
    explicit CPreviewPen(CDC& dc)
        : m_dc(dc), m_pen(::CreatePen(PS_DOT, 1, RGB(0, 0, 0))), m_oldPen(::SelectObject(dc, m_pen)),
          m_oldBrush(::SelectObject(dc, ::GetStockObject(NULL_BRUSH))), m_oldRop(::SetROP2(dc, R2_XORPEN)),
          m_oldMode(::SetBkMode(dc, OPAQUE)), m_oldBack(::SetBkColor(dc, RGB(255, 255, 255)))
    {
    }
    CPreviewPen(const CPreviewPen&) = delete;
    CPreviewPen& operator=(const CPreviewPen&) = delete;
    ~CPreviewPen()
    {
        ::SetBkColor(m_dc, m_oldBack);
        ::SetBkMode(m_dc, m_oldMode);
        ::SetROP2(m_dc, m_oldRop);
        ::SelectObject(m_dc, m_oldBrush);
        ::SelectObject(m_dc, m_oldPen);
        ::DeleteObject(m_pen);
    }

private:
    CDC& m_dc;
    HPEN m_pen;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
    int m_oldRop;
    int m_oldMode;
    COLORREF m_oldBack;
};
