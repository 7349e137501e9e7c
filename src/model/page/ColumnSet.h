#pragma once

#include "drawing/style/LineType.h"
#include "framework/core/Geometry.h"
#include "model/Units.h"
#include "model/frame/FrameType.h"

class CDC;
class CFrame;
class CRecordArchive;
enum class Bookbinding : std::uint8_t;
struct CPageSetup;

// The side from which the text flows through the columns of a band.
enum class ColumnDirection : std::uint8_t
{
    FromLeft,
    FromRight,
    Mirrored, // on two facing pages
};

// The two column sets that new documents start with.
enum class DefaultColumnSet
{
    Normal,
    Alternate, // for facing pages
};

// The style of the lines between columns or between bands.
struct ColumnRule
{
    LineType type = LineType::Solid;
    int width = 0;             // 0 draws one device pixel
    COLORREF color = kNoColor; // kNoColor: no line

    bool operator==(const ColumnRule&) const = default;
};

struct SeparatorSegment
{
    CPoint start;
    CPoint end;
};

// How a page is cut into text frames: the margins, up to six bands, and the columns of each. Lengths are twips.
// With horizontal text the bands are stacked and a band's size is its height. With vertical text they stand
// from right to left, their size is their width, and the "width" of their stacked columns is their height.
struct CColumnSet
{
    static constexpr int kMaxBands = 6;
    static constexpr int kMaxColumns = 14;

    template <class T>
    using PerBand = std::array<T, kMaxBands>;
    template <class T>
    using PerColumn = PerBand<std::array<T, kMaxColumns>>;

    int topMargin = 1134;
    int bottomMargin = 850;
    int leftMargin = 1701;
    int rightMargin = 1701;
    PerBand<std::uint8_t> columnCounts{1}; // the bands in use are the leading ones that have columns
    TextDirection direction = TextDirection::Horizontal;
    PerBand<int> bandSizes{};
    PerBand<int> bandGaps{}; // after each band
    PerColumn<int> columnWidths{};
    PerColumn<int> columnGaps{};
    PerColumn<std::uint8_t> columnOrder{}; // the place of each column in the flow, from 1
    ColumnDirection columnDirection = ColumnDirection::FromLeft;
    ColumnRule columnRule;
    ColumnRule bandRule;
    bool otherParity = false; // the set of the pages that do not match the document's parity
    // The Columns dialog's preset that the set was last given: 0 one, 1 two, 2 three columns, 3 a wide right and 4 a
    // wide left column. Held while the document is open; files do not keep it.
    std::uint8_t preset = 0;

    // One column on A4.
    CColumnSet();
    bool operator==(const CColumnSet&) const = default;

    void Reset() { *this = {}; }
    void LoadDefault(DefaultColumnSet which = DefaultColumnSet::Normal);

    bool IsVertical() const { return direction == TextDirection::Vertical; }
    // The margins are read by their sides' names, here or as the members; no caller passes a side as a number, so
    // there is no look-up of one margin by a code.
    CRect GetMargins() const { return {leftMargin, topMargin, rightMargin, bottomMargin}; }
    // The first column of the first band gets the whole text area; the others stay as they are.
    void SetMargins(const CPageSetup& paper, const CRect& margins);
    int GetBandCount() const;
    int GetColumnCount(int band) const;

    // Divides the text area equally by the present counts. A gap that is not given, or is negative, stays as it is.
    void Distribute(CSize paper, std::optional<int> bandGap = {}, std::optional<int> columnGap = {});
    // Equal columns for one band, or for all bands in use. Bands count from 0.
    void SetColumns(CSize paper, std::optional<int> band, int count, int gap);
    // A count of 0 clears this band and all later ones.
    void SetBandColumns(int band, int count, int extent, int gap);
    void ClearBandsFrom(int band);
    // One band with the last one's column count; the widths are left to Distribute.
    void MergeBands();
    // Sets the column order by the column direction; returns the band count.
    int NumberColumns();

    PerColumn<CRect> GetColumnRects(int paperWidth) const;
    bool ContainsFrameCentre(const CFrame& frame) const;
    // The line after a band or a column; none for one that is not in use.
    std::optional<SeparatorSegment> GetBandSeparator(int band, CSize paper) const;
    std::optional<SeparatorSegment> GetColumnSeparator(int band, int column, CSize paper) const;

    // The dialogs work in whole millimetres. Line widths stay in twips.
    void ToTwips();
    void ToMillimetres();
    // The columns as hatched boxes, for a page whose corner is at the origin.
    void DrawPreview(CDC& dc, int paperWidth, CPoint origin, float scale) const;

    void SerializeRecord(CRecordArchive& archive);
};

// The picture of the paper and column dialogs: one page with the second set, or two facing pages with both.
void DrawPaperPreview(CDC& dc, CSize area, const CPageSetup& paper, Bookbinding bookbinding, const CColumnSet& first,
                      const CColumnSet& second);
