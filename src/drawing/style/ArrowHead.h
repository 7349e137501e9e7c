#pragma once

#include "framework/core/Geometry.h"

class CDC;
class CRecordArchive;
struct Outline;

// The decoration at one end of a line. The values are stored.
enum class ArrowType
{
    None = 0,
    Triangle = 1,
    Notched = 2,
    DeepNotched = 3,
    Diamond = 4,
    Oval = 5,
};

constexpr int kArrowTypeCount = 6;

// A size index is 3 * length class + width class; the classes are 3, 5 and 10 millimetres.
constexpr int kArrowSizeCount = 9;

// The arrowheads of a line style. Line widths and coordinates given to the painters are device pixels.
class CArrowHead
{
public:
    ArrowType GetStart() const { return m_start; }
    ArrowType GetEnd() const { return m_end; }
    int GetSize() const { return m_size; }
    void SetStart(ArrowType type) { m_start = type; }
    void SetEnd(ArrowType type) { m_end = type; }
    // The index is limited to the sizes that exist.
    void SetSize(int index);
    // While on, the heads are sized for the device's resolution without the zoom.
    void SetDeviceSize(bool on) { m_deviceSize = on; }

    bool operator==(const CArrowHead& other) const
    {
        return m_start == other.m_start && m_end == other.m_end && m_size == other.m_size;
    }

    bool SerializeRecord(CRecordArchive& archive);

    // The larger of a head's length and width, in twips.
    int GetExtent() const;
    // Paints the heads of a line, an arc, an open polygon or an open autoshape; false when the outline takes none.
    bool PaintArrows(CDC& dc, int lineWidth, Outline& outline, COLORREF color) const;
    // Moves the ends of the outline back under the pointed heads.
    void ShortenLine(int lineWidth, Outline& outline) const;

    struct RegionHit
    {
        bool inside = false;
        CPoint centroid;
    };
    // Tests a point against one head whose tip and direction (degrees) are given.
    RegionHit HitRegion(ArrowType type, int lineWidth, CPoint tip, int angle, CPoint point) const;

private:
    // Device pixels along the line and across it, with the line's width added.
    CSize GetHeadSize(int lineWidth) const;

    ArrowType m_start = ArrowType::None;
    ArrowType m_end = ArrowType::None;
    int m_size = 0;
    bool m_deviceSize = false;
};
