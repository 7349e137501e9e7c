#pragma once

#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/DetachedObjects.h"
#include "engine/EngineTypes.h"
#include "model/text/TextLocation.h"

// What all lines of one paragraph share.
struct ParagraphAttributes
{
    static ParagraphAttributes Of(const CLine& line);
    bool operator==(const ParagraphAttributes&) const = default;

    // Gives them to the paragraph of `line`, and marks the lines that change for layout.
    void ApplyToParagraph(CLine& line) const;
    void ApplyToLine(CLine& line) const;

    int paraFormat = 0;
    int styleId = 0;
    int listDefNumber = 0;
    int listItemNumber = 0;
    int listLevel = 0;
};

// A run of cells that was typed, inserted, or deleted with the keyboard.
struct CUndoCellRun : CUndoData
{
    CTextLocation location; // of the first cell
    int count = 0;
    DeleteDirection direction = DeleteDirection::Forward;
    // While the run is out of the document: its cells, and the paragraphs that it touched, one more than it has ends.
    CCharCellArray cells;
    std::vector<ParagraphAttributes> paragraphs;
    std::optional<ParagraphAttributes> joined; // of the paragraph that remains without the run, once known
};

// A range that was deleted or pasted.
struct CUndoTextData : CUndoData
{
    void VisitFrames(const FrameVisitor& visit) const override { objects.VisitFrames(visit); }

    CTextLocation start;
    CTextLocation end;
    std::optional<ParagraphAttributes> joined; // of the paragraph that remains without the range, once known

    // The rest is filled only while the range is out of the document.
    CLineList lines;
    ParagraphAttributes firstParagraph;
    ParagraphAttributes lastParagraph;
    CLineList footnotes;
    CLineList endnotes;
    CDetachedObjects objects;
    int keptMarkers = 0; // those of bookmarks that reach outside the range; they wait at `start`
};

// A range whose cells were replaced by others.
struct CUndoReplaceData : CUndoData
{
    CTextLocation location;
    CCharCellArray cells; // what the range held before
    int currentCount = 0; // the number of cells that it holds now
};

// Text or an inline object that was dragged to another place. The drop fills it, and fills it again at each replay.
struct CUndoDragMoveData : CUndoData
{
    DragContent kind = DragContent::Text;
    CTextLocation first;  // where the material begins now
    CTextLocation second; // where it ends now
    CTextLocation target; // where it came from
};

// One replacement of Find and Replace. It keeps the matched cells themselves, so their case, their formats and the
// markers among them come back.
struct CUndoReplaceTextData : CUndoReplaceData
{
};
