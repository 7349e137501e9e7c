// Where the pages lie in document space, which of them show, and which is the current one.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "model/frame/FramePtrList.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "model/text/Line.h"

namespace
{

bool ShowsSpreads(const CTavoWordDoc& doc)
{
    const Bookbinding binding = doc.GetPageNumbering().GetBookbinding();
    return binding != Bookbinding::OnePage && binding != Bookbinding::Top;
}

// Stored paper sizes are not to be trusted with a sum over all pages.
int AddLengths(int start, int length, int gap)
{
    constexpr std::int64_t kLimit = INT_MAX / 2;
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{start} + length + gap, 0, kLimit));
}

CPoint PlaceInColumn(const CCmdEngine& engine, const CPageArray& pages, int number)
{
    const int above = number - 1;
    return {kPageBorder, AddLengths(engine.GetPageY(above), pages.GetPage(above)->GetPaperHeight(), kPageGap)};
}

CPoint PlaceInSpread(const CCmdEngine& engine, const CPageArray& pages, int number)
{
    const CPage& previous = *pages.GetPage(number - 1);
    const int previousY = engine.GetPageY(number - 1);
    if (number % 2 == 0)
        return {AddLengths(0, previous.GetPaperWidth(), kPageGap), previousY};

    const int rowHeight = std::max(previous.GetPaperHeight(), pages.GetPage(number - 2)->GetPaperHeight());
    return {kPageBorder, AddLengths(previousY, rowHeight, kPageGap)};
}

CSize MeasurePages(const CCmdEngine& engine, const CPageArray& pages)
{
    int width = 0;
    int height = 0;
    for (int number = 1; number <= pages.GetCount(); ++number)
    {
        const CPoint corner = engine.GetPagePos(number);
        const CSize paper = pages.GetPage(number)->GetPaperSize();
        width = std::max(width, AddLengths(corner.x, paper.cx, kPageBorder));
        height = std::max(height, AddLengths(corner.y, paper.cy, kPageBorder));
    }
    return {width, height};
}

// The open-ended web page reaches as far as its text and objects do.
CSize FitExtentToWebPage(const CCmdEngine& engine, const CPage& page, CSize extent)
{
    for (const CFrame& frame : engine.GetDocument().GetFloatingFrames())
    {
        if (frame.GetRect().right > extent.cx)
            extent.cx = AddLengths(0, frame.GetRect().right, kWebPageMargin);
    }
    if (const CLine* last = page.GetLastLine())
    {
        const CColumnSet& columns = page.GetColumns();
        extent.cy =
            std::max(last->GetY() + columns.topMargin, engine.GetMaxFloatingFrameBottom()) + columns.bottomMargin;
    }
    return extent;
}

CSize EndExtentBelowText(const CCmdEngine& engine, const CPage& lastPage, CSize extent)
{
    if (const CLine* last = lastPage.GetLastLine())
    {
        const CColumnSet& columns = lastPage.GetColumns();
        const int textBottom = last->GetY() + columns.topMargin + kPageGap;
        const int objectsBottom = engine.GetMaxFloatingFrameBottom() + columns.bottomMargin;
        extent.cy = engine.GetPageY(lastPage.GetNumber()) + std::max(textBottom, objectsBottom);
    }
    return extent;
}

int ClampAxis(int origin, int extent, int client, bool centre)
{
    if (extent < client)
        return centre ? -((client - extent) / 2) : 0;
    return std::clamp(origin, 0, extent - client);
}

const CPage* GetPageOfSelection(const CCmdEngine& engine)
{
    const CFrame* frame = engine.GetSelFrames().GetHeadFrame();
    if (!frame && engine.GetCaret().IsInText())
        frame = engine.GetCaret().GetFrame();
    return frame ? frame->GetPage() : nullptr;
}

} // namespace

// Page numbers are whole ints here, not cut to 16 bits: a document may have more than 32767 pages, and each of them
// needs its position. A number outside 1 to the count addresses nothing, however large it is.
CPoint CCmdEngine::GetPagePos(int number) const
{
    return number >= 1 && number <= GetPagePosCount() ? arrPagePos.GetPoints()[number - 1] : CPoint();
}

void CCmdEngine::SetPagePos(int number, int x, int y)
{
    if (number >= 1 && number <= GetPagePosCount())
        arrPagePos.GetPoints()[number - 1] = CPoint(x, y);
}

void CCmdEngine::LayoutPagePositions(const CPageArray& pages, int firstPage)
{
    std::vector<CPoint>& positions = arrPagePos.GetPoints();
    positions.resize(pages.GetCount());
    if (pView && m_viewOptions.IsOn(ViewOption::ManyPages))
    {
        pView->LayoutManyPages(m_viewOptions.GetOptionBit(ViewOption::PagesAcross));
        return;
    }

    const auto place = pDoc && ShowsSpreads(*pDoc) ? PlaceInSpread : PlaceInColumn;
    for (int number = std::max(firstPage, 1); number <= pages.GetCount(); ++number)
        positions[number - 1] = number == 1 ? CPoint(kPageBorder, kPageBorder) : place(*this, pages, number);
}

void CCmdEngine::UpdateScrollExtent()
{
    if (!pDoc || !pView)
        return;

    const CPageArray& pages = pDoc->GetActivePages();
    CSize extent = MeasurePages(*this, pages);
    if (!pages.IsEmpty() && pDoc->IsWebLayout())
        extent = FitExtentToWebPage(*this, *pages.GetPage(1), extent);
    else if (!pages.IsEmpty() && pDoc->GetCustomerCode() == CustomerCode::Edition7)
        extent = EndExtentBelowText(*this, *pages.GetLastPage(), extent);

    const CSize old = m_shown.GetExtent();
    m_shown.SetExtent(extent);
    if (extent.cy != old.cy)
        pView->UpdateScrollBars(ScrollBars::Both);
    else if (extent.cx != old.cx)
        pView->UpdateScrollBars(ScrollBars::Horizontal);
}

void CCmdEngine::ClampOrigin()
{
    if (!pDoc || !pView || !bClampOrigin)
        return;

    const CSize client = GetClientSizeInTwips();
    const int extentX = m_shown.nExtentX;
    const bool centre = !pDoc->IsWebLayout();
    m_shown.nOrgX = ClampAxis(m_shown.nOrgX, extentX, client.cx, centre);
    m_shown.nOrgY = ClampAxis(m_shown.nOrgY, m_shown.nExtentY, client.cy, centre);

    // A page that is wider than the window shows its text rather than its left margin.
    const CPage* page = pDoc->GetActivePages().GetPage(m_shown.nFirstPage);
    if (page && extentX > client.cx && m_shown.nOrgX < page->GetColumns().leftMargin)
    {
        const CColumnSet& columns = page->GetColumns();
        const bool textFits = extentX - columns.leftMargin - columns.rightMargin <= client.cx;
        const bool centreText = textFits && m_viewOptions.GetZoomFit() != ZoomFitMode::TextWidth;
        m_shown.nOrgX = centreText ? (extentX - client.cx) / 2 : columns.leftMargin;
    }
}

void CCmdEngine::UpdateVisiblePageRange()
{
    if (!pDoc || !pView)
        return;

    const CPageArray& pages = pDoc->GetActivePages();
    const int count = pages.GetCount();
    const int top = m_shown.nOrgY;
    const int bottom = top + GetClientSizeInTwips().cy;

    int first = 1;
    while (first <= count && GetPageY(first) + pages.GetPage(first)->GetPaperHeight() < top)
        ++first;
    if (first > count)
    {
        SetVisiblePages(1, count);
        return;
    }

    int last = first;
    while (last < count && GetPageY(last + 1) <= bottom)
        ++last;
    SetVisiblePages(first, last);
}

int CCmdEngine::GetCurrentPageIndex(bool recompute)
{
    if (!pDoc)
        return 0;

    const int count = pDoc->GetActivePages().GetCount();
    const CPage* page = GetPageOfSelection(*this);
    if (!recompute && page)
        return nCurPage = page->GetNumber();
    if (!recompute && nCurPage > 0)
        return nCurPage = std::min(nCurPage, count);

    // The page last pressed stands for a selection that has none; a caret moved since by the keys or an open is
    // on its own page, whatever page is under that old press now.
    if (const CPage* pressed = page || g_ptLastPress == CPoint() ? nullptr : PageFromPoint(g_ptLastPress, true))
        page = pressed;
    const bool visible = page && IsPageVisible(page->GetNumber());
    return std::min(visible ? page->GetNumber() : m_shown.nFirstPage, count);
}

CPage* CCmdEngine::GetCurrentPage(bool recompute)
{
    if (!pDoc)
        return nullptr;
    const CPageArray& pages = pDoc->GetActivePages();
    CPage* page = pages.GetPage(GetCurrentPageIndex(recompute));
    return page ? page : pages.GetLastPage();
}

std::optional<int> CCmdEngine::ChooseCurrentPage(bool acceptMany) const
{
    const int first = m_shown.nFirstPage;
    const int last = m_shown.nLastPage;
    if (last - first > 1 && !acceptMany)
        return std::nullopt;

    const CPage* page = pDoc ? pDoc->GetActivePages().GetPage(first) : nullptr;
    if (last - first != 1 || !page)
        return first;

    const int shownOfFirst = GetPageY(first) + page->GetPaperHeight() - m_shown.nOrgY;
    const int shownOfLast = m_shown.nOrgY + GetClientSizeInTwips().cy - GetPageY(last);
    return shownOfLast > shownOfFirst ? last : first;
}

CPage* CCmdEngine::PageFromPoint(CPoint client, bool visibleOnly) const
{
    if (!pDoc)
        return nullptr;

    const CPageArray& pages = pDoc->GetActivePages();
    const CPoint point = GetPaintOrigin() + CSize(PixelsToTwipsX(client.x), PixelsToTwipsY(client.y));
    const int last = visibleOnly ? std::min(m_shown.nLastPage, pages.GetCount()) : pages.GetCount();
    for (int number = visibleOnly ? std::max(m_shown.nFirstPage, 1) : 1; number <= last; ++number)
    {
        CPage* page = pages.GetPage(number);
        if (CRect(GetPagePos(number), page->GetPaperSize()).PtInRect(point))
            return page;
    }
    return nullptr;
}

int CCmdEngine::GetMaxFloatingFrameWidth() const
{
    int width = 0;
    for (const CFrame& frame : pDoc->GetFloatingFrames())
        width = std::max(width, frame.GetWidth());
    return width;
}

int CCmdEngine::GetMaxFloatingFrameBottom() const
{
    int bottom = 0;
    for (const CFrame& frame : pDoc->GetFloatingFrames())
    {
        if (frame.HasContent())
            bottom = std::max<int>(bottom, frame.GetRect().bottom);
    }
    return bottom;
}
