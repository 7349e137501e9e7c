#pragma once

#include "drawing/style/LineType.h"
#include "drawing/style/Outline.h"
#include "framework/core/Bytes.h"
#include "framework/core/Geometry.h"
#include "framework/core/String.h"
#include "model/format/CharFormat.h"
#include "model/page/PageNumbering.h"
#include "model/util/NumberText.h"

// The publisher of the HWP formats asks every product that draws on its public documents to carry this sentence:
// 본 제품은 한글과컴퓨터의 한글 문서 파일(.hwp) 공개 문서를 참고하여 개발하였습니다.

// What the two HWP readers find in a file, in the editor's units (twips), before it becomes a document body.
// Both readers fill it and one builder turns it into the body.

struct HwpCharShape
{
    CString face;
    int size = 200; // twips
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeThrough = false;
    bool superscript = false;
    bool subscript = false;
    COLORREF color = 0;
    UnderlineShape underlineShape = UnderlineShape::Solid;

    bool operator==(const HwpCharShape&) const = default;
};

enum class HwpAlign
{
    Justify,
    Left,
    Right,
    Center,
    Distribute,
};

enum class HwpSpacing
{
    Percent,
    Fixed,
    Gap,
    AtLeast,
};

// What stands in front of a paragraph: nothing, the number of its outline level, a number of a numbering, or a
// bullet.
enum class HwpHeading
{
    None,
    Outline,
    Number,
    Bullet,
};

struct HwpParaShape
{
    HwpAlign align = HwpAlign::Justify;
    int leftMargin = 0; // where the first line begins
    int rightMargin = 0;
    int indent = 0; // positive moves the first line in, negative hangs the others by that much
    int spaceBefore = 0;
    int spaceAfter = 0;
    HwpSpacing spacingKind = HwpSpacing::Percent;
    int spacing = 160; // percent, or twips
    HwpHeading heading = HwpHeading::None;
    int headingId = 0;    // from 1, of HwpContent::numberings or bullets; an outline's is its section's numbering
    int headingLevel = 0; // from 0

    bool operator==(const HwpParaShape&) const = default;
};

// How many levels a numbering has.
constexpr int kHwpListLevels = 7;

// How the bullet or number in front of a paragraph is set: it stands in a head of its own width, which the text
// follows after a gap.
struct HwpParaHead
{
    HwpAlign align = HwpAlign::Left; // of the bullet or number in the head: Left, Center or Right
    bool autoIndent = true;          // the paragraph's following lines start where its text does
    int widthAdjust = 0;             // twips added to the head's width
    int distance = 50;               // from the head to the text: percent of the size, or twips
    bool distanceIsLength = false;
    int charShape = -1; // of HwpContent::charShapes; -1: that of the paragraph's text

    bool operator==(const HwpParaHead&) const = default;
};

struct HwpBullet
{
    wchar_t code = 0; // the character the bullet shows
    HwpParaHead head;
};

// One level of a numbering. Its format is the text in front of the paragraph, where "^1" to "^7" stand for the
// numbers of those levels, each in the style of its own level.
struct HwpNumberLevel
{
    HwpParaHead head;
    std::wstring format;
    NumberingStyle style = NumberingStyle::Decimal;
    int start = 1;
};

using HwpNumbering = std::array<HwpNumberLevel, kHwpListLevels>;

struct HwpParagraph;
using HwpParagraphs = std::vector<HwpParagraph>;

// The lines a fill draws over its colour, in the order of the file's codes.
enum class HwpHatch
{
    Horizontal,
    Vertical,
    BackSlash, // falling to the right
    Slash,
    Cross,
    DiagonalCross,
};

// How a gradient's colours spread, in the order of the file's codes, which start at 1.
enum class HwpGradientKind
{
    Linear = 1,  // in bands across the box
    Radial = 2,  // in rings out from its centre
    Conical = 3, // round its centre, like the hands of a clock
    Square = 4,  // in rectangles out from its centre
};

// A gradient from its first colour to its last, evenly spaced.
struct HwpGradient
{
    HwpGradientKind kind = HwpGradientKind::Linear;
    int angle = 0;    // degrees; 0 runs down, 90 to the right
    int centreX = 50; // percent of the box, of the kinds that spread from a centre
    int centreY = 50;
    std::vector<COLORREF> colours; // two at least
};

// A picture that fills a box, stretched over it or repeated at its own size. Fills that show the same picture of the
// file share its bytes.
struct HwpPictureFill
{
    std::shared_ptr<const ByteVector> bytes;
    bool tiled = false;
};

// A fill of one colour, with lines of another over it, or a gradient in place of both; a picture covers them.
struct HwpFill
{
    COLORREF colour = RGB(255, 255, 255);
    std::optional<HwpHatch> hatch;
    COLORREF hatchColour = 0;
    std::optional<HwpGradient> gradient;
    std::optional<HwpPictureFill> picture;
};

// How a drawing object is drawn: its outline (none without a line) and its inside (none without a fill). Lengths are
// twips.
struct HwpDrawingStyle
{
    std::optional<COLORREF> lineColour;
    LineType lineType = LineType::Solid;
    int lineWidth = 0;
    std::optional<HwpFill> fill;
};

// What a drawing draws, each the editor's figure of that kind. A drawing that is turned, and so has no upright figure
// of its own, is a polygon through the points of its outline.
enum class HwpDrawingKind
{
    Rectangle, // upright, maybe with round corners
    Polygon,   // closed or open, straight or smooth
    Line,
    Ellipse, // upright
    Arc,     // an upright quarter of an ellipse
};

// The outline of a drawing, in twips from the top-left corner of its object, which the points fill. The box of the
// points is that of an upright rectangle, ellipse or arc; a line runs from the first point to the last.
struct HwpDrawing
{
    HwpDrawingKind kind = HwpDrawingKind::Rectangle;
    int roundness = 0;   // of a rectangle: the corner's diameter in percent of its shorter side
    bool open = false;   // of a polygon: a line through the points that does not return to the first
    bool smooth = false; // of a polygon: a curve through the points
    Quadrant quarter = Quadrant::LowerRight; // of an arc: where it lies from the centre of its ellipse
    std::vector<CPoint> points;
    HwpDrawingStyle style;
};

enum class HwpVerticalAlign
{
    Top,
    Centre,
    Bottom,
};

struct HwpCell
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int width = 0; // twips
    int height = 0;
    bool centred = false;
    HwpParagraphs paragraphs;
    std::optional<HwpFill> fill;
};

enum class HwpObjectKind
{
    Table,
    Picture,
    TextBox,
    Drawing,
};

// What an object that does not stand in the text as a character is placed from.
enum class HwpObjectBase
{
    Paper,
    Page, // the page's text area
    Column,
    Paragraph,
};

// Where an object stands within its base: left or top, the middle, right or bottom.
enum class HwpObjectAlign
{
    Start,
    Centre,
    End,
};

// How the text around a floating object gives way to it.
enum class HwpWrap
{
    Square, // beside it
    TopAndBottom,
    BehindText,
    InFrontOfText,
};

enum class HwpWrapSide
{
    Both,
    Left, // the text stands on its left only
    Right,
    Larger,
};

// The place of an object that floats. Lengths are twips; an offset moves away from the edge it is aligned to.
struct HwpFloat
{
    HwpObjectBase horizontalBase = HwpObjectBase::Paragraph;
    HwpObjectBase verticalBase = HwpObjectBase::Paragraph;
    HwpObjectAlign horizontalAlign = HwpObjectAlign::Start;
    HwpObjectAlign verticalAlign = HwpObjectAlign::Start;
    int horizontalOffset = 0;
    int verticalOffset = 0;
    HwpWrap wrap = HwpWrap::Square;
    HwpWrapSide side = HwpWrapSide::Both;
    CRect margins; // kept from the text around it
};

// An object that stands in a paragraph's text.
struct HwpObject
{
    HwpObjectKind kind = HwpObjectKind::Table;
    int position = 0; // the unit of the text before which it stands
    int width = 0;    // twips
    int height = 0;
    std::vector<HwpCell> cells;        // a table's, in reading order
    ByteVector picture;                // an image file
    HwpParagraphs text;                // a text box's
    std::string pictureName;           // of the block of an HWP 3.0 file that holds the picture
    std::optional<HwpFloat> floating;  // none for an object that stands in the text as a character
    std::optional<HwpDrawing> drawing; // a drawing's, and the outline and fill of a text box
};

// The columns that the text is set in from a paragraph on. Lengths are twips.
struct HwpColumns
{
    int count = 1;
    int gap = 0;
    std::vector<int> widths; // empty for columns of one width; else their shares of the width
    bool fromRight = false;
    std::optional<COLORREF> rule; // the line between the columns
};

// Where the file's own layout set a line of a paragraph, in twips from the top of its column.
struct HwpLinePlace
{
    int top = 0;
    int bottom = 0; // with the spacing below it
};

struct HwpParagraph
{
    HwpParagraph();
    HwpParagraph(const HwpParagraph&);
    HwpParagraph(HwpParagraph&&) noexcept;
    HwpParagraph& operator=(const HwpParagraph&);
    HwpParagraph& operator=(HwpParagraph&&) noexcept;
    ~HwpParagraph();

    // Text in the editor's codes; a line break is kLineBreakCode, a tab kTabCode.
    std::wstring text;
    // The index into HwpContent::charShapes of each unit of the text.
    std::vector<int> shapes;
    HwpParaShape paraShape;
    std::vector<HwpObject> objects;
    HwpParagraphs captions; // of its objects, which follow it
    bool pageBreakBefore = false;
    bool columnBreakBefore = false;
    // Columns that start with this paragraph: a new column set, below the text before it on the same page unless a
    // page break comes first.
    std::optional<HwpColumns> columns;
    std::vector<HwpLinePlace> lines;
    // The units of the text that show the number of the page they are drawn on; such a unit holds the editor's code
    // of a page number in its style.
    std::vector<int> pageNumbers;
    // The pages count again from this number from the page on which the paragraph starts.
    std::optional<int> newPageNumber;

    void Append(wchar_t code, int shape)
    {
        text.push_back(code);
        shapes.push_back(shape);
    }
};

// Lengths in twips.
struct HwpPageSetup
{
    int width = 11906;
    int height = 16838;
    int left = 1701;
    int right = 1701;
    int top = 1417;
    int bottom = 1417;
    int header = 850;
    int footer = 850;
    bool landscape = false;
};

// Where the file draws a page number on every page, beside the header or the footer rather than in their text.
struct HwpPageNumberPlace
{
    bool top = false; // else at the foot
    PageNumberHorizontal horizontal = PageNumberHorizontal::Center;
    NumberingStyle style = NumberingStyle::Decimal;
    bool dashes = false; // the number stands between dashes
};

// The page number at the place of that code, which both formats number alike: 0 for none, then from 1 the top left,
// centre and right, the same at the foot, the outer edge at the top and at the foot, then the inner edge at the top
// and at the foot. None for a code of no place.
std::optional<HwpPageNumberPlace> MakePageNumberPlace(std::uint32_t code, NumberingStyle style, bool dashes);

struct HwpContent
{
    HwpPageSetup page;
    std::vector<HwpCharShape> charShapes;
    std::vector<HwpNumbering> numberings;
    std::vector<HwpBullet> bullets;
    HwpParagraphs body;
    HwpParagraphs headers;
    HwpParagraphs footers;
    HwpParagraphs notes;
    // Where the header and footer texts stand in their areas.
    HwpVerticalAlign headerAlign = HwpVerticalAlign::Top;
    HwpVerticalAlign footerAlign = HwpVerticalAlign::Top;
    // A title page shows these instead of the header and footer above, which serve the pages after it.
    bool titlePage = false;
    HwpParagraphs firstHeaders;
    HwpParagraphs firstFooters;
    std::optional<HwpPageNumberPlace> pageNumber;

    // The index of an equal shape, which is added when there is none.
    int AddCharShape(const HwpCharShape& shape);
};

// Whether the paragraphs hold no text and no object.
bool IsBlank(const HwpParagraphs& paragraphs);

// The edges of a table's columns (or rows) from its first, in twips: an edge lies where the widest cell that ends there
// ends, and never closer to the previous edge than the editor allows.
std::vector<int> SolveEdges(const std::vector<HwpCell>& cells, bool columns);

// How deep tables and text boxes may nest in a file.
constexpr int kMaxHwpNesting = 16;

// The content of a whole HWP 3.0 file; none for another kind of file or a protected one. Throws CArchiveException for a
// damaged one.
std::optional<HwpContent> ParseHwp3File(ByteSpan bytes);
// The bytes of an HWP 3.0 file that holds the text, its formats and its tables.
ByteVector WriteHwp3File(const HwpContent& content);
