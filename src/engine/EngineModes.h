#pragma once

// What a press of the left button on the page does.
enum class ToolMode
{
    SelectObjects = 0,
    Text = 1,
    TextBox = 2,
    Table = 3, // draws the floating table that the Insert Table dialog prepared
    Line = 4,
    Rectangle = 5,
    RoundRect = 6,
    Ellipse = 7,
    Polyline = 8,
    Polygon = 9,
    Arc = 10,
    Curve = 11,
    Pie = 12,
    Freehand = 13,
    Autoshape = 14,
};

// A special use of the mouse within ToolMode::SelectObjects. Every change of tool ends it.
enum class ObjectSubMode
{
    None = 0,
    Reshape = 1, // the vertices of figures are dragged
    TablePen = 3,
    TableEraser = 4,
    Magnifier = 5, // print preview
};

// Where a position that is scrolled to from afar ends up in the window.
enum class ScrollPlacement
{
    Default, // 2 cm below the top
    Top,
    Bottom,
    PageUp, // at the top; near the view, only as far as the nearest edge
};

// Whether the caret first settles into input fields (it stays inside a cell's field, and selects guide text).
enum class SettleCaret
{
    No,
    Yes,
};

// Where a rectangle lies relative to the client area.
enum class RectVisibility
{
    Visible,
    Above,
    Below,
    Left,
    Right,
};
