#pragma once

#include "editsvc/undo/UndoData.h"
#include "model/text/CharCell.h"
#include "model/text/TextLocation.h"

// The character formats of a range.
struct CUndoCharFormats : CUndoData
{
    CTextLocation start;
    CTextLocation end;
    std::vector<std::uint16_t> formats; // one index for each cell
    // The old format of the paragraph end at `end`; the caller sets it when the change reformats that cell too.
    std::optional<std::uint16_t> markFormat;
};

// The paragraph formats of a range.
struct CUndoParaFormats : CUndoData
{
    CTextLocation start;
    CTextLocation end;
    std::vector<std::uint16_t> formats; // one index for each paragraph
};

// What makes one paragraph part of a list, or not.
struct ParagraphListState
{
    int paraFormat = 0;
    int listDef = 0;
    int listImportFlag = 0;
    int level = 0;
    std::vector<CCharCell> numberCells; // the bullet or number in front of the text
};

// The bullets and numbering of the paragraphs of a range.
struct CUndoListState : CUndoData
{
    CTextLocation start;
    CTextLocation end;
    std::vector<ParagraphListState> snapshot;
};

// The text direction was toggled.
struct CUndoTextDirection : CUndoData
{
};
