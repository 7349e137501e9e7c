#pragma once

#include "ui/pickers/PopupPicker.h"

// The palette of 40 colours, with "More Colors..." and perhaps "No Color". Make one where it is needed.
class CColorPopup : public CPopupPicker
{
public:
    enum class NoColor
    {
        Refused,
        Offered,
    };

    explicit CColorPopup(NoColor noColor) : m_noColor(noColor) {}

    // The colour, CLR_NONE for "No Color", or nothing when the pop-up closed without a choice.
    std::optional<COLORREF> TrackPopup(CWindow parent, CPoint screenPoint, PopupCorner corner = PopupCorner::TopLeft);
    CRect GetPopupRect() const override;

    // Fills a button's picture with the colour, or with the words "No Color".
    static void PaintColorSample(HBITMAP bitmap, COLORREF color);

protected:
    int GetCellCount() const override;
    CRect GetCellRect(int cell) const override;
    COLORREF GetBackgroundColor() const override { return GetSysColor(COLOR_MENU); }
    void DrawCells(CDC& dc) const override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    NoColor m_noColor;
};
