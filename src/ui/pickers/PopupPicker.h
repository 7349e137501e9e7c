#pragma once

#include "framework/window/Wnd.h"

// The corner of a pop-up that is put at the given point.
enum class PopupCorner
{
    TopLeft,
    BottomLeft,
    TopRight,
    BottomRight,
};

// The base of the pop-up grids of cells. It runs a message loop of its own until a cell is chosen or the focus goes.
class CPopupPicker : public CWnd
{
public:
    // The client size in pixels.
    virtual CSize GetPopupSize() const = 0;

protected:
    static constexpr int kNoCell = -1;

    void RunPopup(CWindow parent, CPoint screenPoint, PopupCorner corner);
    virtual int GetCellCount() const = 0;
    // Empty for a hidden cell.
    virtual CRect GetCellRect(int cell) const = 0;
    int HitTest(CPoint point) const;

    int m_pressedCell = kNoCell;
    int m_hotCell = kNoCell;

private:
    bool m_running = false;
};
