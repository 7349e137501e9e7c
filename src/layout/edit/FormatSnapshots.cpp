#include "layout/edit/FormatSnapshots.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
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

ParagraphListState SaveParagraph(CLine& firstLine)
{
    ParagraphListState saved{.paraFormat = firstLine.GetParaFormatIndex(),
                             .listItem = firstLine.GetListItemNumber(),
                             .listDef = firstLine.GetListDefNumber(),
                             .level = firstLine.GetListLevel()};
    int offset = 0;
    VisitLines(&firstLine, firstLine.GetParagraphEnd(), [&](CLine& line) {
        for (const CCharCell& cell : line.GetCells())
        {
            if (cell.IsListNumber())
                saved.numberCells.emplace_back(offset, cell);
            ++offset;
        }
    });
    return saved;
}

// The bullet or number may stand behind other cells, and a paragraph may even hold two of them: the state is written
// back cell for cell.
void RestoreParagraph(CCaret& caret, CLine& firstLine, const ParagraphListState& saved)
{
    CLine* last = firstLine.GetParagraphEnd();
    VisitLines(&firstLine, last, [&](CLine& line) {
        line.SetParaFormatIndex(saved.paraFormat);
        line.SetListItemNumber(saved.listItem);
        line.SetListDefNumber(saved.listDef);
        line.SetOwnListLevel(saved.level);
        CCharCellArray& cells = line.GetCells();
        for (int index = cells.GetCount() - 1; index >= 0; --index)
        {
            if (cells[index].IsListNumber())
                cells.RemoveAt(index);
        }
        line.MarkForLayout();
    });

    int lineStart = 0;
    CLine* line = &firstLine;
    for (const auto& [offset, cell] : saved.numberCells)
    {
        while (offset - lineStart > line->GetCellCount() && line != last && line->GetNextInFlow())
        {
            lineStart += line->GetCellCount();
            line = line->GetNextInFlow();
        }
        line->GetCells().InsertAt(std::min(offset - lineStart, line->GetCellCount()), cell);
    }
    VisitLines(&firstLine, last, [&](CLine& each) {
        if (caret.GetLine() == &each)
            caret.SetOffset(std::min(caret.GetOffset(), each.GetCellCount()));
        if (caret.GetAnchorLine() == &each)
            caret.SetAnchorOffset(std::min(caret.GetAnchorOffset(), each.GetCellCount()));
    });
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

bool SaveParagraphAttributes(CLine& first, const CLine& last, ListStateSnapshot& saved)
{
    CLine* start = first.GetParagraphStart();
    return VisitLines(start, &last, [&](CLine& line) {
        if (&line == start || line.StartsParagraph())
            saved.push_back(SaveParagraph(line));
    });
}

ParagraphListState SaveParagraphAttributes(CLine& start)
{
    return SaveParagraph(start);
}

bool RestoreParagraphAttributes(CTavoWordDoc& doc, CLine& first, const CLine& last, const ListStateSnapshot& saved)
{
    CLine* start = first.GetParagraphStart();
    auto next = saved.begin();
    return VisitLines(start, &last, [&](CLine& line) {
        if (next != saved.end() && (&line == start || line.StartsParagraph()))
            RestoreParagraph(doc.GetCaret(), line, *next++);
    });
}
