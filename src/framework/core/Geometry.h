#pragma once

// Points, sizes and rectangles that pass for the platform's own. Members are int-sized.

struct CSize : SIZE
{
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int width, int height) : SIZE{width, height} {}
    constexpr CSize(SIZE size) : SIZE(size) {}

    constexpr CSize operator-() const { return CSize(-cx, -cy); }
    constexpr CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
    constexpr CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
    constexpr CSize& operator+=(SIZE other) { return *this = *this + other; }
    constexpr CSize& operator-=(SIZE other) { return *this = *this - other; }
    constexpr bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
};

struct CPoint : POINT
{
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int atX, int atY) : POINT{atX, atY} {}
    constexpr CPoint(POINT point) : POINT(point) {}
    constexpr explicit CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    // The point packed into a mouse message.
    static constexpr CPoint FromLParam(LPARAM packed)
    {
        return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
    }

    constexpr void Offset(int dx, int dy) { *this += CSize(dx, dy); }

    constexpr CPoint operator-() const { return CPoint(-x, -y); }
    constexpr CPoint operator+(SIZE by) const { return CPoint(x + by.cx, y + by.cy); }
    constexpr CPoint operator-(SIZE by) const { return CPoint(x - by.cx, y - by.cy); }
    constexpr CPoint operator+(POINT by) const { return CPoint(x + by.x, y + by.y); }
    constexpr CSize operator-(POINT from) const { return CSize(x - from.x, y - from.y); }
    constexpr CPoint& operator+=(SIZE by) { return *this = *this + by; }
    constexpr CPoint& operator-=(SIZE by) { return *this = *this - by; }
    constexpr CPoint& operator+=(POINT by) { return *this = *this + by; }
    constexpr CPoint& operator-=(POINT by) { return *this = CPoint(*this - by); }
    constexpr bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
};

// The right and bottom edges lie outside the rectangle.
struct CRect : RECT
{
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rect) : RECT(rect) {}
    constexpr CRect(POINT origin, SIZE size) : RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    constexpr CPoint CenterPoint() const
    {
        return CPoint(static_cast<int>((int64_t{left} + right) / 2), static_cast<int>((int64_t{top} + bottom) / 2));
    }

    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return *this == CRect(); }
    constexpr bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr bool Intersects(const CRect& other) const { return !(*this & other).IsRectEmpty(); }
    constexpr bool Contains(const RECT& r) const
    {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }

    constexpr void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    constexpr void OffsetRect(int dx, int dy) { SetRect(left + dx, top + dy, right + dx, bottom + dy); }
    constexpr void OffsetRect(POINT by) { OffsetRect(by.x, by.y); }
    constexpr void OffsetRect(SIZE by) { OffsetRect(by.cx, by.cy); }
    constexpr void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    constexpr void InflateRect(int l, int t, int r, int b) { SetRect(left - l, top - t, right + r, bottom + b); }
    constexpr void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    constexpr void InflateRect(const RECT& by) { InflateRect(by.left, by.top, by.right, by.bottom); }
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(const RECT& by) { DeflateRect(by.left, by.top, by.right, by.bottom); }
    constexpr void NormalizeRect() { *this = Normalized(); }

    constexpr CRect Inflated(int dx, int dy) const { return CRect(left - dx, top - dy, right + dx, bottom + dy); }
    constexpr CRect Normalized() const
    {
        return CRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
    }

    // The intersection; all zero when there is none.
    constexpr CRect operator&(const CRect& r) const
    {
        const CRect both(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                         std::min(bottom, r.bottom));
        return both.IsRectEmpty() ? CRect() : both;
    }
    // The bounds of both; an empty rectangle does not count.
    constexpr CRect operator|(const CRect& r) const
    {
        if (IsRectEmpty())
            return r.IsRectEmpty() ? CRect() : r;
        if (r.IsRectEmpty())
            return *this;
        return CRect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                     std::max(bottom, r.bottom));
    }
    constexpr CRect& operator&=(const CRect& other) { return *this = *this & other; }
    constexpr CRect& operator|=(const CRect& other) { return *this = *this | other; }
    constexpr CRect operator+(SIZE by) const { return {TopLeft() + by, BottomRight() + by}; }
    constexpr CRect operator-(SIZE by) const { return {TopLeft() - by, BottomRight() - by}; }
    constexpr CRect operator+(POINT by) const { return *this + CSize(by.x, by.y); }
    constexpr CRect operator-(POINT by) const { return *this - CSize(by.x, by.y); }
    constexpr bool operator==(const CRect& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
};
