#include "tables/paging/TableParts.h"

#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableFrames.h"

namespace
{
enum class Step
{
    Back = -1,
    Forward = 1,
};

// Only anchors may stand between two parts. Going back, an anchor whose frame is gone is taken out of its line, and
// the part's own anchor moves down with the cells behind it; going forward it is passed over.
CTable* FindAdjacentTable(CTavoWordDoc& doc, const CTextPos& anchor, Step step)
{
    CLine* line = anchor.line;
    const CCharCell* own = anchor.GetCell();
    CFrame* ownFrame = own && own->IsAnchor() ? own->GetObjectFrame(doc) : nullptr;
    int ownIndex = anchor.offset;
    for (int index = anchor.offset + ToNumber(step); line; index += ToNumber(step))
    {
        while (line && !line->GetCellAt(index))
        {
            line = step == Step::Forward ? line->GetNextInFlow() : line->GetPrevInFlow();
            index = line && step == Step::Back ? line->GetCellCount() - 1 : 0;
        }
        if (!line || !line->GetCells()[index].IsAnchor())
            break;
        if (step == Step::Back && !line->GetCells()[index].GetObjectFrame(doc))
        {
            CLine* prev = line->GetPrevInFlow();
            if (RemoveDanglingAnchor(doc, *line, index))
                std::tie(line, index) = std::pair(prev, prev ? prev->GetCellCount() : 0);
            else if (line == anchor.line && ownFrame)
                ownFrame->SetAnchor(line, --ownIndex);
            continue;
        }
        if (CTable* table = GetTableAt(doc, *line, index); table && table->IsInline())
        {
            table->GetFrame().SetAnchor(line, index);
            return table;
        }
    }
    return nullptr;
}

CTable* GetAdjacentPart(CTavoWordDoc& doc, const CTable& part, Step step)
{
    if (!part.IsInline())
        return nullptr;
    const CTextPos anchor = FindTableFrameAnchor(doc, part.GetFrame());
    CTable* other = step == Step::Back ? FindPrevTableAnchor(doc, anchor) : FindNextTableAnchor(doc, anchor);
    return other && other != &part && other->GetId() == part.GetId() ? other : nullptr;
}

// The walk ends at a part met before, as it would in a damaged file that anchors one part twice.
std::vector<CTable*> WalkParts(CTavoWordDoc& doc, CTable& start, Step step)
{
    std::vector<CTable*> parts;
    for (CTable* part = &start; part && std::ranges::find(parts, part) == parts.end();
         part = GetAdjacentPart(doc, *part, step))
    {
        parts.push_back(part);
    }
    return parts;
}

// From the page to the stacked table, for a part that has the given height of rows above it.
CSize GetStackOffset(const CTable& part, int heightAbove)
{
    const CRect& rect = part.GetFrameRect();
    return CSize(-rect.left, heightAbove - rect.top - part.GetHeaderSpace());
}

int GetRowsHeight(const CTable& part)
{
    return part.GetFirstCell() ? part.GetFrameRect().Height() - part.GetHeaderSpace() : 0;
}
} // namespace

CTable* FindPrevTableAnchor(CTavoWordDoc& doc, const CTextPos& anchor)
{
    return FindAdjacentTable(doc, anchor, Step::Back);
}

CTable* FindNextTableAnchor(CTavoWordDoc& doc, const CTextPos& anchor)
{
    return FindAdjacentTable(doc, anchor, Step::Forward);
}

CTable* GetPrevTablePart(CTavoWordDoc& doc, const CTable& part)
{
    return GetAdjacentPart(doc, part, Step::Back);
}

CTable* GetNextTablePart(CTavoWordDoc& doc, const CTable& part)
{
    return GetAdjacentPart(doc, part, Step::Forward);
}

CTable& GetFirstTablePart(CTavoWordDoc& doc, CTable& part)
{
    return *WalkParts(doc, part, Step::Back).back();
}

CTable& GetLastTablePart(CTavoWordDoc& doc, CTable& part)
{
    return *WalkParts(doc, part, Step::Forward).back();
}

std::vector<CTable*> GetTableParts(CTavoWordDoc& doc, CTable& part)
{
    return WalkParts(doc, GetFirstTablePart(doc, part), Step::Forward);
}

std::vector<CTableRow*> GetAllTableRows(CTavoWordDoc& doc, CTable& part)
{
    std::vector<CTableRow*> rows;
    for (const CTable* each : GetTableParts(doc, part))
    {
        for (CTableRow& row : each->Rows())
            rows.push_back(&row);
    }
    return rows;
}

std::vector<CTableCell*> GetAllTableCells(CTavoWordDoc& doc, CTable& part)
{
    std::vector<CTableCell*> cells;
    for (const CTable* each : GetTableParts(doc, part))
    {
        for (CTableCell& cell : each->Cells())
            cells.push_back(&cell);
    }
    return cells;
}

CTableCell* GetContainingCell(CTavoWordDoc& doc, const CTable& part)
{
    const CFrame* holder = part.IsInline() ? FindTableFrameAnchor(doc, part.GetFrame()).GetFrame() : nullptr;
    return holder ? holder->GetTableCell() : nullptr;
}

CTable* GetContainingTable(CTavoWordDoc& doc, const CTable& part)
{
    const CTableCell* cell = GetContainingCell(doc, part);
    return cell ? cell->GetTable() : nullptr;
}

CTable* GetOutermostTable(CTavoWordDoc& doc, const CTable& part)
{
    CTable* outermost = nullptr;
    CTable* outer = GetContainingTable(doc, part);
    for (int depth = 0; outer && depth < kMaxFrameNesting; ++depth, outer = GetContainingTable(doc, *outer))
        outermost = outer;
    return outermost;
}

CTableCell* GetPrevCellPiece(CTavoWordDoc& doc, const CTableCell& cell)
{
    const CTable* part = cell.IsContinuation() ? cell.GetTable() : nullptr;
    // A part without cells is passed over: the layout has just made or emptied it.
    do
        part = part ? GetPrevTablePart(doc, *part) : nullptr;
    while (part && !part->GetFirstCell());
    for (const CTableRow* row = part ? part->GetLastRow() : nullptr; row; row = row->GetPrev())
    {
        if (CTableCell* piece = row->FindPieceByFrameId(cell.GetPieceKey()); piece && piece->IsContinued())
            return piece;
    }
    return nullptr;
}

CTableCell* GetNextCellPiece(CTavoWordDoc& doc, const CTableCell& cell)
{
    const CTable* part = cell.IsContinued() ? cell.GetTable() : nullptr;
    do
        part = part ? GetNextTablePart(doc, *part) : nullptr;
    while (part && !part->GetFirstCell());
    CTableCell* piece = part ? part->GetFirstCell()->GetRow()->FindPieceByFrameId(cell.GetPieceKey()) : nullptr;
    return piece && piece->IsContinuation() ? piece : nullptr;
}

CTableCell& GetFirstCellPiece(CTavoWordDoc& doc, CTableCell& cell)
{
    CTableCell* first = &cell;
    while (CTableCell* previous = GetPrevCellPiece(doc, *first))
        first = previous;
    return *first;
}

CTableCell& GetLastCellPiece(CTavoWordDoc& doc, CTableCell& cell)
{
    CTableCell* last = &cell;
    while (CTableCell* next = GetNextCellPiece(doc, *last))
        last = next;
    return *last;
}

std::vector<CTableCell*> GetCellPieces(CTavoWordDoc& doc, CTableCell& cell)
{
    std::vector<CTableCell*> pieces;
    for (CTableCell* piece = &GetFirstCellPiece(doc, cell); piece; piece = GetNextCellPiece(doc, *piece))
        pieces.push_back(piece);
    return pieces;
}

CLine* GetCellFirstLine(CTavoWordDoc& doc, CTableCell& cell)
{
    CTableCell* piece = &GetFirstCellPiece(doc, cell);
    while (piece && piece->GetLines().IsEmpty())
        piece = GetNextCellPiece(doc, *piece);
    return piece ? piece->GetLines().GetHead() : nullptr;
}

CLine* GetCellLastLine(CTavoWordDoc& doc, CTableCell& cell)
{
    CTableCell* piece = &GetLastCellPiece(doc, cell);
    while (piece && piece->GetLines().IsEmpty())
        piece = GetPrevCellPiece(doc, *piece);
    return piece ? piece->GetLines().GetTail() : nullptr;
}

int GetHeaderRowsHeight(CTavoWordDoc& doc, CTable& part)
{
    if (part.GetHeaderRowCount() <= 0)
        return 0;
    const CTable& first = GetFirstTablePart(doc, part);
    int remaining = first.GetHeaderRowCount();
    if (!first.GetFirstCell() || first.GetRowCount() < remaining)
        return 0;
    const int top = first.GetFirstCell()->GetTop();
    int bottom = top;
    for (const CTableRow* row = first.GetFirstRow(); remaining-- > 0; row = row->GetNext())
    {
        for (const CTableCell& cell : row->Cells())
            bottom = std::max(bottom, cell.GetBottom());
    }
    return bottom - top;
}

std::vector<StackedCell> StackTableCells(CTavoWordDoc& doc, CTable& part)
{
    std::vector<StackedCell> cells;
    std::unordered_map<int, size_t> cutCells; // by piece key
    int heightAbove = 0;
    for (const CTable* each : GetTableParts(doc, part))
    {
        const CSize offset = GetStackOffset(*each, heightAbove);
        for (CTableCell& cell : each->Cells())
        {
            const auto cut = cell.IsContinuation() ? cutCells.find(cell.GetPieceKey()) : cutCells.end();
            if (cut != cutCells.end())
            {
                cells[cut->second].rect.bottom = cell.GetBottom() + offset.cy;
                continue;
            }
            if (cell.IsContinued())
                cutCells[cell.GetPieceKey()] = cells.size();
            cells.push_back({&cell, cell.GetRect() + offset});
        }
        heightAbove += GetRowsHeight(*each);
    }
    return cells;
}

CRect GetStackedRect(CTavoWordDoc& doc, CTableCell& cell)
{
    const std::vector<CTableCell*> pieces = GetCellPieces(doc, cell);
    CTable& part = *pieces.front()->GetTable();
    int heightAbove = -GetRowsHeight(part);
    for (const CTable* earlier : WalkParts(doc, part, Step::Back))
        heightAbove += GetRowsHeight(*earlier);
    CRect rect = pieces.front()->GetRect() + GetStackOffset(part, heightAbove);
    for (const CTableCell* piece : std::span(pieces).subspan(1))
        rect.bottom += piece->GetHeight();
    return rect;
}

CSize GetStackedSize(CTavoWordDoc& doc, CTable& part)
{
    const std::vector<CTable*> parts = GetTableParts(doc, part);
    CSize size(parts.front()->GetFrameRect().Width(), 0);
    for (const CTable* each : parts)
        size.cy += GetRowsHeight(*each);
    return size;
}
