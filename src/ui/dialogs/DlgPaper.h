#pragma once

#include "ui/dialogs/PageSetupDialog.h"

// Paper size, orientation, binding and margins.
class CDlgPaper : public CPageSetupDialog
{
public:
    CDlgPaper(CTavoWordDoc& doc, CWindow parent);
};
