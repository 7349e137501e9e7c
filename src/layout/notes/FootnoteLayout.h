#pragma once

class CFrame;
class CLine;
class CTavoWordDoc;

// Makes the note area of a column hold the footnote texts up to `lastNote`, which a laid line of it references.
// What does not fit below that line, and the texts of later notes, move on to the next column or page.
bool PageOverflow(CTavoWordDoc& doc, CFrame& frame, CLine& line, int lastNote);

// Whether PageOverflow is under way and wants this line of a note area on the page that it is laying.
bool IsNoteLineWanted(const CLine& line);

// Gives a column its note area, empty and in its place among the page's frames, unless it has one. Returns the area.
CFrame& EnsureNoteArea(CFrame& bodyFrame);
// The note area linked to a column.
CFrame* GetNoteArea(const CFrame& bodyFrame);
// Unlinks a note area from its column, deletes it and rebuilds the page's wrap list.
void DeleteNoteArea(CFrame& noteArea);
// Shrinks an area to the lines that it has left, or deletes it when there are none.
void FitNoteAreaToText(CFrame& noteArea);

// Creates the first line of footnote `number` in its place among the lines of an area.
CLine* InsertNoteText(CFrame& noteArea, int number);

// The line of an area after which the note that follows note `previousNumber` goes; null for the head.
CLine* FindNoteInsertPoint(const CFrame& noteArea, int previousNumber);

// The first later line of the flow that belongs to another note.
CLine* NextNoteGroup(const CLine& line);

// The insertions into the lines of a note area. Each returns the inserted line; null when either is missing.
CLine* AddNoteLineHead(CFrame* noteArea, std::unique_ptr<CLine> line);
CLine* AddNoteLineTail(CFrame* noteArea, std::unique_ptr<CLine> line);
// After a line of the area.
CLine* InsertNoteLineAfter(CLine* after, std::unique_ptr<CLine> line);
