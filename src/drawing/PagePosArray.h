#pragma once

#include "framework/core/Geometry.h"

class CRecordArchive;

// The positions of the pages on the view's canvas.
class CPagePosArray
{
public:
    std::vector<CPoint>& GetPoints() { return m_points; }
    const std::vector<CPoint>& GetPoints() const { return m_points; }

    void Copy(const CPagePosArray& other) { m_points = other.m_points; }
    // A stored list without points leaves the present ones.
    void Serialize(CRecordArchive& archive);

private:
    std::vector<CPoint> m_points;
};
