#include "tables/Table.h"

#include "model/frame/Frame.h"
#include "model/record/RecordArchive.h"
#include "tables/TableEditor.h"

CTable::~CTable()
{
    CTableEditor::ForgetTable(*this);
    while (m_firstRow)
        UnlinkRow(*m_firstRow);
}

CPage* CTable::GetPage() const
{
    return m_frame ? m_frame->GetPage() : nullptr;
}

const CRect& CTable::GetFrameRect() const
{
    return m_frame ? m_frame->GetRect() : m_extent;
}

void CTable::SetFrameRect(const CRect& rect)
{
    m_frame->SetRect(rect);
}

void CTable::SetFrameRight(int x)
{
    const CRect& rect = GetFrameRect();
    SetFrameRect(CRect(rect.left, rect.top, x, rect.bottom));
}

void CTable::SetFrameBottom(int y)
{
    const CRect& rect = GetFrameRect();
    SetFrameRect(CRect(rect.left, rect.top, rect.right, y));
}

bool CTable::IsInline() const
{
    return m_frame && m_frame->IsInline();
}

int CTable::GetHeaderSpace() const
{
    const CTableCell* first = GetFirstCell();
    return first ? std::max<int>(0, first->GetTop() - GetFrameRect().top) : 0;
}

CTableRow* CTable::GetRowAt(int index) const
{
    for (CTableRow& row : Rows())
    {
        if (index-- == 0)
            return &row;
    }
    return nullptr;
}

CTableCell* CTable::GetFirstCell() const
{
    const CTableRow* row = m_firstRow;
    while (row && row->IsEmpty())
        row = row->GetNext();
    return row ? row->GetFirstCell() : nullptr;
}

CTableCell* CTable::GetLastCell() const
{
    const CTableRow* row = m_lastRow;
    while (row && row->IsEmpty())
        row = row->GetPrev();
    return row ? row->GetLastCell() : nullptr;
}

CTableRow& CTable::InsertRow(std::unique_ptr<CTableRow> row, CTableRow* next)
{
    CTableRow* linked = row.release();
    linked->m_table = this;
    linked->m_next = next;
    linked->m_prev = std::exchange(next ? next->m_prev : m_lastRow, linked);
    (linked->m_prev ? linked->m_prev->m_next : m_firstRow) = linked;
    ++m_rowCount;
    return *linked;
}

void CTable::InsertRows(RowList rows, CTableRow* next)
{
    for (std::unique_ptr<CTableRow>& row : rows)
        InsertRow(std::move(row), next);
}

std::unique_ptr<CTableRow> CTable::UnlinkRow(CTableRow& row)
{
    (row.m_prev ? row.m_prev->m_next : m_firstRow) = row.m_next;
    (row.m_next ? row.m_next->m_prev : m_lastRow) = row.m_prev;
    row.m_next = row.m_prev = nullptr;
    row.m_table = nullptr;
    --m_rowCount;
    return std::unique_ptr<CTableRow>(&row);
}

RowList CTable::UnlinkRowsFrom(CTableRow* row)
{
    RowList rows;
    for (CTableRow& taken : CLinkedRange<CTableRow>(row))
        rows.push_back(UnlinkRow(taken));
    return rows;
}

RowList CTable::SetFirstRow(RowList rows)
{
    RowList taken = UnlinkRowsFrom(m_firstRow);
    InsertRows(std::move(rows), nullptr);
    return taken;
}

void CTable::RemoveEmptyRows()
{
    for (CTableRow& row : Rows())
    {
        if (row.IsEmpty())
            UnlinkRow(row);
    }
}

CTableCell& CTable::PlaceCell(std::unique_ptr<CTableCell> cell)
{
    CTableRow* next = nullptr;
    for (CTableRow* row = m_lastRow; row; row = row->GetPrev())
    {
        if (row->IsEmpty())
            continue;
        const int top = row->GetFirstCell()->GetTop();
        if (top == cell->GetTop())
            return row->InsertCellByX(std::move(cell));
        if (top < cell->GetTop())
            break;
        next = row;
    }
    return InsertRow(std::make_unique<CTableRow>(), next).AppendCell(std::move(cell));
}

void CTable::SortCellsIntoRows()
{
    std::vector<std::unique_ptr<CTableCell>> cells;
    for (CTableCell& cell : Cells())
        cells.push_back(cell.GetRow()->UnlinkCell(cell));
    RemoveEmptyRows();
    std::ranges::stable_sort(cells, {}, [](const auto& cell) { return std::pair(cell->GetTop(), cell->GetLeft()); });
    for (std::unique_ptr<CTableCell>& cell : cells)
        PlaceCell(std::move(cell));
}

CTableCell* CTable::HitTest(CPoint point, CCellPos* position) const
{
    int rowIndex = 0;
    for (const CTableRow& row : Rows())
    {
        for (CTableCell& cell : row.Cells())
        {
            if (!cell.GetRect().PtInRect(point))
                continue;
            if (position)
                *position = {rowIndex, row.IndexOfCell(cell)};
            return &cell;
        }
        ++rowIndex;
    }
    return nullptr;
}

CTableCell* CTable::FindCellAtLeft(CPoint point) const
{
    CTableCell* cell = HitTest(point);
    return cell && cell->GetLeft() == point.x ? cell : nullptr;
}

CTableRow* CTable::FindRowByTop(int y) const
{
    for (CTableRow& row : Rows())
    {
        if (!row.IsEmpty() && row.GetFirstCell()->GetTop() == y)
            return &row;
    }
    return nullptr;
}

std::vector<CTableCell*> CTable::CollectBottomCells() const
{
    std::vector<CTableCell*> cells;
    int uncovered = GetFrameRect().Width();
    for (const CTableRow* row = m_lastRow; row && uncovered > 0; row = row->GetPrev())
    {
        for (CTableCell& cell : row->Cells())
        {
            if (cell.GetBottom() != GetFrameRect().bottom)
                continue;
            cells.push_back(&cell);
            uncovered -= cell.GetWidth();
        }
    }
    std::ranges::stable_sort(cells, {}, &CTableCell::GetLeft);
    return cells;
}

bool CTable::HasFormula() const
{
    return std::ranges::any_of(Cells(), [](const CTableCell& cell) { return cell.GetFormula().has_value(); });
}

CTable::BodyFrame CTable::FindBodyFrame(CTavoWordDoc& doc) const
{
    int insets = 0;
    const CTable* table = this;
    for (int depth = 0; table && table->IsInline() && depth < kMaxFrameNesting; ++depth)
    {
        CFrame* holder = FindTableFrameAnchor(doc, table->GetFrame()).GetFrame();
        if (!holder)
            break;
        insets += holder->GetInsets().top + holder->GetInsets().bottom;
        if (holder->IsBody() || holder->IsNoteArea())
            return {holder, insets};
        table = holder->GetTableCell() ? holder->GetTableCell()->GetTable() : nullptr;
    }
    return {};
}

bool CTable::FollowsContent(const CTableCell& cell) const
{
    return !HasFixedHeights() && !cell.HasFlag(TableCellFlag::FixedHeight);
}

void CTable::Serialize(CRecordArchive& archive)
{
    int count = m_rowCount;
    if (!archive.ExchangeRecord(RecordTag::Table, m_id, count, m_flags, m_headerRows) || count < 0)
        CRecordArchive::FailLoad();
    if (archive.IsStoring())
    {
        for (CTableRow& row : Rows())
            row.Serialize(archive);
        return;
    }
    const CRecordArchive::CNesting nesting(archive);
    for (; count > 0; --count)
        AppendRow().Serialize(archive);
}
