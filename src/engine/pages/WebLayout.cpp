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
    if (!m_doc)
        return false;
    if (web == m_doc->IsWebLayout())
        return true;

    m_caret->Hide();
    {
        g_bRedrawSuspended = true;
        const CScopeGuard resumeRedraw([] { g_bRedrawSuspended = false; });
        SwitchLayout(web);
    }
    m_caret->Show();
    if (m_view)
        m_view->RecentreAfterZoom();
    return true;
}

void CCmdEngine::SwitchLayout(bool web)
{
    m_currentPage = 0;
    g_ptLastPress = {};
    // Laying the text out changes the view state, which still is that of the layout that is left.
    const LayoutView left = m_shown;

    m_doc->SetFlag(DF_WEB_LAYOUT, web);
    if (web)
    {
        HandOverText(m_doc->GetBodyPages(), m_doc->GetWebPages());
    }
    else
    {
        LayoutPagePositions(m_doc->GetBodyPages());
        HandOverText(m_doc->GetWebPages(), m_doc->GetBodyPages());
    }

    m_shown = std::exchange(m_savedLayout, left);
    LayoutPagePositions(m_doc->GetActivePages());
    UpdateScrollExtent();
    if (!m_view)
        return;

    if (web)
    {
        m_view->SetZoomStep(kFullSizeZoomStep);
        m_shown.zoom = m_view->GetZoom();
        FitWebPageWidth(true);
    }
    else
    {
        m_view->StoreZoom(m_shown.zoom, m_view->GetBaseZoom());
    }
    m_view->Invalidate();
}

void CCmdEngine::FitWebPageWidth(bool fit)
{
    if (!m_doc || !m_doc->IsWebLayout() || g_bRelayoutRunning)
        return;
    CPage* page = m_doc->GetWebPages().GetPage(1);
    if (!page)
        return;

    // A window that is too narrow for the margins, as one is before it gets its size, leaves the page as it is.
    const int width = fit && m_view ? GetFittedWebWidth(*this, *m_view) : kA4Size.cx;
    CColumnSet& columns = page->GetColumns();
    if (width == page->GetPaperWidth() || width <= columns.leftMargin + columns.rightMargin)
    {
        UpdateScrollExtent();
        return;
    }

    m_caret->Hide();
    page->GetSetup().paperWidth = width;
    columns.SetMargins(page->GetSetup(), columns.GetMargins());
    RebuildPageBodyFrames(*page);
    LayoutPagePositions(m_doc->GetWebPages());
    UpdateScrollExtent();
    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutRange(*m_doc, page->GetFirstLine());
    }

    m_caret->Show();
    if (m_view)
    {
        m_view->Invalidate();
        m_view->RefreshZoomAndScrollBars();
    }
}
