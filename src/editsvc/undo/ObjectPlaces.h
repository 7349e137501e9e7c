#pragma once

#include "editsvc/undo/records/ObjectRecords.h"

class CCmdEngine;
class CPage;

// Remembering where frames stand, and putting them there again: in the stacking order, on a page and in the text.

// Among the objects, the members of groups, the cells of tables and the frames of the pages; null when there is none.
CFrame* FindObject(CTavoWordDoc& doc, int frameId);
// The frames that the entries name; nothing when one is missing. A step is replayed for all its frames or not at all:
// its record is refilled, entry by entry, with what it undoes, and a part of it would leave a history whose other
// direction names other frames than the change that made it.
std::optional<std::vector<CFrame*>> FindObjects(CTavoWordDoc& doc, std::span<const CUndoFrameEntry> entries);
// Those of the frames that are objects of the document itself, each once, from the lowest up.
std::vector<CFrame*> InStackingOrder(CTavoWordDoc& doc, std::span<CFrame* const> frames);

int GetPreviousFrameId(const CFrame& frame);
int GetPageNumber(const CFrame& frame);
// The page with that number, or else the last.
CPage* GetNearestPage(CTavoWordDoc& doc, int pageNumber);
// Puts a frame right above the one with that id: lowest for 0, on top when there is no such frame.
CFrame& InsertAbove(CTavoWordDoc& doc, int previousFrameId, std::unique_ptr<CFrame> frame);

// The position before the frame's own anchor cell.
std::optional<CTextPos> FindOwnAnchor(CTavoWordDoc& doc, const CFrame& frame);
std::vector<CUndoFrameEntry> RecordPlaces(CTavoWordDoc& doc, std::span<CFrame* const> frames);
// A copy of a frame that the history may hold: it shares no decoded picture, and keeps the stored ones alive.
void PrepareHeldCopy(CTavoWordDoc& doc, CFrame& copy);
// Makes a table that page breaks have cut one frame, which is the result; any other frame is the result itself.
CFrame& JoinIfTable(CTavoWordDoc& doc, CFrame& frame);

// One change of the places of some objects, and the layout that has to follow it.
class CObjectChange
{
public:
    explicit CObjectChange(CTavoWordDoc& doc) : m_doc(doc) {}

    // Takes the frames' anchor cells out of the text. Call it before the frames move or go.
    void RemoveAnchors(std::span<CFrame* const> frames);
    // Gives the frames that the entries name, which are in the document, their anchor cells and pages.
    bool RestoreAnchors(std::span<const CUndoFrameEntry> entries);
    // The place of the first anchor cell that was removed or restored; empty when there was none.
    const CTextPos& GetFirstAnchor() const { return m_firstAnchor; }

    // Lays out the lines that lost or gained an anchor and the text that wraps around the frames, and repaints.
    void Relayout();

private:
    void NotePage(const CFrame& frame);
    void NoteLine(const CTextPos& anchor);

    CTavoWordDoc& m_doc;
    CTextPos m_firstAnchor;
    std::vector<CLine*> m_lines;
    std::set<int> m_wrappedPages;
};

// Takes the objects, with their anchor cells and what their text holds, out of the document into the payload.
bool DetachObjects(CTavoWordDoc& doc, std::vector<CFrame*> frames, CUndoFrameEntries& payload, CObjectChange& change);
// The reverse.
bool ReturnObjects(CTavoWordDoc& doc, CUndoFrameEntries& payload, CObjectChange& change);

// Selects the frames with these ids, or the groups that hold them, and shows their handles.
void ShowObjects(CCmdEngine& engine, std::span<const int> frameIds);
void ShowObjects(CCmdEngine& engine, std::span<const CUndoFrameEntry> entries);
