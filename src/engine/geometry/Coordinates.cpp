// The one place where twips on a page and pixels in the view meet.

#include "control/view/TavoView.h"
#include "engine/CmdEngine.h"
#include "model/page/Page.h"
#include "tables/TableCell.h"

namespace
{

CPoint GetFrameCorner(const CCmdEngine& engine, const CFrame& frame)
{
    const CPage* page = frame.GetPage();
    return frame.GetRect().TopLeft() + (page ? engine.GetPagePos(page->GetNumber()) : CPoint());
}

CRect GetPageClientRect(const CCmdEngine& engine, const CPage& page)
{
    return engine.PageToClientRect(page, CRect(CPoint(), page.GetPaperSize()));
}

// The edges count as inside. The rectangle may be upside down, as that of a cell narrower than its margins is.
CPoint ClampToRect(CPoint point, const CRect& rect)
{
    return CPoint(std::max(rect.left, std::min(point.x, rect.right)),
                  std::max(rect.top, std::min(point.y, rect.bottom)));
}

int ClampShift(int shift, int low, int high, int lowLimit, int highLimit)
{
    if (low + shift < lowLimit)
        return lowLimit - low;
    return high + shift > highLimit ? highLimit - high : shift;
}

} // namespace

int CCmdEngine::TwipsToPixelsX(int twips) const
{
    return TwipsToPixels(twips, nDpiX, m_shown.nZoom);
}

int CCmdEngine::TwipsToPixelsY(int twips) const
{
    return TwipsToPixels(twips, nDpiY, m_shown.nZoom);
}

int CCmdEngine::PixelsToTwipsX(int pixels) const
{
    return PixelsToTwips(pixels, nDpiX, m_shown.nZoom);
}

int CCmdEngine::PixelsToTwipsY(int pixels) const
{
    return PixelsToTwips(pixels, nDpiY, m_shown.nZoom);
}

int CCmdEngine::PageToClientX(const CPage& page, int x) const
{
    return TwipsToPixelsX(x + GetPageX(page.GetNumber()) - nPaintOrgX);
}

int CCmdEngine::PageToClientY(const CPage& page, int y) const
{
    return TwipsToPixelsY(y + GetPageY(page.GetNumber()) - nPaintOrgY);
}

CPoint CCmdEngine::PageToClientPoint(const CPage& page, CPoint point) const
{
    return {PageToClientX(page, point.x), PageToClientY(page, point.y)};
}

CRect CCmdEngine::PageToClientRect(const CPage& page, const CRect& rect) const
{
    return {PageToClientPoint(page, rect.TopLeft()), PageToClientPoint(page, rect.BottomRight())};
}

int CCmdEngine::ClientToPageX(const CPage& page, int x) const
{
    return PixelsToTwipsX(x) + nPaintOrgX - GetPageX(page.GetNumber());
}

int CCmdEngine::ClientToPageY(const CPage& page, int y) const
{
    return PixelsToTwipsY(y) + nPaintOrgY - GetPageY(page.GetNumber());
}

CPoint CCmdEngine::ClientToPagePoint(const CPage& page, CPoint point) const
{
    return {ClientToPageX(page, point.x), ClientToPageY(page, point.y)};
}

CRect CCmdEngine::ClientToPageRect(const CPage& page, const CRect& rect) const
{
    return {ClientToPagePoint(page, rect.TopLeft()), ClientToPagePoint(page, rect.BottomRight())};
}

int CCmdEngine::FrameToClientX(const CFrame& frame, int x) const
{
    return TwipsToPixelsX(x + GetFrameCorner(*this, frame).x - nPaintOrgX);
}

int CCmdEngine::FrameToClientY(const CFrame& frame, int y) const
{
    return TwipsToPixelsY(y + GetFrameCorner(*this, frame).y - nPaintOrgY);
}

CPoint CCmdEngine::FrameToClientPoint(const CFrame& frame, CPoint point) const
{
    return {FrameToClientX(frame, point.x), FrameToClientY(frame, point.y)};
}

int CCmdEngine::ClientToFrameX(const CFrame& frame, int x) const
{
    return PixelsToTwipsX(x) + nPaintOrgX - GetFrameCorner(*this, frame).x;
}

int CCmdEngine::ClientToFrameY(const CFrame& frame, int y) const
{
    return PixelsToTwipsY(y) + nPaintOrgY - GetFrameCorner(*this, frame).y;
}

CPoint CCmdEngine::ClientToFramePoint(const CFrame& frame, CPoint point) const
{
    return {ClientToFrameX(frame, point.x), ClientToFrameY(frame, point.y)};
}

CPoint CCmdEngine::ClampPointToPage(const CPage& page, CPoint client) const
{
    return ClampToRect(client, GetPageClientRect(*this, page));
}

CPoint CCmdEngine::ClampPointToCell(const CPage& page, const CTableCell& cell, CPoint client) const
{
    CRect inner = cell.GetRect();
    inner.DeflateRect(cell.GetFrame().GetInsets());
    return ClampToRect(client, PageToClientRect(page, inner));
}

CSize CCmdEngine::ClampOffsetToPage(const CPage& page, CSize offset, const CRect& moved) const
{
    const CRect paper = GetPageClientRect(*this, page);
    return {ClampShift(offset.cx, moved.left, moved.right, paper.left, paper.right),
            ClampShift(offset.cy, moved.top, moved.bottom, paper.top, paper.bottom)};
}

CRect CCmdEngine::GetClientArea() const
{
    return pView ? pView->DeviceToDocRect(pView->GetClientRect()) : CRect();
}

CSize CCmdEngine::GetClientSizeInTwips() const
{
    const CRect client = pView ? pView->GetClientRect() : CRect();
    return {PixelsToTwipsX(client.Width()), PixelsToTwipsY(client.Height())};
}

void CCmdEngine::FollowOnRulers(CPoint pagePoint) const
{
    if (pView)
        pView->MoveRulerMarks(pagePoint);
}

bool CCmdEngine::IsPointInClient(CPoint client, CSize inset) const
{
    return GetClientArea().Inflated(-inset.cx, -inset.cy).PtInRect(client);
}

RectVisibility CCmdEngine::GetRectVisibility(const CPage& page, const CRect& rect) const
{
    const CRect client = ClientToPageRect(page, GetClientArea());
    if (rect.bottom < client.top)
        return RectVisibility::Above;
    if (rect.top > client.bottom)
        return RectVisibility::Below;
    if (rect.right < client.left)
        return RectVisibility::Left;
    return rect.left > client.right ? RectVisibility::Right : RectVisibility::Visible;
}
