// The scroll bars count in twips, and their positions are the engine's scroll origin. Between two updates of the bars
// the paint origin stays, and what has been scrolled is held in the viewport offset: so a small scroll moves pixels.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "resources/ids/ViewIds.h"
#include "ui/frame/MainFrame.h"

namespace
{
constexpr int kScrollGrid = 8;          // pixels
constexpr int kMaxCoordinate = 0x7FFF;  // what every graphics driver can address
constexpr int kPagesInReach = 5;        // how many pages from the paint origin drawing may touch
constexpr int kWebPageReach = 16838;    // twips that stand for the height of the endless web page
constexpr int kPageScrollOverlap = 200; // twips that stay in sight when a whole window is scrolled
constexpr int kPageTipPadding = 2;      // pixels

LONG& Along(int bar, CPoint& point)
{
    return bar == SB_HORZ ? point.x : point.y;
}

int Along(int bar, const CPoint& point)
{
    return bar == SB_HORZ ? point.x : point.y;
}

int Along(int bar, CSize size)
{
    return bar == SB_HORZ ? size.cx : size.cy;
}

CSize MakeStep(int bar, int pixels)
{
    return bar == SB_HORZ ? CSize(pixels, 0) : CSize(0, pixels);
}

int ToPixels(const CCmdEngine& engine, int bar, int twips)
{
    return bar == SB_HORZ ? engine.TwipsToPixelsX(twips) : engine.TwipsToPixelsY(twips);
}

int ToTwips(const CCmdEngine& engine, int bar, int pixels)
{
    return bar == SB_HORZ ? engine.PixelsToTwipsX(pixels) : engine.PixelsToTwipsY(pixels);
}

// Downwards, but never to nothing.
int SnapToScrollGrid(int pixels)
{
    const int snapped = pixels - (pixels % kScrollGrid + kScrollGrid) % kScrollGrid;
    return pixels > 0 ? std::max(snapped, kScrollGrid) : snapped;
}

SCROLLINFO MakeScrollInfo(int minimum, int maximum, int page, int position)
{
    return {sizeof(SCROLLINFO), SIF_ALL, minimum, maximum, static_cast<UINT>(std::max(page, 0)), position, 0};
}

// In pixels from the bar's start; nothing when the system cannot tell.
std::optional<int> GetThumbStart(const CWindow& window, int bar)
{
    SCROLLBARINFO info{sizeof info};
    if (!::GetScrollBarInfo(window, bar == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL, &info))
        return std::nullopt;
    return info.xyThumbTop;
}

// The flat scroll bars of the common controls, found when the control starts: some import libraries lack them, and a
// system without them gets the ordinary bars, which take the same calls.
struct FlatScrollBars
{
    BOOL(WINAPI* initialize)(HWND) = nullptr;
    int(WINAPI* getPos)(HWND, int) = nullptr;
    int(WINAPI* setPos)(HWND, int, int, BOOL) = nullptr;
    BOOL(WINAPI* getInfo)(HWND, int, LPSCROLLINFO) = nullptr;
    int(WINAPI* setInfo)(HWND, int, LPSCROLLINFO, BOOL) = nullptr;
    BOOL(WINAPI* show)(HWND, int, BOOL) = nullptr;
    BOOL(WINAPI* enable)(HWND, int, UINT) = nullptr;
    BOOL(WINAPI* getProp)(HWND, int, LPINT) = nullptr;
    BOOL(WINAPI* setProp)(HWND, UINT, INT_PTR, BOOL) = nullptr;
};

template <typename Function>
void Find(HMODULE library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}

const FlatScrollBars& GetFlatScrollBars()
{
    static const FlatScrollBars bars = [] {
        FlatScrollBars found;
        HMODULE library = ::GetModuleHandleW(L"comctl32.dll");
        if (!library)
            library = ::LoadLibraryW(L"comctl32.dll");
        if (!library)
            return found;
        Find(library, "InitializeFlatSB", found.initialize);
        Find(library, "FlatSB_GetScrollPos", found.getPos);
        Find(library, "FlatSB_SetScrollPos", found.setPos);
        Find(library, "FlatSB_GetScrollInfo", found.getInfo);
        Find(library, "FlatSB_SetScrollInfo", found.setInfo);
        Find(library, "FlatSB_ShowScrollBar", found.show);
        Find(library, "FlatSB_EnableScrollBar", found.enable);
        Find(library, "FlatSB_GetScrollProp", found.getProp);
        Find(library, "FlatSB_SetScrollProp", found.setProp);
        // Half a set would leave the bars answering two masters.
        if (!found.initialize || !found.getPos || !found.setPos || !found.getInfo || !found.setInfo || !found.show ||
            !found.enable || !found.getProp || !found.setProp)
            return FlatScrollBars{};
        return found;
    }();
    return bars;
}
} // namespace

void CTavoView::MakeScrollBarsFlat()
{
    if (const auto& flat = GetFlatScrollBars(); flat.initialize)
        flat.initialize(*this);
    // A colour that the host gave before the bars were flat.
    if (m_scrollBarColour != CLR_DEFAULT)
        SetScrollBarColour(m_scrollBarColour);
}

int CTavoView::GetScrollPos(int bar) const
{
    const auto& flat = GetFlatScrollBars();
    return flat.getPos ? flat.getPos(*this, bar) : ::GetScrollPos(*this, bar);
}

int CTavoView::SetScrollPos(int bar, int position, bool redraw) const
{
    const auto& flat = GetFlatScrollBars();
    return flat.setPos ? flat.setPos(*this, bar, position, redraw) : ::SetScrollPos(*this, bar, position, redraw);
}

SCROLLINFO CTavoView::GetScrollInfo(int bar) const
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (const auto& flat = GetFlatScrollBars(); flat.getInfo)
        flat.getInfo(*this, bar, &info);
    else
        ::GetScrollInfo(*this, bar, &info);
    return info;
}

void CTavoView::SetScrollInfo(int bar, SCROLLINFO info, bool redraw) const
{
    info.cbSize = sizeof info;
    if (const auto& flat = GetFlatScrollBars(); flat.setInfo)
        flat.setInfo(*this, bar, &info, redraw);
    else
        ::SetScrollInfo(*this, bar, &info, redraw);
}

int CTavoView::GetScrollLimit(int bar) const
{
    return GetScrollLimitOf(GetScrollInfo(bar));
}

void CTavoView::ShowScrollBar(int bar, bool show) const
{
    if (const auto& flat = GetFlatScrollBars(); flat.show)
        flat.show(*this, bar, show);
    else
        ::ShowScrollBar(*this, bar, show);
}

void CTavoView::EnableScrollBar(int bar, UINT arrows) const
{
    if (const auto& flat = GetFlatScrollBars(); flat.enable)
        flat.enable(*this, bar, arrows);
    else
        ::EnableScrollBar(*this, bar, arrows);
}

void CTavoView::SetScrollBarColour(COLORREF colour)
{
    m_scrollBarColour = colour;
    if (const auto& flat = GetFlatScrollBars(); flat.setProp)
    {
        flat.setProp(*this, WSB_PROP_HBKGCOLOR, colour, TRUE);
        flat.setProp(*this, WSB_PROP_VBKGCOLOR, colour, TRUE);
    }
}

COLORREF CTavoView::GetScrollBarColour() const
{
    // Ordinary bars keep no colour: the host then reads back what it set.
    int colour = 0;
    if (const auto& flat = GetFlatScrollBars(); flat.getProp && flat.getProp(*this, WSB_PROP_HBKGCOLOR, &colour))
        return static_cast<COLORREF>(colour);
    return m_scrollBarColour;
}

// Drawing a scroll bar costs more than all the rest of a small scroll, and in a long document a small scroll seldom
// moves the thumb by a whole pixel: the bar is drawn again only when its thumb moves.
void CTavoView::MoveScrollThumb(int bar, int position) const
{
    const std::optional<int> before = GetThumbStart(*this, bar);
    const int old = SetScrollPos(bar, position, false);
    // Only an ordinary bar tells where its thumb is drawn; flat bars of their own are always drawn again.
    const bool ordinary = ::GetScrollPos(*this, bar) == position;
    const std::optional<int> after = GetThumbStart(*this, bar);
    if (ordinary && before && after && *before == *after)
        return;
    SetScrollPos(bar, old, false);
    SetScrollPos(bar, position, true);
}

std::optional<CRect> CTavoView::GetConfiningRect() const
{
    if (m_pWordDoc->GetCustomerCode() != CustomerCode::Edition10 || m_pWordDoc->IsWebLayout() ||
        (m_bPreview && m_bMagnifier))
        return std::nullopt;
    const CPage* page = m_pWordDoc->GetActivePages().GetPage(1);
    if (!page || (m_pEngine->GetViewOptions().GetZoomFit() != ZoomFitMode::TextWidth && m_nZoom != kDefaultZoom))
        return std::nullopt;
    return page->GetBodyRect() + m_pEngine->GetPagePos(1) - CSize(kPageBorder, kPageBorder);
}

// Gives the lowest positions of the scroll bars.
CPoint CTavoView::ConfineOrigin()
{
    const std::optional<CRect> body = GetConfiningRect();
    if (!body)
        return {};
    const CPoint origin = m_pEngine->GetOrigin();
    if (origin.y < body->top)
        m_pEngine->SetOrgY(body->top);
    if (origin.x > 0 && origin.x < body->left && body->Width() > m_pEngine->GetClientSizeInTwips().cx)
        m_pEngine->SetOrgX(body->left);
    return body->TopLeft();
}

void CTavoView::UpdateScrollBars(ScrollBars which)
{
    if (g_bRedrawSuspended || g_bScrollBarsFrozen || !m_pEngine || GetClientRect().IsRectEmpty())
        return;

    CCaret& caret = GetCaret();
    if (caret.IsInsertionPoint())
        caret.Hide();
    const CPoint shownOrigin = DocToDevicePoint({});
    const CPoint oldPaintOrigin = m_pEngine->GetPaintOrigin();

    const CPoint minimum = ConfineOrigin();
    if (which != ScrollBars::Vertical)
        UpdateHorizontalBar(minimum.x);
    if (which != ScrollBars::Horizontal)
        UpdateVerticalBar(minimum.y);

    const CPoint origin = m_pEngine->GetOrigin();
    m_pEngine->SetPaintOrigin(CPoint(std::max<int>(origin.x, 0), std::max<int>(origin.y, 0)));
    m_ptViewportOffset = {};
    m_pEngine->UpdateVisiblePageRange();
    // Pixels that were drawn from another paint origin may have been rounded the other way.
    if (m_pEngine->GetPaintOrigin() != oldPaintOrigin || DocToDevicePoint({}) != shownOrigin)
        Invalidate();
    if (caret.IsInsertionPoint())
        caret.Show();
}

void CTavoView::UpdateHorizontalBar(int minimum)
{
    const int width = m_pEngine->GetExtent().cx;
    const bool fitsText = m_pEngine->GetViewOptions().GetZoomFit() == ZoomFitMode::TextWidth;
    const int page = fitsText ? width : m_pEngine->GetClientSizeInTwips().cx + 1;
    SetScrollInfo(SB_HORZ, MakeScrollInfo(minimum, width, page, m_pEngine->GetOrigin().x));
}

void CTavoView::UpdateVerticalBar(int minimum)
{
    const CustomerCode customer = m_pWordDoc->GetCustomerCode();
    const bool growsWithText = m_pWordDoc->IsWebLayout() || customer == CustomerCode::Edition7;
    if (growsWithText)
        ReportScrollMaxHeight(m_pEngine->GetExtent().cy - minimum + 1);

    // Only now, since the host may have answered by sizing the control.
    const int height = m_pEngine->GetExtent().cy;
    const int page = m_pEngine->GetClientSizeInTwips().cy;
    SCROLLINFO info = MakeScrollInfo(minimum, height, page, m_pEngine->GetOrigin().y);
    const bool keepsBar = growsWithText && customer != CustomerCode::Edition6 && customer != CustomerCode::Edition7;
    if (keepsBar && height - minimum < page)
        info.fMask |= SIF_DISABLENOSCROLL;
    else if (keepsBar || !growsWithText)
        EnableScrollBar(SB_VERT, ESB_ENABLE_BOTH);
    SetScrollInfo(SB_VERT, info);
    if (info.fMask & SIF_DISABLENOSCROLL && g_scrollBarOverrides.showVertical.value_or(true))
        ShowScrollBar(SB_VERT);
}

void CTavoView::ReportScrollMaxHeight(int range)
{
    const int barsHeight = m_pFrame->GetClientRect().Height() - GetClientRect().Height();
    const int height = m_pEngine->TwipsToPixelsY(range) + barsHeight;
    if (std::exchange(m_scrollMaxHeight, height) != height)
        m_pControl->FireScrollMaxHeightChanged(height);
}

void CTavoView::ApplyScrollBarOverrides()
{
    const auto apply = [this](int bar, std::optional<bool> show) {
        if (!show)
            return;
        ShowScrollBar(bar, *show);
        Invalidate();
    };
    apply(SB_HORZ, g_scrollBarOverrides.showHorizontal);
    apply(SB_VERT, g_scrollBarOverrides.showVertical);
}

void CTavoView::RefreshZoomAndScrollBars(FreshView fresh)
{
    ApplyScrollBarOverrides();
    if (const ZoomFitMode fit = m_pEngine->GetViewOptions().GetZoomFit(); fit != ZoomFitMode::Fixed)
        SetZoom(GetFitZoom(fit));
    // Pages laid while the view was not drawn, as an open lays them, left the extent as it was.
    m_pEngine->UpdateScrollExtent();
    m_pEngine->ClampOrigin();
    m_pEngine->UpdateVisiblePageRange();

    // A document opens with the top margin of its first page scrolled away.
    const CLine* first = m_pWordDoc->GetFirstLine();
    if (fresh == FreshView::Yes && first && m_pEngine->GetOrigin().y == 0 && !m_pWordDoc->IsWebLayout())
        m_pEngine->SetOrgY(first->GetFrame()->GetRect().top);
    UpdateScrollBars();
}

bool CTavoView::OnScrollBy(CSize amount, bool doScroll)
{
    if (g_bRedrawSuspended)
        return false;
    if (!doScroll)
        return true;
    const bool fitsText = m_pEngine->GetViewOptions().GetZoomFit() == ZoomFitMode::TextWidth && !m_bPreview;
    if (fitsText || GetScrollLimit(SB_HORZ) == 0)
        amount.cx = 0;

    const AxisScroll across = ScrollAxis(SB_HORZ, SnapToScrollGrid(amount.cx));
    const AxisScroll down = ScrollAxis(SB_VERT, SnapToScrollGrid(amount.cy));
    if (amount != CSize())
        m_pEngine->UpdateVisiblePageRange();

    CCaret& caret = GetCaret();
    if (across.repaint || down.repaint)
    {
        caret.Hide();
        RedrawWindow();
        caret.Show();
        if (down.wasPastEnd)
            m_pEngine->ScrollToCaret();
    }
    else if (across.pixels != 0 || down.pixels != 0)
    {
        ScrollWindow(-across.pixels, -down.pixels);
    }
    UpdateWindow();
    return true;
}

CTavoView::AxisScroll CTavoView::ScrollAxis(int bar, int pixels)
{
    if (pixels == 0)
        return {};

    const int limit = std::max(GetScrollLimit(bar), 0);
    const int origin = Along(bar, m_pEngine->GetOrigin());
    const bool wasPastEnd = bar == SB_VERT && origin > limit;
    const std::optional<CRect> body = GetConfiningRect();
    const int minimum = body ? std::clamp(Along(bar, body->TopLeft()), 0, limit) : 0;
    const int64_t wanted = int64_t{wasPastEnd ? limit : origin} + ToTwips(*m_pEngine, bar, pixels);
    const int position = static_cast<int>(std::clamp<int64_t>(wanted, minimum, limit));
    if (position == GetScrollPos(bar) && !wasPastEnd)
        return {};

    // At either end the content moves just as far as that end.
    CPoint paintOrigin = m_pEngine->GetPaintOrigin();
    LONG& offset = Along(bar, m_ptViewportOffset);
    if (position != wanted)
        pixels = offset + ToPixels(*m_pEngine, bar, position - Along(bar, paintOrigin));
    offset -= pixels;

    const bool repaint = wasPastEnd || NeedsNewPaintOrigin(bar);
    if (repaint)
    {
        Along(bar, paintOrigin) = position;
        m_pEngine->SetPaintOrigin(paintOrigin);
        offset = 0;
    }
    MoveScrollThumb(bar, position);
    if (bar == SB_HORZ)
        m_pEngine->SetOrgX(position);
    else
        m_pEngine->SetOrgY(position);
    return {pixels, repaint, wasPastEnd};
}

bool CTavoView::NeedsNewPaintOrigin(int bar) const
{
    int pageLength = 0;
    for (const int number : {m_pEngine->GetFirstVisiblePage(), m_pEngine->GetLastVisiblePage()})
    {
        const CPage* page = m_pWordDoc->GetActivePages().GetPage(number);
        if (!page)
            return true;
        pageLength = std::max(pageLength, Along(bar, page->GetPaperSize()));
    }
    if (bar == SB_VERT && m_pWordDoc->IsWebLayout())
        pageLength = kWebPageReach;

    const int64_t reach = int64_t{kPagesInReach} * ToPixels(*m_pEngine, bar, pageLength + kPageGap);
    return reach + std::abs(Along(bar, m_ptViewportOffset)) + Along(bar, GetClientRect().Size()) > kMaxCoordinate;
}

bool CTavoView::ScrollRectIntoView(const CRect& rect)
{
    const CRect client = DeviceToDocRect(GetClientRect());
    if (rect.Intersects(client))
        return false;

    const CPoint centre = client.CenterPoint();
    const bool insideX = rect.left >= client.left && rect.left <= client.right;
    const bool insideY = rect.top >= client.top && rect.top <= client.bottom;
    OnScrollBy(CSize(insideX ? 0 : rect.left - centre.x, insideY ? 0 : rect.top - centre.y));
    return true;
}

void CTavoView::ScrollByCode(int bar, UINT code)
{
    const int dpi = bar == SB_HORZ ? m_pEngine->GetDpiX() : m_pEngine->GetDpiY();
    int pixels = 0;
    if (code == SB_LINEUP || code == SB_LINEDOWN)
        pixels = bar == SB_HORZ ? dpi / 2 : dpi;
    else if (code == SB_PAGEUP || code == SB_PAGEDOWN)
        pixels = std::max(Along(bar, GetClientRect().Size()) - TwipsToPixels(kPageScrollOverlap, dpi), 1);

    const bool back = code == SB_LINEUP || code == SB_PAGEUP;
    if (pixels != 0 && GetScrollPos(bar) != (back ? 0 : GetScrollInfo(bar).nMax))
        OnScrollBy(MakeStep(bar, back ? -pixels : pixels));
}

bool CTavoView::ScrollToNearPosition(int bar, int position)
{
    const int pixels = ToPixels(*m_pEngine, bar, position - Along(bar, m_pEngine->GetOrigin()));
    if (std::abs(pixels) >= Along(bar, GetClientRect().Size()))
        return false;
    if (pixels == 0)
        SetScrollPos(bar, position);
    else
        OnScrollBy(MakeStep(bar, pixels));
    return true;
}

// The document follows a thumb only when it is released.
void CTavoView::OnHScroll(UINT code, int, CWindow)
{
    if (code != SB_THUMBPOSITION)
    {
        ScrollByCode(SB_HORZ, code);
        return;
    }
    const int position = GetScrollInfo(SB_HORZ).nTrackPos;
    if (ScrollToNearPosition(SB_HORZ, position))
        return;
    m_pEngine->SetOrgX(position);
    UpdateScrollBars();
    RedrawWindow();
}

void CTavoView::OnVScroll(UINT code, int, CWindow)
{
    if (code != SB_THUMBTRACK && code != SB_THUMBPOSITION)
    {
        ScrollByCode(SB_VERT, code);
        return;
    }
    const int position = GetScrollInfo(SB_VERT).nTrackPos;
    const int page = GetPageAtPosition(position);
    if (code == SB_THUMBTRACK)
    {
        if (page != m_pageTipPage && m_pWordDoc->GetActivePages().GetCount() > 1)
            ShowPageTip(page);
        return;
    }
    HidePageTip();
    if (!ScrollToNearPosition(SB_VERT, position))
        JumpToVerticalPosition(position, page);
}

// A jump to another page lands on its top.
void CTavoView::JumpToVerticalPosition(int position, int page)
{
    m_pEngine->PushBackPosition();
    const bool reachesEnd = position + m_pEngine->GetClientSizeInTwips().cy >= m_pEngine->GetExtent().cy;
    if (page != m_pEngine->GetFirstVisiblePage() && !reachesEnd)
        position = m_pEngine->GetPageY(page) - kPageBorder;
    m_pEngine->SetOrgY(position);
    UpdateScrollBars();
    m_pEngine->RelayoutPendingPages(m_pEngine->GetLastVisiblePage());
    RedrawWindow();
}

int CTavoView::GetPageAtPosition(int position) const
{
    for (const auto& page : m_pWordDoc->GetActivePages())
    {
        if (m_pEngine->GetPageY(page->GetNumber()) + page->GetPaperHeight() > position)
            return page->GetNumber();
    }
    return 1;
}

void CTavoView::ShowPageTip(int page)
{
    const CString number = m_pWordDoc->FormatPageNumber(page);
    const CString text = LoadText(IDS_PAGE_TIP) + (number.IsEmpty() ? CString(L"0") : number) + L"  ";
    CClientDC dc(*this);
    const CScopedSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
    const CSize size = dc.GetTextExtent(text);

    if (m_pageTipRect.IsRectEmpty())
    {
        const int right = ScreenToClient(GetWindowRect()).right - 2 * GetSystemMetrics(SM_CXVSCROLL);
        const int top = ScreenToClient(GetCursorPosition()).y;
        m_pageTipRect = CRect(right, top, right, top + size.cy);
    }
    const int previousLeft = std::exchange(m_pageTipRect.left, m_pageTipRect.right - size.cx);
    m_pageTipPage = page;

    const CRect box = m_pageTipRect.Inflated(kPageTipPadding, kPageTipPadding);
    if (previousLeft < m_pageTipRect.left)
    {
        InvalidateRect(CRect(previousLeft - kPageTipPadding, box.top, box.left, box.bottom));
        UpdateWindow();
    }
    const CScopedSelect brush(dc, GetSysColorBrush(COLOR_INFOBK));
    dc.Rectangle(box);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(m_pageTipRect.left, m_pageTipRect.top, text);
}

void CTavoView::HidePageTip()
{
    m_pageTipPage = 0;
    if (m_pageTipRect.IsRectEmpty())
        return;
    InvalidateRect(std::exchange(m_pageTipRect, {}).Inflated(kPageTipPadding, kPageTipPadding));
    UpdateWindow();
}

bool CTavoView::OnMouseWheel(UINT flags, int delta, CPoint)
{
    if (flags & MK_CONTROL)
        delta > 0 ? OnZoomIn() : OnZoomOut();
    else if (!(flags & MK_SHIFT))
        OnScrollBy(CSize(0, -delta));
    return true;
}
