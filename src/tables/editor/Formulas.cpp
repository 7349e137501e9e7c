// Sums and averages of rows and columns.

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TableRecords.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/editor/TableEdit.h"
#include "tables/paging/TableParts.h"

namespace
{
using Cells = std::vector<const CTableCell*>;

// The rows of a table, listed once for all its formulas.
using Rows = std::vector<CTableRow*>;

// A cut cell counts once. Nothing when a row has no cell in the formula's column.
Cells CollectColumn(const Rows& rows, const CTableCell& formulaCell, int firstRow)
{
    const int end = static_cast<int>(std::ranges::find(rows, formulaCell.GetRow()) - rows.begin());
    Cells cells;
    for (int index = firstRow; index >= 0 && index < end; ++index)
    {
        const CTableCell* cell = rows[index]->FindCellAtX(formulaCell);
        if (!cell)
            return {};
        if (!cell->IsContinuation())
            cells.push_back(cell);
    }
    return cells;
}

Cells CollectRow(const CTableCell& formulaCell, int firstCell)
{
    const CTableRow& row = *formulaCell.GetRow();
    Cells cells;
    if (firstCell < row.IndexOfCell(formulaCell))
    {
        for (const CTableCell* cell = row.GetCellAt(firstCell); cell && cell != &formulaCell; cell = cell->GetNext())
            cells.push_back(cell);
    }
    return cells;
}

int64_t AddUp(const Cells& cells)
{
    // Unsigned, so that an overflow wraps around.
    uint64_t sum = 0;
    for (const CTableCell* cell : cells)
    {
        if (const std::optional<CString> text = cell->GetNumberText())
            sum += static_cast<uint64_t>(std::wcstoll(text->c_str(), nullptr, 10));
    }
    return static_cast<int64_t>(sum);
}

// The format of the first character of a text; none when the line holds only a paragraph end or objects.
std::optional<int> FormatOfText(const CLine* line)
{
    if (!line)
        return std::nullopt;
    for (const CCharCell& each : line->GetCells())
    {
        if (each.GetKind() == CellKind::Character && !each.IsParagraphEnd())
            return each.formatIndex;
    }
    return std::nullopt;
}

// A result is written in the format of the cell's own text. An empty cell's paragraph end may be in a format that no
// one would read (a page's empty cell comes in one point high), so there the result takes the numbers' format.
int ResultFormat(const CLine& model, const Cells& summed)
{
    if (const std::optional<int> own = FormatOfText(&model))
        return *own;
    for (const CTableCell* cell : summed)
    {
        if (const std::optional<int> format = FormatOfText(cell->GetLines().GetHead()))
            return *format;
    }
    return model.GetCellCount() > 0 ? model.GetFirstCell()->formatIndex : 0;
}

// False when the cell already reads the number, so that a recalculation that changes nothing records nothing.
bool SetCellNumberText(CTableEdit& edit, CTableCell& cell, int64_t number, const Cells& summed)
{
    CTavoWordDoc& doc = edit.GetDocument();
    const CLine* model = GetCellFirstLine(doc, cell);
    const std::wstring text = std::to_wstring(number) + kParagraphEndCode;
    if (!model || cell.GetNumberText() == CString(text.c_str()))
        return false;
    const int format = ResultFormat(*model, summed);
    CCharCellArray cells;
    for (const wchar_t code : text)
        cells.AppendCell(MakeCharCell(code, format, CellKind::Character));
    CLineList lines;
    AppendParagraphs(lines, *model, cells);
    edit.SaveText(cell);
    SetCellLines(doc, cell, lines);
    return true;
}

bool ComputeFormula(CTableEdit& edit, const Rows& rows, CTableCell& cell)
{
    const CCellFormula& formula = *cell.GetFormula();
    const Cells cells =
        formula.IsVertical() ? CollectColumn(rows, cell, formula.first.row) : CollectRow(cell, formula.first.column);
    return !cells.empty() &&
           SetCellNumberText(edit, cell, AddUp(cells) / (formula.IsAverage() ? CountOf(cells) : 1), cells);
}

// True when a result was written.
bool ComputeFormulas(CTableEdit& edit, std::span<CTableCell* const> cells)
{
    const Rows rows = GetAllTableRows(edit.GetDocument(), edit.GetTable());
    bool changed = false;
    for (CTableCell* cell : cells)
        changed |= ComputeFormula(edit, rows, *cell);
    return changed;
}
} // namespace

// A sum is one step of undo, which gives the cells their texts and their formulas back.
void CTableEditor::InsertFormula(FormulaKind kind)
{
    const CellRows rows = m_cellSelectionMode ? GetSelectedRows() : CellRows();
    if (rows.empty() || kind == FormulaKind::None)
        return;
    std::vector<std::pair<CTableCell*, CCellPos>> targets;
    const auto give = [&](CTableCell* cell, CCellPos first) {
        if (cell && !cell->IsContinuation())
            targets.emplace_back(cell, first);
    };

    if (CCellFormula{.kind = kind}.IsVertical())
    {
        const int firstRow = GetRowIndex(*rows.front().front()->GetRow());
        const int bottom = GetSelectionRect()->bottom;
        for (const auto& [cell, rect] : StackTableCells(m_doc, *m_table))
        {
            // The result goes below the whole cell: for a cell that spans rows, the row after its own first row
            // lies still inside it.
            if (rect.bottom >= bottom && m_selection.contains(cell))
                give(FindCellBelow(*cell), {firstRow, -1});
        }
    }
    else
    {
        const int blockRight = GetSelectionRect()->right + m_table->GetFrameRect().left;
        for (const std::vector<CTableCell*>& row : rows)
        {
            CTableCell* next = row.back()->GetNext();
            if (next && (next->GetLeft() == row.back()->GetRight() || next->GetLeft() == blockRight))
                give(next, {-1, row.front()->GetRow()->IndexOfCell(*row.front())});
        }
    }
    if (targets.empty())
        return;

    // The targets are first pieces, which joining the table keeps.
    CTableEdit edit(*this, UndoAction::TableFormula, CUndoManager::CaptureTableFormula);
    std::vector<CTableCell*> cells;
    for (const auto& [cell, first] : targets)
    {
        cell->SetFormula(CCellFormula{.kind = kind, .first = first});
        cells.push_back(cell);
    }
    const bool written = ComputeFormulas(edit, cells);
    edit.Commit();
    // The caret may have stood in a cell whose text the result replaced.
    if (written)
        GetCaret().SetMode(CaretMode::None);
}

void CTableEditor::Recalculate()
{
    if (!m_table)
        return;
    const auto hasFormula = [](const CTableCell* cell) { return cell->GetFormula().has_value(); };
    if (std::ranges::none_of(GetAllTableCells(m_doc, *m_table), hasFormula))
        return;
    CTableEdit edit(*this, UndoAction::TableFormula, CUndoManager::CaptureTableFormula);
    std::vector<CTableCell*> cells = GetAllTableCells(m_doc, edit.GetTable());
    std::erase_if(cells, std::not_fn(hasFormula));
    if (ComputeFormulas(edit, cells))
        edit.Commit();
    else
        RelayoutCurrentTable();
}

bool CTableEditor::ClearSelectedFormulas()
{
    if (!m_cellSelectionMode)
        return false;
    for (CTableCell* cell : GetSelectedCells())
        cell->SetFormula(std::nullopt);
    return true;
}
