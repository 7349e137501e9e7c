#pragma once

#include "framework/window/ControlBar.h"

// Pane styles.
constexpr UINT SBPS_NORMAL = 0;
constexpr UINT SBPS_NOBORDERS = SBT_NOBORDERS;
constexpr UINT SBPS_POPOUT = SBT_POPOUT;
constexpr UINT SBPS_DISABLED = 0x04000000; // the text is hidden
constexpr UINT SBPS_STRETCH = 0x08000000;  // the pane takes the width that the others leave

// A status bar. Its window text is the text of the message pane, whose id is ID_SEPARATOR. The other panes are
// refreshed by the update handlers of their ids, the bar's own first: Enable shows or hides the text.
class CStatusBar : public CControlBar
{
public:
    bool Create(CWindow parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, int id = AFX_IDW_STATUS_BAR);

    // Each pane starts with the string of its id, and as wide as that. The message pane starts a quarter of the screen
    // wide, and stretches when it is the first.
    void SetIndicators(std::span<const UINT> ids);

    // -1 when there is no such pane.
    int CommandToIndex(UINT id) const;
    // The width is that of the text area, in pixels.
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const { return m_panes.at(index).style; }
    void SetPaneStyle(int index, UINT style);
    const CString& GetPaneText(int index) const { return m_panes.at(index).text; }
    void SetPaneText(int index, const CString& text);
    CRect GetItemRect(int index) const;

    CSize CalcFixedLayout(bool stretch, bool horizontal) override;
    void OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler) override;

protected:
    void OnPaint() override { Default(); }
    void OnSize(UINT type, int width, int height) override;
    void OnNcCalcSize(RECT& rect) override { rect = CalcInsideRect(rect); }
    void OnNcPaint() override { PaintNonClientArea(); }

private:
    struct Pane
    {
        UINT id = ID_SEPARATOR;
        UINT style = SBPS_NORMAL;
        int width = 0;
        CString text;
    };

    void LayOutPanes() const;
    void ShowPane(int index) const;
    CString GetMessageText() const;
    LRESULT OnSetText(WPARAM, LPARAM text);
    LRESULT OnGetText(WPARAM capacity, LPARAM buffer);
    LRESULT OnGetTextLength();

    std::vector<Pane> m_panes;

    DECLARE_MESSAGE_MAP()
};
