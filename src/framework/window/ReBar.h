#pragma once

#include "framework/window/ControlBar.h"

// A bar of bands, each holding another bar. A band shows exactly when its bar is visible; the bars keep their owner.
class CReBar : public CControlBar
{
public:
    bool Create(CWindow parent, DWORD controlStyle = RBS_BANDBORDERS,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                int id = AFX_IDW_REBAR);

    // The band is at least as large as the bar's CalcFixedLayout.
    bool AddBar(CControlBar& bar, DWORD bandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);

    int GetBandCount() const { return SendForInt(RB_GETBANDCOUNT); }
    CWindow GetBandChild(int band) const { return GetBandInfo(band).hwndChild; }
    bool IsBandVisible(int band) const { return (GetBandInfo(band).fStyle & RBBS_HIDDEN) == 0; }
    CRect GetBandRect(int band) const;

    CSize CalcFixedLayout(bool stretch, bool horizontal) override;
    void OnUpdateCmdUI(CCmdTarget& target, bool disableIfNoHandler) override;

protected:
    void OnPaint() override { Default(); }
    void OnNcCalcSize(RECT& rect) override { rect = CalcInsideRect(rect); }
    void OnNcPaint() override { PaintNonClientArea(); }
    void OnSizeParent(SizeParentParams& layout) override;

private:
    REBARBANDINFOW GetBandInfo(int band) const;
    bool SynchronizeBands();
    void OnHeightChange();

    bool m_inLayout = false;

    DECLARE_MESSAGE_MAP()
};
