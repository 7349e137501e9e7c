// The arrow keys go into the text boxes and tables that stand in the text, and out of them again.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "layout/flow/LineTraits.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/SplitTables.h"
#include "model/frame/Frame.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/paging/TableParts.h"

namespace
{

// The text frame in which a walk in that direction meets an object first: a table's corner cell, or the object itself.
CFrame* GetEntryFrame(CFrame& object, SearchDirection direction)
{
    const CTable* table = object.GetTable();
    if (!table)
        return &object;
    const CTableCell* cell = direction == SearchDirection::Forward ? table->GetFirstCell() : table->GetLastCell();
    return cell ? &cell->GetFrame() : nullptr;
}

std::optional<CTextPos> FindWayIn(CTavoWordDoc& doc, const CCharCell* anchor, SearchDirection direction)
{
    CFrame* object = GetAnchoredFrame(doc, anchor);
    const CFrame* entry = object && object->IsInline() ? GetEntryFrame(*object, direction) : nullptr;
    if (!entry || !entry->GetFirstLine())
        return std::nullopt;
    return direction == SearchDirection::Forward ? CTextPos(entry->GetFirstLine(), 0)
                                                 : BeforeLastCell(*entry->GetLastLine());
}

// The place beside the anchor of the object whose text ends, in that direction, with this frame.
std::optional<CTextPos> FindWayOut(CTavoWordDoc& doc, CFrame& frame, SearchDirection direction)
{
    const bool forward = direction == SearchDirection::Forward;
    CFrame* object = frame.GetTableCell() ? frame.GetTableCell()->GetTableFrame() : &frame;
    if (!object || !object->IsInline())
        return std::nullopt;
    if (GetEntryFrame(*object, forward ? SearchDirection::Backward : SearchDirection::Forward) != &frame)
        return std::nullopt;

    std::optional<CTextPos> position = FindFrameAnchor(doc, object->GetId());
    if (!position || !position->IsValid())
        return std::nullopt;
    if (forward)
        ++position->offset;
    return IsBetweenAnchorCells(doc, *position->line, position->offset) ? std::nullopt : position;
}

// How far x lies outside the span from left to right; 0 within it.
int DistanceAcross(int x, int left, int right)
{
    return x < left ? left - x : x >= right ? x - right + 1 : 0;
}

// Of the tables that the line anchors in the text, the one nearest to x across.
CTable* FindTableInLine(CTavoWordDoc& doc, const CLine& line, int x)
{
    CTable* nearest = nullptr;
    int distance = INT_MAX;
    for (const CCharCell& cell : line.GetCells())
    {
        CFrame* object = cell.IsAnchor() ? GetAnchoredFrame(doc, &cell) : nullptr;
        if (!object || !object->IsInline() || !object->GetTable())
            continue;
        const CRect rect = object->GetRect();
        if (const int away = DistanceAcross(x, rect.left, rect.right); away < distance)
        {
            nearest = object->GetTable();
            distance = away;
        }
    }
    return nearest;
}

// The cell at the table's top (or bottom) edge nearest to x across; a merged cell counts at every row it covers.
CTableCell* FindEdgeCell(const CTable& table, int x, SearchDirection direction)
{
    const bool top = direction == SearchDirection::Forward;
    const auto edgeOf = [top](const CTableCell& cell) { return top ? -cell.GetTop() : cell.GetBottom(); };
    int edge = INT_MIN;
    for (const CTableCell& cell : table.Cells())
        edge = std::max(edge, edgeOf(cell));

    CTableCell* found = nullptr;
    int distance = INT_MAX;
    for (CTableCell& cell : table.Cells())
    {
        if (const int away = DistanceAcross(x, cell.GetLeft(), cell.GetRight());
            edgeOf(cell) == edge && away < distance)
        {
            found = &cell;
            distance = away;
        }
    }
    return found;
}

bool GoTo(CCmdEngine& engine, const std::optional<CTextPos>& position)
{
    if (!position)
        return false;
    engine.GetCaret().MoveTo(*position);
    engine.GetCaret().Show();
    engine.ScrollToCaret();
    return true;
}

} // namespace

bool CCmdEngine::EnterFrameForward(CLine* line, int offset)
{
    if (!line || !line->GetFrame())
        return false;
    if (const CCharCell* cell = line->GetCellAt(offset); cell && cell->IsAnchor())
        return GoTo(*this, FindWayIn(*pDoc, cell, SearchDirection::Forward));

    const bool atEnd = !line->GetNext() && offset >= line->GetCellCount() - 1;
    return atEnd && GoTo(*this, FindWayOut(*pDoc, *line->GetFrame(), SearchDirection::Forward));
}

bool CCmdEngine::EnterFrameBackward(CLine* line, int offset)
{
    if (!line || !line->GetFrame())
        return false;
    if (const CCharCell* cell = CTextPos(line, offset).GetAdjacentCell(CellSide::Before); cell && cell->IsAnchor())
        return GoTo(*this, FindWayIn(*pDoc, cell, SearchDirection::Backward));

    const bool atStart = !line->GetPrev() && offset == 0;
    return atStart && GoTo(*this, FindWayOut(*pDoc, *line->GetFrame(), SearchDirection::Backward));
}

bool CCmdEngine::EnterTableInLine(CLine& line, int x, SearchDirection direction)
{
    const CTable* table = FindTableInLine(*pDoc, line, x);
    CTableCell* cell = table ? FindEdgeCell(*table, x, direction) : nullptr;
    CLine* target = !cell                                   ? nullptr
                    : direction == SearchDirection::Forward ? GetCellFirstLine(*pDoc, *cell)
                                                            : GetCellLastLine(*pDoc, *cell);
    if (!target || !target->GetFrame())
        return false;
    return GoTo(*this, CTextPos(target, GetCaret().OffsetFromX(target, x - target->GetFrame()->GetRect().left)));
}
