#pragma once

#include "editsvc/undo/records/DetachedObjects.h"
#include "engine/caret/CaretMode.h"
#include "model/text/TextLocation.h"

// A run of cells that was typed, inserted, or deleted with the keyboard.
struct CUndoCellRun : CUndoData
{
    CTextLocation location; // of the first cell
    int count = 0;
    DeleteDirection direction = DeleteDirection::Forward;
    std::vector<CCharCell> cells; // while they are out of the document
};

// A range that was deleted or pasted. All but the two locations is filled only while the range is out of the document.
struct CUndoTextData : CUndoData
{
    void VisitFrames(const FrameVisitor& visit) const override { objects.VisitFrames(visit); }

    CTextLocation start;
    CTextLocation end;
    CLineList lines;
    CLineList footnotes;
    CLineList endnotes;
    CDetachedObjects objects;
};

// A range whose cells were replaced by others.
struct CUndoReplaceData : CUndoData
{
    CTextLocation location;
    std::vector<CCharCell> cells; // what the range held before
    int currentCount = 0;         // the number of cells that it holds now
};

// Text or an inline object that was dragged to another place. The drop fills it, and fills it again at each replay.
struct CUndoDragMoveData : CUndoData
{
    enum class Kind
    {
        Text,
        Object,
    };

    Kind kind = Kind::Text;
    CTextLocation first;  // where the material begins now
    CTextLocation second; // where it ends now
    CTextLocation target; // where it came from
};

// One replacement of Find and Replace. It keeps the matched cells themselves, so their case, their formats and the
// markers among them come back.
struct CUndoReplaceTextData : CUndoReplaceData
{
};
