#pragma once

#include "framework/core/String.h"

class CProgressCtrl;
class CTavoWordDoc;

// Writes a document in the HWP 3.0 format.
class CHwp3Writer
{
public:
    // A failure leaves an existing file as it was. `progress` may be null; its range is 0 to 100.
    static bool Save(const CString& path, CTavoWordDoc& document, CProgressCtrl* progress);
};
