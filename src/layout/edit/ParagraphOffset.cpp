#include "layout/edit/ParagraphOffset.h"

#include "document/TavoWordDoc.h"
#include "layout/flow/LineTraits.h"
#include "layout/notes/Notes.h"
#include "model/frame/Frame.h"
#include "model/text/LineList.h"

namespace
{
const CLine* FindFlowStart(CTavoWordDoc& doc, const CFrame& frame)
{
    if (frame.IsBody())
        return doc.GetFirstLine();
    return frame.IsNoteArea() ? FindFirstNoteLine(doc) : frame.GetFirstLine();
}
} // namespace

std::optional<ParagraphOffset> LineToParagraphOffset(CTavoWordDoc& doc, const CFrame& frame, const CLine& line,
                                                     int offset)
{
    ParagraphOffset place;
    for (const CLine* current = FindFlowStart(doc, frame); current; current = current->GetNextInFlow())
    {
        if (current == &line)
            return ParagraphOffset{place.paragraph, place.offset + offset};
        if (EndsWithParagraphEnd(*current))
            place = {place.paragraph + 1, 0};
        else
            place.offset += current->GetCellCount();
    }
    return std::nullopt;
}

std::optional<CTextPos> ParagraphOffsetToLine(CLine& flowStart, ParagraphOffset place, bool clamp)
{
    if (place == ParagraphOffset{})
        return CTextPos(&flowStart, 0);

    CLine* line = &flowStart;
    for (int paragraph = 0; paragraph < place.paragraph;)
    {
        CLine* next = line->GetNextInFlow();
        if (!next)
            return clamp ? std::optional(CTextPos(line, line->GetCellCount())) : std::nullopt;
        if (EndsWithParagraphEnd(*line))
            ++paragraph;
        line = next;
    }

    int offset = std::max(place.offset, 0);
    while (offset >= line->GetCellCount())
    {
        CLine* next = line->GetNextInFlow();
        if (!next)
            return clamp ? std::optional(CTextPos(line, std::max(line->GetCellCount() - 1, 0))) : std::nullopt;
        offset -= line->GetCellCount();
        line = next;
    }
    return CTextPos(line, offset);
}
