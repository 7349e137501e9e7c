#pragma once

#include "framework/core/Geometry.h"

// Owns an image list and converts to its handle.
class CImageList
{
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList() { DeleteImageList(); }

    operator HIMAGELIST() const { return m_images; }
    HIMAGELIST GetSafeHandle() const { return m_images; }

    // These replace what the object held.
    bool Create(int width, int height, UINT flags, int initialCount = 0, int growth = 4);
    // From a strip of images in a bitmap resource.
    bool Create(UINT bitmapId, int width, COLORREF maskColor);
    void DeleteImageList();

    // These copy the picture and return the index of the first new image, or -1.
    int Add(HBITMAP strip, COLORREF maskColor);
    int Add(HICON icon) { return ImageList_AddIcon(m_images, icon); }
    void RemoveAll() { ImageList_RemoveAll(m_images); }

    CSize GetImageSize() const;
    bool Draw(HDC dc, int image, CPoint at, UINT style = ILD_TRANSPARENT) const;

private:
    HIMAGELIST m_images = nullptr;
};

// The size of one image of any list; 0 x 0 for a null handle.
CSize GetImageSize(HIMAGELIST images);
