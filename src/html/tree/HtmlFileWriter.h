#pragma once

#include "framework/core/String.h"

class CLineList;
class CTavoWordDoc;

// Writes a document that is in web layout as an HTML file in its control's export charset.
class CHtmlFileWriter
{
public:
    // With `lines`, only those paragraphs. The pictures go into a ".files" folder named after `path`.
    // A failure leaves an existing file at `path` as it was.
    static bool SaveHtmlFile(const CString& path, CTavoWordDoc& document, CLineList* lines = nullptr);
};
