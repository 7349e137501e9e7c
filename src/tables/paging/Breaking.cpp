// Finding where a table must be broken, and moving what lies below into the next part.

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/AutoSize.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "layout/render/FrameDrawing.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/RowHeightFixer.h"
#include "tables/TableEditor.h"
#include "tables/paging/TableBreaking.h"
#include "tables/paging/TableParts.h"

namespace
{

// Keeps the text of a vertically aligned cell at its top while the cell is measured or cut.
class CScopedTopAlignment
{
public:
    CScopedTopAlignment(CTavoWordDoc& doc, CFrame& frame) : m_doc(doc), m_frame(frame)
    {
        if (IsAligned())
            ResetFrameContentToTop(doc, frame);
    }
    CScopedTopAlignment(const CScopedTopAlignment&) = delete;
    ~CScopedTopAlignment()
    {
        if (IsAligned())
            AlignFrameContentVertically(m_doc, m_frame);
    }

private:
    bool IsAligned() const { return m_frame.GetVerticalAlign() != VerticalAlign::Top && m_frame.GetFirstLine(); }

    CTavoWordDoc& m_doc;
    CFrame& m_frame;
};

int GetRowsTop(const CTable& part)
{
    return part.GetFrameRect().top + part.GetHeaderSpace();
}

// The page y at which the cell could end if this were its last line.
int GetBottomAfterLine(const CTableCell& cell, const CLine& line)
{
    return cell.GetTop() + GetLineBottom(cell.GetFrame(), line) + cell.GetFrame().GetInsets().bottom;
}

CLine* FindFirstLineBelow(const CTableCell& cell, int y)
{
    if (cell.GetFrame().IsVertical())
        return nullptr;
    for (CLine& line : cell.GetLines())
    {
        if (!line.IsPlaced() || GetBottomAfterLine(cell, line) > y)
            return &line;
    }
    return nullptr;
}

std::vector<CTableCell*> CollectCellsAtY(const CTable& part, int y)
{
    std::vector<CTableCell*> cells;
    for (CTableCell* cell = part.GetFirstCell(); cell && cell->GetTop() <= y; cell = cell->GetNextInTable())
    {
        if (y < cell->GetBottom())
            cells.push_back(cell);
    }
    return cells;
}

int FindBreakInCell(CTavoWordDoc& doc, const CTableCell& cell, int limit)
{
    const CScopedTopAlignment atTop(doc, cell.GetFrame());
    const CLine* below = FindFirstLineBelow(cell, limit);
    if (below && below->GetPrev() && FindTableInLine(doc, *below).table)
        return limit;
    const CLine* last = below ? below->GetPrev() : cell.GetLines().GetTail();
    return last && !cell.GetFrame().IsVertical() ? GetBottomAfterLine(cell, *last) : cell.GetTop();
}

// The new part stays in the cell, on a line of its own, and goes on with the cell's other lines when that is cut.
void SplitNestedTable(CTavoWordDoc& doc, CTableCell& cell, int y)
{
    CFrame& holder = cell.GetFrame();
    if (JoinNestedTableParts(doc, holder))
        MeasureCellHeight(doc, cell);
    const CScopedTopAlignment atTop(doc, holder);
    CLine* line = FindFirstLineBelow(cell, y);
    const CTable* nested = line && line->IsPlaced() ? FindTableInLine(doc, *line).table : nullptr;
    if (!nested)
        return;
    const int spaceBelow = GetBottomAfterLine(cell, *line) - nested->GetFrameRect().bottom;
    const TableOverflow overflow = FindOverflowingTable(doc, *line, y - spaceBelow, FirstRowNeed::FirstLine);
    if (!overflow.frame)
        return;

    std::unique_ptr<CFrame> created = CreateContinuationFrame(doc, holder.GetPage(), *overflow.frame);
    CFrame& nextPart = *created;
    CLine& nextLine = AnchorTableInNewLine(doc, *line, std::move(created), overflow.index + 1);
    MoveOverflowRows(doc, holder, *overflow.frame, nextPart, overflow.breakY);
    if (!TablePartHasContent(doc, *nextPart.GetTable()))
        RemoveTableLine(doc, nextLine, *nextPart.GetTable(), overflow.frame->GetTable());
    MeasureCellHeight(doc, cell);
}

void SplitNestedTables(CTavoWordDoc& doc, const CTable& part, int y)
{
    for (CTableCell* cell : CollectCellsAtY(part, y))
        SplitNestedTable(doc, *cell, y);
}

// The lines of a vertical cell run down across the cut, so the cut cell is laid again at its new height and the
// columns that no longer fit its width go on to the piece.
CLine* FindFirstColumnBeyond(CTavoWordDoc& doc, CTableCell& cell, int y)
{
    CFrame& frame = cell.GetFrame();
    cell.SetBottom(y);
    ReflowFrameLines(doc, frame);
    const int depth = GetFlowHeight(frame) - GetFlowInsets(frame).bottom;
    for (CLine& line : cell.GetLines())
    {
        if (!line.IsPlaced() || GetLineBottom(frame, line) > depth)
            return &line;
    }
    return nullptr;
}

void MoveLinesToPiece(CTavoWordDoc& doc, CTableCell& cell, CTableCell& piece, int y)
{
    const CScopedTopAlignment atTop(doc, cell.GetFrame());
    CLine* first = cell.GetFrame().IsVertical() ? FindFirstColumnBeyond(doc, cell, y) : FindFirstLineBelow(cell, y);
    // A continuation keeps a line even if that does not fit, or it would be handed on for ever.
    if (first && !first->GetPrev() && cell.IsContinuation())
        first = first->GetNext();
    for (CLine& line : CLinkedRange<CLine>(first))
        piece.GetLines().AddTail(line.Unlink())->MarkForLayout();
    cell.SetBottom(y);
}

// A set height goes on with the piece only as far as the next page can hold it: a continuation keeps no more than
// that, and the new piece takes what the cut leaves of it, so that joined pieces give the cell its set height back.
struct PieceHeights
{
    int cut;   // the cut cell's own set height
    int piece; // the new piece's
};

PieceHeights LimitSetHeights(const CTableCell& cell, int cutHeight, int maxPieceHeight)
{
    const int capped = maxPieceHeight > 0 ? std::min(cell.GetSetHeight(), maxPieceHeight) : cell.GetSetHeight();
    const int minPieceHeight = std::max(cell.GetSetHeight() - cutHeight, 0);
    return {cell.IsContinuation() ? capped : cell.GetSetHeight(), std::min(capped, minPieceHeight)};
}

std::unique_ptr<CTableCell> CutCell(CTavoWordDoc& doc, CTableCell& cell, int y, int maxPieceHeight)
{
    const bool goesOn = GetNextCellPiece(doc, cell) != nullptr;
    cell.GetFrame().SetLinkedId(cell.GetPieceKey());
    std::unique_ptr<CFrame> frame = cell.GetFrame().Duplicate();
    frame->SetId(doc.NewFrameId());
    frame->SetName({});
    frame->SetVerticalAlign(VerticalAlign::Top);
    auto piece = std::make_unique<CTableCell>(std::move(frame));
    piece->CopyAttributes(cell);
    piece->SetTop(y);

    const PieceHeights heights = LimitSetHeights(cell, y - cell.GetTop(), maxPieceHeight);
    MoveLinesToPiece(doc, cell, *piece, y);
    const bool keepsSetHeight = !piece->GetLines().IsEmpty() || cell.HasFlag(TableCellFlag::KeepsSetHeight);
    cell.SetSetHeight(heights.cut);
    piece->SetSetHeight(keepsSetHeight ? heights.piece : 0);
    piece->SetSplitState(goesOn ? SplitState::Middle : SplitState::Last);
    cell.SetSplitState(cell.IsContinuation() ? SplitState::Middle : SplitState::First);
    return piece;
}

// Takes a cut back when its pieces make up a row that shows nothing. The cut cells stay as low as they were cut.
void RemoveEmptyPieceRow(CTableRow& row, std::span<CTableCell* const> cutCells)
{
    const int bottom = row.GetFirstCell()->GetBottom();
    const auto showsNothing = [&](const CTableCell& cell) {
        return cell.IsContinuation() && cell.GetLines().IsEmpty() && cell.GetBottom() == bottom &&
               cell.GetSetHeight() == 0;
    };
    if (!std::ranges::all_of(row.Cells(), showsNothing))
        return;
    for (CTableCell* cell : cutCells)
    {
        if (!row.FindPieceByFrameId(cell->GetPieceKey())->IsContinued())
            cell->EndPieces();
    }
    row.GetTable()->UnlinkRow(row);
}

// Cuts the cells that cross y and returns their new pieces.
std::vector<CTableCell*> SplitStraddlingCells(CTavoWordDoc& doc, CTable& part, int y)
{
    std::vector<CTableCell*> cutCells = CollectCellsAtY(part, y);
    std::erase_if(cutCells, [y](const CTableCell* cell) { return cell->GetTop() == y; });
    if (cutCells.empty())
        return {};

    // What a continuation on the next page can hold, less the header repeated there; none when that is unknown.
    const std::optional<PartSpace> space = doc.GetTableEditor().GetPartSpace(part);
    const int maxPieceHeight = space ? std::max(0, space->next) : 0;
    std::vector<std::unique_ptr<CTableCell>> pieces;
    for (CTableCell* cell : cutCells)
        pieces.push_back(CutCell(doc, *cell, y, maxPieceHeight));
    CTableRow* row = nullptr;
    for (std::unique_ptr<CTableCell>& piece : pieces)
        row = part.PlaceCell(std::move(piece)).GetRow();
    FollowCaretLine(doc);

    RemoveEmptyPieceRow(*row, cutCells);
    row = part.FindRowByTop(y);
    return row ? row->CollectSplitPieces() : std::vector<CTableCell*>();
}

CTableRow* FindFirstRowFrom(const CTable& part, int y)
{
    CTableRow* row = part.GetFirstRow();
    while (row && row->GetTop() < y)
        row = row->GetNext();
    return row;
}

// Cuts the cells that cross y, which become changed cells, and gives the first row that starts at or below y.
CTableRow* SplitRowsAtY(CTavoWordDoc& doc, CTable& part, int y, std::vector<CTableCell*>& changed)
{
    changed = SplitStraddlingCells(doc, part, y);
    return FindFirstRowFrom(part, y);
}

// Puts the row and those after it in front of the next part's own rows, which then start at `top`. Returns the cells
// that took in a piece.
std::vector<CTableCell*> MoveRowsToPart(CTavoWordDoc& doc, CTableRow& firstRow, CTable& nextPart, int top)
{
    CTable& part = *firstRow.GetTable();
    const CRect own = part.GetFrameRect();
    const CRect next = nextPart.GetFrameRect();
    const int movedHeight = own.bottom - firstRow.GetTop();
    nextPart.RemoveEmptyRows();
    CTableRow* seam = nextPart.GetFirstRow();
    const int keptTop = seam ? seam->GetTop() : next.bottom;

    const CSize moveBy(next.left - own.left, top - firstRow.GetTop());
    RowList moved = DetachRowsFrom(part, firstRow);
    OffsetTableRows(doc, nextPart.GetPage(), seam, CSize(0, top + movedHeight - keptTop));
    for (const std::unique_ptr<CTableRow>& row : moved)
        OffsetCells(doc, nextPart.GetPage(), row->GetFirstCell(), moveBy);
    nextPart.InsertRows(std::move(moved), seam);
    nextPart.SetFrameRect(CRect(next.left, top, next.right, top + movedHeight + next.bottom - keptTop));
    return seam ? nextPart.JoinSplitCells(doc, *seam) : std::vector<CTableCell*>();
}

// Makes room above the rows for the header rows, when they fit a page together with the first row.
void ReserveHeaderSpace(CTavoWordDoc& doc, const CFrame& body, CTable& part)
{
    const int height = GetHeaderRowsHeight(doc, part);
    const int available = body.GetHeight() - body.GetInsets().top - body.GetInsets().bottom;
    if (height <= 0 || !part.GetFirstCell() || height >= available - part.GetMinFirstRowHeight(doc))
        return;
    OffsetTableRows(doc, part.GetPage(), part.GetFirstRow(), CSize(0, height));
    part.SetFrameBottom(part.GetFrameRect().bottom + height);
}

// The anchor and the cells from `index` on go in front of `receiver`, or else into a new line.
CLine& AnchorAtLineStart(CTavoWordDoc& doc, CLine& line, int index, std::unique_ptr<CFrame> table, CLine* receiver)
{
    const CCharCell* before = line.GetCellAt(index - 1);
    CCharCell anchor = MakeCharCell(0, before ? before->formatIndex : 0, CellKind::Anchor);
    table->SetPlacement(FramePlacement::Inline);
    CFrame& frame = anchor.SetObject(doc, std::move(table));
    line.GetCells().InsertAt(index, anchor);

    CCaret& caret = doc.GetCaret();
    if (caret.GetLine() == &line && caret.GetOffset() >= index)
        caret.SetOffset(caret.GetOffset() + 1);
    if (caret.GetAnchorLine() == &line && caret.GetAnchorOffset() >= index)
        caret.SetAnchorOffset(caret.GetAnchorOffset() + 1);
    CLine& anchorLine = *SplitLineAt(line, index, receiver, &caret);
    frame.SetOwner(anchorLine.GetPage());
    frame.SetAnchor(&anchorLine);
    return anchorLine;
}

// The next line, when it starts the next frame and carries on this line's paragraph with plain text.
CLine* FindLineForAnchor(const CLine& line)
{
    CLine* next = line.GetNext() ? nullptr : line.GetNextInFlow();
    const CCharCell* first = next ? next->GetFirstCell() : nullptr;
    if (!first || first->IsAnchor() || line.GetLastCell()->IsParagraphEnd())
        return nullptr;
    return next->GetFrame() == GetNextFlowFrame(*line.GetFrame()) ? next : nullptr;
}
} // namespace

RowList DetachRowsFrom(CTable& part, CTableRow& row)
{
    const bool isFirst = &row == part.GetFirstRow();
    const int top = row.GetTop();
    RowList detached = part.UnlinkRowsFrom(&row);
    if (!isFirst)
        part.SetFrameBottom(top);
    return detached;
}

int CTable::GetMinFirstRowHeight(CTavoWordDoc& doc) const
{
    int smallest = 0;
    for (const CTableCell& cell : CLinkedRange<CTableCell>(GetFirstCell()))
    {
        const int height = cell.GetMinHeight(doc, MinHeightOf::FirstLine);
        if (height > 0 && (smallest == 0 || height < smallest))
            smallest = height;
    }
    return smallest;
}

int CTable::GetMinSetHeight(CTavoWordDoc& doc) const
{
    int smallest = 0;
    for (const CTableCell& cell : CLinkedRange<CTableCell>(GetFirstCell()))
    {
        const int height = cell.HasFlag(TableCellFlag::KeepsSetHeight) ? 0 : cell.GetSetHeight();
        if (height > 0 && (smallest == 0 || height < smallest))
            smallest = height;
    }
    const BodyFrame body = smallest > 0 ? FindBodyFrame(doc) : BodyFrame();
    if (!body.frame)
        return smallest;
    CRect area = body.frame->GetRect();
    if (body.frame->IsBody())
        ExcludeFloatingFrames(*body.frame, area);
    const int usable = area.Height() - m_frame->GetMargins().top - m_frame->GetMargins().bottom - body.insets;
    return std::min(smallest, usable - 1);
}

int CTable::FindBreakY(CTavoWordDoc& doc, int limit, int topLimit) const
{
    int rowLine = topLimit;
    for (const CTableCell* cell = GetFirstCell(); cell && cell->GetTop() <= limit; cell = cell->GetNextInTable())
    {
        if (cell->GetBottom() <= limit)
            rowLine = std::max(rowLine, cell->GetBottom());
    }
    const std::vector<CTableCell*> crossing = CollectCellsAtY(*this, rowLine);
    if (crossing.empty())
        return limit;
    // A set height keeps its row whole on the next page; one that no page can hold does not. Every crossing cell is
    // asked, so that such a cell keeps the row whole wherever it stands in the row, even after one that could be cut
    // at the limit.
    const std::optional<int> pageRoom = GetRoomAtAnchor(doc, *this);
    // The cut never lies above the row line: the rows that end there fit whole on this page, also when a crossing
    // cell's text ends higher.
    int y = rowLine;
    for (const CTableCell* cell : crossing)
    {
        const int setHeight = cell->GetSetHeight();
        if (setHeight > limit - cell->GetTop() && (!pageRoom || setHeight <= *pageRoom))
            return rowLine;
        y = std::max(y, FindBreakInCell(doc, *cell, limit));
    }
    return y;
}

TableOverflow FindBreakableTable(CTavoWordDoc& doc, const CLine& line)
{
    const auto [table, index] = FindTableInLine(doc, line);
    if (!table || table->IsNeverBroken())
        return {};
    return {&table->GetFrame(), index};
}

TableOverflow FindOverflowingTable(CTavoWordDoc& doc, const CLine& line, int limit, FirstRowNeed need)
{
    TableOverflow overflow = FindBreakableTable(doc, line);
    if (!overflow.frame || overflow.frame->GetRect().bottom <= limit)
        return {};
    const CTable& table = *overflow.frame->GetTable();
    const int top = GetRowsTop(table);
    int needed = table.GetMinSetHeight(doc);
    if (need == FirstRowNeed::FirstLine)
    {
        if (top + needed >= limit)
            return {};
        SplitNestedTables(doc, table, limit);
        needed = table.GetMinFirstRowHeight(doc);
    }
    needed = std::max(needed, kMinCellHeight);
    if (top + needed > limit)
        return {};
    overflow.breakY = table.FindBreakY(doc, limit, top + needed);
    return overflow;
}

CFrame* FindNextPartInLine(CTavoWordDoc& doc, const CFrame& part, CLine& line)
{
    CLine* next = NextNonEmptyLine(line);
    const CTable* table = next ? GetTableAt(doc, *next, 0) : nullptr;
    if (!table || table == part.GetTable() || table->GetId() != part.GetTableId() || table->GetRowCount() == 0)
        return nullptr;
    table->GetFrame().SetOwner(next->GetPage());
    table->GetFrame().SetAnchor(next);
    return &table->GetFrame();
}

CLine& AnchorTablePart(CTavoWordDoc& doc, CLine& line, std::unique_ptr<CFrame> part, int index)
{
    return AnchorAtLineStart(doc, line, index, std::move(part), FindLineForAnchor(line));
}

CLine& AnchorTableInNewLine(CTavoWordDoc& doc, CLine& line, std::unique_ptr<CFrame> table, int index)
{
    return AnchorAtLineStart(doc, line, index, std::move(table), nullptr);
}

bool MoveRowsToEmptyPart(CTavoWordDoc& doc, CFrame& holder, CFrame& part, CFrame& nextPart, CTableRow& row)
{
    CTable& table = *part.GetTable();
    CTable& next = *nextPart.GetTable();
    const int y = row.GetTop();
    if (row.GetTable() != &table || next.GetFirstRow() || y <= GetRowsTop(table) || y >= part.GetRect().bottom)
        return false;
    MoveRowsToPart(doc, row, next, holder.GetRect().top);
    if (holder.IsBody())
        ReserveHeaderSpace(doc, holder, next);
    table.SetFrameBottom(y);
    return true;
}

bool MoveOverflowRows(CTavoWordDoc& doc, CFrame& holder, CFrame& part, CFrame& nextPart, std::optional<int> breakY)
{
    CTable& table = *part.GetTable();
    CTable& next = *nextPart.GetTable();
    table.RemoveEmptyRows();
    if (!breakY && table.GetRowCount() < 2)
        return false;
    const int y = breakY ? *breakY : table.GetRowAt(1)->GetTop();
    if (y <= GetRowsTop(table) || y >= part.GetRect().bottom)
        return false;

    std::vector<CTableCell*> changed;
    if (CTableRow* firstMoved = SplitRowsAtY(doc, table, y, changed))
    {
        for (CTableCell* joined : MoveRowsToPart(doc, *firstMoved, next, holder.GetRect().top))
        {
            if (std::ranges::find(changed, joined) == changed.end())
                changed.push_back(joined);
        }
        RelayoutCellFrames(doc, next, changed);
        if (holder.IsBody())
            ReserveHeaderSpace(doc, holder, next);
    }
    table.SetFrameBottom(y);
    return true;
}
