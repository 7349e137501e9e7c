#pragma once

// What lies under the pointer.
enum class HitZone : std::uint8_t
{
    None = 0,

    // The handles of a selected frame.
    LeftHandle = 2,
    RightHandle = 3,
    TopHandle = 4,
    BottomHandle = 5,
    TopLeftHandle = 6,
    TopRightHandle = 7,
    BottomRightHandle = 8,
    BottomLeftHandle = 9,

    Text = 12,
    VerticalText = 13,

    TableCellSelect = 14,
    TableColumnSelect = 15, // the strip above a table
    TableRowSelect = 16,    // the strip left of a table
    TableColumnBorder = 17,
    TableRowBorder = 19,

    FloatingObject = 24,
    TextSelection = 25,
    InlineObject = 26,
    Hyperlink = 27,
    Vertex = 28,
    Preview = 32,
    SelectionBar = 33, // left of the body text (above it for vertical text)
};

constexpr bool IsHandle(HitZone zone)
{
    return zone >= HitZone::LeftHandle && zone <= HitZone::BottomLeftHandle;
}

constexpr bool IsTextZone(HitZone zone)
{
    return zone == HitZone::Text || zone == HitZone::VerticalText;
}

constexpr bool IsObjectZone(HitZone zone)
{
    return zone == HitZone::FloatingObject || zone == HitZone::InlineObject;
}

// The size of a selection handle in pixels, and the distance in twips at the zoom within which a handle or vertex
// is hit; the last hit test set both.
int GetHandlePixels();
int GetHandleTolerance();
