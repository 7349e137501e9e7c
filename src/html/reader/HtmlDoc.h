#pragma once

class CTavoWordDoc;

// The root of a page's element tree.
class CHtmlDoc
{
public:
    virtual ~CHtmlDoc() = default;

    // Turns the tree into content at the caret of a document that is in web layout.
    bool ImportIntoDocument(CTavoWordDoc& document);
};
