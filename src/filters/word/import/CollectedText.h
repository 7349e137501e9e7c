#pragma once

#include "filters/word/import/WordConverter.h"
#include "model/text/LineList.h"

// Text that the walk collects before it knows where it goes.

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
    // The table whose cell holds this one, and how deep this one stands (1 in the text).
    std::unique_ptr<PendingTable> parent;
    int depth = 1;
    // What the text walk had before the table.
    int usedHeight = 0;
    int paragraphFirstLine = 0;
    int paraFormat = 0;
};

// Positioned paragraphs that share a frame, with what the walk had before them.
struct CWordConverter::FramedParagraphs
{
    CWordPap pap;
    std::unique_ptr<CLineList> lines = std::make_unique<CLineList>();
    int usedHeight = 0;
    int paragraphFirstLine = 0;
    int columnWidth = 0;
    int widest = 0; // of the lines measured
    int lastListIlfo = -1;
    int lastListLevel = -1;
};
