#pragma once

#include "framework/core/String.h"

class CFrameList;
class CHtmlMemFile;
class CLineList;
class CTavoWordDoc;

// The root of a page's element tree.
class CHtmlDoc
{
public:
    virtual ~CHtmlDoc() = default;

    // Turns the tree into content at the caret of a document that is in web layout.
    bool ImportIntoDocument(CTavoWordDoc& document);

    // Builds the tree from a document that is in web layout, or, leaving the document as it is, from the given lines or
    // frames. Picture files are named after `path`. False when there is nothing to export.
    bool BuildFromDocument(CTavoWordDoc& document, const CString& path, CLineList* lines = nullptr,
                           CFrameList* frames = nullptr);
    // The whole page.
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc& document);
};
