#pragma once

#include "framework/core/CodePage.h"
#include "framework/core/Geometry.h"

#include <ostream>

// How the test framework shows our value types when a check fails.

inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << ToUtf8(text) << '"';
}

inline void PrintTo(const CPoint& point, std::ostream* out)
{
    *out << '(' << point.x << ", " << point.y << ')';
}

inline void PrintTo(const CSize& size, std::ostream* out)
{
    *out << size.cx << " x " << size.cy;
}

inline void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << '(' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ')';
}
