#include "tables/RowHeightFixer.h"

#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/AutoSize.h"
#include "layout/frames/FrameMoves.h"
#include "layout/frames/TextBox.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableFrames.h"

namespace
{
// The last of the rows that a cell spans does not shrink below this with the cell's text.
constexpr int kMinSpannedRowHeight = 360;

bool IsLaidOut(const CFrame& frame)
{
    const auto isLaid = [](const CLine* line) { return !line || (line->IsPlaced() && !line->NeedsLayout()); };
    return isLaid(frame.GetFirstLine()) && isLaid(frame.GetLastLine());
}

// By how much the cell is higher than it needs to be.
int GetSpareHeight(CTavoWordDoc& doc, CTableCell& cell, CRowHeightFixer::Cause cause)
{
    const CFrame& frame = cell.GetFrame();
    if (!IsLaidOut(frame))
        MeasureCellHeight(doc, cell);
    int needed = GetCellTextHeight(doc, frame);
    if (cause == CRowHeightFixer::Cause::Text && cell.GetHeight() >= cell.GetSetHeight())
        needed = std::max(needed, cell.GetSetHeight());
    return cell.GetHeight() - needed;
}

std::vector<CTableCell*> CollectCellsAtLine(const CTable& table, int y)
{
    std::vector<CTableCell*> cells;
    for (CTableCell& cell : table.Cells())
    {
        if (cell.GetBottom() >= y)
            cells.push_back(&cell);
    }
    return cells;
}

// The cells of a part down to a line that only ever descends. The rows below it are moved once, when it reaches them.
class CRowSweep
{
public:
    CRowSweep(CTavoWordDoc& doc, CTable& part)
        : m_doc(doc), m_part(part), m_next(part.GetFirstCell()), m_oldBottom(part.GetFrameRect().bottom)
    {
    }

    // The cells that touch or cross the line under the cell.
    const std::vector<CTableCell*>& AdvanceTo(const CTableCell& cell)
    {
        while (m_next && (!m_reached.contains(&cell) || m_next->GetTop() + GetOffset() <= cell.GetBottom()))
        {
            m_reached.insert(m_next);
            m_open.push_back(m_next);
            MoveNext();
        }
        std::erase_if(m_open, [&](const CTableCell* open) { return open->GetBottom() < cell.GetBottom(); });
        return m_open;
    }

    void Finish()
    {
        while (m_next && GetOffset() != 0)
            MoveNext();
    }

private:
    int GetOffset() const { return m_part.GetFrameRect().bottom - m_oldBottom; }

    void MoveNext()
    {
        MoveCellTo(m_doc, *m_next, m_next->GetRect() + CSize(0, GetOffset()));
        m_next = m_next->GetNextInTable();
    }

    CTavoWordDoc& m_doc;
    CTable& m_part;
    CTableCell* m_next;
    int m_oldBottom;
    std::unordered_set<const CTableCell*> m_reached;
    std::vector<CTableCell*> m_open;
};
} // namespace

CRowHeightFixer::CRowHeightFixer(CTavoWordDoc& doc, CTableCell& cell) : CRowHeightFixer(doc, cell, {}) {}

CRowHeightFixer::CRowHeightFixer(CTavoWordDoc& doc, CTableCell& cell, std::vector<CTableCell*> cells)
    : m_doc(doc), m_cells(std::move(cells))
{
    m_cell = &cell;
    m_table = cell.GetTable();
}

void CRowHeightFixer::SetCell(CTableCell& cell)
{
    m_cell = &cell;
    m_table = cell.GetTable();
    m_cells.clear();
}

std::optional<CCellPos> CRowHeightFixer::FindCellPosition() const
{
    int rowIndex = 0;
    for (const CTableRow& row : m_table->Rows())
    {
        if (const int index = row.IndexOfCell(*m_cell); index >= 0)
            return CCellPos{rowIndex, index};
        ++rowIndex;
    }
    return std::nullopt;
}

const std::vector<CTableCell*>& CRowHeightFixer::GetCells()
{
    if (m_cells.empty())
        m_cells = CollectCellsAtLine(*m_table, m_cell->GetBottom());
    return m_cells;
}

std::optional<int> CRowHeightFixer::ComputeGrowth(CLine* laidFrom)
{
    const CPage* page = m_table->GetPage();
    if (!page || m_cell->GetFrame().IsProtected() || !m_table->FollowsContent(*m_cell))
        return 0;
    const int growth = MeasureCellHeight(m_doc, *m_cell, laidFrom).value_or(0) - m_cell->GetHeight();
    if (growth <= 0)
        return std::nullopt;
    const int room = std::max<int>(0, page->GetPaperHeight() - m_table->GetFrameRect().bottom);
    // A row that cannot grow at all leaves the text to be laid in the cell as it is. A growth cut short needs no
    // reflow here: the caller lays the cell's lines again once the row has grown.
    if (room == 0)
        ReflowFrameLines(m_doc, m_cell->GetFrame());
    return std::min(growth, room);
}

CRowHeightFixer::Slack CRowHeightFixer::ComputeSlack(Cause cause)
{
    const int y = m_cell->GetBottom();
    int slack = GetSpareHeight(m_doc, *m_cell, cause);
    if (slack <= 0)
        return {};

    int lastRowTop = m_cell->GetTop();
    for (const CTableCell* cell : GetCells())
    {
        if (cell->GetTop() < y)
            lastRowTop = std::max(lastRowTop, cell->GetTop());
    }
    if (cause == Cause::Text && lastRowTop > m_cell->GetTop() && lastRowTop >= y - slack)
        slack = y - lastRowTop - kMinSpannedRowHeight;

    int lineSlack = slack;
    for (CTableCell* cell : GetCells())
    {
        if (cell == m_cell || cell->GetTop() >= y || lineSlack <= 0)
            continue;
        // Vertical text needs no particular height, since its lines are laid again at any, so such a cell is not
        // measured; it still keeps the least height of a cell, so that a shrink never leaves a cell of no height or
        // of a negative one, as a line moved by the user past a vertical cell below it would.
        const int spare =
            cell->GetFrame().IsVertical() ? cell->GetHeight() - kMinCellHeight : GetSpareHeight(m_doc, *cell, cause);
        slack = std::min(slack, spare);
        if (cell->GetBottom() == y)
            lineSlack = std::min(lineSlack, spare);
    }
    const int rows = std::max(slack, 0);
    return {rows, std::max(lineSlack - rows, 0)};
}

CRowHeightFixer::Slack CRowHeightFixer::ComputeShrink()
{
    return m_cell->GetFrame().IsProtected() || !m_table->FollowsContent(*m_cell) ? Slack() : ComputeSlack();
}

void CRowHeightFixer::Apply(const Change& change)
{
    if (change.delta != 0)
        MoveRowLine(m_cell->GetBottom(), change.delta);
    if (change.lineShift > 0)
        ShiftRowLine(m_cell->GetBottom(), change.lineShift);
    if (change.setHeights)
        StoreSetHeights(m_cell->GetBottom());
}

bool CRowHeightFixer::FitTo(int neededHeight)
{
    const int height = m_cell->GetHeight();
    if (neededHeight > height)
        Grow(neededHeight - height);
    else if (neededHeight < height)
        Shrink(ComputeSlack());
    return m_cell->GetHeight() != height;
}

void CRowHeightFixer::MoveRowLine(int y, int delta)
{
    for (CTableCell* cell : GetCells())
    {
        if (cell->GetTop() >= y && cell->GetBottom() > y)
        {
            MoveCellTo(m_doc, *cell, cell->GetRect() + CSize(0, delta));
        }
        else
        {
            cell->SetBottom(cell->GetBottom() + delta);
            RealignCell(m_doc, cell->GetFrame());
        }
    }
    // Everything below the line moved by delta, and so does the frame's bottom. While the rows are tiled that is the
    // bottom of the last row; moving it needs no cell of that row, and keeps whatever the frame held below it.
    m_table->SetFrameBottom(m_table->GetFrameRect().bottom + delta);
}

void CRowHeightFixer::ShiftRowLine(int y, int shift)
{
    for (CTableCell* cell : GetCells())
    {
        if (cell->GetBottom() == y)
        {
            cell->SetBottom(y - shift);
            RealignCell(m_doc, cell->GetFrame());
        }
        else if (cell->GetTop() == y)
        {
            cell->SetTop(y - shift);
            RealignCell(m_doc, cell->GetFrame(), -shift);
        }
    }
}

void CRowHeightFixer::StoreSetHeights(int y)
{
    const CFrame* holder = m_table->IsInline() ? FindTableFrameAnchor(m_doc, m_table->GetFrame()).GetFrame() : nullptr;
    const int limit = holder ? holder->GetHeight() : 0;
    for (CTableCell* cell : GetCells())
    {
        if (cell->GetTop() >= y)
            continue;
        const int height = cell->GetHeight();
        cell->SetSetHeight(limit > 0 && height > limit ? height % limit : height);
    }
}

void RealignCell(CTavoWordDoc& doc, CFrame& cellFrame, int dy)
{
    OffsetFrameContent(doc, cellFrame, 0, dy);
    const bool laidAgain = cellFrame.IsVertical() || !IsLaidOut(cellFrame);
    if (laidAgain)
        ReflowFrameLines(doc, cellFrame);
    if (cellFrame.GetVerticalAlign() != VerticalAlign::Top && AlignFrameContentVertically(doc, cellFrame))
        InvalidateFrame(doc, cellFrame);
}

void RelayoutCellFrames(CTavoWordDoc& doc, CTable& part, std::span<CTableCell* const> cells)
{
    std::vector<std::pair<CTableCell*, int>> needs;
    bool anyDiffers = false;
    for (CTableCell* cell : cells)
    {
        if (!part.FollowsContent(*cell))
        {
            ReflowFrameLines(doc, cell->GetFrame());
            RealignCell(doc, cell->GetFrame());
        }
        else if (const std::optional<int> needed = MeasureCellHeight(doc, *cell))
        {
            needs.emplace_back(cell, *needed);
            anyDiffers |= *needed != cell->GetHeight();
        }
    }
    if (!anyDiffers)
        return;

    std::ranges::stable_sort(needs, {}, [](const auto& need) { return need.first->GetBottom(); });
    CRowSweep sweep(doc, part);
    for (const auto& [cell, needed] : needs)
    {
        if (needed != cell->GetHeight())
            CRowHeightFixer(doc, *cell, sweep.AdvanceTo(*cell)).FitTo(needed);
    }
    sweep.Finish();
}
