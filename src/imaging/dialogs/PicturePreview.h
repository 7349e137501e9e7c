#pragma once

#include "framework/gdi/GdiObject.h"
#include "framework/window/Controls.h"
#include "imaging/codecs/Picture.h"

// A static control that owns one decoded picture and shows it as large as fits.
class CPicturePreview : public CStatic
{
public:
    // An empty handle shows nothing.
    void SetPicture(CDecodedPicture picture);
    bool HasPicture() const { return static_cast<bool>(m_picture); }

protected:
    bool OnEraseBkgnd(CDC&) override { return false; }
    void OnPaint() override;

private:
    CDecodedPicture m_picture;
    // Made at the first paint with a picture, at the client size of then, and used by every later paint.
    CBitmap m_offscreen;
};
