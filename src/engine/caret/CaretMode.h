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
