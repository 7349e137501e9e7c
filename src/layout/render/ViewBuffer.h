#pragma once

#include "framework/core/Geometry.h"
#include "framework/gdi/DC.h"
#include "framework/gdi/GdiObject.h"

class CTavoWordDoc;

// The off-screen surface through which a view paints without flicker. Its bitmap only grows.
class CViewBuffer
{
public:
    CViewBuffer() = default;
    CViewBuffer(const CViewBuffer&) = delete;
    CViewBuffer& operator=(const CViewBuffer&) = delete;
    ~CViewBuffer() { Release(); }

    // Makes the bitmap at least as large as the view's client area, and when it grows as large as the screen.
    void EnsureBitmap(CSize clientSize);
    void Release();

    // Clears the part of the buffer that `paintDC` is about to paint. `origin` is the device position of its
    // logical origin.
    void PrepareForPaint(CDC& paintDC, const CTavoWordDoc& doc, CPoint origin, CSize clientSize);
    void CopyToScreen(CDC& paintDC);

    CDC& GetDC() { return m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_replacedBitmap = nullptr;
    CSize m_size;
    CRect m_paintRect; // in the view's logical coordinates
};
