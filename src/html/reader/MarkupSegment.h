#pragma once

#include "framework/core/String.h"

// What a markup segment is.
enum class MarkupSegmentKind : int
{
    Root = -1,
    StartTag = 0,
    EndTag = 1,
    EmptyTag = 2, // ends with "/>"
    Text = 3,
};

// A flat splitter of a markup fragment into tags and text, with each tag cut into its name and attributes. It looks
// inside the markup that a form control keeps, such as the options of a selection list. The object made by the caller
// is the root; Parse gives it the segments as children.
class CMarkupSegment
{
public:
    CMarkupSegment() = default;
    CMarkupSegment(MarkupSegmentKind kind, CString text) : kind(kind), text(std::move(text)) {}

    // Appends the segments of the markup; null does nothing.
    void Parse(const wchar_t* markup);
    void Parse(std::wstring_view markup);
    // Fills the name and attributes of a tag segment.
    void ParseTag();
    // The first attribute of the name, compared without regard to case; -1 when none.
    int FindAttr(std::wstring_view name) const;

    MarkupSegmentKind kind = MarkupSegmentKind::Root;
    CString name; // without "/" for an end tag; empty for text
    CString text; // a tag from "<" to ">", or the characters of text
    std::vector<CString> attributeNames;
    std::vector<CString> attributeValues; // empty for an attribute without "="
    std::vector<std::unique_ptr<CMarkupSegment>> children;

private:
    void AddText(std::wstring_view characters, bool mergeWithLast);
};
