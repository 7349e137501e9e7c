#pragma once

#include "framework/core/String.h"

class CDocBody;
class CProgressCtrl;
class CTavoWordDoc;
class CWordConverter;
class CWordParser;
class CWordPropertySet;

// Reads Word 97-2003 documents into a staging body, and writes documents in that format.
class CWordFilter
{
public:
    // `progress` may be null; its range is 0 to 100.
    CWordFilter(CDocBody& body, CProgressCtrl* progress);
    virtual ~CWordFilter();
    CWordFilter(const CWordFilter&) = delete;
    CWordFilter& operator=(const CWordFilter&) = delete;

    // False for a file that is not a readable Word 97-2003 document; the body is then to be discarded.
    bool Import(const CString& path, CTavoWordDoc& document);
    // Writes a new file at `path`. False when it could not be written whole; what is at the path then is not a
    // document, and the caller keeps its old file.
    static bool Export(const CString& path, CTavoWordDoc& document, CProgressCtrl* progress);

private:
    CDocBody& m_body;
    CProgressCtrl* m_progress;
    std::unique_ptr<CWordPropertySet> m_properties;
    std::unique_ptr<CWordParser> m_parser;
    std::unique_ptr<CWordConverter> m_converter;
};
