#pragma once

#include "drawing/DrawItem.h"

// The style that a document gives to new drawing objects.
class CDrawDefaults : public CDrawItem
{
public:
    void Reset();
    // The other object loses its shadow.
    void CopyFrom(CDrawDefaults& other);

    // The corner diameter of a new rounded rectangle, in percent of its shorter side.
    int GetRoundRatio() const { return m_roundRatio; }
    void SetRoundRatio(int ratio) { m_roundRatio = ratio; }

private:
    static constexpr int kDefaultRoundRatio = 30;

    int m_roundRatio = kDefaultRoundRatio;
};
