#pragma once

#include "filters/word/import/WordConverter.h"
#include "model/text/LineList.h"

// The rows of a table whose text is being read, each with its row properties and the text of its cells.
struct CWordConverter::PendingTable
{
    struct Row
    {
        CWordTap tap;
        std::vector<std::unique_ptr<CLineList>> cells;
    };

    std::vector<Row> rows;
    std::vector<std::unique_ptr<CLineList>> cells; // of the row being read
    std::unique_ptr<CLineList> current = std::make_unique<CLineList>();
    // What the text walk had before the table.
    int usedHeight = 0;
    int paragraphFirstLine = 0;
    int paraFormat = 0;
};
