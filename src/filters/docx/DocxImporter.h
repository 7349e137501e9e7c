#pragma once

#include "framework/core/String.h"

class CDocBody;
class CProgressCtrl;
class CTavoWordDoc;

// Reads a ".docx" package into a staging body.
class CDocxImporter
{
public:
    // `progress` may be null; its range is 0 to 100.
    CDocxImporter(CDocBody& body, CProgressCtrl* progress) : m_body(body), m_progress(progress) {}

    bool Import(const CString& path, CTavoWordDoc& document);
    // The same; the package needs nothing of the document that receives the body.
    bool ImportFile(const CString& path);

private:
    void ReportProgress(int percent) const;

    CDocBody& m_body;
    CProgressCtrl* m_progress;
};
