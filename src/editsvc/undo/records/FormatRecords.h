#pragma once

#include "editsvc/undo/UndoData.h"
#include "model/text/LineList.h"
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

// The bullets and numbering of the paragraphs of a range. The offsets of its locations leave the numbers out.
struct CUndoListState : CUndoData
{
    CTextLocation start;
    CTextLocation end;
    CLineList snapshot; // one line for each paragraph, with its list and the cells of its number
};

// The text direction was toggled.
struct CUndoTextDirection : CUndoData
{
};
