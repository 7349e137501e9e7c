#include "tables/TableRow.h"

#include "model/record/RecordArchive.h"
#include "tables/Table.h"

CTableRow::~CTableRow()
{
    DeleteCells();
}

CTableRow& CTableRow::InsertAfter(std::unique_ptr<CTableRow> row)
{
    return m_table->InsertRow(std::move(row), m_next);
}

CTableRow& CTableRow::InsertBefore(std::unique_ptr<CTableRow> row)
{
    return m_table->InsertRow(std::move(row), this);
}

int CTableRow::GetCellCount() const
{
    return static_cast<int>(std::ranges::distance(Cells()));
}

CTableCell* CTableRow::GetCellAt(int index) const
{
    for (CTableCell& cell : Cells())
    {
        if (index-- == 0)
            return &cell;
    }
    return nullptr;
}

int CTableRow::IndexOfCell(const CTableCell& cell) const
{
    if (cell.m_row != this)
        return -1;
    int index = 0;
    for (const CTableCell* before = cell.m_prev; before; before = before->m_prev)
        ++index;
    return index;
}

CTableCell& CTableRow::InsertCell(std::unique_ptr<CTableCell> cell, CTableCell* next)
{
    CTableCell* linked = cell.release();
    linked->m_row = this;
    linked->m_next = next;
    linked->m_prev = std::exchange(next ? next->m_prev : m_lastCell, linked);
    (linked->m_prev ? linked->m_prev->m_next : m_firstCell) = linked;
    return *linked;
}

CTableCell& CTableRow::InsertCellByX(std::unique_ptr<CTableCell> cell)
{
    CTableCell* next = nullptr;
    for (CTableCell* other = m_lastCell; other && other->GetLeft() > cell->GetLeft(); other = other->m_prev)
        next = other;
    return InsertCell(std::move(cell), next);
}

std::unique_ptr<CTableCell> CTableRow::UnlinkCell(CTableCell& cell)
{
    (cell.m_prev ? cell.m_prev->m_next : m_firstCell) = cell.m_next;
    (cell.m_next ? cell.m_next->m_prev : m_lastCell) = cell.m_prev;
    cell.m_next = cell.m_prev = nullptr;
    cell.m_row = nullptr;
    return std::unique_ptr<CTableCell>(&cell);
}

void CTableRow::DeleteCells()
{
    while (m_firstCell)
        UnlinkCell(*m_firstCell);
}

int CTableRow::GetTop() const
{
    int top = m_firstCell ? INT_MAX : 0;
    for (const CTableCell& cell : Cells())
        top = std::min(top, cell.GetTop());
    return top;
}

int CTableRow::GetMinCellHeight() const
{
    int height = m_firstCell ? INT_MAX : 0;
    for (const CTableCell& cell : Cells())
        height = std::min(height, cell.GetHeight());
    return height;
}

CTableCell* CTableRow::FindCellAtX(const CTableCell& other) const
{
    const int x = other.GetRectInTable().left;
    for (CTableCell& cell : Cells())
    {
        if (const CRect rect = cell.GetRectInTable(); rect.left <= x && x < rect.right)
            return &cell;
    }
    return nullptr;
}

CTableCell* CTableRow::FindCellWithSameColumn(const CTableCell& other) const
{
    const CRect wanted = other.GetRectInTable();
    for (CTableCell& cell : Cells())
    {
        if (const CRect rect = cell.GetRectInTable(); rect.left == wanted.left && rect.right == wanted.right)
            return &cell;
    }
    return nullptr;
}

CellList CTableRow::SetFirstCell(CellList cells)
{
    CellList taken;
    while (m_firstCell)
        taken.push_back(UnlinkCell(*m_firstCell));
    for (std::unique_ptr<CTableCell>& cell : cells)
        AppendCell(std::move(cell));
    return taken;
}

std::vector<CTableCell*> CTableRow::CollectSplitPieces() const
{
    std::vector<CTableCell*> pieces;
    for (CTableCell& cell : Cells())
    {
        if (cell.IsContinuation())
            pieces.push_back(&cell);
    }
    return pieces;
}

CTableCell* CTableRow::FindPieceByFrameId(int key) const
{
    for (CTableCell& cell : Cells())
    {
        if (cell.IsSplit() && cell.GetPieceKey() == key)
            return &cell;
    }
    return nullptr;
}

void CTableRow::Serialize(CRecordArchive& archive)
{
    int count = GetCellCount();
    if (!archive.ExchangeRecord(RecordTag::TableRow, count) || count < 0)
        CRecordArchive::FailLoad();
    if (archive.IsStoring())
    {
        for (CTableCell& cell : Cells())
            cell.Serialize(archive);
        return;
    }
    for (; count > 0; --count)
    {
        auto cell = std::make_unique<CTableCell>();
        cell->Serialize(archive);
        AppendCell(std::move(cell));
    }
}
