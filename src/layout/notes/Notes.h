#pragma once

// Ties the references of footnotes and endnotes to their texts. Both are numbered from 1 in text order, and every
// line of a note's text carries its number. Endnote texts follow the last ordinary line of the body.

#include "layout/notes/NoteKind.h"
#include "model/text/CellKind.h"

class CCharCellArray;
class CFrame;
class CLine;
class CLineList;
class CNoteOptions;
class CTavoWordDoc;

CNoteOptions& GetFootnoteList(CTavoWordDoc& doc);
CNoteOptions& GetEndnoteList(CTavoWordDoc& doc);

// Where a new note belongs.
struct NotePlace
{
    int number = 1;        // the number that it gets
    CLine* line = nullptr; // footnotes: the first line of the note before; endnotes: the line that its text follows
};
NotePlace FindFootnoteRefBefore(CLine& line, int offset);
NotePlace FindEndnoteRefBefore(CLine& line, int offset);
// Continues those searches before a table cell or text box; none for other frames.
std::optional<NotePlace> FindNoteRefBeforeFrame(CTavoWordDoc& doc, const CFrame& frame, NoteKind kind);
// The line itself when it is body text; else the body line that anchors the table or text box that holds it. Null when
// the line lies in no such frame.
const CLine* FindBodyLineOf(CTavoWordDoc& doc, const CLine& line);

// The first line of a note's text.
CLine* FindNoteLine(CTavoWordDoc& doc, NoteKind kind, int number);
// The first line of all footnote texts.
CLine* FindFirstNoteLine(CTavoWordDoc& doc);
// The last of the lines that share a line's note number. GetNoteLastLine gives an ordinary line itself.
CLine* LastLineOfNote(CLine& line);
CLine* GetNoteLastLine(CLine& line);

// Inserts a reference cell in the format of the cell before it. False for a line without cells.
bool InsertFootnoteRef(CLine& line, int offset, int number);

// Renumbers the note text that starts at `first`: its lines, and its marks with the given cell flags.
void SetNoteNumber(CellFlags markFlags, int number, CLine& first);

// Number the references from a position through `last` (null: the end), and their texts, from `number` on.
// For footnotes 0 keeps the number of the first one. They return the next free number.
int RenumberFootnotes(CLine& first, const CLine* last, int offset, int number);
int RenumberEndnotes(CLine& first, const CLine* last, int offset, int number);

// The lowest numbers among the references that ExtractNotesFromCells took out; 0 for none.
struct ExtractedNotes
{
    int firstFootnote = 0;
    int firstFootnoteOnEntry = 0; // set only when the texts were kept
    int firstEndnote = 0;
};
// Takes the texts of the references in `cells` out of the document, into the given lists or for good; empties `cells`.
ExtractedNotes ExtractNotesFromCells(CTavoWordDoc& doc, CCharCellArray& cells, CLineList* footnoteLines = nullptr,
                                     CLineList* endnoteLines = nullptr);

// Move note texts numbered from 1 into the document for references at a position of the body text.
// They return the number of the first; 0 outside a page body.
int InsertFootnoteBody(CLine& line, int offset, CLineList& noteLines);
int InsertEndnoteBody(CLine& line, int offset, CLineList& noteLines);

// The same for the first `count` texts of the list, whose references are numbered from `firstNumber`.
void InsertFootnoteBodies(CLine& line, int firstNumber, int count, CLineList& noteLines);
void InsertEndnoteBodies(CLine& line, int firstNumber, int count, CLineList& noteLines);
