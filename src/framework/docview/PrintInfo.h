#pragma once

#include "framework/core/Geometry.h"
#include "framework/gdi/DC.h"
#include "framework/window/CommonDialogs.h"

// One print job, as it is handed to the printing functions of a view. Pages count from 1.
struct CPrintInfo
{
    CPrintDialog dialog; // the printer, the page range and the copies
    CDC printer;         // has a handle once the job is prepared
    bool direct = false; // print without asking the user
    bool continuePrinting = true;
    int currentPage = 1;
    CRect drawArea; // the printable area, in logical units

    int GetMinPage() const { return dialog.GetOptions().nMinPage; }
    int GetMaxPage() const { return dialog.GetOptions().nMaxPage; }
    // The range to print, kept within those limits.
    int GetFromPage() const;
    int GetToPage() const;
    void SetPageLimits(int first, int last);
    void SetPageRange(int from, int to);

    // Makes `printer` for the dialog's printer, or without one for the application's; false on failure.
    bool CreatePrinterDC();
};
