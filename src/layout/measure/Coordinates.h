#pragma once

// Between page coordinates and those of a frame, which start at its top-left corner.

#include "framework/core/Geometry.h"

class CFrame;

[[nodiscard]] CRect RectToFrameRelative(const CFrame& frame, const CRect& rect);
[[nodiscard]] CRect RectFromFrameRelative(const CFrame& frame, const CRect& rect);
[[nodiscard]] CPoint PointToFrameRelative(const CFrame& frame, CPoint point);
[[nodiscard]] CPoint PointFromFrameRelative(const CFrame& frame, CPoint point);

// The rectangle around two others; an empty one counts too.
[[nodiscard]] CRect UnionRectValues(const CRect& a, const CRect& b);
