#include "framework/window/ReBar.h"

#include "framework/core/ScopeGuard.h"

namespace
{
REBARBANDINFOW DescribeBand(UINT mask)
{
    REBARBANDINFOW band{};
    band.cbSize = REBARBANDINFOW_V6_SIZE;
    band.fMask = mask;
    return band;
}
} // namespace

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_NOTIFY_REFLECT(RBN_HEIGHTCHANGE, OnHeightChange)
END_MESSAGE_MAP()

bool CReBar::Create(CWindow parent, DWORD controlStyle, DWORD style, int id)
{
    controlStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE | RBS_VARHEIGHT;
    return CreateBar(REBARCLASSNAMEW, style, controlStyle, parent, id);
}

bool CReBar::AddBar(CControlBar& bar, DWORD bandStyle)
{
    const CScopedValue inLayout(m_inLayout, true);
    const CSize size = bar.CalcFixedLayout(false, true);
    REBARBANDINFOW band = DescribeBand(RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE);
    band.fStyle = bandStyle | (bar.IsVisible() ? 0 : RBBS_HIDDEN);
    band.hwndChild = bar;
    band.cxMinChild = size.cx;
    band.cyMinChild = size.cy;
    return SendMessage(RB_INSERTBANDW, -1, &band);
}

REBARBANDINFOW CReBar::GetBandInfo(int band) const
{
    REBARBANDINFOW info = DescribeBand(RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE);
    SendMessage(RB_GETBANDINFOW, band, &info);
    return info;
}

CRect CReBar::GetBandRect(int band) const
{
    CRect rect;
    SendMessage(RB_GETRECT, band, &rect);
    return rect;
}

// Shows and hides the bands as their bars are; true when that changed anything.
bool CReBar::SynchronizeBands()
{
    const CScopedValue inLayout(m_inLayout, true);
    // Every change of a band lays out all the bars, so their states are taken first.
    std::vector<bool> wanted;
    for (int band = 0; band < GetBandCount(); ++band)
        wanted.push_back((GetBandChild(band).GetStyle() & WS_VISIBLE) != 0);

    bool changed = false;
    for (int band = 0; band < GetBandCount(); ++band)
    {
        if (wanted[band] == IsBandVisible(band))
            continue;
        SendMessage(RB_SHOWBAND, band, wanted[band]);
        changed = true;
    }
    return changed;
}

CSize CReBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    SynchronizeBands();
    CRect bands;
    for (int band = 0; band < GetBandCount(); ++band)
    {
        if (IsBandVisible(band))
            bands |= CRect(0, 0, std::max<int>(GetBandRect(band).right, 1), GetBandRect(band).bottom);
    }
    const CSize own = bands.IsRectEmpty() ? CSize() : AddBorders(bands.Size());
    const CSize stretched = CControlBar::CalcFixedLayout(stretch, horizontal);
    return CSize(std::max(own.cx, stretched.cx), std::max(own.cy, stretched.cy));
}

// Catches up with a bar that was shown or hidden without a new layout.
void CReBar::OnUpdateCmdUI(CCmdTarget&, bool)
{
    if (SynchronizeBands())
        GetOwner().SendMessage(WM_RECALCPARENT);
}

void CReBar::OnSizeParent(SizeParentParams& layout)
{
    const CScopedValue inLayout(m_inLayout, true);
    SynchronizeBands();
    // The number of rows depends on the width.
    CRect place = GetRectInParent();
    place.right = place.left + std::max(layout.rect.Width(), 0);
    AfxRepositionWindow(layout, this, place);
    CControlBar::OnSizeParent(layout);
}

void CReBar::OnHeightChange()
{
    if (!m_inLayout)
        GetOwner().PostMessage(WM_RECALCPARENT);
}
