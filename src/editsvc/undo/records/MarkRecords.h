#pragma once

#include "editsvc/undo/records/TextRecords.h"
#include "engine/EngineTypes.h"
#include "layout/notes/NoteKind.h"
#include "model/field/Bookmark.h"
#include "model/frame/Frame.h"
#include "model/page/PageSetup.h"

// A new footnote or endnote: the range of its reference.
struct CUndoNote : CUndoTextData
{
};

// Notes that were converted to the other kind.
struct CUndoNoteSwapData : CUndoData
{
    NoteKind kind{}; // what they are now
    int first = 0;   // the number of the first of them now
    int count = 0;
};

// A bookmark that was inserted or removed.
struct CUndoBookmark : CUndoData
{
    CTextLocation start; // of the two markers while both stand in the text
    CTextLocation end;
    CCharCell startCell;
    CCharCell endCell;
    std::unique_ptr<CBookmark> bookmark; // while it is out of the document
};

// The headers and footers that a command changes.
struct HeaderFooterRange
{
    int firstPage = 1;
    int lastPage = 1;
    HeaderFooterParts parts;
    ParityFilter parity = ParityFilter::Any; // counts only in a document that tells odd and even pages apart
};

// The header or the footer of one page.
struct CUndoPageHF
{
    int pageNumber = 0;
    std::unique_ptr<CFrame> frame; // null for a page without one
    int previousFrameId = 0;
    CHDFTOptions options;
};

struct CUndoHeaderFooter : CUndoData
{
    void VisitFrames(const FrameVisitor& visit) const override;

    HeaderFooterRange range;
    std::vector<CUndoPageHF> headers;
    std::vector<CUndoPageHF> footers;
};
