// The paragraph formats where pasted text meets the text that was there.

#include "document/TavoWordDoc.h"
#include "editsvc/TextSplicing.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "model/text/Line.h"

namespace
{

bool HoldsParagraphEnd(const CLine& line)
{
    return line.GetLastCell() && line.GetLastCell()->IsParagraphEnd();
}

bool StartsListParagraph(const CLine& line)
{
    return line.GetFirstCell() && line.GetFirstCell()->IsListNumber();
}

// These two go by the cells, since the flags of pasted lines are those of their source.
CLine& FindParagraphStart(CLine& line)
{
    CLine* start = &line;
    while (start->GetPrevInFlow() && !HoldsParagraphEnd(*start->GetPrevInFlow()))
        start = start->GetPrevInFlow();
    return *start;
}

CLine& FindParagraphEnd(CLine& line)
{
    CLine* end = &line;
    while (!HoldsParagraphEnd(*end) && end->GetNextInFlow())
        end = end->GetNextInFlow();
    return *end;
}

// Gives the paragraph around `line` the format and style of one of its lines, and the list of another.
void UnifyParagraph(CLine& line, const CLine& formatSource, const CLine& listSource)
{
    CLine& start = FindParagraphStart(line);
    const CLine& end = FindParagraphEnd(line);
    for (CLine* each = &start; each; each = each == &end ? nullptr : each->GetNextInFlow())
    {
        each->SetParaFormatIndex(formatSource.GetParaFormatIndex());
        each->SetStyleId(formatSource.GetStyleId());
        each->SetListDefNumber(listSource.GetListDefNumber());
        each->SetOwnListLevel(listSource.GetListLevel());
        each->SetListItemNumber(listSource.GetListItemNumber());
    }
    RepairParagraphFlags(start, end);
}

bool HoldsParagraphEnd(const CLine& first, const CLine& last)
{
    const CLine* line = &first;
    while (line && line != &last && !HoldsParagraphEnd(*line))
        line = line->GetNextInFlow();
    return line && HoldsParagraphEnd(*line);
}

} // namespace

bool IsParagraphEndCell(const CTavoWordDoc& doc, const CCharCell& cell)
{
    return cell.code == kParagraphEndCode && cell.IsText(doc.GetCharFormats());
}

// A paragraph has the format of the text that brings its end, unless pasted text brings its number or bullet.
// Whole pasted paragraphs keep the formats they were copied with: giving every pasted line the format of the text
// after the paste would drop the headings, alignments and lists that the user copied.
void SpreadParagraphFormat(CLine& first, CLine& last)
{
    const bool bringsParagraphEnd = HoldsParagraphEnd(first, last);
    if (bringsParagraphEnd)
        UnifyParagraph(first, FindParagraphEnd(first), FindParagraphStart(first));
    if (HoldsParagraphEnd(last))
    {
        RepairParagraphFlags(first, last);
        return;
    }

    CLine& start = FindParagraphStart(last);
    const bool startIsPasted = bringsParagraphEnd || &start == &first;
    CLine& around = last.GetNextInFlow() ? *last.GetNextInFlow() : start;
    if (startIsPasted && StartsListParagraph(start))
        UnifyParagraph(last, start, start);
    else
        UnifyParagraph(last, around, startIsPasted ? around : start);
}
