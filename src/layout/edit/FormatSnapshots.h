#pragma once

// Reading the formats of a range for undo, and writing them back. Each returns true when it reached the range's end.

class CLine;
class CLineList;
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

// One line for each paragraph, with its format, its list membership and the cells of its list number.
bool SaveParagraphAttributes(CLine& first, const CLine& last, CLineList& saved);
// The same line for the paragraph that starts at `start`.
std::unique_ptr<CLine> SaveParagraphAttributes(CLine& start);
// Writes the saved lines back exactly; the paragraphs behind `last` are not renumbered, so a snapshot must hold every
// paragraph that the change it takes back renumbered.
bool RestoreParagraphAttributes(CTavoWordDoc& doc, CLine& first, const CLine& last, const CLineList& saved);
