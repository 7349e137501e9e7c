#include "framework/window/ImageList.h"

#include "framework/gdi/GdiObject.h"

bool CImageList::Create(int width, int height, UINT flags, int initialCount, int growth)
{
    DeleteImageList();
    m_images = ImageList_Create(width, height, flags, initialCount, growth);
    return m_images != nullptr;
}

bool CImageList::Create(UINT bitmapId, int width, COLORREF maskColor)
{
    CBitmap strip;
    return strip.LoadBitmap(bitmapId) && Create(width, strip.GetSize().cy, ILC_COLOR24 | ILC_MASK) &&
           Add(strip, maskColor) >= 0;
}

void CImageList::DeleteImageList()
{
    if (m_images)
        ImageList_Destroy(std::exchange(m_images, nullptr));
}

int CImageList::Add(HBITMAP strip, COLORREF maskColor)
{
    // The list blackens the transparent pixels of the bitmap that it is given.
    const CBitmap copy(static_cast<HBITMAP>(CopyImage(strip, IMAGE_BITMAP, 0, 0, 0)));
    return copy ? ImageList_AddMasked(m_images, copy, maskColor) : -1;
}

CSize CImageList::GetImageSize() const
{
    return ::GetImageSize(m_images);
}

bool CImageList::Draw(HDC dc, int image, CPoint at, UINT style) const
{
    return ImageList_Draw(m_images, image, dc, at.x, at.y, style);
}

CSize GetImageSize(HIMAGELIST images)
{
    int width = 0;
    int height = 0;
    if (images)
        ImageList_GetIconSize(images, &width, &height);
    return CSize(width, height);
}
