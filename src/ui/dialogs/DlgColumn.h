#pragma once

#include "ui/dialogs/PageSetupDialog.h"

// The number, widths and order of the text columns, and the line between them.
class CDlgColumn : public CPageSetupDialog
{
public:
    CDlgColumn(CTavoWordDoc& doc, CWindow parent);
};
