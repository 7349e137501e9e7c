#pragma once

#include "ui/pickers/PopupPicker.h"

// The size of a grid.
struct GridSize
{
    bool operator==(const GridSize&) const = default;

    int columns = 0;
    int rows = 0;
};

// The pop-up grid of the Insert Table button, which grows while the mouse is dragged. Make one where it is needed.
class CTableCtrl : public CPopupWindow
{
public:
    // The size that was dragged out, or nothing.
    std::optional<GridSize> TrackPopup(CWindow parent, CPoint screenPoint, GridSize initial);
    CRect GetPopupRect() const override;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void Track(CPoint point);
    void DrawCaption(CDC& dc) const;

    GridSize m_grid;
    GridSize m_selection;
    std::optional<GridSize> m_result;
};
