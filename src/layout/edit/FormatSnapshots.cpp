#include "layout/edit/FormatSnapshots.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "model/text/LineList.h"
#include "model/text/ListNumberCells.h"

namespace
{
// Calls visit(line) from `first` through `last`; false when the flow ends before that.
template <typename Visit>
bool VisitLines(CLine* first, const CLine* last, Visit visit)
{
    for (CLine* line = first; line; line = line->GetNextInFlow())
    {
        visit(*line);
        if (line == last)
            return true;
    }
    return false;
}

void CopyParagraphAttributes(const CLine& source, CLine& target)
{
    target.SetParaFormatIndex(source.GetParaFormatIndex());
    target.SetListItemNumber(source.GetListItemNumber());
    target.SetListDefNumber(source.GetListDefNumber());
    target.SetOwnListLevel(source.GetListLevel());
}

std::unique_ptr<CLine> SaveParagraph(CLine& firstLine)
{
    auto saved = std::make_unique<CLine>();
    CopyParagraphAttributes(firstLine, *saved);
    if (CTextPos number(&firstLine, 0); FindListNumberStart(number))
    {
        for (; number.GetCell() && number.GetCell()->IsListNumber(); ++number.offset)
            saved->GetCells().AppendCell(*number.GetCell());
    }
    return saved;
}

void RestoreParagraph(CCmdEngine& engine, CLine& firstLine, const CLine& saved)
{
    engine.RemoveListText(firstLine);
    VisitLines(&firstLine, firstLine.GetParagraphEnd(), [&](CLine& line) {
        CopyParagraphAttributes(saved, line);
        line.MarkForLayout();
    });
    firstLine.GetCells().InsertAt(0, saved.GetCells());
}
} // namespace

bool GetSetCellFormats(const CTextPos& first, const CTextPos& last, std::vector<uint16_t>& formats,
                       FormatTransfer transfer)
{
    size_t next = 0;
    return VisitLines(first.line, last.line, [&](CLine& line) {
        const int begin = &line == first.line ? std::max(first.offset, 0) : 0;
        const int end = &line == last.line ? std::min(last.offset, line.GetCellCount()) : line.GetCellCount();
        for (int index = begin; index < end; ++index)
        {
            CCharCell& cell = line.GetCells()[index];
            if (transfer == FormatTransfer::Get)
                formats.push_back(cell.formatIndex);
            else if (next < formats.size())
                cell.formatIndex = formats[next++];
        }
        if (transfer == FormatTransfer::Set)
            line.MarkForLayout();
    });
}

bool GetSetParaFormats(const CTextPos& first, const CTextPos& last, std::vector<uint16_t>& formats,
                       FormatTransfer transfer)
{
    size_t used = 0;
    return VisitLines(first.line, last.line, [&](CLine& line) {
        if (transfer == FormatTransfer::Get)
        {
            if (line.StartsParagraph())
                formats.push_back(static_cast<uint16_t>(line.GetParaFormatIndex()));
            return;
        }
        if (line.StartsParagraph() && used < formats.size())
            ++used;
        // Nothing was saved for the lines before the first paragraph start: they keep their format.
        if (used > 0)
        {
            line.SetParaFormatIndex(formats[used - 1]);
            line.MarkForLayout();
        }
    });
}

bool SaveParagraphAttributes(CLine& first, const CLine& last, CLineList& saved)
{
    CLine* start = first.GetParagraphStart();
    return VisitLines(start, &last, [&](CLine& line) {
        if (&line == start || line.StartsParagraph())
            saved.AddTail(SaveParagraph(line));
    });
}

std::unique_ptr<CLine> SaveParagraphAttributes(CLine& start)
{
    return SaveParagraph(start);
}

bool RestoreParagraphAttributes(CTavoWordDoc& doc, CLine& first, const CLine& last, const CLineList& saved)
{
    CLine* start = first.GetParagraphStart();
    const CLine* next = saved.GetHead();
    return VisitLines(start, &last, [&](CLine& line) {
        if (next && (&line == start || line.StartsParagraph()))
            RestoreParagraph(doc.GetEngine(), line, *std::exchange(next, next->GetNext()));
    });
}
