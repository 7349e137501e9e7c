#include "layout/render/ViewBuffer.h"

#include "document/TavoWordDoc.h"
#include "model/Units.h"

void CViewBuffer::EnsureBitmap(CSize clientSize)
{
    // The screen's size is asked for only when the bitmap must grow: the system answers it slowly, and a view that
    // its bitmap covers needs no other.
    if (m_size.cx >= clientSize.cx && m_size.cy >= clientSize.cy && m_size.cx > 0 && m_size.cy > 0)
        return;
    const CSize size(std::max<int>({::GetSystemMetrics(SM_CXFULLSCREEN), clientSize.cx, m_size.cx}),
                     std::max<int>({::GetSystemMetrics(SM_CYFULLSCREEN), clientSize.cy, m_size.cy}));
    if (size == m_size)
        return;
    Release();
    const CClientDC screen;
    if (!m_dc.CreateCompatibleDC(screen) || !m_bitmap.CreateCompatibleBitmap(screen, size.cx, size.cy))
        return;
    m_replacedBitmap = m_dc.SelectObject(m_bitmap);
    m_size = size;
}

void CViewBuffer::Release()
{
    if (m_replacedBitmap)
        m_dc.SelectObject(std::exchange(m_replacedBitmap, nullptr));
    m_dc.DeleteDC();
    m_bitmap.DeleteObject();
    m_size = {};
}

void CViewBuffer::PrepareForPaint(CDC& paintDC, const CTavoWordDoc& doc, CPoint origin, CSize clientSize)
{
    m_paintRect = paintDC.GetClipBox().Inflated(1, 1);
    EnsureBitmap(clientSize);
    m_dc.SetViewportOrg(origin);
    paintDC.SelectClipRgn(CRgn(m_paintRect + origin));
    m_dc.FillSolidRect(m_paintRect, doc.IsWebLayout() ? kWhite : ::GetSysColor(COLOR_BTNSHADOW));
}

void CViewBuffer::CopyToScreen(CDC& paintDC)
{
    m_dc.SelectClipRgn(nullptr);
    paintDC.BitBlt(m_paintRect, m_dc, m_paintRect.TopLeft());
}
