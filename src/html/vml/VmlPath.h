#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"

class CShape;

// The coordinate space of a VML shape, and of a shapetype, when the markup gives none.
constexpr int kVmlShapeCoordSize = 21600;
constexpr int kVmlShapeTypeCoordSize = 1000;

// The outline of a VML "path" text: its points in path coordinates, and what the commands made of them. At most one
// arc is read; the commands after it are ignored.
class CVmlPathParser
{
public:
    virtual ~CVmlPathParser() = default;

    void Parse(std::wstring_view text);
    void ApplyCommand(std::wstring_view command, std::span<const int> numbers);
    // From path coordinates into twips of the box. A coordinate size of 0 leaves that axis unscaled.
    void MapToBox(int width, int height, int left, int top, int coordWidth, int coordHeight);

    std::vector<CPoint>& GetPoints() { return m_points; }
    const std::vector<CPoint>& GetPoints() const { return m_points; }
    bool IsClosed() const { return m_closed; }
    bool IsCurved() const { return m_curved; }
    bool IsEllipticArc() const { return m_ellipticArc; }
    bool IsArArc() const { return m_arArc; }

private:
    bool HasArc() const { return m_ellipticArc || m_arArc; }
    CPoint LastPoint() const { return m_points.empty() ? CPoint() : m_points.back(); }
    void AppendPairs(std::span<const int> numbers);

    std::vector<CPoint> m_points;
    bool m_closed = false;
    bool m_curved = false;
    bool m_ellipticArc = false;
    bool m_arArc = false;
};

// The commands without numbers.
bool IsVmlBareCommand(std::wstring_view command);

// A "points" list: pairs of lengths with units (a bare number is pixels), separated by blanks or commas. Twips.
std::vector<CPoint> ParsePointList(std::wstring_view text);

// The unit codes of ParseLengthWithUnit.
enum class VmlLengthUnit
{
    None = 0, // a number without unit
    Point = 1,
    Pica = 2,
    Pixel = 3,
    Millimetre = 4,
    Centimetre = 5,
    Inch = 6,
    Em = 7,
    Ex = 8,
    Percent = 9,
    Other = 11,
    Empty = 12,
};

struct VmlLength
{
    double value = 0;
    bool hasNumber = false;
    VmlLengthUnit unit = VmlLengthUnit::Empty;
    bool exact = false; // the unit text is just the unit's letters
};
VmlLength ParseLengthWithUnit(std::wstring_view text);
int VmlLengthToTwips(const VmlLength& length);
// Items at the separator, each in twips.
std::vector<int> ParseLengthList(std::wstring_view text, wchar_t separator);

// From the 0-1000 shape space onto 0-21600.
int ToPathUnits(double value);
// "nf" for an unfilled sub-path, then "ns" for a guide.
void AppendPaintMarkers(int fillMode, int strokeMode, CString& text);

void AppendComma(CString& text);

// The path text of an autoshape's outline, in 21600 units.
void AppendShapePath(const CShape& shape, CString& text);

// The texts of the simple drawing objects. W and H are the box's size in twips; points are relative to the box.
CString ArcPathText(int quadrant);
CString PiePathText(CSize box, CPoint start, CPoint end);
// An open polyline: "x pt, y pt" pairs, scaled from the vertices' extent to the box.
CString PolylinePointsText(std::span<const CPoint> vertices, CSize box);
// A closed or curved polygon in the box's coordinate size.
CString PolygonPathText(std::span<const CPoint> vertices, CSize box, bool closed, bool curved);
