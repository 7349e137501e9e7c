#pragma once

#include "drawing/style/LineType.h"
#include "framework/core/Geometry.h"

class CDC;

// The lengths of the dashes and gaps of a line type, dash first; empty for a type without dashes.
std::vector<int> BuildDashPattern(int width, LineType type);

// Cuts lines and Bezier segments into dashes, for platforms without user-style pens. All lengths are device pixels.
class CDashStroker
{
public:
    // The stroker is active from Begin to End, provided the type has dashes.
    void Begin(CDC& dc, int width, LineType type);
    void End() { m_active = false; }
    bool IsActive() const { return m_active; }

    // Starts the pattern again.
    void Reset();
    void MoveTo(CPoint point);
    void LineTo(CPoint point);
    void PolyBezierTo(std::span<const CPoint, 3> points);

private:
    bool IsInDash() const { return m_index % 2 == 0; }
    void Advance();
    void DashLine(CPoint point);

    CDC* m_dc = nullptr;
    std::vector<int> m_pattern;
    size_t m_index = 0; // even entries are dashes
    int m_remaining = 0;
    CPoint m_current;
    bool m_active = false;
};

inline CDashStroker g_dashStroker;
