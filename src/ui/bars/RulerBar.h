#pragma once

#include "framework/window/ControlBar.h"
#include "ui/bars/RulerMarkers.h"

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

    // It starts hidden.
    bool Create(CWindow parent);
    void ShowRuler();
    void HideRuler();
    // Takes the page, the zoom, the scroll position and the paragraph from the view.
    void UpdateFromView();
    // Moves the grey mark that follows a drag; the point is in twips on the page.
    void MoveTrackingMark(CPoint pagePoint);
    // Where that mark stands along the ruler, in twips on the page; nothing before it was first moved.
    std::optional<int> GetTrackingMark() const
    {
        return m_trackingMark == kNoTrackingMark ? std::nullopt : std::optional(m_trackingMark);
    }

    CSize CalcFixedLayout(bool, bool) override { return CSize(kThickness, kThickness); }
    void OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler) override;

protected:
    void DoPaint(CDC& dc) override;
    bool OnEraseBkgnd(CDC&) override { return true; }
    void OnSizeParent(SizeParentParams& layout) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnCaptureChanged(CWindow next) override;

private:
    // All that is drawn. Lengths are twips along the ruler, from the page's edge.
    struct Contents
    {
        int pageLength = 0;
        int textStart = 0;
        int textEnd = 0;
        int zoom = 0;
        RulerScale scale;
        int pageOrigin = 0; // in the ruler's pixels
        int unitIndex = 0;
        TabKind newTabKind = TabKind::Left;
        std::optional<CRulerMarkers> markers;

        bool operator==(const Contents&) const = default;
    };

    static constexpr int kNoTrackingMark = -1;

    int Along(CPoint point) const { return IsHorizontal() ? point.x : point.y; }
    // From coordinates as on the horizontal ruler.
    CPoint MakePoint(int along, int across) const;
    CRect MakeRect(int start, int top, int end, int bottom) const;
    CPoint GetDrawingOrigin() const;
    std::optional<Contents> ReadContents() const;

    // Painting
    void DrawPageBand(CDC& dc) const;
    void DrawScale(CDC& dc) const;
    void DrawTick(CDC& dc, int position, int length) const;
    void DrawAlternatingTicks(CDC& dc, int step) const;
    void DrawNumbers(CDC& dc) const;
    void DrawCornerBox(CDC& dc) const;
    void InvertTrackingMark(CDC& dc) const;
    int GetVisibleLength() const;

    // Dragging
    bool ClickCornerBox(CPoint point);
    void InvertTrackingLine() const;
    void ApplyMarkers() const;

    void OnUnit(UINT commandId);
    void OnHide();

    CTavoView& m_view;
    RulerAxis m_axis;
    std::optional<Contents> m_shown; // nothing until the first update
    std::optional<int> m_draggedMarker;
    int m_trackingMark = kNoTrackingMark;

    DECLARE_MESSAGE_MAP()
};
