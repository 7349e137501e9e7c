// Device contexts, painting and invalidation.

#include "control/CurrentDocScope.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "layout/print/PrintSettings.h"
#include "layout/render/ViewBuffer.h"
#include "model/UpdateHints.h"
#include "model/frame/Frame.h"
#include "model/page/PageArray.h"

namespace
{
constexpr int kFrameRedrawMargin = 3; // pixels
constexpr UINT_PTR kOwedPaintTimer = 1;
constexpr UINT kOwedPaintPollMs = 20;

void CALLBACK PaintWhenResumed(HWND view, UINT, UINT_PTR timer, DWORD)
{
    if (g_bRedrawSuspended)
        return;
    KillTimer(view, timer);
    CWindow(view).Invalidate();
}

CSize AbsoluteSize(const CRect& rect)
{
    return rect.Normalized().Size();
}
} // namespace

// The engine converts twips itself, so a logical unit is always one pixel of the device.
void CTavoView::OnPrepareDC(CDC& dc, CPrintInfo* printInfo)
{
    CView::OnPrepareDC(dc, printInfo);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkColor(GetSysColor(COLOR_WINDOW));
    if (!m_pEngine)
        return;

    const CSize dpi(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    m_pEngine->SetDpi(dpi.cx, dpi.cy);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(dpi);
    dc.SetViewportExt(dpi);
    if (dc.IsPrinting() || m_bExportRender)
    {
        m_pEngine->SetZoom(g_printSettings.zoom > 0 ? g_printSettings.zoom : kDefaultZoom);
        dc.SetViewportOrg(0, 0);
        return;
    }

    m_pEngine->SetZoom(m_nZoom);
    if (!m_pWordDoc->IsWebLayout())
        CentreSmallDocument();
    dc.SetViewportOrg(m_ptViewportOffset);
}

void CTavoView::CentreSmallDocument()
{
    const CSize client = GetClientRect().Size();
    const int width = m_pEngine->TwipsToPixelsX(m_pEngine->GetExtent().cx);
    const int height = m_pEngine->TwipsToPixelsY(m_pEngine->GetExtent().cy);
    if (width < client.cx)
        m_ptViewportOffset.x = (client.cx - width) / 2;
    if (height < client.cy && m_pWordDoc->GetCustomerCode() != CustomerCode::Edition7)
        m_ptViewportOffset.y = (client.cy - height) / 2;
}

CDC* CTavoView::GetViewDC()
{
    const bool inMemory = g_bRedrawSuspended || !GetSafeHwnd();
    std::unique_ptr<CDC> dc = inMemory ? std::make_unique<CDC>() : std::make_unique<CClientDC>(*this);
    if (inMemory)
        dc->CreateCompatibleDC();
    if (!dc->GetSafeHdc())
        return nullptr;
    if (!inMemory)
        OnPrepareDC(*dc);
    return dc.release();
}

// Each kind of context knows how it is given back.
void CTavoView::ReleaseViewDC(CDC* dc)
{
    delete dc;
}

void CTavoView::OnPaint()
{
    if (g_bRedrawSuspended)
    {
        PostponePaint();
        return;
    }

    CPaintDC paintDC(*this);
    OnPrepareDC(paintDC);
    const CPoint origin = paintDC.GetViewportOrg();
    m_buffer->PrepareForPaint(paintDC, *m_pWordDoc, origin, GetClientRect().Size());

    CDC& bufferDC = m_buffer->GetDC();
    const CRgn clip(paintDC.GetPaintRect());
    bufferDC.SelectClipRgn(clip);
    const CScopeGuard unclip([&] { bufferDC.SelectClipRgn(nullptr); });
    OnDraw(bufferDC);
    m_buffer->CopyToScreen(paintDC);
}

// A window that stays invalid would be sent WM_PAINT without end.
void CTavoView::PostponePaint()
{
    Validate();
    ::SetTimer(*this, kOwedPaintTimer, kOwedPaintPollMs, PaintWhenResumed);
}

// Nothing is erased: the whole window is drawn from the buffer, which is made ready before each painting.
bool CTavoView::OnEraseBkgnd(CDC&)
{
    return true;
}

void CTavoView::OnDraw(CDC& dc)
{
    if (!m_pWordDoc)
        return;

    const CCurrentDocScope current(m_pWordDoc);
    m_pWordDoc->DrawPages(dc);
    if (GetCaret().IsInsertionPoint())
        DrawCompositionUnderlines(dc);
    if (!m_bPrinting && !(m_bPreview && m_bMagnifier))
        m_pEngine->DrawSelectionMarks(dc);
}

void CTavoView::OnUpdate(CView* sender, const CUpdateHint& hint)
{
    if (!m_pEngine)
        return;

    if (const auto* frameHint = dynamic_cast<const CFrameHint*>(&hint))
    {
        if (const CPage* page = frameHint->frame.GetPage())
        {
            const CRect area = m_pEngine->PageToClientRect(*page, frameHint->frame.GetOuterRect(OuterRectMode::Drawn));
            InvalidateDocRect(area.Inflated(kFrameRedrawMargin, kFrameRedrawMargin));
        }
    }
    else if (const auto* pageHint = dynamic_cast<const CPageHint*>(&hint))
    {
        const CRect area = pageHint->area.value_or(CRect(CPoint(), pageHint->page.GetPaperSize()));
        InvalidateDocRect(m_pEngine->PageToClientRect(pageHint->page, area));
    }
    else if (const auto* pagesHint = dynamic_cast<const CPageArrayHint*>(&hint))
        UpdateForPages(*pagesHint);
    else if (const auto* areaHint = dynamic_cast<const CViewAreaHint*>(&hint))
        InvalidateDocRect(areaHint->area);
    else
        CView::OnUpdate(sender, hint);
}

void CTavoView::UpdateForPages(const CPageArrayHint& hint)
{
    if (hint.changes.Has(PageArrayChange::Positions))
    {
        m_pEngine->LayoutPagePositions(hint.pages);
        m_pEngine->UpdateScrollExtent();
    }
    if (hint.changes.Has(PageArrayChange::ScrollRange))
    {
        m_pEngine->ClampOrigin();
        m_pEngine->UpdateVisiblePageRange();
        UpdateScrollBars();
    }
    Invalidate();
}

void CTavoView::InvalidateDocRect(const CRect* rect, bool erase)
{
    if (rect)
        InvalidateRect(DocToDeviceRect(*rect).Inflated(1, 1), erase);
    else
        Invalidate(erase);
}

// Preparing a context is what brings the viewport origin up to date.
CRect CTavoView::DocToDeviceRect(const CRect& rect)
{
    CClientDC dc(*this);
    OnPrepareDC(dc);
    return rect.Normalized() + dc.GetViewportOrg();
}

CRect CTavoView::DeviceToDocRect(const CRect& rect)
{
    return rect - DocToDevicePoint({});
}

CSize CTavoView::DocToDeviceSize(CSize size)
{
    return AbsoluteSize(DocToDeviceRect(CRect(CPoint(), size)));
}

CSize CTavoView::DeviceToDocSize(CSize size)
{
    return AbsoluteSize(DeviceToDocRect(CRect(CPoint(), size)));
}

CPoint CTavoView::DocToDevicePoint(CPoint point)
{
    return DocToDeviceRect(CRect(point, point)).TopLeft();
}

CPoint CTavoView::DeviceToDocPoint(CPoint point)
{
    return DeviceToDocRect(CRect(point, point)).TopLeft();
}
