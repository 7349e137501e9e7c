#pragma once

#include "html/reader/HtmlTagTable.h"
#include "html/tree/HtmlElement.h"

class CCaret;
class CFieldHyper;

// The record of an A element. It is kept in the page's hyperlink list, never in the tree; markers stand for its start
// and end there, and the content between them is made of ordinary siblings.
class CHtmlHyperlink : public CHtmlElement
{
public:
    // With the configured default target.
    CHtmlHyperlink();

    // An A element without href whose title begins with "[" is a memo, and its title the memo. Null texts are empty.
    void SetAttributes(const wchar_t* href, const wchar_t* name, const wchar_t* target, const wchar_t* title);
    // At the link's start: the caret's colour, the link's CSS style and, for a named anchor, the bookmark.
    void StartConversion(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);
    // Inserts the text as the link's text (`asText`), or attaches the link to the object frame.
    void InsertLinked(CTavoWordDoc* document, const wchar_t* text, CFrame* object, bool asText);
    void InsertBookmark(CTavoWordDoc* document);
    // The colours, face, size and weight of the A element's style attribute, into the caret's format until the link
    // ends.
    void ApplyOwnStyle(CCaret& caret) const;
    // The attributes of the A start tag, each with its leading blank; empty when none applies.
    CString AttributeText(CTavoWordDoc* document) const;
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;

    CString name;    // of an anchor
    CString address; // the href, or the text of a memo
    CString target;
    CFieldHyper* field = nullptr; // made when the text was inserted; not owned
    bool memo = false;
    int savedFormat = -1; // the caret's format index before the link's style was applied; -1 none
};

// Where a hyperlink starts or ends in the tree: the index of its record in the page's list.
class CHtmlHyperlinkMarker : public CHtmlElement
{
public:
    CHtmlHyperlinkMarker(bool start, int linkIndex);

    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;

    bool start;
    int linkIndex;
};

// The record at the marker's index; null when none.
CHtmlHyperlink* FindHyperlinkRecord(const CHtmlDoc* html, int index);
CHtmlHyperlink* FindHyperlinkRecord(const CHtmlDoc* html, const CHtmlElement* marker);

// The start or the end of B, STRONG, I, EM, CITE, DFN, U or BLOCKQUOTE; it changes the caret's format.
class CHtmlFormatToggle : public CHtmlElement
{
public:
    CHtmlFormatToggle(HtmlTagId tag, bool on);

    void Convert(CTavoWordDoc* document);

    HtmlTagId tag;
    bool on;
};

// The contents of a CENTER element: centred paragraphs.
class CHtmlCenterBlock : public CHtmlElement
{
public:
    CHtmlCenterBlock() : CHtmlElement(HtmlElementKind::CenterBlock) {}

    void Convert(CTavoWordDoc* document, CFrame* frame, CHtmlDoc* html);
};
