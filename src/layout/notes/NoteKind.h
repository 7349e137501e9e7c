#pragma once

// The values are the cell flags of the notes' references.
enum class NoteKind
{
    Footnote = 1,
    Endnote = 4,
};
