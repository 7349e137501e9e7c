#pragma once

#include "document/TavoWordDoc.h"
#include "model/text/Line.h"

// The codes of the body's cells, a paragraph end as '\n'.
inline CString GetBodyCodes(const CTavoWordDoc& doc)
{
    CString text;
    for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        for (const CCharCell& cell : line->GetCells())
            text += cell.code == kParagraphEndCode ? L'\n' : cell.code;
    }
    return text;
}
