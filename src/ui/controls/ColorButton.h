#pragma once

#include "framework/gdi/GdiObject.h"
#include "framework/window/Controls.h"

struct BitmapGrid;

// A button that looks like a combo box and shows its choice as a picture. A dialog paints the choice into GetImage
// (with CColorPopup::PaintColorSample, CFillPopup::PaintSample or PaintBitmapCell), invalidates the button, and opens
// the picker at GetPopupPoint when the button is clicked.
class CColorButton : public CButton
{
public:
    // The button's own picture. It is made on first use, so the button must have its window.
    HBITMAP GetImage();
    // The lower left corner on the screen.
    CPoint GetPopupPoint() const;
    // Drops a menu of the pictures, and gives the number of the one that is chosen.
    std::optional<int> PickFromGrid(const BitmapGrid& grid) const;
    // A disabled button shows its picture in grey.
    void EnableWithImage(bool enable);

    void DrawItem(DRAWITEMSTRUCT& item) override;

protected:
    void PreSubclassWindow() override;
    // With the highlight switch on (as it starts), the mouse coming and going calls OnHoverChanged, and the focus look
    // frames the picture in the highlight-text colour; off, the button only repaints and frames in the text colour.
    void SetHighlight(bool on) { m_highlight = on; }
    // The mouse has come to the button, or has left it.
    virtual void OnHoverChanged(bool /*hovering*/) {}
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    void ShowHover(bool hovering);
    void DrawImage(CDC& dc, const CRect& rect, bool grey);

    CBitmap m_image;
    bool m_hovering = false;
    bool m_highlight = true;
};

// A bitmap like the screen, as large as the window's client area less `inset` on each side.
CBitmap CreateClientBitmap(CWindow window, CSize inset);
