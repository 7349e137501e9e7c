#include "converter/html/SheetTable.h"

#include "converter/html/CellStyles.h"
#include "converter/html/HtmlOutput.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/Numeric.h"

namespace
{
// What the editor adds to a cell's width for its borders and padding, in pixels.
constexpr int kCellFrameWidth = 4;

std::vector<int> CountShown(int last, const std::function<bool(int)>& isShown)
{
    std::vector<int> counts{0};
    for (int index = 0; index <= last; ++index)
        counts.push_back(counts.back() + isShown(index));
    return counts;
}

std::string_view GetAlignmentName(HorizontalAlignment alignment, CellType type)
{
    switch (alignment)
    {
    case HorizontalAlignment::General:
        return type == CellType::Number ? "right" : type == CellType::Text ? "left" : "center";
    case HorizontalAlignment::Left:
    case HorizontalAlignment::Justify: return "left";
    case HorizontalAlignment::Right: return "right";
    default: return "center";
    }
}
} // namespace

CSheetTable::CSheetTable(CHtmlOutput& out, CCellStyles& styles, const CWorkbook& workbook, const CSheet& sheet,
                         CSheetDrawings& drawings)
    : m_out(out), m_styles(styles), m_workbook(workbook), m_sheet(sheet), m_drawings(drawings)
{
}

void CSheetTable::Write(bool gridLines)
{
    if (!FindUsedRange())
        return;
    m_shownRows = CountShown(m_lastRow, [&](int row) { return IsRowShown(row); });
    m_shownColumns = CountShown(m_lastColumn, [&](int column) { return !m_sheet.GetColumnInfo().IsHidden(column); });
    PrepareMergedRanges();

    m_out << "\t\t<table border=1 cellspacing=0 bordercolordark=white bordercolorlight="
          << (gridLines ? "#C0C0C0" : "white") << ">\r\n";
    for (int row = 0; row <= m_lastRow; ++row)
    {
        UpdateMergedColumns(row);
        if (IsRowShown(row))
            WriteRow(row);
    }
    m_out << "\t\t</table>\r\n\t\t<br><br>\r\n";
}

// The range reaches the last text and the last drawing object, and is as wide as the widest row when the rows have a
// gap.
bool CSheetTable::FindUsedRange()
{
    const auto hasText = [&](const CSheetRow::Entry& entry) { return !m_workbook.GetText(entry.cell).IsEmpty(); };
    const std::map<int, CSheetRow>& rows = m_sheet.GetRows();
    const bool hasGap = !rows.empty() && rows.rbegin()->first >= CountOf(rows);
    for (const auto& [index, row] : rows)
    {
        const std::vector<CSheetRow::Entry>& cells = row.GetCells();
        if (hasGap && !cells.empty())
            m_lastColumn = std::max(m_lastColumn, cells.back().column);
        if (const auto last = std::find_if(cells.rbegin(), cells.rend(), hasText); last != cells.rend())
        {
            m_lastColumn = std::max(m_lastColumn, last->column);
            m_lastRow = index;
            m_usedRows.insert(index);
        }
    }
    for (const CCellRect& cells : m_drawings.GetUsedCells())
    {
        m_lastColumn = std::max(m_lastColumn, cells.lastColumn);
        m_lastRow = std::max(m_lastRow, cells.lastRow);
        m_usedRows.insert({cells.firstRow, cells.lastRow});
    }
    return !m_usedRows.empty();
}

// One value in the sheet's far corner must not make a gigabyte of empty cells, so a huge table has its long runs of
// blank rows cut short.
bool CSheetTable::IsRowShown(int row) const
{
    constexpr int kMostCells = 1'000'000;
    constexpr int kLongestBlankRun = 20;
    if (m_sheet.GetRowInfo().IsHidden(row))
        return false;
    return (m_lastRow + 1) * (m_lastColumn + 1) <= kMostCells || *m_usedRows.lower_bound(row - kLongestBlankRun) <= row;
}

void CSheetTable::PrepareMergedRanges()
{
    for (CCellRect range : m_sheet.GetMergedRanges())
    {
        range.lastRow = std::min(range.lastRow, m_lastRow);
        range.lastColumn = std::min(range.lastColumn, m_lastColumn);
        if (range.firstRow > range.lastRow || range.firstColumn > range.lastColumn)
            continue;
        m_mergeChanges.insert({{range.firstRow, m_merged.size()}, {range.lastRow + 1, m_merged.size()}});
        m_merged.push_back(range);
    }
    m_mergedByColumn.resize(m_lastColumn + 1);
}

// Where ranges overlap, the first in the file counts.
void CSheetTable::UpdateMergedColumns(int row)
{
    const auto [begin, end] = m_mergeChanges.equal_range(row);
    if (begin == end)
        return;
    for (auto change = begin; change != end; ++change)
        if (m_activeMerges.erase(change->second) == 0)
            m_activeMerges.insert(change->second);

    std::ranges::fill(m_mergedByColumn, nullptr);
    // More ranges than columns can cross a row only in a damaged file.
    for (int count = 0; const size_t index : m_activeMerges)
    {
        if (++count > kSheetColumns)
            break;
        const CCellRect& range = m_merged[index];
        std::replace(&m_mergedByColumn[range.firstColumn], &m_mergedByColumn[range.lastColumn] + 1,
                     static_cast<const CCellRect*>(nullptr), &range);
    }
}

void CSheetTable::WriteRow(int row)
{
    m_out << "\t\t\t<tr>\r\n";
    for (int column = 0; column <= m_lastColumn; ++column)
    {
        if (m_sheet.GetColumnInfo().IsHidden(column))
            continue;
        const CCellRect* range = m_mergedByColumn[column];
        if (!range)
            column = WritePlainCell(row, column);
        else if (m_shownRows[row] == m_shownRows[range->firstRow] &&
                 m_shownColumns[column] == m_shownColumns[range->firstColumn])
            WriteMergedCell(*range);
    }
    m_out << "\t\t\t</tr>\r\n";
}

void CSheetTable::WriteMergedCell(const CCellRect& range)
{
    const Content content = GetContent(range.firstRow, range.firstColumn);
    WriteTagStart(content);
    m_out << "rowspan=" << m_shownRows[range.lastRow + 1] - m_shownRows[range.firstRow]
          << " colspan=" << m_shownColumns[range.lastColumn + 1] - m_shownColumns[range.firstColumn] << ">\r\n";
    m_drawings.WriteObjectsIn(m_out, range);
    WriteParagraph(content);
}

int CSheetTable::WritePlainCell(int row, int column)
{
    const Content content = GetContent(row, column);
    const int lastColumn = FindOverflowEnd(row, column, content);
    WriteTagStart(content);
    if (lastColumn > column)
        m_out << "colspan=" << m_shownColumns[lastColumn + 1] - m_shownColumns[column] << ">\r\n";
    else
        m_out << "width=" << m_sheet.GetColumnInfo().GetPixels(column) - kCellFrameWidth
              << " height=" << m_sheet.GetRowInfo().GetPixels(row) << ">\r\n";
    m_drawings.WriteObjectsIn(m_out, {row, row, column, lastColumn});
    WriteParagraph(content);
    return lastColumn;
}

// A text that is too wide for its cell takes over the empty cells to its right.
int CSheetTable::FindOverflowEnd(int row, int column, const Content& content)
{
    const CColumnRowInfo& widths = m_sheet.GetColumnInfo();
    std::optional<int64_t> lacking;
    for (int next = column + 1; next <= m_lastColumn && !content.text.IsEmpty(); ++next)
    {
        if (widths.IsHidden(next))
            continue;
        const CCellValue* neighbour = m_sheet.FindCell(row, next);
        if (m_mergedByColumn[next] || (neighbour && neighbour->GetType() != CellType::Empty))
            break;
        if (!lacking)
            lacking = m_styles.MeasureText(content.style->xf.fontIndex, content.text);
        *lacking -= widths.GetPixels(column);
        if (*lacking <= 0)
            break;
        column = next;
    }
    return column;
}

CSheetTable::Content CSheetTable::GetContent(int row, int column)
{
    Content content{m_sheet.FindCell(row, column)};
    if (content.cell)
        content.style = m_styles.Find(content.cell->GetXfIndex());
    if (content.style)
    {
        content.text = m_workbook.GetText(*content.cell);
        content.text.TrimLeft();
    }
    return content;
}

void CSheetTable::WriteTagStart(const Content& content)
{
    m_out << (content.style ? std::string_view(content.style->tagStart) : "\t\t\t\t<td ");
}

// It also ends the cell.
void CSheetTable::WriteParagraph(const Content& content)
{
    if (content.text.IsEmpty())
        m_out << "\t\t\t\t\t<p>&nbsp;";
    else
    {
        const CellStyle& style = *content.style;
        m_out << "\t\t\t\t\t<p align=" << GetAlignmentName(style.xf.horizontal, content.cell->GetType()) << ">"
              << style.font.opening;
        m_out.WriteEscaped(content.text);
        m_out << style.font.closing;
    }
    m_out << "</p>\r\n\t\t\t\t</td>\r\n";
}
