#pragma once

#include "framework/core/Flags.h"

// What a cell is. Kind and flags are kept in the cell's character format.
enum class CellKind : std::uint8_t
{
    Character = 0,
    Bookmark = 1, // the code is the bookmark's id
    NoteMark = 2, // the code is the note's number
    Anchor = 3,   // the code is the id of the anchored frame
    Field = 4,    // the code of a marker is the field's id, that of field text a character
};

// The meaning of a flag depends on the cell's kind.
enum class CellFlag : std::uint8_t
{
    None = 0,

    // CellKind::Character
    ColumnBreak = 0x01, // on a paragraph end
    PageBreak = 0x02,   // on a paragraph end
    ListNumber = 0x08,  // the generated number or bullet of a listed paragraph
    PageNumber = 0x10,
    DateTime = 0x20,

    // CellKind::Bookmark
    BookmarkStart = 0x01,
    BookmarkEnd = 0x02,

    // CellKind::NoteMark
    FootnoteRef = 0x01,
    FootnoteNumber = 0x02, // the number at the start of the note's own text
    EndnoteRef = 0x04,
    EndnoteNumber = 0x08,

    // CellKind::Field
    FieldStart = 0x01,
    FieldEnd = 0x02,
    FieldText = 0x04,
    FieldPrompt = 0x08, // the text is an input field's direction
    InputField = 0x10,
    MemoLink = 0x20,
    FieldCanBreak = 0x40, // without it the field is laid as one unit
    LinkOrInput = 0x80,
};
DECLARE_FLAGS(CellFlag);

using CellFlags = Flags<CellFlag>;

// Codes with a meaning of their own in text cells.
constexpr wchar_t kFirstOldLineEndCode = 1; // older documents end lines with the codes 1 and 2
constexpr wchar_t kLastOldLineEndCode = 2;
constexpr wchar_t kTabCode = 9;
constexpr wchar_t kParagraphEndCode = 10;
constexpr wchar_t kLineBreakCode = 11;
constexpr wchar_t kHorizontalRuleCode = 12;
constexpr wchar_t kSpaceCode = 32;
constexpr wchar_t kNoBreakSpaceCode = 160;
// A place where a word may be broken: it takes no room, and shows as a hyphen only at the end of a line.
constexpr wchar_t kOptionalHyphenCode = 0xAD;
constexpr wchar_t kNoBreakHyphenCode = 0x2011;

// Codes of page-number cells; any other gives the page number in decimal.
constexpr wchar_t kArabicPageCode = 132;
constexpr wchar_t kLowerRomanPageCode = 133;
constexpr wchar_t kUpperRomanPageCode = 134;
constexpr wchar_t kPageCountCode = 136;
