#pragma once

#include "framework/core/String.h"

class CLineList;
class CTavoWordDoc;

// What a browser is told of the page's origin.
enum class WebMark
{
    None,
    Internet, // the mark of a page saved from the web: a browser puts the page in the Internet zone
};

// Writes a document that is in web layout as an HTML file in its control's export charset.
class CHtmlFileWriter
{
public:
    // With `lines`, only those paragraphs. The pictures go into a ".files" folder named after `path`.
    // A failure leaves an existing file at `path` as it was.
    static bool SaveHtmlFile(const CString& path, CTavoWordDoc& document, CLineList* lines = nullptr,
                             WebMark mark = WebMark::None);
};
