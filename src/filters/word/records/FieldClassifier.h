#pragma once

#include "framework/core/String.h"

// What the keyword of a field instruction makes of the field.
enum class WordFieldKind
{
    Unknown = -1,
    Eq = 18,
    Hyperlink = 23,
    IncludePicture = 25,
    MacroButton = 33,
    NumPages = 41,
    Page = 43,
    Ref = 44,
    Toc = 67,
};

// What a link field points at.
enum class WordLinkKind
{
    Bookmark = 1,
    Web = 2,
    Mail = 3,
    File = 4, // a local or network path, or an address relative to the document
};

// A field of the text being imported, from its begin mark to its end mark.
struct CWordOpenField
{
    int kind = static_cast<int>(WordFieldKind::Unknown);
    CString argument;          // the address, the bookmark or the file that the field names
    bool bookmarkLink = false; // a HYPERLINK with the \l switch: the argument names a bookmark
    int collecting = 0;        // 1 while the instruction is read
    std::wstring instruction;
    std::wstring result;
    int fieldId = -1;
    int startPosition = -1;
    int anchor = -1;

    // Classifies once; an unknown keyword is tried again at the next call.
    int ClassifyField();
    // Of a classified HYPERLINK or INCLUDEPICTURE field.
    WordLinkKind GetLinkKind() const;
};

struct WordFieldClass
{
    WordFieldKind kind = WordFieldKind::Unknown;
    CString argument;
    bool bookmarkLink = false;
};

WordFieldClass ClassifyFieldInstruction(std::wstring_view instruction);
// A web address has a scheme ("http://", "https://", "ftp://" and the like), a mail address "mailto:"; an argument
// that no bookmark could be named names a file; the rest of the arguments of a link name bookmarks.
WordLinkKind GetLinkKind(std::wstring_view argument, bool bookmarkLink);
