#pragma once

// The records that the operations of CCmdEngine take and return.

#include "framework/core/Geometry.h"
#include "model/Units.h"
#include "model/page/PageSetup.h"

// How a layout is shown. All but the zoom and the page numbers are twips in document space.
struct LayoutView
{
    int nZoom = kFullZoom; // percent
    int nFirstPage = 1;    // the pages that meet the client area
    int nLastPage = 1;
    int nOrgX = 0; // at the client's top-left; negative when a small document is centred
    int nOrgY = 0;
    int nExtentX = 11986; // an A4 page and its border
    int nExtentY = 16918;

    CPoint GetOrigin() const { return CPoint(nOrgX, nOrgY); }
    void SetOrigin(CPoint origin) { nOrgX = origin.x, nOrgY = origin.y; }
    CSize GetExtent() const { return CSize(nExtentX, nExtentY); }
    void SetExtent(CSize extent) { nExtentX = extent.cx, nExtentY = extent.cy; }
};

inline constexpr int kPageBorder = 40; // twips around the pages
inline constexpr int kPageGap = 80;    // twips between two pages

// The answer of GetLineSpacing and GetCharacterSpacing for a selection of differing values.
inline constexpr int kMixedSpacing = -100;

struct InsertOptions
{
    bool recordUndo = false;
    bool relayout = true;
    bool inputField = false;   // the cells become the text of an input field
    bool keepUndo = false;     // the history survives an insertion that is not recorded
    bool replacesText = false; // text was removed here and not laid out since, so the whole may shrink
};

// Which of a character format's two fonts a command changes.
enum class FontScript
{
    Both,
    Wide,
    Latin,
};

enum class ColorTarget
{
    Text,
    Background,
};

// Whether a query describes the caret alone, or narrows its mask to what the whole selection shares.
enum class FormatScope
{
    Caret,
    Selection,
};

enum class IndentStep
{
    ListLevel, // a numbered paragraph changes its level; others move by their list's indent
    TabStep,   // always by the default tab step
};

// What putting a paragraph into a list does with the list that it is in.
enum class ListMembership
{
    Replace,
    Keep, // only the bullet or number is added
};

// The pages of a header or footer command.
enum class PageScope
{
    Current = 0,
    All = 1,
    Range = 2,
};

enum class ParityFilter
{
    Any,
    Odd,
    Even,
};

struct HeaderFooterParts
{
    bool header = false;
    bool footer = false;
};

struct HeaderFooterRequest
{
    bool add = true; // else remove
    HeaderFooterParts parts;
    PageScope scope = PageScope::Current;
    int firstPage = 1; // for PageScope::Range
    int lastPage = 1;
    ParityFilter parity = ParityFilter::Any; // with odd and even page numbering
    // When adding: what the first page of the range takes, if given; else the page's own.
    std::optional<CHDFTOptions> headerOptions;
    std::optional<CHDFTOptions> footerOptions;
};

enum class PageSetupScope
{
    CurrentPage,
    FromCurrentPage, // the current page and every page after it
    AllPages,
};

// The pages that a page setup changes.
enum class PageSetupTarget
{
    ActivePages,
    BodyPages, // counted from page 1 of the page layout, whichever layout is shown
};

enum class DragContent
{
    Text,
    Object, // an object in the text
};

enum class DropEffect
{
    Move,
    Copy,
};

// Twips, all relative to the page.
struct InsertFrameOptions
{
    std::optional<CRect> size;
    std::optional<CSize> displacement;
    std::optional<CPoint> point;
    bool skipFieldMarker = false; // the anchor goes in front of a field marker that precedes the caret
    bool recordUndo = true;
};

struct TextBoxSizing
{
    bool fitHeight = false;
    bool fitWidth = false;
};

struct PolyOptions
{
    bool closed = false;
    bool smooth = false;
    bool pointsAreBezier = false; // the points of a smooth outline include its control points
};

// How a resize changes one axis: by a ratio or, for an object without extent on that axis, by a shift in pixels.
struct AxisScale
{
    float value = 1;
    bool isRatio = true;
};

struct ObjectScale
{
    AxisScale x;
    AxisScale y;
};

// The preview of a dragged vertex.
enum class VertexKind
{
    Inner,
    First, // of an open polygon
    Last,
    PieStart,
    PieEnd,
};

struct VertexNeighbours
{
    VertexKind kind = VertexKind::Inner;
    CPoint before; // twips relative to the frame; a pie's centre
    CPoint after;
};

// What happens to the anchor markers of floating frames when their handles are inverted.
enum class AnchorMarkers
{
    Erase,
    Draw,
};

enum class SnapMode
{
    Absolute,
    DraggedFrame, // the dragged frame's corner snaps, and the point keeps its distance from it
};

struct FrameHitOptions
{
    bool bodyMode = false;     // a body frame also takes the points in the margins
    bool selectionBar = false; // the caret learns whether the point lies in the selection bar
    bool textArea = false;     // a shape counts with its text area, not its outline
};

// A layer of the frames on a page.
enum class HitLayer
{
    InFront,
    InText,
    BehindText,
};

enum class SearchDirection
{
    Backward,
    Forward,
};
