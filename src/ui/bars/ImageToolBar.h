#pragma once

#include "framework/window/ToolBar.h"

// The colour of the bars of every frame, which they are shaded from. CLR_NONE gives the toolbars the system's plain
// background; the starting value, the system's button face, the colour scheme's.
inline const COLORREF g_defaultToolBarColor = ::GetSysColor(COLOR_BTNFACE);
inline COLORREF g_toolBarColor = g_defaultToolBarColor;

// The base of all bars of the frame: a toolbar with true-colour pictures that paints its buttons in the colour scheme.
class CImageToolBar : public CToolBar
{
public:
    CImageToolBar();
    ~CImageToolBar() override;

    // Loads the buttons and the strip of pictures with this id; the strip's first pixel is its transparent colour.
    // False when the buttons cannot be loaded; a missing strip leaves the bar without pictures.
    bool LoadToolBarImages(UINT resourceId);
    // Makes the pictures anew, for the present colours.
    void ReloadBitmap();
    void SetDropDownStyle(UINT commandId);
    // The pictures of disabled buttons go once, and the bar shows none after; the frame calls this as it goes.
    void DeleteDisabledImages();

    // The colour shown under the font, line or fill colour button; CLR_NONE for none, and for other commands.
    COLORREF GetIndicatorColor(UINT commandId) const;
    // False for other commands.
    bool SetIndicatorColor(UINT commandId, COLORREF color);

    CSize CalcFixedLayout(bool stretch, bool horizontal) override;

protected:
    bool OnEraseBkgnd(CDC& dc) override;
    virtual void PaintBackground(CDC& dc, const CRect& client) const;
    // The result is that of the custom-draw notification.
    virtual LRESULT DrawButton(CDC& dc, const NMCUSTOMDRAW& item) const;

private:
    bool LoadImages();
    LRESULT OnCustomDraw(NMCUSTOMDRAW& draw);
    void DrawContent(CDC& dc, const NMCUSTOMDRAW& item, int index) const;
    void DrawIndicator(CDC& dc, UINT commandId, CPoint corner) const;

    UINT m_stripId = 0;
    CImageList m_normalImages;
    CImageList m_disabledImages;
    std::map<UINT, COLORREF> m_indicators;

    DECLARE_MESSAGE_MAP()
};
