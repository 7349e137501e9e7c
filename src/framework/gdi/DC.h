#pragma once

#include "framework/core/Geometry.h"
#include "framework/gdi/GdiObject.h"

#include <span>
#include <string_view>

// A device context. It converts to its handle, so any GDI function without a member here takes it as it is.
// Setters return the previous value.
class CDC
{
public:
    CDC() = default;
    // Borrows the handle.
    explicit CDC(HDC dc) : m_dc(dc) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() { DeleteDC(); }

    operator HDC() const { return m_dc; }
    HDC GetSafeHdc() const { return m_dc; }

    // Takes ownership; false for a null handle.
    bool Attach(HDC dc);
    HDC Detach();
    bool CreateCompatibleDC(HDC reference = nullptr) { return Attach(::CreateCompatibleDC(reference)); }
    // Lets go of the handle, and deletes it when it is owned.
    void DeleteDC();

    bool IsPrinting() const { return m_printing; }
    void SetPrinting(bool printing) { m_printing = printing; }

    // A Windows metafile answers no questions: its capabilities and text metrics come from this borrowed context.
    void SetAttribDC(HDC dc) { m_attributes = dc; }
    HDC GetAttribDC() const { return m_attributes ? m_attributes : m_dc; }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(GetAttribDC(), index); }

    // State. See also the guards below.
    int SaveDC() { return ::SaveDC(m_dc); }
    bool RestoreDC(int saved) { return ::RestoreDC(m_dc, saved); }
    HGDIOBJ SelectObject(HGDIOBJ object);
    HGDIOBJ SelectStockObject(int index) { return SelectObject(::GetStockObject(index)); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_dc); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_dc, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_dc); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_dc, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_dc, mode); }
    int SetROP2(int mode) { return ::SetROP2(m_dc, mode); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_dc, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_dc, mode); }
    int SetArcDirection(int direction) { return ::SetArcDirection(m_dc, direction); }
    UINT SetTextAlign(UINT flags) { return ::SetTextAlign(m_dc, flags); }

    // Mapping.
    int SetMapMode(int mode) { return ::SetMapMode(m_dc, mode); }
    CPoint GetViewportOrg() const;
    CPoint SetViewportOrg(CPoint origin);
    CPoint SetViewportOrg(int x, int y) { return SetViewportOrg(CPoint(x, y)); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint SetWindowOrg(CPoint origin);
    CPoint SetWindowOrg(int x, int y) { return SetWindowOrg(CPoint(x, y)); }
    CSize SetViewportExt(CSize extent);
    CSize SetWindowExt(CSize extent);
    [[nodiscard]] CPoint DPtoLP(CPoint point) const;
    [[nodiscard]] CRect DPtoLP(CRect rect) const;
    [[nodiscard]] CPoint LPtoDP(CPoint point) const;
    [[nodiscard]] CRect LPtoDP(CRect rect) const;

    // Clipping. The results are the kind of the new region.
    CRect GetClipBox() const;
    int SelectClipRgn(HRGN region, int mode = RGN_COPY) { return ::ExtSelectClipRgn(m_dc, region, mode); }
    int IntersectClipRect(const RECT& rect);
    int ExcludeClipRect(const RECT& rect);
    bool RectVisible(const RECT& rect) const { return ::RectVisible(m_dc, &rect); }

    // Lines and figures.
    void MoveTo(int x, int y) { ::MoveToEx(m_dc, x, y, nullptr); }
    void MoveTo(CPoint point) { MoveTo(point.x, point.y); }
    void LineTo(int x, int y) { ::LineTo(m_dc, x, y); }
    void LineTo(CPoint point) { LineTo(point.x, point.y); }
    void DrawLine(CPoint from, CPoint to);
    void Polyline(std::span<const CPoint> points);
    void PolylineTo(std::span<const CPoint> points);
    void PolyBezier(std::span<const CPoint> points);
    void PolyBezierTo(std::span<const CPoint> points);
    void Polygon(std::span<const CPoint> points);
    void PolyPolygon(std::span<const CPoint> points, std::span<const int> counts);
    void Rectangle(int left, int top, int right, int bottom) { ::Rectangle(m_dc, left, top, right, bottom); }
    void Rectangle(const RECT& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    void Ellipse(int left, int top, int right, int bottom) { ::Ellipse(m_dc, left, top, right, bottom); }
    void Ellipse(const RECT& bounds) { Ellipse(bounds.left, bounds.top, bounds.right, bounds.bottom); }
    void RoundRect(const RECT& bounds, CSize corner);
    void Arc(const RECT& bounds, CPoint start, CPoint end);
    void ArcTo(const RECT& bounds, CPoint start, CPoint end);
    void Pie(const RECT& bounds, CPoint start, CPoint end);
    void Chord(const RECT& bounds, CPoint start, CPoint end);
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_dc, x, y); }

    // Paths.
    bool BeginPath() { return ::BeginPath(m_dc); }
    bool EndPath() { return ::EndPath(m_dc); }
    bool StrokePath() { return ::StrokePath(m_dc); }
    bool FillPath() { return ::FillPath(m_dc); }
    bool StrokeAndFillPath() { return ::StrokeAndFillPath(m_dc); }
    bool SelectClipPath(int mode) { return ::SelectClipPath(m_dc, mode); }

    // Areas.
    void FillRect(const RECT& rect, HBRUSH brush) { ::FillRect(m_dc, &rect, brush); }
    void FrameRect(const RECT& rect, HBRUSH brush) { ::FrameRect(m_dc, &rect, brush); }
    void InvertRect(const RECT& rect) { ::InvertRect(m_dc, &rect); }
    // Leaves the context's colours as they were.
    void FillSolidRect(const RECT& rect, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    // A frame of one pixel just inside the rectangle.
    void Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(const RECT& rect) { ::DrawFocusRect(m_dc, &rect); }
    // Returns the rectangle, without the edge when flags has BF_ADJUST.
    CRect DrawEdge(CRect rect, UINT edge, UINT flags);
    void DrawFrameControl(CRect rect, UINT type, UINT state) { ::DrawFrameControl(m_dc, &rect, type, state); }

    // Bitmaps.
    bool PatBlt(int x, int y, int width, int height, DWORD operation);
    bool PatBlt(const CRect& rect, DWORD operation);
    bool BitBlt(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD operation);
    bool BitBlt(const CRect& target, HDC source, CPoint sourceOrigin, DWORD operation = SRCCOPY);
    bool StretchBlt(const CRect& target, HDC source, const CRect& sourceRect, DWORD operation = SRCCOPY);
    // Copies a whole bitmap, unscaled.
    bool DrawBitmap(CPoint at, HBITMAP bitmap, DWORD operation = SRCCOPY);

    // Text.
    bool TextOut(int x, int y, std::wstring_view text);
    bool ExtTextOut(int x, int y, UINT options, const RECT* clip, std::wstring_view text,
                    const int* advances = nullptr);
    // Returns the height of the text.
    int DrawText(std::wstring_view text, CRect rect, UINT format);
    // The rectangle that DrawText would fill.
    CRect CalcTextRect(std::wstring_view text, CRect rect, UINT format) const;
    CSize GetTextExtent(std::wstring_view text) const;
    TEXTMETRICW GetTextMetrics() const;

    // Printing. A result above zero is success.
    int StartDoc(const DOCINFOW& info) { return ::StartDocW(m_dc, &info); }
    int StartPage() { return ::StartPage(m_dc); }
    int EndPage() { return ::EndPage(m_dc); }
    int EndDoc() { return ::EndDoc(m_dc); }
    int AbortDoc() { return ::AbortDoc(m_dc); }
    int SetAbortProc(ABORTPROC procedure) { return ::SetAbortProc(m_dc, procedure); }

protected:
    void Borrow(HDC dc);

private:
    HDC m_dc = nullptr;
    HDC m_attributes = nullptr;
    HGDIOBJ m_font = nullptr; // the font selected last, while there is an attribute context
    bool m_owned = false;
    bool m_printing = false;
};

// The client area of a window; the screen for a null window.
class CClientDC : public CDC
{
public:
    explicit CClientDC(HWND window = nullptr) : CDC(::GetDC(window)), m_window(window) {}
    ~CClientDC() override { ::ReleaseDC(m_window, Detach()); }

private:
    HWND m_window;
};

// A whole window with its frame; the screen for a null window.
class CWindowDC : public CDC
{
public:
    explicit CWindowDC(HWND window = nullptr) : CDC(::GetWindowDC(window)), m_window(window) {}
    ~CWindowDC() override { ::ReleaseDC(m_window, Detach()); }

private:
    HWND m_window;
};

// The context of one WM_PAINT.
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(HWND window) : m_window(window) { Borrow(::BeginPaint(window, &m_paint)); }
    ~CPaintDC() override { ::EndPaint(m_window, &m_paint); }

    CRect GetPaintRect() const { return m_paint.rcPaint; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
};

// Records a metafile in memory. A recording that is never closed is thrown away.
class CMetaFileDC : public CDC
{
public:
    ~CMetaFileDC() override;

    // A Windows metafile.
    bool Create();
    // The caller owns the result.
    HMETAFILE Close();

    // An enhanced metafile; bounds are in hundredths of a millimetre, null for the extent of what is drawn.
    bool CreateEnhanced(HDC reference, const RECT* bounds = nullptr, const wchar_t* path = nullptr,
                        const wchar_t* description = nullptr);
    // The caller owns the result.
    HENHMETAFILE CloseEnhanced();

private:
    bool m_enhanced = false;
};

// A memory context that draws into a bitmap, or reads from it.
class CBitmapDC : public CDC
{
public:
    // Over a borrowed bitmap.
    explicit CBitmapDC(HBITMAP bitmap, HDC reference = nullptr);
    // Over a new bitmap that is compatible with the reference context.
    CBitmapDC(HDC reference, CSize size);
    ~CBitmapDC() override { Deselect(); }

    // False when the context or its bitmap could not be made.
    bool IsValid() const { return m_previous != nullptr; }
    // Ends the drawing and hands over the new bitmap.
    CBitmap TakeBitmap();

private:
    void Deselect();

    CBitmap m_bitmap;
    HGDIOBJ m_previous = nullptr;
};

// Drawing without flicker: an off-screen copy of a rectangle of the target, in the target's coordinates and with its
// font, filled with the background colour, and copied to the target at the end of the scope.
class CMemDC : public CBitmapDC
{
public:
    CMemDC(HDC target, const CRect& rect, COLORREF background = ::GetSysColor(COLOR_BTNFACE));
    ~CMemDC() override;

private:
    HDC m_target;
    CRect m_rect;
};

// Keeps a pen, brush, font or bitmap selected until the end of the scope. A null object selects nothing.
class [[nodiscard]] CScopedSelect
{
public:
    CScopedSelect(CDC& dc, HGDIOBJ object) : m_dc(dc), m_previous(object ? dc.SelectObject(object) : nullptr) {}
    CScopedSelect(const CScopedSelect&) = delete;
    CScopedSelect& operator=(const CScopedSelect&) = delete;
    ~CScopedSelect()
    {
        if (m_previous)
            m_dc.SelectObject(m_previous);
    }

private:
    CDC& m_dc;
    HGDIOBJ m_previous;
};

// Makes a GDI object and keeps it selected until the end of the scope: CScopedPen pen(dc, PS_SOLID, 1, color);
template <class Object>
class [[nodiscard]] CScopedObject
{
public:
    template <class... Args>
    explicit CScopedObject(CDC& dc, Args&&... args)
        : m_object(std::forward<Args>(args)...), m_selection(dc, m_object.GetSafeHandle())
    {
    }

    const Object& Get() const { return m_object; }

private:
    Object m_object;
    CScopedSelect m_selection;
};

using CScopedPen = CScopedObject<CPen>;
using CScopedBrush = CScopedObject<CBrush>;
using CScopedFont = CScopedObject<CFont>;

// Puts the whole state of a context back at the end of the scope: objects, colours, modes, mapping and clipping.
class [[nodiscard]] CScopedDCState
{
public:
    explicit CScopedDCState(HDC dc) : m_dc(dc), m_saved(::SaveDC(dc)) {}
    CScopedDCState(const CScopedDCState&) = delete;
    CScopedDCState& operator=(const CScopedDCState&) = delete;
    ~CScopedDCState()
    {
        if (m_saved)
            ::RestoreDC(m_dc, m_saved);
    }

private:
    HDC m_dc;
    int m_saved;
};

// Keeps one setting of a context until the end of the scope: CScopedROP2 inverting(dc, R2_NOT);
template <class Value, Value (CDC::*set)(Value)>
class [[nodiscard]] CScopedDCSetting
{
public:
    CScopedDCSetting(CDC& dc, Value value) : m_dc(dc), m_previous((dc.*set)(value)) {}
    CScopedDCSetting(const CScopedDCSetting&) = delete;
    CScopedDCSetting& operator=(const CScopedDCSetting&) = delete;
    ~CScopedDCSetting() { (m_dc.*set)(m_previous); }

private:
    CDC& m_dc;
    Value m_previous;
};

using CScopedTextColor = CScopedDCSetting<COLORREF, &CDC::SetTextColor>;
using CScopedBkColor = CScopedDCSetting<COLORREF, &CDC::SetBkColor>;
using CScopedBkMode = CScopedDCSetting<int, &CDC::SetBkMode>;
using CScopedROP2 = CScopedDCSetting<int, &CDC::SetROP2>;
using CScopedArcDirection = CScopedDCSetting<int, &CDC::SetArcDirection>;
using CScopedPolyFillMode = CScopedDCSetting<int, &CDC::SetPolyFillMode>;
using CScopedTextAlign = CScopedDCSetting<UINT, &CDC::SetTextAlign>;
using CScopedStretchMode = CScopedDCSetting<int, &CDC::SetStretchBltMode>;
