#pragma once

#include "model/text/TextLocation.h"
#include "model/text/TextPos.h"

// Records pasted text for Undo. It is made at the place of the paste beforehand, and keeps that place across the
// relayout.
class CPasteUndo
{
public:
    CPasteUndo(CTavoWordDoc& document, const CTextPos& start);

    // Empties the history when either end cannot be found.
    void Record(const CTextPos& end) const;

private:
    CTavoWordDoc& m_document;
    CTextLocation m_start;
};

// For a range whose two ends are at hand.
void RecordPastedRange(CTavoWordDoc& document, const CTextPos& start, const CTextPos& end);
