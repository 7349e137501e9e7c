#pragma once

class CHtmlDoc;

// What one import of an HTML tree shares between the conversions of its elements. It is set when the import begins
// and read only while it runs, on the user-interface thread.
struct CHtmlImportState
{
    CHtmlDoc* currentHtml = nullptr;
    // The font, size (points) and paragraph style "HTML_DEFAULT_STYLE" that imported text starts with; -1 unset.
    int defaultFontId = 0;
    int defaultFontSize = 0;
    int defaultStyleId = -1;
};

CHtmlImportState& GetHtmlImportState();
