#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawFigure.h"
#include "drawing/figure/DrawLine.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/objects/HitZone.h"
#include "engine/objects/ObjectDragState.h"
#include "framework/gdi/DC.h"
#include "layout/LayoutState.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"

namespace
{
constexpr int kBoxBefore = 3; // a handle box runs from x - 3 to x + 4
constexpr int kBoxAfter = 4;
constexpr int kOutlineGrowth = 1; // pixels around the selection box

void DrawBox(CDC& dc, CPoint point)
{
    ::Rectangle(dc, point.x - kBoxBefore, point.y - kBoxBefore, point.x + kBoxAfter, point.y + kBoxAfter);
}

// The corners and the middles of the edges, as handles stand.
std::array<CPoint, 8> GetHandlePoints(const CRect& rect)
{
    const int middleX = rect.left + (rect.right - rect.left) / 2;
    const int middleY = rect.top + (rect.bottom - rect.top) / 2;
    return {CPoint(rect.left, rect.top),    CPoint(middleX, rect.top),       CPoint(rect.right, rect.top),
            CPoint(rect.right, middleY),    CPoint(rect.right, rect.bottom), CPoint(middleX, rect.bottom),
            CPoint(rect.left, rect.bottom), CPoint(rect.left, middleY)};
}

// A dotted pen whose gaps are white, so that under exclusive-or both dots and gaps show.
class CScopedOutlinePen
{
public:
    explicit CScopedOutlinePen(CDC& dc)
        : m_dc(dc), m_pen(::CreatePen(PS_DOT, 1, RGB(0, 0, 0))), m_oldPen(::SelectObject(dc, m_pen)),
          m_oldBrush(::SelectObject(dc, ::GetStockObject(NULL_BRUSH))), m_oldMode(::SetBkMode(dc, OPAQUE)),
          m_oldBack(::SetBkColor(dc, RGB(255, 255, 255)))
    {
    }
    CScopedOutlinePen(const CScopedOutlinePen&) = delete;
    CScopedOutlinePen& operator=(const CScopedOutlinePen&) = delete;
    ~CScopedOutlinePen()
    {
        ::SetBkColor(m_dc, m_oldBack);
        ::SetBkMode(m_dc, m_oldMode);
        ::SelectObject(m_dc, m_oldBrush);
        ::SelectObject(m_dc, m_oldPen);
        ::DeleteObject(m_pen);
    }

private:
    CDC& m_dc;
    HPEN m_pen;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
    int m_oldMode;
    COLORREF m_oldBack;
};

class CScopedXor
{
public:
    explicit CScopedXor(CDC& dc) : m_dc(dc), m_old(::SetROP2(dc, R2_XORPEN)) {}
    CScopedXor(const CScopedXor&) = delete;
    CScopedXor& operator=(const CScopedXor&) = delete;
    ~CScopedXor() { ::SetROP2(m_dc, m_old); }

private:
    CDC& m_dc;
    int m_old;
};

void DrawRectOrLine(CDC& dc, const CRect& rect)
{
    if (rect.left == rect.right || rect.top == rect.bottom)
    {
        ::MoveToEx(dc, rect.left, rect.top, nullptr);
        ::LineTo(dc, rect.right, rect.bottom);
        return;
    }
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

// A one-pixel border of a cross-hatch, as a text box shows while it moves. The hatch is inverted into the window
// (the black lines leave it, the white gaps invert it), so that drawing the border again takes it away; a brush
// fill would ignore the exclusive-or mode and stay behind.
void DrawHatchedBorder(CDC& dc, const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    const HBRUSH hatch = ::CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    const HGDIOBJ old = ::SelectObject(dc, hatch);
    const int width = rect.Width();
    const int height = rect.Height();
    ::PatBlt(dc, rect.left, rect.top, width, 1, PATINVERT);
    if (height > 1)
        ::PatBlt(dc, rect.left, rect.bottom - 1, width, 1, PATINVERT);
    if (height > 2)
    {
        ::PatBlt(dc, rect.left, rect.top + 1, 1, height - 2, PATINVERT);
        if (width > 1)
            ::PatBlt(dc, rect.right - 1, rect.top + 1, 1, height - 2, PATINVERT);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(hatch);
}

void DrawLineDiagonal(CDC& dc, const CRect& rect, FrameHandle corner)
{
    CPoint from = rect.TopLeft();
    CPoint to = rect.BottomRight();
    if (corner == FrameHandle::TopRight || corner == FrameHandle::BottomLeft)
    {
        from = CPoint(rect.right, rect.top);
        to = CPoint(rect.left, rect.bottom);
    }
    if (corner == FrameHandle::BottomRight || corner == FrameHandle::BottomLeft)
        std::swap(from, to);
    ::MoveToEx(dc, from.x, from.y, nullptr);
    ::LineTo(dc, to.x, to.y);
}
} // namespace

void CCmdEngine::DrawObjectTracker(CDC& dc, const CFramePtrList& frames, AnchorMarkers markers, CFrame* only)
{
    const CFrame* first = frames.GetHeadFrame();
    if (frames.IsEmpty() || g_bRedrawSuspended || !first || !first->GetPage())
        return;
    const bool grey = first->HasFlag(FrameFlag::Fixed) || first->IsProtected();
    const CScopedXor exclusiveOr(dc);
    const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(grey ? GRAY_BRUSH : WHITE_BRUSH));

    for (int index = 0; index < frames.GetCount(); ++index)
    {
        CFrame& frame = *frames.GetAt(index);
        if (!frame.GetPage())
            continue;
        if (GetSubMode() == ObjectSubMode::Reshape)
        {
            if (frame.GetType() < CFrameType::Ellipse || frame.GetType() > CFrameType::Pie || !frame.GetFigure())
                continue;
            const std::vector<CPoint> vertices = frame.GetFigure()->GetHandles(frame.GetRect());
            for (size_t vertex = 0; vertex < vertices.size(); ++vertex)
            {
                // A pie is reshaped at its two ends only.
                if (frame.Is(CFrameType::Pie) && vertex != 0 && vertex != 2)
                    continue;
                DrawBox(dc, FrameToClientPoint(frame, vertices[vertex]));
            }
            continue;
        }
        if (only && &frame != only)
            continue;
        if (frame.Is(CFrameType::Line))
        {
            if (const auto* line = dynamic_cast<const CDrawLine*>(frame.GetFigure()))
            {
                DrawBox(dc, FrameToClientPoint(frame, line->GetStart()));
                DrawBox(dc, FrameToClientPoint(frame, line->GetEnd()));
            }
            continue;
        }
        for (const CPoint point : GetHandlePoints(PageToClientRect(*frame.GetPage(), frame.GetRect())))
            DrawBox(dc, point);
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);

    for (int index = 0; index < frames.GetCount(); ++index)
    {
        const CFrame& frame = *frames.GetAt(index);
        if (frame.IsFloating() && frame.GetAnchorLine())
            DrawAnchorMarker(dc, frame, markers);
    }
}

void CCmdEngine::ComputeSelectionBounds(const CFramePtrList& frames, const CFrame* dragged)
{
    if (dragged && dragged->GetPage())
        g_objectDrag.frameRect = PageToClientRect(*dragged->GetPage(), dragged->GetRect());
    CRect box;
    for (int index = 0; index < frames.GetCount(); ++index)
    {
        const CFrame& frame = *frames.GetAt(index);
        if (frame.GetPage())
            box |= PageToClientRect(*frame.GetPage(), frame.GetRect());
    }
    box.InflateRect(kOutlineGrowth, kOutlineGrowth);
    g_objectDrag.selectionBox = box;
}

void CCmdEngine::DrawMoveOutline(CDC& dc, CPoint client, const CFrame& frame)
{
    CPage* page = PageFromPoint(client, false);
    g_objectDrag.page = page;
    if (!page)
        return;
    g_objectDrag.current = client;
    const CSize offset = ClampOffsetToPage(*page, client - g_ptLastPress, g_objectDrag.selectionBox);
    const CScopedXor exclusiveOr(dc);
    const CScopedOutlinePen pen(dc);
    CRect rect = g_objectDrag.frameRect;
    rect.OffsetRect(offset);
    switch (frame.GetType())
    {
    case CFrameType::Group:
    case CFrameType::RoundRect:
    case CFrameType::Ellipse:
    case CFrameType::Polygon:
    case CFrameType::Arc:
    case CFrameType::Pie:
    case CFrameType::Table: DrawRectOrLine(dc, rect); break;
    case CFrameType::TextBox: DrawHatchedBorder(dc, rect); break;
    case CFrameType::Line:
        if (const auto* line = dynamic_cast<const CDrawLine*>(frame.GetFigure()))
            DrawLineDiagonal(dc, rect, LineCornerCode(line->GetStart(), CRect(CPoint(), frame.GetRect().Size())));
        break;
    default: break;
    }
    if (GetSelFrames().GetCount() > 1)
    {
        CRect box = g_objectDrag.selectionBox;
        box.OffsetRect(offset);
        ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
    }
}

void CCmdEngine::EraseMoveOutline(CDC& dc, const CFrame& frame)
{
    if (g_objectDrag.page)
        DrawMoveOutline(dc, g_objectDrag.current, frame);
}

void CCmdEngine::DrawResizeOutline(CDC& dc, CPoint client, const CFrame& frame)
{
    if (!frame.GetPage())
        return;
    const CScopedOutlinePen pen(dc);
    g_objectDrag.current = client;
    if (frame.Is(CFrameType::Line))
    {
        ::MoveToEx(dc, g_ptLastPress.x, g_ptLastPress.y, nullptr);
        ::LineTo(dc, client.x, client.y);
        return;
    }
    CRect rect = PageToClientRect(*frame.GetPage(), frame.GetRect());
    switch (g_objectDrag.handle)
    {
    case FrameHandle::Left: rect.left = client.x; break;
    case FrameHandle::Right: rect.right = client.x; break;
    case FrameHandle::Top: rect.top = client.y; break;
    case FrameHandle::Bottom: rect.bottom = client.y; break;
    default: rect = CRect(g_ptLastPress, client); break;
    }
    rect.NormalizeRect();
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

void CCmdEngine::EraseResizeOutline(CDC& dc, const CFrame& frame)
{
    DrawResizeOutline(dc, g_objectDrag.current, frame);
}

FrameHandle CCmdEngine::LineCornerCode(CPoint start, const CRect& rect)
{
    if (start == rect.TopLeft())
        return FrameHandle::TopLeft;
    if (start == CPoint(rect.right, rect.top))
        return FrameHandle::TopRight;
    if (start == rect.BottomRight())
        return FrameHandle::BottomRight;
    return FrameHandle::BottomLeft;
}
