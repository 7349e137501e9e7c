#pragma once

#include "converter/shapes/RenderContext.h"

struct CChartSegment
{
    CPoint from;
    CPoint to;
};

// Lines that have one format.
class CChartLineSegments
{
public:
    void Add(const CChartSegment& segment) { m_segments.push_back(segment); }

    void Draw(CRenderContext& context, const CLineFormat& line) const
    {
        if (!line.IsVisible())
            return;
        context.line = line;
        for (const CChartSegment& segment : m_segments)
            context.Line(segment.from, segment.to);
    }

private:
    std::vector<CChartSegment> m_segments;
};
