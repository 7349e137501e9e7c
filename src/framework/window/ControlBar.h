#pragma once

#include "framework/window/Wnd.h"

// Bar styles. They are passed in the low word of a bar's window style, and kept apart from it.
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_TOOLTIPS = 0x0010; // a toolbar shows what follows the last line break in a command's string
constexpr DWORD CBRS_FLYBY = 0x0020;    // the owner shows the prompt of the button under the mouse
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALL = 0xFFFF;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// The id of a separator among a toolbar's buttons, and of the message pane among a status bar's.
constexpr UINT ID_SEPARATOR = 0;

// A strip along one side of a frame. It takes its place when its parent calls RepositionBars, passes its commands and
// notifications on to its owner (the parent it was created with), and refreshes itself on WM_IDLEUPDATECMDUI.
class CControlBar : public CWnd
{
public:
    // The length of a bar that stretches across its frame.
    static constexpr int kStretchedLength = 32767;

    DWORD GetBarStyle() const { return m_barStyle; }
    void SetBarStyle(DWORD style) { m_barStyle = style & CBRS_ALL; }
    // The space left free inside each edge, in pixels.
    CRect GetBorders() const { return m_borders; }
    void SetBorders(int left, int top, int right, int bottom);
    bool IsHorizontal() const { return (m_barStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0; }
    // By its own style, whether or not its frame shows.
    bool IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }

    // The size that the bar wants.
    virtual CSize CalcFixedLayout(bool stretch, bool horizontal);
    // The rectangle without the bar's border lines and border space.
    [[nodiscard]] CRect CalcInsideRect(CRect rect) const;
    // Asks the target's update handlers for the state of what the bar shows.
    virtual void OnUpdateCmdUI(CCmdTarget&, bool /*disableIfNoHandler*/) {}

protected:
    // Creates the window from a style with bar styles in its low word; controlStyle takes their place.
    bool CreateBar(const wchar_t* className, DWORD style, DWORD controlStyle, CWindow parent, int id);

    // The size of the bar whose inside has this size.
    CSize AddBorders(CSize inside) const;

    // Paints a bar that is not a common control; this one draws the border lines.
    virtual void DoPaint(CDC& dc);
    void DrawBorders(CDC& dc, const CRect& rect) const;
    // For a bar whose borders are its non-client area: erases them and draws the lines.
    void PaintNonClientArea();

    void OnPaint() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual void OnSizeParent(SizeParentParams& layout);

private:
    void OnSizeParentMessage(WPARAM, LPARAM layout);
    void OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);

    DWORD m_barStyle = 0;
    CRect m_borders;

    DECLARE_MESSAGE_MAP()
};
