#pragma once

#include "framework/core/Geometry.h"
#include "model/format/ParaFormat.h"

class CDC;

// Turns twips on the page into pixels from the page's edge, and back.
struct RulerScale
{
    int pixelsPerInch = 1; // at the present zoom

    int ToPixels(int twips) const;
    int ToTwips(int pixels) const;
    bool operator==(const RulerScale&) const = default;
};

// The kinds of tab come first, in the order of TabKind.
enum class MarkerKind
{
    LeftTab,
    RightTab,
    CenterTab,
    DecimalTab,
    FirstLine,
    LeftIndent,
    RightIndent,
    LeftIndentBox, // takes the first line along
};

// Draws a marker with the middle of its top edge at the point.
void DrawRulerMarker(CDC& dc, MarkerKind kind, CPoint top);

// One marker of the horizontal ruler.
struct CRulerMarker
{
    MarkerKind kind = MarkerKind::LeftTab;
    int position = 0; // twips from the page's left edge; a tab at 0 is unused

    bool IsTab() const { return kind <= MarkerKind::DecimalTab; }
    bool IsUnused() const { return IsTab() && position == 0; }
    // In pixels from the ruler's drawing origin.
    CRect GetRect(RulerScale scale) const;
    void Draw(CDC& dc, RulerScale scale) const;
    bool operator==(const CRulerMarker&) const = default;
};

// The indents and tab stops of one paragraph, as markers that can be dragged. A marker is named by its index.
class CRulerMarkers
{
public:
    // The text area's edges are in twips from the page's left edge.
    CRulerMarkers(const RulerParaInfo& paragraph, int textLeft, int textRight);

    // A tab that lies on the text's left edge, or on another tab, is left out.
    RulerParaInfo ToRulerInfo() const;

    std::optional<int> HitTest(CPoint point, RulerScale scale) const;
    // Nothing when all tabs are in use.
    std::optional<int> AddTab(TabKind kind);
    int GetPosition(int index) const { return m_markers[index].position; }
    // As near to the position as the text area and the other markers allow.
    void TrackPos(int index, int position);

    void DrawTabs(CDC& dc, RulerScale scale) const;
    void DrawIndents(CDC& dc, RulerScale scale) const;

    bool operator==(const CRulerMarkers&) const = default;

private:
    // In the order in which they are hit.
    enum Slot
    {
        kLeftBox,
        kLeftIndent,
        kFirstLine,
        kRightIndent,
        kFirstTab
    };

    void SetLeftIndent(int position) { m_markers[kLeftBox].position = m_markers[kLeftIndent].position = position; }
    std::span<const CRulerMarker> GetTabs() const { return std::span(m_markers).subspan(kFirstTab); }

    std::array<CRulerMarker, kFirstTab + kMaxTabs> m_markers;
    int m_textLeft;
    int m_textRight;
    int m_defaultTabStep;
};
