#pragma once

#include "framework/window/Wnd.h"

// The size of a grid.
struct GridSize
{
    bool operator==(const GridSize&) const = default;

    int columns = 0;
    int rows = 0;
};

// The pop-up grid of the Insert Table button, which grows while the mouse is dragged. Make one where it is needed.
class CTableCtrl : public CWnd
{
public:
    // The size that was dragged out, or nothing.
    std::optional<GridSize> TrackPopup(CWindow parent, CPoint screenPoint, GridSize initial);

private:
    GridSize m_grid;
    GridSize m_selection;
    std::optional<GridSize> m_result;
    bool m_running = false;
    bool m_tracking = false;
};
