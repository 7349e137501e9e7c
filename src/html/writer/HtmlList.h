#pragma once

#include "html/reader/HtmlTagTable.h"
#include "html/tree/HtmlElement.h"

#include <optional>
#include <utility>

// UL, OL or DL: its items become bulleted or numbered paragraphs. Lists write nothing: exported list paragraphs carry
// their membership in their own attributes.
class CHtmlList : public CHtmlElement
{
public:
    CHtmlList(HtmlTagId tag, const wchar_t* type);

    // A list in the text: its items stand in from the text around it, as a browser sets them.
    void Convert(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);
    // A list inside a list or inside one of its items: on a line of its own, one level in. What follows it in the item
    // goes on at the item's level without a number of its own.
    void ConvertNested(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);

    HtmlTagId tag;
    CString type;

private:
    void ConvertItems(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);
    // Moves the paragraphs from `first` up to `end` so far right that the first item's text stands a browser's list
    // indent in; the steps of the lists nested in it stay as they are.
    void IndentAsBrowser(CTavoWordDoc& document, CLine& first, const CLine& end) const;
    // A list directly in an item starts from the item's own indents: a second list there stands where the first
    // did, not one step in from the text that the first left behind.
    void StartAtItemIndents(CTavoWordDoc& document) const;
};

// LI, DT or DD: a new paragraph, with a bullet or a number chosen by its list's type and its own.
class CHtmlListItem : public CHtmlElement
{
public:
    CHtmlListItem(HtmlTagId tag, const wchar_t* type);

    // `list` is the parent element when that is a list, else null.
    void Convert(CTavoWordDoc* document, CFrame* frame, const CHtmlList* list, CHtmlDoc* html);

    HtmlTagId tag;
    CString type;
    // Twips, while the item is converted: the left and first-line indents of its first paragraph.
    std::optional<std::pair<int, int>> indents;
};
