#pragma once

#include "framework/core/String.h"

class CDocBody;
class CProgressCtrl;
class CTavoWordDoc;

// Reads Word 97-2003 documents into a staging body, and writes documents in that format.
class CWordFilter
{
public:
    // `progress` may be null; its range is 0 to 100.
    CWordFilter(CDocBody& body, CProgressCtrl* progress) : m_body(body), m_progress(progress) {}

    bool Import(const CString& path, CTavoWordDoc& document);
    // Replaces whatever is at `path`.
    static bool Export(const CString& path, CTavoWordDoc& document, CProgressCtrl* progress);

private:
    CDocBody& m_body;
    CProgressCtrl* m_progress;
};
