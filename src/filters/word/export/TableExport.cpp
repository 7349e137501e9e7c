#include "drawing/shape/Shape.h"
#include "drawing/style/FillStyle.h"
#include "filters/word/export/ExportWalk.h"
#include "filters/word/records/SectionRecords.h"
#include "filters/word/records/WordUnits.h"
#include "filters/word/writer/WriterSprms.h"
#include "model/frame/Frame.h"
#include "model/text/LineList.h"
#include "tables/CellBorder.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableRow.h"
#include "tables/paging/TableParts.h"

namespace
{

constexpr int kDefaultRowHeight = 360;
constexpr size_t kShadingsPerModifier = 22;
constexpr size_t kMaxWrittenCells = 63; // in a row of the file; its colour modifiers hold 4 bytes a cell in one byte
constexpr uint8_t kLeftAndRight = 0x0A;
constexpr uint8_t kTopSide = 0x01;
constexpr uint8_t kBottomSide = 0x04;
constexpr uint8_t kTwipsUnit = 3;
constexpr uint8_t kDiagonalDown = 0x10;
constexpr uint8_t kDiagonalUp = 0x20;
constexpr int kBottomSnap = 1; // twips by which cell bottoms may miss each other
constexpr uint32_t kAutomatic = 0xFF000000;
constexpr uint32_t kWhiteShading = 0x00FFFFFF;

uint16_t TcFlags(bool vertMerge, bool vertRestart, int verticalAlign)
{
    return static_cast<uint16_t>((vertMerge ? 0x20 : 0) | (vertRestart ? 0x40 : 0) | (verticalAlign & 3) << 7);
}

// A line of no width draws nothing in the editor, so it goes out as no line.
bool HasLine(const CCellBorder& border)
{
    return border.type != LineType::None && border.color != kNoColor && border.width > 0;
}

CWordBrc ToBrc(const CCellBorder& border)
{
    CWordBrc brc;
    if (!HasLine(border))
        return brc;
    // A line thinner than the file's unit goes out as its thinnest line rather than as none, and the widest the
    // field holds is its limit.
    brc.lineWidth = static_cast<int16_t>(std::clamp(border.width * 8 / 20, 1, 255));
    brc.borderType = BorderStyleToBrcType(static_cast<int>(border.type));
    brc.color = RgbToWordColorIndex(border.color);
    return brc;
}

// The twips of a line as a reader measures them from the file: eighths of a point, where 255 is no line.
int WrittenLineTwips(const CWordBrc& brc)
{
    constexpr int kEighthsPerPoint = 8, kTwipsPerPoint = 20, kNoLineWidth = 255;
    if (!brc.IsPresent() || brc.lineWidth <= 0 || brc.lineWidth == kNoLineWidth)
        return 0;
    return brc.lineWidth * kTwipsPerPoint / kEighthsPerPoint;
}

uint16_t PatternIndex(int pattern)
{
    switch (pattern)
    {
    case -1: return 0;
    case 0: return 2;
    case 12:
    case 14: return 22;
    case 13:
    case 15: return 23;
    case 16:
    case 23: return 16;
    case 17: return 17;
    case 18:
    case 20: return 18;
    case 19:
    case 21: return 19;
    case 22: return 15;
    case 42: return 24;
    case 44: return 25;
    default: return pattern >= 2 && pattern <= 11 ? static_cast<uint16_t>(pattern + 2) : 3;
    }
}

struct Shading
{
    uint32_t foreground = kAutomatic;
    uint32_t background = kWhiteShading;
    uint16_t pattern = 0;
    bool IsPlain() const { return foreground == kAutomatic && background == kWhiteShading && pattern == 0; }
};

Shading CellShading(const CFrame& frame)
{
    Shading shading;
    const CShape* shape = frame.GetShape();
    if (!shape || shape->IsPlaceholder())
        return shading;
    const CFillStyle& fill = shape->GetFill();
    switch (fill.GetType())
    {
    // Shading holds no gradient, so a gradient cell goes out in the colour it starts with; a picture has no colour
    // of its own to stand for it, so its cell goes out plain.
    case FillType::Solid:
    case FillType::Gradient: shading.background = fill.GetColor() == kNoColor ? kAutomatic : fill.GetColor(); break;
    case FillType::Pattern:
        // Both of the pattern's colours go out, so the cell keeps its look; an automatic foreground would draw the
        // pattern in black over the fill.
        shading.foreground = fill.GetColor() == kNoColor ? kAutomatic : fill.GetColor();
        shading.background = fill.GetBackColor() == kNoColor ? kAutomatic : fill.GetBackColor();
        shading.pattern = PatternIndex(fill.GetPattern());
        break;
    default: break;
    }
    return shading;
}
} // namespace

std::vector<std::vector<CExportWalk::Segment>> CExportWalk::BuildGrid(const CTable& table) const
{
    std::vector<int> bottoms;
    const CTableCell* first = table.GetFirstCell();
    if (!first)
        return {};
    int largest = INT_MIN;
    std::vector<std::pair<const CTableCell*, int>> cells;
    for (const CTableCell& cell : table.Cells())
    {
        if (!cell.HasFrame())
            continue;
        // A bottom a twip off the largest so far is that bottom; only the copy used here is moved.
        int bottom = cell.GetBottom();
        if (largest != INT_MIN && std::abs(bottom - largest) == kBottomSnap)
            bottom = largest;
        largest = std::max(largest, bottom);
        bottoms.push_back(bottom);
        cells.emplace_back(&cell, bottom);
    }
    std::ranges::sort(bottoms);
    bottoms.erase(std::unique(bottoms.begin(), bottoms.end()), bottoms.end());
    std::vector<int> boundaries = {first->GetTop()};
    for (const int bottom : bottoms)
    {
        if (bottom > boundaries.back())
            boundaries.push_back(bottom);
    }
    std::vector<std::vector<Segment>> rows(boundaries.size() > 1 ? boundaries.size() - 1 : 0);
    for (const auto& [cell, bottom] : cells)
    {
        // The grid row whose first boundary is the cell's top, or the last one above it.
        auto at = std::upper_bound(boundaries.begin(), boundaries.end(), cell->GetTop());
        size_t row = at == boundaries.begin() ? 0 : static_cast<size_t>(at - boundaries.begin()) - 1;
        bool continuation = false;
        for (; row < rows.size(); ++row)
        {
            Segment segment{cell->GetLeft(),
                            boundaries[row],
                            cell->GetRight(),
                            boundaries[row + 1],
                            cell,
                            continuation,
                            boundaries[row + 1] < bottom};
            rows[row].push_back(segment);
            continuation = true;
            if (boundaries[row + 1] >= bottom)
                break;
        }
    }
    for (auto& row : rows)
        std::ranges::stable_sort(row, {}, &Segment::left);
    std::erase_if(rows, [](const std::vector<Segment>& row) { return row.empty(); });
    return rows;
}

void CExportWalk::ExportTable(const CFrame& frame, int level, const CFrame* outerCell)
{
    const CTable* table = frame.GetTable();
    if (!table || table->GetRowCount() == 0)
        return;
    // A table begins a paragraph of its own: text of the line before it would otherwise become its first cell's. A
    // table that begins a cell follows that cell's mark, and a paragraph there would be an empty one above it.
    const uint16_t last = LastCharacter();
    const bool afterText = m_writer.chars.GetCount() > 0 && last != WordChar::kPageBreak &&
                           last != WordChar::kColumnBreak && last != WordChar::kCellMark;
    const bool startsCell = level > 1 && last == WordChar::kCellMark;
    if ((level > 1 || afterText) && !startsCell && last != WordChar::kParagraphMark)
    {
        Add(RunKind::Paragraph, WordChar::kParagraphMark, LastFormat(), level - 1);
        // The list number ends with that paragraph; the cells have none of their own.
        m_writer.chars.list = 0;
        m_writer.chars.listLevel = 0;
    }
    const uint8_t story = m_writer.chars.story;
    const int left = outerCell ? outerCell->GetRect().left : m_pageLeft;
    const std::vector<std::vector<Segment>> rows = BuildGrid(*table);
    // A grid row of more cells than a row of the file holds goes out as several rows, its cells in their order.
    const bool merges = std::ranges::none_of(rows, [](const auto& row) { return row.size() > kMaxWrittenCells; });
    for (size_t r = 0; r < rows.size(); ++r)
    {
        // A row that a page cut goes out once, in the part where it begins: the row of its later pieces is none of
        // the file's.
        if (std::ranges::all_of(rows[r], [&](const Segment& s) { return WrittenBefore(s); }))
            continue;
        for (size_t begin = 0; begin < rows[r].size(); begin += kMaxWrittenCells)
        {
            const std::span<const Segment> part =
                std::span(rows[r]).subspan(begin, std::min(kMaxWrittenCells, rows[r].size() - begin));
            WriteRow(frame, part, static_cast<int>(r), left, level, merges);
        }
    }
    m_writer.chars.story = level > 1 ? kStoryTableCell : story;
}

bool CExportWalk::WrittenBefore(const Segment& segment)
{
    return !segment.continuation && segment.cell->IsContinuation() && GetPrevCellPiece(m_document, *segment.cell);
}

// The text of a cell with that of the pieces that page breaks cut from it: one cell's paragraphs, whose last one
// the cell mark ends.
void CExportWalk::WalkCellText(const CTableCell& cell, int level)
{
    std::vector<const CLine*> lines;
    for (const CTableCell* piece = &cell; piece; piece = GetNextCellPiece(m_document, *piece))
        for (const CLine& line : piece->GetLines())
            lines.push_back(&line);
    for (size_t i = 0; i < lines.size(); ++i)
        EmitLine(*lines[i], level, i + 1 == lines.size());
}

// One row of the file: the text of each cell and its mark, the row's modifiers and its mark.
void CExportWalk::WriteRow(const CFrame& frame, std::span<const Segment> row, int rowIndex, int left, int level,
                           bool merges)
{
    const uint16_t mark = level == 1 ? WordChar::kCellMark : WordChar::kParagraphMark;
    for (const Segment& segment : row)
    {
        m_writer.chars.story = kStoryTableCell;
        if (!segment.continuation && !WrittenBefore(segment))
            WalkCellText(*segment.cell, level);
        m_writer.chars.story = kStoryTableCell;
        if (LastCharacter() == WordChar::kAnchor)
            Add(RunKind::Text, kSpaceCode, 0, level);
        Add(RunKind::CellEnd, mark, SpecialFormat::kTableMark, level);
        m_writer.chars.list = 0;
        m_writer.chars.listLevel = 0;
    }
    m_writer.rowModifiers.push_back(
        BuildRowModifiers(frame, row, rowIndex, frame.GetTable()->GetHeaderRowCount(), left, merges));
    Add(RunKind::RowEnd, mark, SpecialFormat::kTableMark, level);
}

ByteVector CExportWalk::BuildRowModifiers(const CFrame& tableFrame, std::span<const Segment> row, int rowIndex,
                                          int headerRows, int left, bool merges) const
{
    ByteVector bytes;
    CSprmWriter out(bytes);
    const Segment& first = row.front();
    // A cell's padding is its frame's insets; its margins keep text that flows around a frame away, which a cell has
    // none of.
    const CRect padding = first.cell->GetFrame().GetInsets();
    out.Add16(Sprm::kTDxaGapHalf, static_cast<uint16_t>(std::max<int>(padding.left, 0)));
    if (rowIndex < headerRows)
        out.Add8(Sprm::kTTableHeader, 1);
    // A row that follows none of its cells' text has an exact height, written negative, which holds the cells'
    // paddings and lines; another row's height is the least that it has, without the top and bottom paddings, which
    // go out below, and without the line over the row, below which a reader places it: a reader adds both again.
    const CTable& table = *tableFrame.GetTable();
    const bool exact = table.HasFixedHeights() || std::ranges::all_of(row, [](const Segment& s) {
                           return s.cell->HasFlag(TableCellFlag::FixedHeight);
                       });
    const int height =
        exact ? -std::max<int>(1, first.bottom - first.top)
              : std::max<int>(1, first.bottom - first.top - padding.top - padding.bottom -
                                     (first.continuation ? 0 : WrittenLineTwips(ToBrc(first.cell->GetBorders().top))));
    if (height != kDefaultRowHeight)
        out.Add16(Sprm::kTDyaRowHeight, static_cast<uint16_t>(height));
    const bool merged =
        merges && std::ranges::any_of(row, [](const Segment& s) { return s.continuation || s.continues; });
    if (merged)
        out.Add8(Sprm::kTFCantSplit, 1);

    // The table's six borders (top, left, bottom, right, inside horizontal and vertical) are none: every cell states
    // its own four, and a reader gives a side that a cell leaves open the table's border, which would draw a line
    // where the cell has none.
    out.Put16(Sprm::kTTableBorders80);
    out.Put8(24);
    for (int border = 0; border < 6; ++border)
        out.Put32(CWordBrc().PackBrc80());

    const size_t n = row.size();
    out.Put16(Sprm::kTDefTable);
    out.Put16(static_cast<uint16_t>(22 * n + 4)); // the bytes that follow, and one
    out.Put8(static_cast<uint8_t>(n));
    for (const Segment& segment : row)
        out.Put16(static_cast<uint16_t>(segment.left - left));
    out.Put16(static_cast<uint16_t>(row.back().right - left));
    for (const Segment& segment : row)
    {
        const CFrame& cellFrame = segment.cell->GetFrame();
        out.Put16(TcFlags(merges && (segment.continuation || segment.continues),
                          merges && !segment.continuation && segment.continues,
                          static_cast<int>(cellFrame.GetVerticalAlign())));
        out.Put16(0);
        const CCellBorders& borders = segment.cell->GetBorders();
        // A continuation does not repeat the top line of its cell.
        out.Put32(segment.continuation ? 0 : ToBrc(borders.top).PackBrc80());
        out.Put32(ToBrc(borders.left).PackBrc80());
        // Nor does a cell that runs on into the next row draw its bottom line here: it would cross the merged cell.
        out.Put32(segment.continues ? 0 : ToBrc(borders.bottom).PackBrc80());
        out.Put32(ToBrc(borders.right).PackBrc80());
    }

    if (!tableFrame.IsInline())
    {
        static constexpr uint8_t kPositions[] = {0x90, 0x40, 0x20};
        const int base = std::clamp(static_cast<int>(tableFrame.GetPositionBase()), 0, 2);
        out.Add8(Sprm::kTPc, kPositions[base]);
        out.Add16(Sprm::kTDxaAbs, static_cast<uint16_t>(tableFrame.GetOffset().x));
        out.Add16(Sprm::kTDyaAbs, static_cast<uint16_t>(tableFrame.GetOffset().y));
        const CRect& distances = tableFrame.GetMargins();
        const std::pair<uint16_t, int> fromText[] = {{Sprm::kTDxaFromText, distances.left},
                                                     {Sprm::kTDyaFromTextBottom, distances.bottom},
                                                     {Sprm::kTDyaFromText, distances.top},
                                                     {Sprm::kTDxaFromTextRight, distances.right}};
        for (const auto& [opcode, value] : fromText)
        {
            if (value != 0)
                out.Add16(opcode, static_cast<uint16_t>(value));
        }
    }

    std::vector<Shading> shadings;
    for (const Segment& segment : row)
        shadings.push_back(CellShading(segment.cell->GetFrame()));
    if (std::ranges::any_of(shadings, [](const Shading& s) { return !s.IsPlain(); }))
    {
        for (size_t part = 0; part * kShadingsPerModifier < n && part < std::size(Sprm::kTDefTableShd); ++part)
        {
            const size_t begin = part * kShadingsPerModifier;
            const size_t end = std::min(n, begin + kShadingsPerModifier);
            out.Put16(Sprm::kTDefTableShd[part]);
            out.Put8(static_cast<uint8_t>(10 * (end - begin)));
            for (size_t i = begin; i < end; ++i)
            {
                out.Put32(shadings[i].foreground);
                out.Put32(shadings[i].background);
                out.Put16(shadings[i].pattern);
            }
        }
    }

    // Cell padding from the first cell's insets, left and right, then the top and the bottom, in twips, as the
    // default and for every cell. A padding of 0, or one in a unit taken from a border's spacing, would put the text of
    // every cell against its lines when the file is read again, here or elsewhere. One padding serves the whole row,
    // and the first cell's stands for it, as it does for the gap between the cells above. The left padding stands for
    // the right one too, as the gap does: a cell whose two sides differ comes back with its left one on both.
    const std::pair<uint8_t, int> paddings[] = {
        {kLeftAndRight, padding.left}, {kTopSide, padding.top}, {kBottomSide, padding.bottom}};
    for (const uint16_t opcode : {Sprm::kTCellPadding, Sprm::kTCellPaddingDefault})
    {
        for (const auto& [sides, value] : paddings)
        {
            out.Put16(opcode);
            out.Put8(6);
            out.Put8(0);
            out.Put8(static_cast<uint8_t>(n));
            out.Put8(sides);
            out.Put8(kTwipsUnit);
            out.Put16(static_cast<uint16_t>(std::max<int>(value, 0)));
        }
    }

    for (size_t k = 0; k < n; ++k)
    {
        const std::optional<CCellDiagonals>& diagonals = row[k].cell->GetDiagonals();
        if (!diagonals || row[k].continuation)
            continue;
        const std::pair<Diagonal, uint8_t> kinds[] = {{Diagonal::Down, kDiagonalDown}, {Diagonal::Up, kDiagonalUp}};
        for (const auto& [which, bit] : kinds)
        {
            const CCellBorder& line = (*diagonals)[which];
            if (!diagonals->shown.Has(which) || !HasLine(line))
                continue;
            const CWordBrc brc = ToBrc(line);
            out.Put16(Sprm::kTSetBrc80);
            out.Put8(7);
            out.Put8(static_cast<uint8_t>(k));
            out.Put8(static_cast<uint8_t>(k + 1));
            out.Put8(bit);
            out.Put32(brc.PackBrc80());
            out.Put16(Sprm::kTSetBrc);
            out.Put8(11);
            out.Put8(static_cast<uint8_t>(k));
            out.Put8(static_cast<uint8_t>(k + 1));
            out.Put8(bit);
            out.Put32(line.color);
            out.Put8(static_cast<uint8_t>(brc.lineWidth));
            out.Put8(static_cast<uint8_t>(brc.borderType));
            out.Put16(0);
        }
    }

    // The border colours as RGB, side by side.
    const std::pair<uint16_t, CCellBorder CCellBorders::*> sides[] = {{Sprm::kTCellTopColor, &CCellBorders::top},
                                                                      {Sprm::kTCellLeftColor, &CCellBorders::left},
                                                                      {Sprm::kTCellBottomColor, &CCellBorders::bottom},
                                                                      {Sprm::kTCellRightColor, &CCellBorders::right}};
    for (const auto& [opcode, side] : sides)
    {
        const bool any =
            std::ranges::any_of(row, [&](const Segment& s) { return HasLine(s.cell->GetBorders().*side); });
        if (!any)
            continue;
        out.Put16(opcode);
        out.Put8(static_cast<uint8_t>(4 * n));
        for (const Segment& segment : row)
        {
            const CCellBorder& border = segment.cell->GetBorders().*side;
            out.Put32(HasLine(border) ? border.color : kAutomatic);
        }
    }
    return bytes;
}
