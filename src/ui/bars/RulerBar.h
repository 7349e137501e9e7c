#pragma once

#include "framework/window/ControlBar.h"

class CTavoView;

enum class RulerAxis
{
    Horizontal,
    Vertical,
};

// The ruler along the top or the left side of the view. The horizontal one also shows the indents and tab stops of the
// caret's paragraph, which the user can drag.
class CRulerBar : public CControlBar
{
public:
    // Its height or width in pixels.
    static constexpr int kThickness = 25;

    CRulerBar(CTavoView& view, RulerAxis axis);
    ~CRulerBar() override;

    bool Create(CWindow parent);
    void ShowRuler();
    void HideRuler();
    // Takes the page, the zoom, the scroll position and the paragraph from the view.
    void UpdateFromView();
    // Moves the grey mark that follows a drag; the point is in twips on the page.
    void MoveTrackingMark(CPoint pagePoint);

private:
    CTavoView& m_view;
    RulerAxis m_axis;
};
