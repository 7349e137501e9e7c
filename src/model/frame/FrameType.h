#pragma once

#include "framework/core/Flags.h"

#include <climits>

enum class CFrameType : std::uint8_t
{
    None = 0,
    Group = 1,
    Body = 2,    // one column of a page's text
    TextBox = 3, // with a shape: an autoshape with text
    Line = 4,
    RoundRect = 6, // pictures too
    Ellipse = 7,
    Polygon = 8,
    Arc = 9,
    Pie = 10,
    Table = 15,
    TableCell = 16,
    NoteArea = 18,
    Header = 19,
    Footer = 20,
    HtmlTag = 22, // a form control or an embedded object
};

// The types whose content is a line list.
constexpr bool IsTextFrameType(CFrameType type)
{
    using enum CFrameType;
    return type == Body || type == TextBox || type == TableCell || type == NoteArea || type == Header || type == Footer;
}

// The types whose content is a CDrawFigure.
constexpr bool IsFigureFrameType(CFrameType type)
{
    return type == CFrameType::Line || (type >= CFrameType::RoundRect && type <= CFrameType::Pie);
}

enum class FrameFlag : std::uint32_t
{
    Fixed = 0x1, // the user cannot move, resize or flip it
    BehindText = 0x2,
    AutoHeight = 0x1000, // the height follows the text
    AutoWidth = 0x2000,  // set and cleared with AutoHeight
    Picture = 0x8000,    // the object is a CPictureFrame
    Protected = 0x40000,
    DrawPassMarker = 0x100000, // only carried
    SizeLocked = 0x400000,
    Stretched = 0x800000, // enlarged for a relayout, shrunk to its text afterwards
    Hyperlink = 0x1000000,
    RebasedFromPage = 0x2000000,   // positioned from its paragraph for the moment; see the saved offset
    RebasedFromMargin = 0x4000000, // the same, coming from PositionBase::Margin
    InsetsFromShape = 0x8000000,   // the text insets are to be computed from the shape after loading
    NoBottomLimit = 0x10000000,    // lines are never refused for lack of room

    // Fields of several bits, for which CFrame has accessors.
    VerticalAlignBits = 0xC,
    WrapModeBits = 0x30,
    WrapSideBits = 0xC0,
    PlacementBits = 0x300,
    FloatAlignBits = 0xE0000000,
};
DECLARE_FLAGS(FrameFlag);

enum class TextDirection : std::uint8_t
{
    Horizontal,
    Vertical, // lines are columns, laid from right to left
};

// What the stored offset of a floating frame is measured from.
enum class PositionBase : std::uint8_t
{
    Page,
    Margin,
    Paragraph,
};

enum class VerticalAlign : std::uint8_t
{
    Top,
    Center,
    Bottom,
};

enum class WrapMode : std::uint8_t
{
    None, // the text ignores the frame
    Around,
    TopAndBottom,
    Through, // only imported drawings have it
};

// Where text may stand beside a floating frame. Any but Both makes an inline frame hang below the text.
enum class WrapSide : std::uint8_t
{
    Both,
    Left,
    Right,
    Larger,
};

enum class FramePlacement : std::uint8_t
{
    Floating,
    Inline, // laid as a character of its anchor line
};

// Where a frame that floats at a paragraph stands across the text frame.
enum class FloatAlign : std::uint8_t
{
    ByOffset,
    Left,
    Right,
};

enum class PageArrayKind
{
    None = -1,
    Body,
    Master,
    Web,
};

enum class FrameHandle : std::int8_t
{
    None = -1,
    Left = 2,
    Right = 3,
    Top = 4,
    Bottom = 5,
    TopLeft = 6,
    TopRight = 7,
    BottomRight = 8,
    BottomLeft = 9,
};

// How much around a frame's rectangle CFrame::GetOuterRect takes in.
enum class OuterRectMode
{
    Plain,  // nothing
    Redraw, // all that it draws, its margins, and room for the selection handles
    Drawn,  // all that it draws, rounded up to whole screen pixels
};

// Which of the frames inside a frame follow it to another page.
enum class Propagate : std::uint8_t
{
    None = 0,
    TableCells = 0x1,
    AnchoredFrames = 0x2,
    GroupMembers = 0x4,
    All = 0x7,
};
DECLARE_FLAGS(Propagate);

enum class FrameLayer
{
    All = -1,
    AboveText,
    BehindText,
};

enum class FrameClass
{
    TextOrTable,
    Figure,
};

// The z-order of a frame that has none: it goes to the end of its list.
constexpr int kNoZOrder = -99999;
// The shape type of a frame without a shape, and of the plain outline.
constexpr int kNoShapeType = -1;
// Frames never nest deeper than this: readers refuse more, and walks through anchored frames stop here.
constexpr int kMaxFrameNesting = 200;
// A frame that a page sizes is no larger than this, in twips, so that the sum of two of its sides cannot overflow.
constexpr int kLongestFrameSide = INT_MAX / 4;
