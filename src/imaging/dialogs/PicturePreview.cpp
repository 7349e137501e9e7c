#include "imaging/dialogs/PicturePreview.h"

#include "framework/gdi/DC.h"
#include "imaging/store/PictureDrawing.h"
#include "imaging/tools/DibDrawing.h"

void CPicturePreview::SetPicture(CDecodedPicture picture)
{
    if (!picture && !m_picture)
        return;
    m_picture = std::move(picture);
    Invalidate();
}

void CPicturePreview::OnPaint()
{
    CPaintDC window(*this);
    const CRect client = GetClientRect();
    if (!m_picture)
    {
        window.FillSolidRect(client, GetSysColor(COLOR_MENU));
        return;
    }
    if (!m_offscreen)
        m_offscreen.CreateCompatibleBitmap(window, client.Width(), client.Height());
    CBitmapDC dc(m_offscreen, window);
    if (!dc.IsValid())
        return;
    dc.FillSolidRect(client, GetSysColor(COLOR_MENU));
    DrawPicture(dc, m_picture.Get(), FitRect(GetDecodedPictureSize(m_picture.Get()), client));
    window.BitBlt(client, dc, CPoint());
}
