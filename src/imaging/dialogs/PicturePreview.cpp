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
    CMemDC dc(window, client, GetSysColor(COLOR_MENU));
    if (m_picture)
        DrawPicture(dc, m_picture.Get(), FitRect(GetDecodedPictureSize(m_picture.Get()), client));
}
