#pragma once

#include "framework/window/ToolBar.h"

// CLR_NONE gives the toolbars the system's background, any other value that of the colour scheme.
inline COLORREF g_toolBarColor = ::GetSysColor(COLOR_BTNFACE);

// The base of all bars of the frame: a toolbar with true-colour pictures that paints its buttons in the colour scheme.
class CImageToolBar : public CToolBar
{
public:
    // Loads the buttons and the strip of pictures with this id; the strip's first pixel is its transparent colour.
    bool LoadToolBarImages(UINT resourceId);
    void ReloadBitmap(UINT resourceId);
    void SetDropDownStyle(UINT commandId);

    // The colour shown under the font, line or fill colour button.
    COLORREF GetIndicatorColor(UINT commandId) const;
    void SetIndicatorColor(UINT commandId, COLORREF color);
};
