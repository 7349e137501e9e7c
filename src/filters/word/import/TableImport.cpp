// Tables of Word text: rows collected from in-table paragraphs, and the editor's table frame built from them.

#include "filters/word/import/WordConverter.h"

#include "filters/word/import/CollectedText.h"
#include "filters/word/import/WordText.h"
#include "model/DocBody.h"
#include "model/format/CharFormat.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableRow.h"

namespace
{
constexpr int kEmptyRowHeight = 360;
constexpr int kAnchorLineSpacing = 115; // percent
constexpr int kNoBorderWidth = 255;     // eighths of a point: a border that is not there
constexpr int kEighthsPerTwentieths = 8;
constexpr int kTwipsPerPointValue = 20;

int BorderWidthTwips(const CWordBrc& border)
{
    if (!border.IsPresent() || border.lineWidth <= 0 || border.lineWidth == kNoBorderWidth)
        return 0;
    return MulDiv(border.lineWidth, kTwipsPerPointValue, kEighthsPerTwentieths);
}

CCellBorder ToCellBorder(const CWordBrc& border)
{
    const int width = BorderWidthTwips(border);
    if (width == 0)
        return CCellBorder(kNoColor, LineType::None, 0);
    const COLORREF color = border.colorIsRgb ? static_cast<COLORREF>(border.color) : IcoToColor(border.color);
    return CCellBorder(color, ClampLineType(static_cast<LineType>(BrcTypeToLineStyle(border.borderType))), width);
}

// A line list of one empty paragraph in the format.
std::unique_ptr<CLineList> EmptyParagraph(uint16_t format)
{
    auto lines = std::make_unique<CLineList>();
    CLine& line = *lines->AddTail(std::make_unique<CLine>());
    line.GetCells().AppendCell({format, kParagraphEndCode});
    line.SetFlags(LineFlag::NeedsLayout | LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
    return lines;
}

bool IsDarkColor(COLORREF color)
{
    return GetRValue(color) + GetGValue(color) + GetBValue(color) < static_cast<int>(kDarkLimit);
}
} // namespace

bool CWordConverter::IsTableParagraph() const
{
    const CWordPap& pap = m_properties.pap;
    return pap.fInTable && pap.itap >= 1 && (m_story == StoryPlace::Main || m_story == StoryPlace::Macros);
}

void CWordConverter::StartTable()
{
    auto table = std::make_unique<PendingTable>();
    table->usedHeight = m_usedHeight;
    table->paragraphFirstLine = m_paragraphFirstLine;
    table->paraFormat = m_paraFormat;
    m_table = std::move(table);
    m_paragraphFirstLine = 0;
    inTable = true;
}

bool CWordConverter::IsRowEnd() const
{
    const CWordPap& pap = m_properties.pap;
    return pap.itap <= 1 ? pap.fTtp != 0 : false;
}

bool CWordConverter::ImportTableMark(wchar_t code)
{
    const CWordPap& pap = m_properties.pap;
    if (code == WordChar::kCellMark && IsRowEnd())
    {
        EndTableRow();
        return true;
    }
    // Rows of a nested table end in a paragraph mark; their cells stay paragraphs of the outer cell.
    return code == WordChar::kParagraphMark && pap.itap > 1 && pap.fInnerTtp;
}

void CWordConverter::EndTableCell()
{
    m_table->cells.push_back(std::exchange(m_table->current, std::make_unique<CLineList>()));
    m_paragraphFirstLine = 0;
}

void CWordConverter::EndTableRow()
{
    PendingTable::Row& row = m_table->rows.emplace_back();
    row.tap = m_properties.tap;
    row.cells = std::move(m_table->cells);
    m_table->cells.clear();
    m_table->current = std::make_unique<CLineList>();
    m_paragraphFirstLine = 0;
    StartParagraph();
    m_paragraphStart = true;
    m_linePosition = 0;
}

void CWordConverter::FinishTable()
{
    std::unique_ptr<PendingTable> table = std::move(m_table);
    inTable = false;
    m_usedHeight = table->usedHeight;
    m_paragraphFirstLine = table->paragraphFirstLine;
    // Cells that no row end closed still hold text: they make a last row.
    if (!table->current->IsEmpty())
        table->cells.push_back(std::move(table->current));
    if (!table->cells.empty())
    {
        PendingTable::Row& row = table->rows.emplace_back();
        row.tap = table->rows.size() > 1 ? table->rows[table->rows.size() - 2].tap : m_properties.tap;
        row.cells = std::move(table->cells);
    }
    CLineList& lines = CurrentLineList();
    CFrame* frame = BuildTableFrame(*table);
    if (!frame)
    {
        // Nothing is lost: the cells' text stays as paragraphs.
        for (PendingTable::Row& row : table->rows)
        {
            for (std::unique_ptr<CLineList>& cell : row.cells)
                lines.AddTailList(*cell);
        }
        m_paragraphFirstLine = lines.GetCount();
        return;
    }
    AppendTableAnchor(lines, *frame, table->rows.front().tap, table->paraFormat);
    m_usedHeight += frame->GetRect().Height();
    m_paragraphFirstLine = lines.GetCount();
}

int CWordConverter::RowHeight(const CWordTap& tap, const std::vector<std::unique_ptr<CLineList>>& cells) const
{
    if (tap.dyaRowHeight < 0)
        return -tap.dyaRowHeight;
    int lines = 0;
    for (const std::unique_ptr<CLineList>& cell : cells)
        lines = std::max(lines, cell ? cell->GetCount() : 0);
    const int content = lines * kEmptyRowHeight;
    if (content == 0 && tap.dyaRowHeight == 0)
        return kEmptyRowHeight;
    return std::max(content, static_cast<int>(tap.dyaRowHeight));
}

CFrame* CWordConverter::BuildTableFrame(PendingTable& pending)
{
    if (pending.rows.empty() || !m_currentPage)
        return nullptr;
    const CWordSep& sep = m_properties.sep;
    const int x0 = static_cast<int>(std::clamp<int64_t>(int64_t{sep.dxaLeft} + sep.dzaGutter, 0, 31680));
    int left = INT_MAX;
    int right = INT_MIN;
    for (const PendingTable::Row& row : pending.rows)
    {
        const int count = std::clamp<int>(row.tap.itcMac, 0, kMaxTableCells - 1);
        left = std::min<int>(left, row.tap.rgdxaCenter[0]);
        right = std::max<int>(right, row.tap.rgdxaCenter[count]);
    }
    if (right <= left)
        return nullptr;
    const int top = std::abs(sep.dyaTop);

    auto frame = std::make_unique<CFrame>(CFrameType::Table, m_body.NewFrameId());
    frame->SetOwner(m_currentPage, Propagate::None);
    auto table = std::make_unique<CTable>();
    table->SetId(m_body.NewTableId());
    // The cells of a vertical merge by the left edge of their column.
    std::map<int, CTableCell*> mergeStarts;
    int y = top;
    for (PendingTable::Row& pendingRow : pending.rows)
    {
        const CWordTap& tap = pendingRow.tap;
        const int count = std::clamp<int>(tap.itcMac, 0, kMaxTableCells - 1);
        const int height = RowHeight(tap, pendingRow.cells);
        CTableRow& row = table->AppendRow();
        CTableCell* previous = nullptr;
        for (int j = 0; j < count; ++j)
        {
            const CWordTc& tc = tap.rgtc[j];
            const int cellLeft = (j == 0 ? left : tap.rgdxaCenter[j]) + x0;
            const int cellRight = std::max<int>(tap.rgdxaCenter[j + 1] + x0, cellLeft + 1);
            std::unique_ptr<CLineList> text =
                j < static_cast<int>(pendingRow.cells.size()) ? std::move(pendingRow.cells[j]) : nullptr;
            if (tc.merged && !tc.firstMerged && previous)
            {
                // A cell merged into the one on its left widens that one.
                previous->SetRight(cellRight);
                continue;
            }
            if (tc.verticalMerge && !tc.verticalRestart)
            {
                if (const auto start = mergeStarts.find(cellLeft); start != mergeStarts.end())
                {
                    start->second->SetBottom(y + height);
                    continue;
                }
            }
            CTableCell& cell =
                row.AppendCell(MakeTableCell(std::move(text), CRect(cellLeft, y, cellRight, y + height)));
            if (tap.dyaRowHeight != 0)
                cell.SetSetHeight(std::abs(tap.dyaRowHeight));
            const bool lastColumn = j + 1 == count || std::all_of(tap.rgtc.begin() + j + 1, tap.rgtc.begin() + count,
                                                                  [](const CWordTc& later) { return later.merged; });
            FormatTableCell(
                cell, tap, j,
                {&pendingRow == &pending.rows.front(), &pendingRow == &pending.rows.back(), j == 0, lastColumn});
            if (tc.verticalMerge && tc.verticalRestart)
                mergeStarts[cellLeft] = &cell;
            else
                mergeStarts.erase(cellLeft);
            previous = &cell;
        }
        y += height;
    }
    table->RemoveEmptyRows();
    if (table->GetRowCount() == 0)
        return nullptr;
    const CRect rect(left + x0, top, right + x0, y);
    table->SetExtent(rect);
    frame->SetRect(rect);
    frame->SetTable(std::move(table));
    frame->SetPlacement(FramePlacement::Inline);
    return m_body.GetFloatingFrames().AddTail(std::move(frame));
}

std::unique_ptr<CTableCell> CWordConverter::MakeTableCell(std::unique_ptr<CLineList> text, const CRect& rect)
{
    auto frame = std::make_unique<CFrame>(CFrameType::TableCell, m_body.NewFrameId());
    frame->SetOwner(m_currentPage, Propagate::None);
    frame->SetRect(rect);
    if (!text || text->IsEmpty())
        text = EmptyParagraph(0);
    frame->SetLines(std::move(text));
    return std::make_unique<CTableCell>(std::move(frame));
}

void CWordConverter::FormatTableCell(CTableCell& cell, const CWordTap& tap, int index, CellPlace place)
{
    // Top, left, bottom, right, as the row gives them; a side that the cell leaves open takes the table's border:
    // that of the same side at the table's edge, the inside one within it.
    enum TableBorder
    {
        kTop,
        kLeft,
        kBottom,
        kRight,
        kInsideHorizontal,
        kInsideVertical,
    };
    const std::array<CWordBrc, 4>& sides = tap.cellBorders[index];
    const auto side = [&](int own, bool atEdge, int inside) {
        return ToCellBorder(sides[own].IsPresent() ? sides[own] : tap.rgbrcTable[atEdge ? own : inside]);
    };
    CCellBorders& borders = cell.GetBorders();
    borders.top = side(kTop, place.firstRow, kInsideHorizontal);
    borders.left = side(kLeft, place.firstColumn, kInsideVertical);
    borders.bottom = side(kBottom, place.lastRow, kInsideHorizontal);
    borders.right = side(kRight, place.lastColumn, kInsideVertical);

    // Automatic text on a dark cell is white.
    const CWordShd& shading = tap.rgshd[index];
    if (shading.pattern == 0 && shading.background == kAutomaticShadingColor)
        return;
    const COLORREF fill = ShdToBackground(shading);
    if (!IsDarkColor(fill))
        return;
    for (CLine& line : cell.GetLines())
    {
        for (CCharCell& charCell : line.GetCells())
        {
            CCharFormat format = m_body.GetCharFormats().GetAt(charCell.formatIndex);
            if (format.textColor != 0 || !format.IsText())
                continue;
            format.textColor = kWhite;
            charCell.formatIndex = static_cast<uint16_t>(CharFormatIndex(format));
        }
    }
}

void CWordConverter::AppendTableAnchor(CLineList& lines, CFrame& frame, const CWordTap& tap, int paraFormat)
{
    CParaFormat format = m_body.GetParaFormats().GetAt(paraFormat);
    format.alignment = tap.jc == 1 ? ParaAlign::Center : tap.jc == 2 ? ParaAlign::Right : ParaAlign::Left;
    format.lineSpacingKind = LineSpacingKind::Percent;
    format.lineSpacing = kAnchorLineSpacing;
    format.firstIndent = format.leftIndent = 0;
    CLine& line = *lines.AddTail(std::make_unique<CLine>());
    const uint16_t charFormat = static_cast<uint16_t>(std::max(m_charFormat, 0));
    line.GetCells().AppendCell(
        MakeCharCell(m_body.GetCharFormats(), ToAnchorId(frame.GetId()), charFormat, CellKind::Anchor));
    line.GetCells().AppendCell({charFormat, kParagraphEndCode});
    line.SetParaFormatIndex(ParaFormatIndex(format));
    line.SetFlags(LineFlag::NeedsLayout | LineFlag::ParagraphStart | LineFlag::ParagraphEnd | LineFlag::HasAnchors);
    line.SetY(m_usedHeight + frame.GetRect().Height());
}
