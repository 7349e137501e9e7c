#include "model/text/ListNumberCells.h"

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDefArray.h"
#include "model/text/Line.h"

const CListDef* GetLineListDef(CTavoWordDoc& document, const CLine& line)
{
    return line.GetListDefNumber() > 0 ? document.GetListDefs().GetDef(line.GetListDefNumber() - 1) : nullptr;
}

const CListDef* GetLineListDefOrCurrent(CTavoWordDoc& document, const CLine& line)
{
    const CListDef* own = GetLineListDef(document, line);
    return own ? own : GetEditorOptions().GetDefaultListDefs().GetCurrentDef();
}

int CountLeadingMarkers(const CLine& line)
{
    const CCharCellArray& cells = line.GetCells();
    return static_cast<int>(std::ranges::find_if_not(cells, &CCharCell::IsBookmarkMarker) - cells.begin());
}

bool FindListNumberStart(CTextPos& position)
{
    if (!position.IsValid())
        return false;
    const CLine& line = *position.line;
    for (int index = CountLeadingMarkers(line); index < line.GetCellCount(); ++index)
    {
        if (line.GetCells()[index].IsListNumber())
        {
            position.offset = index;
            return true;
        }
    }
    return false;
}

bool SkipListNumberCells(CTextPos& position)
{
    if (!position.IsValid())
        return false;
    position.offset = std::max(position.offset, CountLeadingMarkers(*position.line));
    for (; const CCharCell* cell = position.line->GetCellAt(position.offset); ++position.offset)
    {
        if (!cell->IsListNumber())
            return true;
    }
    return false;
}

bool RangeHasListNumberCells(const CTextPos& start, const CTextPos& end)
{
    for (const CLine* line = start.line; line; line = line == end.line ? nullptr : line->GetNextInFlow())
    {
        const int first = line == start.line ? start.offset : 0;
        const int last = line == end.line ? end.offset : line->GetCellCount();
        if (std::ranges::any_of(line->GetCells().GetRange(first, last), &CCharCell::IsListNumber))
            return true;
    }
    return false;
}

bool IsInsideListNumber(const CLine& line, int offset)
{
    const CCharCell* after = line.GetCellAt(offset);
    return offset > 0 && after && after->IsListNumber() && line.GetCells()[offset - 1].IsListNumber();
}
