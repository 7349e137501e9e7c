// Bringing the rows of a later part back to an earlier one.

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/LineGeometry.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/RowHeightFixer.h"
#include "tables/Table.h"
#include "tables/TableFrames.h"
#include "tables/paging/TableBreaking.h"
#include "tables/paging/TableParts.h"

namespace
{
CTableCell* FindPieceAbove(const CTableRow& seam, int key)
{
    for (const CTableRow* row = seam.GetPrev(); row; row = row->GetPrev())
    {
        if (CTableCell* piece = row->FindPieceByFrameId(key))
            return piece;
    }
    return nullptr;
}

// Moves all rows to the end of the part, and returns the cells that took in a piece.
std::vector<CTableCell*> TakeRows(CTavoWordDoc& doc, CTable& part, CTable& nextPart, bool fitNestedRows = true)
{
    nextPart.RemoveEmptyRows();
    CTableRow* seam = nextPart.GetFirstRow();
    if (!seam)
        return {};
    const CRect own = part.GetFrameRect();
    const CRect next = nextPart.GetFrameRect();
    const int top = seam->GetTop();
    OffsetTableRows(doc, part.GetPage(), seam, CSize(own.left - next.left, own.bottom - top));
    part.InsertRows(nextPart.SetFirstRow({}), nullptr);
    part.SetFrameBottom(own.bottom + next.bottom - top);
    nextPart.SetFrameBottom(next.top);
    return part.JoinSplitCells(doc, *seam, fitNestedRows);
}

void RemovePart(CTavoWordDoc& doc, CTable& removed, CTable& kept)
{
    if (const CTextPos anchor = FindTableFrameAnchor(doc, removed.GetFrame()); anchor.IsValid())
        RemoveTableLine(doc, *anchor.line, removed, &kept);
    if (const CTextPos anchor = FindTableFrameAnchor(doc, kept.GetFrame()); anchor.IsValid())
        anchor.line->MarkForLayout();
}

void JoinParts(CTavoWordDoc& doc, CTable& part, CTable& nextPart)
{
    AppendRowsFromPart(doc, part, nextPart);
    RemovePart(doc, nextPart, part);
}

// The next part reserves the room that this one does above its rows, or the header's height after the first part.
// One that reserved none, because the header did not fit beside its first row, is tried again as well.
bool HeaderSpaceIsStale(CTavoWordDoc& doc, CTable& part, const CTable& nextPart)
{
    const int header = GetHeaderRowsHeight(doc, part);
    if (header <= 0)
        return false;
    const int expected = part.GetHeaderSpace() != 0 ? part.GetHeaderSpace() : header;
    return nextPart.GetHeaderSpace() != expected;
}

bool FirstLineFits(CTavoWordDoc& doc, const CTableCell& cell, int room)
{
    const CLine& line = *cell.GetLines().GetHead();
    // Rows of a nested table may come back even when its whole part would not.
    if (cell.IsContinuation() && GetTableAt(doc, line, 0))
        return true;
    return GetLineBottom(cell.GetFrame(), line) < room && cell.GetSetHeight() < room;
}

// A part of one row without text only repeats the bottom of the row before.
void DropEmptyPieces(CTavoWordDoc& doc, const CTable& part)
{
    for (const CTableCell& cell : part.Cells())
    {
        if (CTableCell* previous = cell.IsContinued() ? nullptr : GetPrevCellPiece(doc, cell))
            previous->EndPieces();
    }
}

// The rows taken in are measured against the part's first row, so a cell of it that was never laid out, whole or
// the last of its pieces, is laid out now. A piece that goes on is left as it is: its lines were laid when it was
// cut.
void LayOutFirstRowOnce(CTavoWordDoc& doc, CTable& part)
{
    CTableRow* first = part.GetFirstRow();
    if (!first)
        return;
    for (CTableCell& cell : first->Cells())
    {
        const CLine* last = cell.GetLines().GetTail();
        if (!cell.IsContinued() && last && !last->IsPlaced())
            ReflowFrameLines(doc, cell.GetFrame());
    }
}
} // namespace

std::vector<CTableCell*> CTable::JoinSplitCells(CTavoWordDoc& doc, CTableRow& seam, bool fitNestedRows)
{
    std::vector<CTableCell*> joined;
    for (CTableCell* piece : seam.CollectSplitPieces())
    {
        CTableCell* earlier = FindPieceAbove(seam, piece->GetPieceKey());
        if (!earlier || !earlier->AppendPiece(*piece))
            continue;
        FollowCaretLine(doc);
        seam.UnlinkCell(*piece);
        joined.push_back(earlier);
    }
    if (seam.IsEmpty())
        UnlinkRow(seam);
    for (const CTableCell* cell : joined)
        JoinNestedTableParts(doc, cell->GetFrame(), fitNestedRows);
    LayOutFirstRowOnce(doc, *this);
    return joined;
}

int AppendRowsFromPart(CTavoWordDoc& doc, CTable& part, CTable& nextPart)
{
    const int oldHeight = part.GetFrameRect().Height();
    RelayoutCellFrames(doc, part, TakeRows(doc, part, nextPart));
    return part.GetFrameRect().Height() - oldHeight;
}

// Without fitting, the joined cells are laid again and keep the height their pieces had together. The nested parts
// are joined even then, so that a cell never holds two parts of one table.
bool JoinNestedTableParts(CTavoWordDoc& doc, CFrame& textFrame, bool fitRows)
{
    bool joined = false;
    CTable* previous = nullptr;
    for (CTable* table : CollectAnchoredTables(doc, textFrame))
    {
        if (previous && GetNextTablePart(doc, *previous) == table)
        {
            if (fitRows)
            {
                JoinParts(doc, *previous, *table);
            }
            else
            {
                for (CTableCell* cell : TakeRows(doc, *previous, *table, false))
                {
                    ReflowFrameLines(doc, cell->GetFrame());
                    RealignCell(doc, cell->GetFrame());
                }
                RemovePart(doc, *table, *previous);
            }
            joined = true;
        }
        else
        {
            previous = table;
        }
    }
    return joined;
}

bool JoinTablePartsInLines(CTavoWordDoc& doc, CLine& firstLine, CLine* lastLine)
{
    const CFrame* holder = firstLine.GetFrame();
    if (!holder)
        return false;
    std::vector<CTable*> tables;
    for (const CLine* line = &firstLine; line; line = line == lastLine ? nullptr : line->GetNext())
    {
        if (CTable* table = FindTableInLine(doc, *line).table)
            tables.push_back(table);
    }

    const int limit = holder->GetRect().bottom - holder->GetInsets().bottom;
    bool joined = false;
    CTable* previous = nullptr;
    for (CTable* table : tables)
    {
        if (!previous || GetNextTablePart(doc, *previous) != table)
        {
            previous = table;
            continue;
        }
        if (previous->GetFrameRect().bottom + table->GetFrameRect().Height() > limit)
            break;
        JoinParts(doc, *previous, *table);
        joined = true;
    }
    return joined;
}

namespace
{
enum class JoinedCellFit
{
    None,
    ToText,
};

bool JoinPartRange(CTavoWordDoc& doc, CTable& first, CTable* last, JoinedCellFit fit)
{
    if (last && last->GetId() != first.GetId())
        return false;
    const std::vector<CTable*> parts = GetTableParts(doc, first);
    const auto begin = std::ranges::find(parts, &first);
    const auto end = last ? std::find(begin, parts.end(), last) : parts.end() - 1;
    if (begin == parts.end() || end == parts.end())
        return false;

    // The cut cells are measured once, when they have all their text.
    std::vector<CTableCell*> joined;
    for (CTable* next : std::span(begin + 1, end + 1))
    {
        for (CTableCell* cell : TakeRows(doc, first, *next, fit == JoinedCellFit::ToText))
        {
            if (std::ranges::find(joined, cell) == joined.end())
                joined.push_back(cell);
        }
        RemovePart(doc, *next, first);
    }
    if (fit == JoinedCellFit::ToText)
    {
        // Each joined cell is fitted on its own through the row-height fixer, which keeps the rows tiled, so that a
        // row is fitted also where its joined cells do not share a bottom or do not span the table; fitting only
        // rows made wholly of joined cells would leave the others as tall as their pieces were together.
        RelayoutCellFrames(doc, first, joined);
        return true;
    }
    for (CTableCell* cell : joined)
    {
        ReflowFrameLines(doc, cell->GetFrame());
        RealignCell(doc, cell->GetFrame());
    }
    return true;
}
} // namespace

bool JoinTablePartsQuiet(CTavoWordDoc& doc, CTable& first, CTable* last)
{
    // Moving the pieces' lines may move the caret between cells; its mode stays what it was.
    CCaret& caret = doc.GetCaret();
    const CaretMode mode = caret.GetMode();
    const bool joined = JoinPartRange(doc, first, last, JoinedCellFit::None);
    caret.SetMode(mode);
    return joined;
}

bool JoinTablePartsAndFit(CTavoWordDoc& doc, CTable& first, CTable* last)
{
    return JoinPartRange(doc, first, last, JoinedCellFit::ToText);
}

PullBack TryPullBackTablePart(CTavoWordDoc& doc, CTable& part, CTable& nextPart, int room)
{
    const CTableCell* firstCell = nextPart.GetFirstCell();
    if (!firstCell)
        return PullBack::Keep;
    if (HeaderSpaceIsStale(doc, part, nextPart))
        return PullBack::Rows;

    const CTableRow& row = *firstCell->GetRow();
    const auto hasText = [](const CTableCell& cell) { return !cell.GetLines().IsEmpty(); };
    if (std::ranges::any_of(row.Cells(), hasText))
    {
        const auto fits = [&](const CTableCell& cell) { return hasText(cell) && FirstLineFits(doc, cell, room); };
        return std::ranges::any_of(row.Cells(), fits) ? PullBack::Rows : PullBack::Keep;
    }
    if (row.GetNext())
    {
        const auto fits = [&](const CTableCell& cell) { return cell.GetSetHeight() <= room; };
        return std::ranges::any_of(row.Cells(), fits) ? PullBack::Rows : PullBack::Nothing;
    }
    if (firstCell->GetSetHeight() > 0 && firstCell->HasFlag(TableCellFlag::KeepsSetHeight))
        return PullBack::Rows;
    DropEmptyPieces(doc, nextPart);
    RemovePart(doc, nextPart, part);
    return PullBack::Nothing;
}

bool TablePartHasContent(CTavoWordDoc& doc, CTable& part)
{
    const CTableCell* cell = part.GetFirstCell();
    if (cell && (cell->GetNextInTable() || !cell->GetLines().IsEmpty() || cell->HasFlag(TableCellFlag::KeepsSetHeight)))
        return true;
    DropEmptyPieces(doc, part);
    return false;
}

void RefitCellPiece(CTavoWordDoc& doc, CTableCell& cell)
{
    CTableCell* current = &cell;
    for (int depth = 0; current && current->GetTable() && depth < kMaxFrameNesting; ++depth)
    {
        CTable& part = *current->GetTable();
        RelayoutCellFrames(doc, part, std::span(&current, 1));
        if (current->GetSplitState() == SplitState::Last && current->HasFlag(TableCellFlag::KeepsSetHeight))
        {
            const int missing =
                GetFirstCellPiece(doc, *current).GetSetHeight() - GetStackedRect(doc, *current).Height();
            CRowHeightFixer(doc, *current).Grow(std::max(missing, 0));
        }
        current = GetContainingCell(doc, part);
    }
}
