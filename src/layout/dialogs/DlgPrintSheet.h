#pragma once

#include "layout/dialogs/DlgPrint.h"
#include "layout/dialogs/DlgPrintEx.h"

class CTavoView;
struct CPrintInfo;

// The editor's own print dialog.
class CDlgPrintSheet : public CPropertySheet
{
public:
    CDlgPrintSheet(const PrintableRange& printable, CWindow parent);

    const CDlgPrint& GetBasicPage() const { return m_basic; }
    CPrintSettings GetSettings() const;

private:
    CDlgPrint m_basic;
    CDlgPrintEx m_extended;
};

// Asks through the print sheet, fills g_printSettings and gives `info` its printer. False when printing must not go on.
bool ShowPrintSheet(CTavoView& view, CPrintInfo& info);
// Unless a printer has been chosen, makes the application's the chosen one. False when there is none.
bool EnsurePrinterChosen();
