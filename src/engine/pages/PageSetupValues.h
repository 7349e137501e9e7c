#pragma once

#include "model/page/ColumnSet.h"
#include "model/page/PageNumbering.h"
#include "model/page/PageSetup.h"

// All that the Page Setup and Column dialogs change.
struct PageSetupValues
{
    CPageSetup setup;
    CPageNumbering numbering;
    CColumnSet matchingColumns; // for the pages that match the numbering's parity
    CColumnSet otherColumns;    // for the others: all pages, unless odd and even pages differ
    int pageNumber = 0;         // of the page that they were read from
};
