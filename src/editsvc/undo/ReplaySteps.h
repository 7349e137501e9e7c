#pragma once

#include "editsvc/TextSplicing.h"

class CCmdEngine;

// The steps that the captures and the workers share.

// A new payload whose `start` and `end` are set; null when either position has no location.
template <class Payload>
std::unique_ptr<Payload> CaptureBounds(CTavoWordDoc& doc, const CTextPos& start, const CTextPos& end)
{
    auto payload = std::make_unique<Payload>();
    if (!start.IsValid() || !end.IsValid() || !payload->start.Set(doc, start) || !payload->end.Set(doc, end))
        return nullptr;
    return payload;
}

// Takes the caret and every selection off the screen, and switches the view to the tool for text or for objects.
void BeginTextReplay(CCmdEngine& engine);
void BeginObjectReplay(CCmdEngine& engine);

// Nothing for a location that is not set, or that the document lacks.
std::optional<CTextPos> ResolveLocation(CTavoWordDoc& doc, const CTextLocation& location,
                                        PastEnd pastEnd = PastEnd::Fail);
std::optional<CTextRange> ResolveRange(CTavoWordDoc& doc, const CTextLocation& start, const CTextLocation& end,
                                       PastEnd pastEnd = PastEnd::Fail);

// The changed lines with the lines around them that splicing marked for layout, as far as their paragraphs go.
std::pair<CLine*, CLine*> WidenToMarkedLines(CLine& first, CLine& last);
// Lays out and repaints the changed lines, with the part of their first paragraph that is marked for layout.
void RelayoutChangedLines(CTavoWordDoc& doc, CLine& first, CLine& last);
// Selects the range, or puts the caret there when it is empty, and scrolls to it.
void ShowRange(CCmdEngine& engine, const CTextRange& range);
// Lays the changed lines out, and then shows the range, which may have moved to other lines by then.
void FinishTextReplay(CCmdEngine& engine, const CTextRange& changed, const CTextRange& shown);
