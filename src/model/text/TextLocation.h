#pragma once

#include "model/frame/FrameType.h"
#include "model/text/TextPos.h"

// Where a location lies against a run of cells in the same paragraph.
enum class MergeRelation
{
    None,
    AtStart,
    AtEnd,
    Inside,
    Before, // by exactly the run's length
};

// What CTextLocation::Resolve does with a place beyond the end of the text.
enum class PastEnd
{
    Fail,
    Clamp,
};

// A place in the text that survives a relayout: a frame, a paragraph of its text and an offset in that paragraph.
struct CTextLocation
{
    CFrameType frameType = CFrameType::None;
    int pageNumber = 0;
    int frameId = 0;
    int noteNumber = 0;
    int paragraph = 0; // paragraph ends before the place
    int offset = 0;    // cells from the start of the paragraph

    bool operator==(const CTextLocation&) const = default;

    bool IsSet() const { return frameType != CFrameType::None && pageNumber > 0; }
    // False when the line is not part of the frame's text.
    bool Set(CTavoWordDoc& document, CFrame* frame, CLine* line, int cellOffset);
    // The same for a position in its own frame.
    bool Set(CTavoWordDoc& document, const CTextPos& position);
    std::optional<CTextPos> Resolve(CTavoWordDoc& document, PastEnd pastEnd = PastEnd::Fail) const;
    bool IsSameParagraph(const CTextLocation& other) const;
    // This location against the run of `length` cells that starts at the other one.
    MergeRelation CompareForMerge(const CTextLocation& other, int length) const;
};
