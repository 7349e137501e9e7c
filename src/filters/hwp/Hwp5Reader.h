#pragma once

#include "framework/core/String.h"

class CDocBody;
class CProgressCtrl;

// Reads an HWP 5.0 document into a staging body.
class CHwp5Reader
{
public:
    // `progress` may be null; its range is 0 to 100.
    CHwp5Reader(CDocBody& body, CProgressCtrl* progress) : m_body(body), m_progress(progress) {}

    // False for a file of another kind, a protected one and a damaged one.
    bool Read(const CString& path);

private:
    CDocBody& m_body;
    CProgressCtrl* m_progress;
};
