#pragma once

enum class CaretMode : std::uint8_t
{
    None = 0,
    Caret = 1,     // an insertion point
    Selection = 2, // text from the anchor to the caret
    Object = 4,    // an object in the text; the caret stands before its anchor cell
};

// For CCaret::MoveTo: the caret stays in the mode it has.
inline constexpr std::optional<CaretMode> kKeepCaretMode;

// What follows the caret to a new position.
enum class CaretSync
{
    None,
    Format, // the typing format is picked from the text
    Table,  // the table editor learns the caret's cell
    All,
};

enum class DeleteDirection
{
    Backward, // Backspace
    Forward,  // Delete
};

// What a key that deletes at the caret is to remove there.
enum class DoomedCell
{
    Cell,     // the cell at the caret alone
    Selected, // a field, a mark or an object, now selected: the next key deletes it
    Joined,   // a paragraph end and the bullet or number behind it, selected and deleted at once
    Nothing,
};
