#pragma once

#include "model/text/CellKind.h"

// The special characters of Word text.
namespace WordChar
{
constexpr wchar_t kPictureAnchor = 1;
constexpr wchar_t kNoteReference = 2;
constexpr wchar_t kNoteSeparator = 3;
constexpr wchar_t kNoteContinuation = 4;
constexpr wchar_t kAnnotationReference = 5;
constexpr wchar_t kCellMark = 7;
constexpr wchar_t kDrawnObjectAnchor = 8;
constexpr wchar_t kTab = 9;
constexpr wchar_t kLineBreak = 11;
constexpr wchar_t kPageBreak = 12;
constexpr wchar_t kParagraphMark = 13;
constexpr wchar_t kColumnBreak = 14;
constexpr wchar_t kFieldBegin = 19;
constexpr wchar_t kFieldSeparator = 20;
constexpr wchar_t kFieldEnd = 21;
constexpr wchar_t kNoBreakHyphen = 30;
constexpr wchar_t kOptionalHyphen = 31;
constexpr wchar_t kSymbolParenthesis = 40;
} // namespace WordChar

// The flags that the import gives marker cells of bookmarks and fields, and the text of a link.
constexpr CellFlags kMarkerStartFlags = CellFlags::FromBits(0xC1);
constexpr CellFlags kMarkerEndFlags = CellFlags::FromBits(0xC2);
constexpr CellFlags kMarkedTextFlags = CellFlags::FromBits(0xC4);

// Outside a field, a line of imported text takes a further cell only while it holds at most this many, so that no
// line holds more than one cell beyond it.
constexpr int kMaxCellsOfImportedLine = 1000;
