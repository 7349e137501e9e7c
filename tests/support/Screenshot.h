#pragma once

#include "framework/window/Window.h"

// The pixels of a window's client area, its children included, after all pending painting.
class CScreenshot
{
public:
    explicit CScreenshot(CWindow window);

    CRect GetBounds() const { return {CPoint(), m_size}; }
    COLORREF At(CPoint point) const;
    int Count(COLORREF color, const std::optional<CRect>& area = {}) const;
    // Pixels whose three channels are all below half: ink, whatever the font smoothing.
    int CountDark(const std::optional<CRect>& area = {}) const;
    // The bounds of the pixels that differ from those of a picture of the same size; empty when none do.
    CRect GetDifference(const CScreenshot& other) const;
    // As PNG. A relative path starts at the project's root: L"build/dialog.png".
    void Save(const CString& path) const;

private:
    int CountIf(const std::optional<CRect>& area, const std::function<bool(COLORREF)>& matches) const;

    CSize m_size;
    std::vector<RGBQUAD> m_pixels; // rows from the top
};
