#pragma once

#include "model/text/CharCell.h"

// Reading the formats of a range for undo, and writing them back. Each returns true when it reached the range's end.

class CLine;
class CTavoWordDoc;
struct CTextPos;

enum class FormatTransfer
{
    Get, // from the text to the end of the array
    Set, // from the array to the text
};

// One character-format index for each cell.
bool GetSetCellFormats(const CTextPos& first, const CTextPos& last, std::vector<uint16_t>& formats,
                       FormatTransfer transfer);
// One paragraph-format index for each line that starts a paragraph.
bool GetSetParaFormats(const CTextPos& first, const CTextPos& last, std::vector<uint16_t>& formats,
                       FormatTransfer transfer);

// What a list command changes in one paragraph: its format, its list membership and the cells of its bullet or
// number, wherever they stand in it.
struct ParagraphListState
{
    int paraFormat = 0;
    int listItem = 0;
    int listDef = 0;
    int level = 0;
    std::vector<std::pair<int, CCharCell>> numberCells; // each with its offset from the paragraph's start
};
using ListStateSnapshot = std::vector<ParagraphListState>;

// One state for each paragraph from the one of `first` through the one that `last` belongs to.
bool SaveParagraphAttributes(CLine& first, const CLine& last, ListStateSnapshot& saved);
// The state of the paragraph that starts at `start`.
ParagraphListState SaveParagraphAttributes(CLine& start);
// Writes the saved states back exactly, one for each paragraph from the one of `first` on. The paragraphs behind
// `last` are not renumbered, so a snapshot must hold every paragraph that the change it takes back renumbered.
bool RestoreParagraphAttributes(CTavoWordDoc& doc, CLine& first, const CLine& last, const ListStateSnapshot& saved);
