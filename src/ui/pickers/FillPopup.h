#pragma once

#include "ui/pickers/PopupPicker.h"

class CObjectProps;

// The 48 fill patterns and "No Color". Make one where it is needed.
class CFillPopup : public CPopupPicker
{
public:
    static constexpr int kNoPattern = -1;

    // With `props` the pop-up also offers the Fill dialog, and writes the choice into them.
    explicit CFillPopup(CObjectProps* props = nullptr) : m_props(props) {}

    // The pattern, kNoPattern, or nothing when the pop-up closed without a choice.
    std::optional<int> TrackPopup(CWindow parent, CPoint screenPoint, PopupCorner corner = PopupCorner::TopLeft);
    // Whether the choice was made in the Fill dialog, which has then set the whole fill.
    bool UsedFillDialog() const { return m_usedFillDialog; }
    CRect GetPopupRect() const override;

    // Fills a button's picture with a pattern in `color` on white, or with the words "No Color".
    static void PaintSample(HBITMAP bitmap, int pattern, COLORREF color);
    // The same for any fill: a pattern, a gradient or a picture.
    static void PaintSample(HBITMAP bitmap, const CObjectProps& props);

protected:
    int GetCellCount() const override;
    CRect GetCellRect(int cell) const override;
    COLORREF GetBackgroundColor() const override { return GetSysColor(COLOR_WINDOW); }
    void DrawCells(CDC& dc) const override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    std::optional<int> AskForFill(CWindow parent);

    CObjectProps* m_props;
    bool m_usedFillDialog = false;
};
