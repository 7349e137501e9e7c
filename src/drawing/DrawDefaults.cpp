#include "drawing/DrawDefaults.h"

void CDrawDefaults::Reset()
{
    m_roundRatio = kDefaultRoundRatio;
    ResetStyle();
}

void CDrawDefaults::CopyFrom(CDrawDefaults& other)
{
    m_roundRatio = other.m_roundRatio;
    TakeStyle(other);
}
