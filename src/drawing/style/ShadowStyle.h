#pragma once

#include "drawing/style/FillStyle.h"

class CDrawContext;

// Where a shadow falls, as the dialogs offer it.
enum class ShadowDirection
{
    None = 0,
    DownRight = 1,
    DownLeft = 2,
    UpRight = 3,
    UpLeft = 4,
};

// The kinds of shadow in imported drawings.
enum class ShadowType
{
    Unset = -1,
    Offset = 0,
    Double = 1,
    Perspective = 2,
    Shape = 3,
    Drawing = 4,
    Emboss = 5,
};

// What an imported drawing says about its shadow. It only decides the offset, and is not stored.
struct ImportedShadow
{
    ShadowType type = ShadowType::Unset;
    CSize secondOffset;
    int scaleXToX = 0;
    int scaleYToX = 0;
    int scaleXToY = 0;
    int scaleYToY = 0;
    int perspectiveX = 0;
    int perspectiveY = 0;
    CPoint origin;
};

// A second fill of an object's outline, displaced and painted beneath it. Rectangles are page twips and points are
// device pixels.
class CShadowStyle : public CFillStyle
{
public:
    // Light grey, not displaced.
    CShadowStyle();

    void CopyFrom(const CShadowStyle& other);
    bool Equals(const CShadowStyle& other) const;
    bool SerializeRecord(CRecordArchive& archive);

    // Twips; positive is right and down.
    CSize GetOffset() const { return m_offset; }
    void SetOffset(CSize offset) { m_offset = offset; }
    static ShadowDirection GetDirection(CSize offset);
    static CSize OffsetsForDirection(ShadowDirection direction);
    CRect OffsetRect(const CRect& rect) const;

    ImportedShadow& GetImported() { return m_imported; }
    const ImportedShadow& GetImported() const { return m_imported; }
    // Sets the offset that comes nearest to the imported kind of shadow.
    void ApplyImportType();

    void PaintRoundRect(CDC& dc, const CRect& rect, int ratio, const CDrawContext& context) const;
    void PaintEllipse(CDC& dc, const CRect& rect, const CDrawContext& context) const;
    void PaintArc(CDC& dc, const CRect& rect, Quadrant quadrant, const CDrawContext& context) const;
    void PaintPie(CDC& dc, const CRect& rect, CPoint from, CPoint to, const CDrawContext& context) const;
    void PaintPolygon(CDC& dc, std::span<const CPoint> points, const CDrawContext& context) const;
    void PaintPolyCurve(CDC& dc, std::span<const CPoint> points, const CDrawContext& context) const;
    void PaintShape(CDC& dc, const CRect& rect, const CDrawContext& context, const CShape& shape) const;

private:
    CSize m_offset;
    ImportedShadow m_imported;
};
