#pragma once

#include "drawing/style/Gradient.h"

class CFillStyle;

// The colours of a gradient in painting order. Neighbouring entries are the ends of one segment.
class CColorRamp
{
public:
    // The type is the one that is really painted.
    CColorRamp(const CFillStyle& fill, GradientType type);

    int GetSegmentCount() const { return static_cast<int>(m_colors.size()) - 1; }
    // One colour for each band, for segments that are this many pixels long; the first and the last are the ramp's.
    std::vector<COLORREF> GetBandColors(int segmentSpan) const;

private:
    void AppendRampForward(const CFillStyle& fill);
    void AppendRampReverse(const CFillStyle& fill);
    void AppendSegment(COLORREF from, COLORREF to, int width);
    int ComputeBands(int segmentSpan) const;

    std::vector<COLORREF> m_colors;
    bool m_isPreset;
};
