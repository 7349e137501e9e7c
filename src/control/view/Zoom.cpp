// Fixed zoom, the modes that fit it to the window, and the many-pages view.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "layout/measure/LineGeometry.h"
#include "model/frame/FramePtrList.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "model/text/Line.h"
#include "resources/ids/CommandIds.h"
#include "ui/bars/ToolBars.h"
#include "ui/dialogs/DlgThumbnail.h"
#include "ui/frame/MainFrame.h"

namespace
{
constexpr int kZoomSteps[] = {50, 100, 120, 150, 200};
constexpr int kFullSizeStep = 1;
constexpr int kMinFitZoom = 10;
constexpr int kMaxTextWidthZoom = 1440;
constexpr int kMinPagesAcross = 2;
constexpr int kMaxPagesAcross = 15;   // the most that the four bits of the stored view option hold
constexpr int kManyPagesBorder = 120; // twips on every side of every page

// In the order of the zoom box's entries.
constexpr UINT kZoomBoxCommands[] = {ID_ZOOM_PAGE_WIDTH, ID_ZOOM_WHOLE_PAGE, ID_ZOOM_TEXT_WIDTH, ID_ZOOM_50,
                                     ID_ZOOM_100,        ID_ZOOM_120,        ID_ZOOM_150,        ID_ZOOM_200};

// In the order of their commands, of ZoomMode and of the zoom box's first entries.
constexpr ZoomFitMode kFitModes[] = {ZoomFitMode::PageWidth, ZoomFitMode::WholePage, ZoomFitMode::TextWidth};

// The largest percentage at which `length` twips fit in `room` twips. Rounded to the nearest, a page width of 121.6 %
// would be 122 %, at which the page is wider than the window and a scroll bar appears for a pixel or two.
int GetFittingZoom(int room, int length)
{
    return static_cast<int>(int64_t{room} * kFullZoom / length);
}

// The twips that the client area holds at 100 percent.
CSize GetUnzoomedClientSize(CTavoView& view)
{
    const CSize pixels = view.DeviceToDocSize(view.GetClientRect().Size());
    return {PixelsToTwips(pixels.cx, view.GetEngine()->GetDpiX()),
            PixelsToTwips(pixels.cy, view.GetEngine()->GetDpiY())};
}

// From the left edge of the text to its right edge, across both pages of a spread.
int GetTextSpan(const CTavoWordDoc& doc, const CPage& page)
{
    const Bookbinding binding = doc.GetPageNumbering().GetBookbinding();
    const bool isRight = page.GetNumber() % 2 == 0;
    const CPage* left = isRight ? page.GetPrevPage() : &page;
    const CPage* right = isRight ? &page : page.GetNextPage();
    if (binding == Bookbinding::OnePage || binding == Bookbinding::Top || !left || !right)
        return page.GetPaperWidth() - page.GetColumns().leftMargin - page.GetColumns().rightMargin + 2 * kPageBorder;
    return doc.GetEngine().GetExtent().cx - left->GetColumns().leftMargin - right->GetColumns().rightMargin;
}

// -1 for a percentage that is no step.
int GetZoomBoxEntry(ZoomFitMode fit, int zoom)
{
    if (const auto* mode = std::ranges::find(kFitModes, fit); mode != std::end(kFitModes))
        return static_cast<int>(mode - kFitModes);
    const auto* step = std::ranges::find(kZoomSteps, zoom);
    return step == std::end(kZoomSteps) ? -1 : CountOf(kFitModes) + static_cast<int>(step - kZoomSteps);
}
} // namespace

void CTavoView::StoreZoom(int zoom, int baseZoom)
{
    m_nZoom = zoom < 0 ? kDefaultZoom : std::clamp(zoom, kMinZoom, kMaxZoom);
    m_nBaseZoom = baseZoom;
}

bool CTavoView::SetZoom(int zoom, int baseZoom)
{
    if (zoom == m_nZoom && baseZoom == m_nBaseZoom)
        return false;
    StoreZoom(zoom, baseZoom);
    m_pEngine->SetZoom(m_nZoom);
    RecentreAfterZoom();
    return true;
}

void CTavoView::ApplyZoom(int percent, ZoomFitMode mode)
{
    m_pEngine->GetViewOptions().SetZoomFit(mode);
    if (SetZoom(percent))
        UpdateScrollBars();
}

void CTavoView::SetZoomPercent(int percent)
{
    LeaveManyPages();
    ApplyZoom(percent, ZoomFitMode::Fixed);
}

void CTavoView::SetZoomStep(int stepIndex)
{
    if (!IsValidIndex(kZoomSteps, stepIndex))
        return;
    SetZoomPercent(kZoomSteps[stepIndex]);
    if (m_pWordDoc->IsWebLayout())
        m_pEngine->FitWebPageWidth(true);
}

void CTavoView::SetZoomMode(ZoomMode mode)
{
    if (mode == ZoomMode::ManyPages)
    {
        OnZoomManyPages();
    }
    else if (m_pWordDoc->IsWebLayout())
    {
        SetZoomStep(kFullSizeStep);
    }
    else if (IsValidIndex(kFitModes, ToNumber(mode)))
    {
        const ZoomFitMode fit = kFitModes[ToNumber(mode)];
        LeaveManyPages();
        ApplyZoom(GetFitZoom(fit), fit);
    }
}

int CTavoView::GetFitZoom(ZoomFitMode mode)
{
    if (mode == ZoomFitMode::TextWidth)
        return GetTextWidthZoom();
    return mode == ZoomFitMode::PageWidth ? GetPageWidthZoom() : GetWholePageZoom(true);
}

int CTavoView::GetPageWidthZoom()
{
    const int width = m_pEngine->GetExtent().cx;
    if (GetClientRect().IsRectEmpty() || width <= 0)
        return m_nZoom;
    return std::max(GetFittingZoom(GetUnzoomedClientSize(*this).cx, width), kMinFitZoom);
}

int CTavoView::GetWholePageZoom(bool limitByWidth)
{
    const CPage* page = m_pWordDoc->GetActivePages().GetPage(1);
    if (GetClientRect().IsRectEmpty() || !page)
        return m_nZoom;
    const int height = page->GetPaperHeight() + 2 * kPageBorder;
    const int zoom = height > 0 ? MulDiv(GetUnzoomedClientSize(*this).cy, kFullZoom, height) : m_nZoom;
    return std::max(limitByWidth ? std::min(zoom, GetPageWidthZoom()) : zoom, kMinFitZoom);
}

int CTavoView::GetTextWidthZoom()
{
    const CPage* page = m_pWordDoc->GetActivePages().GetPage(m_pEngine->GetFirstVisiblePage());
    const int width = page ? GetTextSpan(*m_pWordDoc, *page) : 0;
    if (GetClientRect().IsRectEmpty() || width <= 0)
        return m_nZoom;
    return std::clamp(MulDiv(GetUnzoomedClientSize(*this).cx, kFullZoom, width), kMinFitZoom, kMaxTextWidthZoom);
}

// The document point of the selected objects, or else of the caret.
std::optional<CPoint> CTavoView::GetPointOfInterest() const
{
    const CFramePtrList& selected = m_pWordDoc->GetSelectedFrames();
    if (const CFrame* first = selected.GetHeadFrame(); first && first->GetPage())
        return selected.GetBoundingRect().TopLeft() + m_pEngine->GetPagePos(first->GetPage()->GetNumber());

    const CCaret& caret = GetCaret();
    if (!caret.IsActive() || !CLine::IsLive(caret.GetLine()) || !caret.GetLine()->GetPage())
        return std::nullopt;
    const int along = GetCharXInLine(*m_pWordDoc, *caret.GetLine(), caret.GetOffset());
    const CLine& line = *caret.GetLine();
    const CFrame& frame = *line.GetFrame();
    const int top = line.GetY() - line.GetAscent();
    const CPoint inFrame = frame.IsVertical() ? CPoint(frame.GetWidth() - top, along) : CPoint(along, top);
    return inFrame + frame.GetRect().TopLeft() + m_pEngine->GetPagePos(line.GetPage()->GetNumber());
}

void CTavoView::RecentreAfterZoom()
{
    const CSize client = m_pEngine->GetClientSizeInTwips();
    CentreOn(GetPointOfInterest().value_or(m_pEngine->GetOrigin() + CSize(client.cx / 2, client.cy / 2)));
    m_pEngine->UpdateVisiblePageRange();
    UpdateScrollBars();
    Invalidate();
}

void CTavoView::KeepInSight()
{
    const std::optional<CPoint> point = GetPointOfInterest();
    m_pEngine->ClampOrigin();
    if (!point || !CRect(m_pEngine->GetOrigin(), m_pEngine->GetClientSizeInTwips()).PtInRect(*point))
        return RecentreAfterZoom();
    m_pEngine->UpdateVisiblePageRange();
    UpdateScrollBars();
    Invalidate();
}

void CTavoView::CentreOn(CPoint point)
{
    const CSize client = DeviceToDocSize(GetClientRect().Size());
    const bool fitsText = m_pEngine->GetViewOptions().GetZoomFit() == ZoomFitMode::TextWidth;
    // The host hears the origin that the view can show, once it is kept within the document.
    m_pEngine->SetOrigin(CPoint(fitsText ? 0 : point.x - m_pEngine->PixelsToTwipsX(client.cx + 1) / 2,
                                point.y - m_pEngine->PixelsToTwipsY(client.cy + 1) / 2));
    m_pEngine->ClampOrigin();
    const CPoint origin = m_pEngine->GetOrigin();
    m_pEngine->FireChangeDocPos(origin.x, origin.y);
}

void CTavoView::ShowManyPages(int pagesAcross)
{
    pagesAcross = std::clamp(pagesAcross, kMinPagesAcross, kMaxPagesAcross);
    CViewOptions& options = m_pEngine->GetViewOptions();
    options.SetOptionBit(ViewOption::ManyPages, true);
    options.SetOptionBit(ViewOption::PagesAcross, pagesAcross);
    options.SetZoomFit(ZoomFitMode::Fixed);
    LayoutManyPages(pagesAcross);
    RecentreAfterZoom();
}

void CTavoView::LeaveManyPages()
{
    if (!HasViewOption(ViewOption::ManyPages))
        return;
    m_pEngine->GetViewOptions().SetOptionBit(ViewOption::ManyPages, false);
    m_pEngine->LayoutPagePositions(m_pWordDoc->GetActivePages());
    m_pEngine->UpdateScrollExtent();
    Invalidate();
}

void CTavoView::LayoutManyPages(int pagesAcross)
{
    const CPageArray& pages = m_pWordDoc->GetActivePages();
    if (pages.IsEmpty())
        return;

    pagesAcross = std::clamp(pagesAcross, kMinPagesAcross, kMaxPagesAcross);
    const double rowWidth = pagesAcross * (pages.GetPage(1)->GetPaperWidth() + 2.0 * kManyPagesBorder);
    StoreZoom(std::max(RoundToInt(GetUnzoomedClientSize(*this).cx / rowWidth * kFullZoom), kMinFitZoom), m_nBaseZoom);
    m_pEngine->SetZoom(m_nZoom);

    int64_t x = kManyPagesBorder;
    int64_t y = kManyPagesBorder;
    int rowHeight = 0;
    for (const auto& page : pages)
    {
        m_pEngine->SetPagePos(page->GetNumber(), SaturateTo<int>(x), SaturateTo<int>(y));
        rowHeight = std::max(rowHeight, page->GetPaperHeight());
        x += page->GetPaperWidth() + 2 * kManyPagesBorder;
        if (page->GetNumber() % pagesAcross == 0)
        {
            x = kManyPagesBorder;
            y += std::exchange(rowHeight, 0) + 2 * kManyPagesBorder;
        }
    }
    m_pEngine->UpdateScrollExtent();
}

void CTavoView::OnZoomFit(UINT commandId)
{
    SetZoomMode(static_cast<ZoomMode>(commandId - ID_ZOOM_PAGE_WIDTH));
}

void CTavoView::OnUpdateZoomFit(CCmdUI& command)
{
    command.SetCheck(m_pEngine->GetViewOptions().GetZoomFit() == kFitModes[command.GetID() - ID_ZOOM_PAGE_WIDTH]);
}

void CTavoView::OnZoomStep(UINT commandId)
{
    SetZoomStep(static_cast<int>(commandId - ID_ZOOM_50));
}

void CTavoView::OnUpdateZoomStep(CCmdUI& command)
{
    command.SetCheck(m_nBaseZoom == kDefaultZoom && m_nZoom == kZoomSteps[command.GetID() - ID_ZOOM_50]);
}

void CTavoView::OnZoomIn()
{
    SetZoomStep(static_cast<int>(std::ranges::upper_bound(kZoomSteps, m_nZoom) - kZoomSteps));
}

// The buttons serve named documents; the keys call the handlers directly.
void CTavoView::OnUpdateZoomInOrOut(CCmdUI& command)
{
    const int limit = command.GetID() == ID_ZOOM_IN ? std::end(kZoomSteps)[-1] : kZoomSteps[0];
    command.Enable(!m_pWordDoc->GetPathName().IsEmpty() && m_nZoom != limit);
}

void CTavoView::OnZoomOut()
{
    SetZoomStep(static_cast<int>(std::ranges::lower_bound(kZoomSteps, m_nZoom) - kZoomSteps) - 1);
}

void CTavoView::OnZoomManyPages()
{
    if (m_pWordDoc->IsWebLayout())
        return;
    const int shown = m_pEngine->GetViewOptions().GetOptionBit(ViewOption::PagesAcross);
    CDlgThumbnail dialog(this, std::max(shown, kMinPagesAcross));
    if (dialog.DoModal() == IDOK && (!HasViewOption(ViewOption::ManyPages) || dialog.GetPagesAcross() != shown))
        ShowManyPages(dialog.GetPagesAcross());
    SetFocus();
}

void CTavoView::OnUpdateZoomManyPages(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsWebLayout());
    command.SetCheck(HasViewOption(ViewOption::ManyPages));
}

void CTavoView::OnZoomCombo()
{
    const CZoomCombo& box = m_pFrame->GetStandardBar().GetZoomCombo();
    const std::optional<CZoomCombo::Entry> entry = box.GetSelectedEntry();
    SetFocus();
    if (entry)
    {
        SendMessage(WM_COMMAND, kZoomBoxCommands[ToNumber(*entry)]);
        return;
    }
    SetZoomPercent(box.GetTypedZoom());
    if (m_pWordDoc->IsWebLayout())
        m_pEngine->FitWebPageWidth(true);
}

void CTavoView::OnUpdateZoomCombo(CCmdUI&)
{
    CZoomCombo& box = m_pFrame->GetStandardBar().GetZoomCombo();
    if (box.GetDroppedState() || box.IsEditing())
        return;
    const int entry = GetZoomBoxEntry(m_pEngine->GetViewOptions().GetZoomFit(), m_nZoom);
    if (entry != box.GetCurSel())
        box.SetCurSel(entry);
    if (const CString text = CString::FromInt(m_nZoom) + L'%'; entry < 0 && box.GetWindowText() != text)
        box.SetWindowText(text);
}
