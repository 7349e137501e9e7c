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

// The body's cells with their format indexes, and before each paragraph its format, style and list; for telling
// whether an edit was taken back exactly.
inline CString GetBodyState(const CTavoWordDoc& doc)
{
    CString state;
    for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        if (line->GetParagraphStart() == line)
        {
            state.AppendFormat(L"[%d %d %d.%d.%d]", line->GetParaFormatIndex(), line->GetStyleId(),
                               line->GetListDefNumber(), line->GetListItemNumber(), line->GetListLevel());
        }
        for (const CCharCell& cell : line->GetCells())
            state.AppendFormat(cell.code < L' ' ? L"<%d>%d " : L"%c%d ", static_cast<int>(cell.code),
                               static_cast<int>(cell.formatIndex));
    }
    return state;
}
