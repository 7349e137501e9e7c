// Switching between pages and the one web page that is as wide as the window.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/flow/Relayout.h"
#include "model/page/PageArray.h"
#include "ui/frame/MainFrame.h"

namespace
{

constexpr int kFullSizeZoomStep = 1;
constexpr int kScrollBarAllowance = 17; // pixels

int GetFittedWebWidth(const CCmdEngine& engine, const CTavoView& view)
{
    const CTavoWordDoc& doc = engine.GetDocument();
    int pixels = view.GetClientRect().Width();
    // A view that fills the frame shows no scroll bar yet, and the text must not wrap anew when one comes.
    if (doc.GetMainFrame() && doc.GetMainFrame()->GetClientRect().Width() == pixels)
        pixels -= kScrollBarAllowance;

    const int width = engine.PixelsToTwipsX(pixels) - 2 * kPageBorder;
    return doc.GetCustomerCode() == CustomerCode::Edition1 ? width : std::max(width, engine.GetMaxFloatingFrameWidth());
}

void HandOverText(const CPageArray& from, const CPageArray& to)
{
    if (!from.IsEmpty() && !to.IsEmpty())
        from.GetPage(1)->MoveTextTo(*to.GetPage(1));
}

} // namespace

bool CCmdEngine::SetWebMode(bool web)
{
    if (!pDoc)
        return false;
    if (web == pDoc->IsWebLayout())
        return true;

    pCaret->Hide();
    {
        g_bRedrawSuspended = true;
        const CScopeGuard resumeRedraw([] { g_bRedrawSuspended = false; });
        SwitchLayout(web);
    }
    pCaret->Show();
    if (pView)
        pView->KeepInSight();
    return true;
}

void CCmdEngine::SwitchLayout(bool web)
{
    nCurPage = 0;
    g_ptLastPress = {};
    // Laying the text out changes the view state, which still is that of the layout that is left.
    const LayoutView left = m_shown;

    pDoc->SetFlag(DF_WEB_LAYOUT, web);
    if (web)
    {
        // The web page measures its text at the zoom that it shows it at, full size with a view; measured at the
        // zoom that the pages were left at, its spaces would keep the rounding of that size.
        m_shown.nZoom = pView ? kFullZoom : savedLayout.nZoom;
        HandOverText(pDoc->GetBodyPages(), pDoc->GetWebPages());
    }
    else
    {
        LayoutPagePositions(pDoc->GetBodyPages());
        HandOverText(pDoc->GetWebPages(), pDoc->GetBodyPages());
        // A page's percentages were taken of the window; the paper is narrower or wider.
        pDoc->RefitPercentFrames();
    }

    m_shown = std::exchange(savedLayout, left);
    LayoutPagePositions(pDoc->GetActivePages());
    UpdateScrollExtent();
    if (!pView)
        return;

    if (web)
    {
        pView->SetZoomStep(kFullSizeZoomStep);
        m_shown.nZoom = pView->GetZoom();
        FitWebPageWidth(true);
    }
    else
    {
        pView->StoreZoom(m_shown.nZoom, pView->GetBaseZoom());
    }
    pView->Invalidate();
}

void CCmdEngine::FitWebPageWidth(bool fit)
{
    if (!pDoc || !pDoc->IsWebLayout() || g_bRelayoutRunning)
        return;
    CPage* page = pDoc->GetWebPages().GetPage(1);
    if (!page)
        return;

    // A window that is too narrow for the margins, as one is before it gets its size, leaves the page as it is.
    const int width = fit && pView ? GetFittedWebWidth(*this, *pView) : kA4Size.cx;
    CColumnSet& columns = page->GetColumns();
    if (width == page->GetPaperWidth() || width <= columns.leftMargin + columns.rightMargin)
    {
        UpdateScrollExtent();
        return;
    }

    pCaret->Hide();
    page->GetSetup().paperWidth = width;
    columns.SetMargins(page->GetSetup(), columns.GetMargins());
    RebuildPageBodyFrames(*page);
    LayoutPagePositions(pDoc->GetWebPages());
    UpdateScrollExtent();
    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutRange(*pDoc, page->GetFirstLine());
    }

    pCaret->Show();
    if (pView)
    {
        pView->Invalidate();
        pView->RefreshZoomAndScrollBars();
    }
}
