#include "framework/gdi/DC.h"

#include "framework/core/Numeric.h"

// Spans of points are handed to GDI as they are.
static_assert(sizeof(CPoint) == sizeof(POINT));

namespace
{
// Calls a function of GDI that gives its result through a last parameter.
template <class Result, class Function, class... Args>
Result Receive(Function function, Args... args)
{
    Result result;
    function(args..., &result);
    return result;
}
} // namespace

bool CDC::Attach(HDC dc)
{
    DeleteDC();
    m_dc = dc;
    m_owned = true;
    return dc != nullptr;
}

void CDC::Borrow(HDC dc)
{
    DeleteDC();
    m_dc = dc;
}

HDC CDC::Detach()
{
    m_owned = false;
    m_attributes = nullptr;
    m_font = nullptr;
    return std::exchange(m_dc, nullptr);
}

void CDC::DeleteDC()
{
    const bool owned = m_owned;
    if (const HDC dc = Detach(); dc && owned)
        ::DeleteDC(dc);
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    if (m_attributes && GetObjectType(object) == OBJ_FONT)
        m_font = object;
    return ::SelectObject(m_dc, object);
}

CPoint CDC::GetViewportOrg() const
{
    return Receive<CPoint>(GetViewportOrgEx, m_dc);
}

CPoint CDC::SetViewportOrg(CPoint origin)
{
    return Receive<CPoint>(SetViewportOrgEx, m_dc, origin.x, origin.y);
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    return Receive<CPoint>(OffsetViewportOrgEx, m_dc, dx, dy);
}

CPoint CDC::SetWindowOrg(CPoint origin)
{
    return Receive<CPoint>(SetWindowOrgEx, m_dc, origin.x, origin.y);
}

CSize CDC::SetViewportExt(CSize extent)
{
    return Receive<CSize>(SetViewportExtEx, m_dc, extent.cx, extent.cy);
}

CSize CDC::SetWindowExt(CSize extent)
{
    return Receive<CSize>(SetWindowExtEx, m_dc, extent.cx, extent.cy);
}

CPoint CDC::DPtoLP(CPoint point) const
{
    ::DPtoLP(m_dc, &point, 1);
    return point;
}

CRect CDC::DPtoLP(CRect rect) const
{
    return CRect(DPtoLP(rect.TopLeft()), DPtoLP(rect.BottomRight()));
}

CPoint CDC::LPtoDP(CPoint point) const
{
    ::LPtoDP(m_dc, &point, 1);
    return point;
}

CRect CDC::LPtoDP(CRect rect) const
{
    return CRect(LPtoDP(rect.TopLeft()), LPtoDP(rect.BottomRight()));
}

CRect CDC::GetClipBox() const
{
    CRect box;
    ::GetClipBox(m_dc, &box);
    return box;
}

int CDC::IntersectClipRect(const RECT& rect)
{
    return ::IntersectClipRect(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

int CDC::ExcludeClipRect(const RECT& rect)
{
    return ::ExcludeClipRect(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

void CDC::DrawLine(CPoint from, CPoint to)
{
    MoveTo(from);
    LineTo(to);
}

void CDC::Polyline(std::span<const CPoint> points)
{
    ::Polyline(m_dc, points.data(), CountOf(points));
}

void CDC::PolylineTo(std::span<const CPoint> points)
{
    ::PolylineTo(m_dc, points.data(), CountOf(points));
}

void CDC::PolyBezier(std::span<const CPoint> points)
{
    ::PolyBezier(m_dc, points.data(), CountOf(points));
}

void CDC::PolyBezierTo(std::span<const CPoint> points)
{
    ::PolyBezierTo(m_dc, points.data(), CountOf(points));
}

void CDC::Polygon(std::span<const CPoint> points)
{
    ::Polygon(m_dc, points.data(), CountOf(points));
}

void CDC::PolyPolygon(std::span<const CPoint> points, std::span<const int> counts)
{
    if (CountsFitPoints(points, counts))
        ::PolyPolygon(m_dc, points.data(), counts.data(), CountOf(counts));
}

void CDC::RoundRect(const RECT& bounds, CSize corner)
{
    ::RoundRect(m_dc, bounds.left, bounds.top, bounds.right, bounds.bottom, corner.cx, corner.cy);
}

void CDC::Arc(const RECT& bounds, CPoint start, CPoint end)
{
    ::Arc(m_dc, bounds.left, bounds.top, bounds.right, bounds.bottom, start.x, start.y, end.x, end.y);
}

void CDC::ArcTo(const RECT& bounds, CPoint start, CPoint end)
{
    ::ArcTo(m_dc, bounds.left, bounds.top, bounds.right, bounds.bottom, start.x, start.y, end.x, end.y);
}

void CDC::Pie(const RECT& bounds, CPoint start, CPoint end)
{
    ::Pie(m_dc, bounds.left, bounds.top, bounds.right, bounds.bottom, start.x, start.y, end.x, end.y);
}

void CDC::Chord(const RECT& bounds, CPoint start, CPoint end)
{
    ::Chord(m_dc, bounds.left, bounds.top, bounds.right, bounds.bottom, start.x, start.y, end.x, end.y);
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    const CScopedBkColor background(*this, color);
    ::ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    FillSolidRect(CRect(x, y, x + width, y + height).Normalized(), color);
}

void CDC::Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(CRect(rect.left, rect.top, rect.right - 1, rect.top + 1), topLeft);
    FillSolidRect(CRect(rect.left, rect.top, rect.left + 1, rect.bottom - 1), topLeft);
    FillSolidRect(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), bottomRight);
    FillSolidRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), bottomRight);
}

CRect CDC::DrawEdge(CRect rect, UINT edge, UINT flags)
{
    ::DrawEdge(m_dc, &rect, edge, flags);
    return rect;
}

bool CDC::PatBlt(int x, int y, int width, int height, DWORD operation)
{
    return ::PatBlt(m_dc, x, y, width, height, operation);
}

bool CDC::PatBlt(const CRect& rect, DWORD operation)
{
    return PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), operation);
}

bool CDC::BitBlt(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD operation)
{
    return ::BitBlt(m_dc, x, y, width, height, source, sourceX, sourceY, operation);
}

bool CDC::BitBlt(const CRect& target, HDC source, CPoint sourceOrigin, DWORD operation)
{
    return BitBlt(target.left, target.top, target.Width(), target.Height(), source, sourceOrigin.x, sourceOrigin.y,
                  operation);
}

bool CDC::StretchBlt(const CRect& target, HDC source, const CRect& sourceRect, DWORD operation)
{
    return ::StretchBlt(m_dc, target.left, target.top, target.Width(), target.Height(), source, sourceRect.left,
                        sourceRect.top, sourceRect.Width(), sourceRect.Height(), operation);
}

bool CDC::DrawBitmap(CPoint at, HBITMAP bitmap, DWORD operation)
{
    const CBitmapDC source(bitmap);
    return source.IsValid() && BitBlt(CRect(at, GetBitmapSize(bitmap)), source, CPoint(), operation);
}

bool CDC::TextOut(int x, int y, std::wstring_view text)
{
    return ::TextOutW(m_dc, x, y, text.data(), CountOf(text));
}

bool CDC::ExtTextOut(int x, int y, UINT options, const RECT* clip, std::wstring_view text, const int* advances)
{
    return ::ExtTextOutW(m_dc, x, y, options, clip, text.data(), CountOf(text), advances);
}

int CDC::DrawText(std::wstring_view text, CRect rect, UINT format)
{
    return ::DrawTextW(m_dc, text.empty() ? L"" : text.data(), CountOf(text), &rect, format & ~DT_MODIFYSTRING);
}

CRect CDC::CalcTextRect(std::wstring_view text, CRect rect, UINT format) const
{
    CDC measuring(GetAttribDC());
    const CScopedSelect font(measuring, m_font);
    ::DrawTextW(measuring, text.empty() ? L"" : text.data(), CountOf(text), &rect,
                (format & ~DT_MODIFYSTRING) | DT_CALCRECT);
    return rect;
}

CSize CDC::GetTextExtent(std::wstring_view text) const
{
    CDC measuring(GetAttribDC());
    const CScopedSelect font(measuring, m_font);
    CSize extent;
    GetTextExtentPoint32W(measuring, text.data(), CountOf(text), &extent);
    return extent;
}

TEXTMETRICW CDC::GetTextMetrics() const
{
    CDC measuring(GetAttribDC());
    const CScopedSelect font(measuring, m_font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(measuring, &metrics);
    return metrics;
}

CMetaFileDC::~CMetaFileDC()
{
    if (!GetSafeHdc())
        return;
    if (m_enhanced)
        DeleteEnhMetaFile(CloseEnhanced());
    else
        DeleteMetaFile(Close());
}

bool CMetaFileDC::Create()
{
    m_enhanced = false;
    Borrow(CreateMetaFileW(nullptr));
    return GetSafeHdc() != nullptr;
}

HMETAFILE CMetaFileDC::Close()
{
    return CloseMetaFile(Detach());
}

bool CMetaFileDC::CreateEnhanced(HDC reference, const RECT* bounds, const wchar_t* path, const wchar_t* description)
{
    m_enhanced = true;
    Borrow(CreateEnhMetaFileW(reference, path, bounds, description));
    return GetSafeHdc() != nullptr;
}

HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    return CloseEnhMetaFile(Detach());
}

CBitmapDC::CBitmapDC(HBITMAP bitmap, HDC reference)
{
    if (bitmap && CreateCompatibleDC(reference))
        m_previous = SelectObject(bitmap);
}

CBitmapDC::CBitmapDC(HDC reference, CSize size)
{
    const CClientDC screen;
    const HDC device = reference ? reference : screen.GetSafeHdc();
    if (CreateCompatibleDC(device) &&
        m_bitmap.CreateCompatibleBitmap(device, std::max<int>(size.cx, 1), std::max<int>(size.cy, 1)))
        m_previous = SelectObject(m_bitmap);
}

CBitmap CBitmapDC::TakeBitmap()
{
    Deselect();
    return std::move(m_bitmap);
}

void CBitmapDC::Deselect()
{
    if (m_previous)
        SelectObject(std::exchange(m_previous, nullptr));
}

CMemDC::CMemDC(HDC target, const CRect& rect, COLORREF background)
    : CBitmapDC(target, rect.Size()), m_target(target), m_rect(rect)
{
    // Without memory for the copy, the drawing goes straight to the target.
    if (IsValid())
    {
        SetWindowOrg(rect.TopLeft());
        SelectObject(GetCurrentObject(target, OBJ_FONT));
    }
    else
    {
        Borrow(target);
    }
    FillSolidRect(rect, background);
}

CMemDC::~CMemDC()
{
    if (IsValid())
        CDC(m_target).BitBlt(m_rect, *this, m_rect.TopLeft());
}
