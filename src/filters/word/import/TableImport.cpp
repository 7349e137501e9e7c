// Tables of Word text: rows collected from in-table paragraphs, and the editor's table frame built from them.

#include "filters/word/import/WordConverter.h"

#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "filters/word/import/CollectedText.h"
#include "filters/word/import/WordText.h"
#include "model/DocBody.h"
#include "model/format/CharFormat.h"
#include "model/format/FormatTable.h"
#include "model/format/ParaFormat.h"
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
// Far beyond any page, and far from overflowing when rows are summed.
constexpr int64_t kMaxEstimatedCellHeight = 1 << 24;
// The side margins of a cell that sets none; one edition of the control uses narrower ones.
constexpr int kDefaultCellMargin = 99;
constexpr int kNarrowCellMargin = 50;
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
    // No border is the editor's own "no line" (no colour, no line type, no width): the value that the cell dialog
    // and the other importers give a side without a line, so that the dialog shows a side read from Word as cleared.
    if (width == 0)
        return CCellBorder(kNoColor, LineType::None, 0);
    const COLORREF color = border.colorIsRgb ? static_cast<COLORREF>(border.color) : IcoToColor(border.color);
    return CCellBorder(color, ClampLineType(static_cast<LineType>(BrcTypeToLineStyle(border.borderType))), width);
}

// The row's diagonal borders of a cell: from the upper left to the lower right, then from the upper right.
void ApplyCellDiagonals(CTableCell& cell, const std::array<CWordBrc, 2>& diagonals)
{
    std::optional<CCellDiagonals> lines;
    const std::pair<Diagonal, const CWordBrc&> sides[] = {{Diagonal::Down, diagonals[0]}, {Diagonal::Up, diagonals[1]}};
    for (const auto& [which, border] : sides)
    {
        const CCellBorder line = ToCellBorder(border);
        if (!border.IsPresent() || line.type == LineType::None)
            continue;
        if (!lines)
            lines.emplace();
        (*lines)[which] = line;
        lines->shown.Set(which);
    }
    if (lines)
        cell.SetDiagonals(lines);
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

// Tenths of a percent of the foreground in each shading pattern (ipat); the hatches (14 to 25) show the background.
// The fine steps run 2.5 %, 7.5 %, 12.5 % ... from 35, so 36 is a 7.5 % grey, not 12.5 % like 37.
constexpr int kWholeShare = 1000; // the foreground alone
constexpr int kSolidPattern = 1;
constexpr int kFirstHatch = 14;
constexpr int kLastHatch = 25;
constexpr int kFirstFinePattern = 35;
constexpr std::array<int, 14> kShadingShares = {0, 1000, 50, 100, 200, 250, 300, 400, 500, 600, 700, 750, 800, 900};
constexpr std::array<int, 28> kFineShadingShares = {25,  75,  125, 150, 175, 225, 275, 325, 350, 375,
                                                    425, 450, 475, 525, 550, 575, 625, 650, 675, 725,
                                                    775, 825, 850, 875, 925, 950, 975, 970};

int ShadingShare(int pattern)
{
    if (pattern >= 0 && pattern < static_cast<int>(kShadingShares.size()))
        return kShadingShares[pattern];
    if (pattern >= kFirstFinePattern && pattern < kFirstFinePattern + static_cast<int>(kFineShadingShares.size()))
        return kFineShadingShares[pattern - kFirstFinePattern];
    return 0;
}

std::optional<COLORREF> ShadingPart(const CWordShd& shading, uint32_t value)
{
    if (value == kAutomaticShadingColor || (shading.rgb && (value & 0xFF000000) != 0))
        return std::nullopt;
    return shading.rgb ? static_cast<COLORREF>(value) : IcoToColor(static_cast<int>(value));
}

// The colour that a cell's shading gives to the eye: its foreground over its background by the pattern's share.
COLORREF CellShadingColor(const CWordShd& shading)
{
    const COLORREF fore = ShadingPart(shading, shading.foreground).value_or(kBlack);
    const COLORREF back = ShadingPart(shading, shading.background).value_or(kWhite);
    const int share = shading.pattern >= kFirstHatch && shading.pattern <= kLastHatch ? 0
                      : shading.pattern == kSolidPattern                              ? kWholeShare
                                                                                      : ShadingShare(shading.pattern);
    const auto mix = [&](int f, int b) {
        return (f * share + b * (kWholeShare - share) + kWholeShare / 2) / kWholeShare;
    };
    return RGB(mix(GetRValue(fore), GetRValue(back)), mix(GetGValue(fore), GetGValue(back)),
               mix(GetBValue(fore), GetBValue(back)));
}

// The fill pattern that draws a shading pattern. Zero bits of a fill pattern take the fill's colour and one bits its
// back colour; an inverse form draws the background in the pattern over the foreground, for the dense shadings.
struct ShadingPatternForm
{
    int pattern = kNoFillPattern;
    bool inverse = false;
};

std::optional<ShadingPatternForm> ShadingPatternOf(int ipat, bool whiteForeground)
{
    // The hatches that have a second form when their foreground is not white.
    const auto paired = [&](int whiteForm, int otherForm) {
        return whiteForeground ? ShadingPatternForm{whiteForm, false} : ShadingPatternForm{otherForm, true};
    };
    switch (ipat)
    {
    case 2: return ShadingPatternForm{0};
    case 3:
    case 37:
    case 38: return ShadingPatternForm{1};
    case 4: return ShadingPatternForm{2};
    case 5: return ShadingPatternForm{3};
    case 6: return ShadingPatternForm{4};
    case 7:
    case 46: return ShadingPatternForm{5};
    case 43:
    case 44: return ShadingPatternForm{42};
    case 8:
    case 49: return ShadingPatternForm{6, true};
    case 9:
    case 51:
    case 52: return ShadingPatternForm{4, true};
    case 10: return ShadingPatternForm{3, true};
    case 11: return ShadingPatternForm{2, true};
    case 12: return ShadingPatternForm{1, true};
    case 13:
    case 60: return ShadingPatternForm{0, true};
    case 57:
    case 58: return ShadingPatternForm{12, true};
    case 18: return ShadingPatternForm{7};
    case 19: return ShadingPatternForm{40};
    case 25: return ShadingPatternForm{4};
    case 24: return ShadingPatternForm{42, !whiteForeground};
    case 14: return paired(23, 19);
    case 15: return paired(22, 18);
    case 16: return paired(14, 12);
    case 17: return paired(15, 13);
    case 20: return paired(19, 23);
    case 21: return paired(18, 22);
    case 22: return paired(12, 14);
    case 23: return paired(13, 15);
    default: return std::nullopt;
    }
}

// A cell's shading as a fill: solid, or a pattern of the foreground over the background. A shading pattern over
// automatic colours is the grey of its share, and a hatch over them black lines on white. A pattern goes over the
// background the cell was given, not over white: a 10 % pattern on yellow stays yellow, as it was written.
void SetShadingFill(CFillStyle& fill, const CWordShd& shading)
{
    const std::optional<COLORREF> givenFore = ShadingPart(shading, shading.foreground);
    const std::optional<COLORREF> givenBack = ShadingPart(shading, shading.background);
    const COLORREF fore = givenFore.value_or(kBlack);
    const COLORREF back = givenBack.value_or(kWhite);
    const bool hatch = shading.pattern >= kFirstHatch && shading.pattern <= kLastHatch;
    const bool automatic = fore == kBlack && back == kWhite;
    const std::optional<ShadingPatternForm> form =
        shading.pattern == 0 || shading.pattern == kSolidPattern || (automatic && !hatch)
            ? std::nullopt
            : ShadingPatternOf(shading.pattern, fore == kWhite);
    if (!form)
    {
        fill.SetType(FillType::Solid);
        fill.SetColor(CellShadingColor(shading));
        return;
    }
    fill.SetType(FillType::Pattern);
    fill.SetColor(form->inverse ? back : fore);
    fill.SetBackColor(form->inverse ? fore : back);
    fill.SetPattern(form->pattern);
}

// A cell's paddings by side: top, left, bottom, right; the row's defaults stand in for those the cell leaves unset.
std::array<int, 4> CellPaddings(const CWordTap& tap, int index)
{
    std::array<int, 4> padding{};
    for (size_t side = 0; side < padding.size(); ++side)
    {
        const int32_t own = tap.cellPadding[index][side];
        padding[side] = std::clamp(own == kNoCellPadding ? tap.defaultPadding[side] : own, 0, kMaxWordPageTwips);
    }
    return padding;
}

// The largest top and bottom padding of a row's cells, together: a height that the row sets is within them.
int RowPaddings(const CWordTap& tap)
{
    const int count = std::clamp<int>(tap.itcMac, 0, kMaxTableCells - 1);
    int paddings = 0;
    for (int j = 0; j < count; ++j)
    {
        const std::array<int, 4> padding = CellPaddings(tap, j);
        paddings = std::max(paddings, padding[0] + padding[2]);
    }
    return paddings;
}

// The width of the line over a row: its first cell's own top border, else the table's. A header's table takes the
// same: a cell's open side takes the table's border of that side in every story, so the line drawn over the row is
// the one whose width is counted here.
int RowTopBorderWidth(const CWordTap& tap)
{
    constexpr size_t kTopSide = 0;
    if (tap.itcMac <= 0)
        return BorderWidthTwips(tap.rgbrcTable[kTopSide]);
    const CWordBrc& own = tap.cellBorders[0][kTopSide];
    const CWordBrc& described = tap.rgtc[0].top;
    const CWordBrc& border = own.IsPresent() ? own : described.IsPresent() ? described : tap.rgbrcTable[kTopSide];
    return BorderWidthTwips(border);
}

bool IsDarkColor(COLORREF color)
{
    return GetRValue(color) + GetGValue(color) + GetBValue(color) < static_cast<int>(kDarkLimit);
}
} // namespace

bool CWordConverter::IsTableParagraph() const
{
    const CWordPap& pap = m_properties.pap;
    // Tables stand in every story that is converted: the text, notes, headers and text boxes.
    return pap.fInTable && pap.itap >= 1;
}

void CWordConverter::FollowTableDepth(int depth)
{
    depth = std::min(depth, kMaxTableDepth);
    while (m_table && m_table->depth > depth)
        BuildPendingTable();
    while (depth > 0 && (!m_table || m_table->depth < depth))
        StartTable();
}

void CWordConverter::StartTable()
{
    auto table = std::make_unique<PendingTable>();
    // The used height runs on through the cells, whose heights are measured apart; the table puts it back when it
    // is built.
    table->usedHeight = m_usedHeight;
    table->paragraphFirstLine = m_paragraphFirstLine;
    table->paraFormat = m_paraFormat;
    table->depth = m_table ? m_table->depth + 1 : 1;
    table->parent = std::move(m_table);
    m_table = std::move(table);
    m_paragraphFirstLine = 0;
    inTable = true;
}

bool CWordConverter::IsCellEnd(wchar_t code) const
{
    // The cells of a nested table end in paragraph marks, those of a table in the text in cell marks.
    if (m_table && m_table->depth > 1)
        return code == WordChar::kParagraphMark && m_properties.pap.fInnerTableCell;
    return code == WordChar::kCellMark;
}

bool CWordConverter::IsRowEnd(wchar_t code) const
{
    const CWordPap& pap = m_properties.pap;
    return m_table->depth > 1 ? code == WordChar::kParagraphMark && pap.fInnerTtp
                              : code == WordChar::kCellMark && pap.fTtp;
}

bool CWordConverter::ImportTableMark(wchar_t code)
{
    const bool rowEnd = IsRowEnd(code);
    if (rowEnd && !LeaveOutDeletedRow())
        EndTableRow();
    return rowEnd;
}

bool CWordConverter::LeaveOutDeletedRow()
{
    const auto blank = [](const std::unique_ptr<CLineList>& text) {
        return std::ranges::all_of(*text, [](const CLine& line) {
            return std::ranges::all_of(line.GetCells(), [](const CCharCell& cell) { return cell.IsParagraphEnd(); });
        });
    };
    if (!m_deletedRun || !std::ranges::all_of(m_table->cells, blank))
        return false;
    m_table->cells.clear();
    m_table->current = std::make_unique<CLineList>();
    m_paragraphFirstLine = 0;
    StartParagraph();
    m_paragraphStart = true;
    m_linePosition = 0;
    return true;
}

void CWordConverter::EndTableCell()
{
    m_table->cells.push_back(std::exchange(m_table->current, std::make_unique<CLineList>()));
    m_paragraphFirstLine = 0;
}

void CWordConverter::EndTableRow()
{
    // A row placed elsewhere than the rows before it begins a table of its own.
    const CWordTap& tap = m_properties.tap;
    if (!m_table->rows.empty())
    {
        const CWordTap& first = m_table->rows.front().tap;
        if (tap.pc != first.pc || tap.dxaAbs != first.dxaAbs || tap.dyaAbs != first.dyaAbs)
            StartTableAgain();
    }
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

void CWordConverter::StartTableAgain()
{
    std::vector<std::unique_ptr<CLineList>> cells = std::move(m_table->cells);
    m_table->cells.clear();
    std::unique_ptr<CLineList> current = std::exchange(m_table->current, std::make_unique<CLineList>());
    const int depth = m_table->depth;
    BuildPendingTable();
    FollowTableDepth(depth);
    m_table->cells = std::move(cells);
    m_table->current = std::move(current);
}

void CWordConverter::BuildPendingTable()
{
    std::unique_ptr<PendingTable> table = std::move(m_table);
    m_table = std::move(table->parent);
    inTable = m_table != nullptr;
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
    if (!BuildTableAnchor(lines, *table))
    {
        // Nothing is lost: the cells' text stays as paragraphs.
        for (PendingTable::Row& row : table->rows)
        {
            for (std::unique_ptr<CLineList>& cell : row.cells)
                lines.AddTailList(*cell);
        }
    }
    m_paragraphFirstLine = lines.GetCount();
}

CFrame* CWordConverter::BuildTableAnchor(CLineList& lines, PendingTable& pending)
{
    CFrame* frame = BuildTableFrame(pending);
    if (!frame)
        return nullptr;
    const CWordTap& first = pending.rows.front().tap;
    // A position code of 0 names the margins and the column, which are bases as good as the others: a table that
    // gives only a distance from them floats as well.
    const bool floating = first.pc != 0 || first.dxaAbs != 0 || first.dyaAbs != 0;
    if (floating)
        PlaceFloatingTable(first, *frame);
    MakeAnchorLine(lines, *frame, first, pending.paraFormat);
    if (!floating)
        m_usedHeight += frame->GetRect().Height();
    return frame;
}

CFrame* CWordConverter::BuildTable(std::vector<TableRowText> rows)
{
    PendingTable pending;
    for (TableRowText& source : rows)
    {
        PendingTable::Row& row = pending.rows.emplace_back();
        row.tap = source.tap;
        row.cells = std::move(source.cells);
    }
    return BuildTableFrame(pending);
}

int CWordConverter::MeasureCellHeight(const CLineList* lines, const CWordTap& tap, int index)
{
    if (!lines)
        return 0;
    const CCharFormatTable& formats = m_body.GetCharFormats();
    // A cell of empty paragraphs has no content of its own.
    const bool empty = std::ranges::all_of(*lines, [&](const CLine& line) {
        return std::ranges::all_of(line.GetCells(), [&](const CCharCell& cell) { return cell.IsParagraphEnd(); });
    });
    if (empty)
        return 0;
    const std::array<int, 4> padding = CellPaddings(tap, index);
    const int64_t available =
        std::max<int64_t>(1, int64_t{tap.rgdxaCenter[index + 1]} - tap.rgdxaCenter[index] - padding[1] - padding[3]);
    int64_t height = padding[0] + padding[2];
    for (const CLine& line : *lines)
    {
        // The paragraph's lines as its characters fill the cell's width, each as high as its largest text.
        int largest = 0;
        int objects = 0;
        int rows = 0;
        int64_t width = 0;
        for (const CCharCell& cell : line.GetCells())
        {
            if (cell.GetKind(formats) == CellKind::Anchor)
            {
                const CFrame* frame = m_body.GetFloatingFrames().FindByIdDeep(cell.code);
                if (frame && frame->IsInline())
                    objects = std::max(objects, frame->GetRect().Height());
                continue;
            }
            largest = std::max<int>(largest, formats.GetAt(cell.formatIndex).latinSize);
            if (cell.code == kLineBreakCode)
            {
                ++rows;
                width = 0;
                continue;
            }
            width += CharWidth(cell.code, cell.formatIndex);
            if (width > available)
            {
                ++rows;
                width -= available;
            }
        }
        if (width > 0 || rows == 0)
            ++rows;
        // The paragraph's own spacing gives the pitch, as the layout will space the cell's lines by it.
        const CParaFormat& format = m_body.GetParaFormats().GetAt(line.GetParaFormatIndex());
        const int pitch = format.lineSpacingKind == LineSpacingKind::Percent ? MulDiv(largest, format.lineSpacing, 100)
                          : format.lineSpacingKind == LineSpacingKind::Gap   ? largest + format.lineSpacing
                                                                             : format.lineSpacing;
        height += int64_t{format.spaceBefore} + format.spaceAfter + int64_t{rows} * std::max(pitch, objects);
    }
    return static_cast<int>(std::min<int64_t>(height, kMaxEstimatedCellHeight));
}

int CWordConverter::RowHeight(const CWordTap& tap, const std::vector<std::unique_ptr<CLineList>>& cells)
{
    if (tap.dyaRowHeight < 0)
        return -tap.dyaRowHeight;
    // The row is as high as its highest cell; a height that the row sets is one that it has at least, with the
    // largest top and bottom padding of its cells below and above it.
    const int count = std::clamp<int>(tap.itcMac, 0, kMaxTableCells - 1);
    int content = 0;
    for (int j = 0; j < count; ++j)
    {
        // The text of a vertical merge is spread over the rows that the merge spans.
        const bool mergeStart = tap.rgtc[j].verticalMerge && tap.rgtc[j].verticalRestart;
        if (j < static_cast<int>(cells.size()) && !mergeStart)
            content = std::max(content, MeasureCellHeight(cells[j].get(), tap, j));
    }
    if (content == 0 && tap.dyaRowHeight == 0)
        return kEmptyRowHeight;
    if (tap.dyaRowHeight > 0)
        return std::max(content, tap.dyaRowHeight + RowPaddings(tap));
    return content;
}

std::vector<int> CWordConverter::RowHeights(PendingTable& pending, int tableLeft)
{
    std::vector<int> heights;
    for (const PendingTable::Row& row : pending.rows)
        heights.push_back(RowHeight(row.tap, row.cells));
    // A cell that starts a vertical merge has the rows that continue it for its text; the last of them grows by what
    // the text needs beyond them, unless its height is exact.
    const auto leftOf = [&](const CWordTap& tap, int j) { return j == 0 ? tableLeft : int{tap.rgdxaCenter[j]}; };
    for (size_t i = 0; i < pending.rows.size(); ++i)
    {
        const PendingTable::Row& row = pending.rows[i];
        const int count = std::clamp<int>(row.tap.itcMac, 0, kMaxTableCells - 1);
        for (int j = 0; j < count && j < static_cast<int>(row.cells.size()); ++j)
        {
            const CWordTc& tc = row.tap.rgtc[j];
            if (!tc.verticalMerge || !tc.verticalRestart)
                continue;
            const int needed = MeasureCellHeight(row.cells[j].get(), row.tap, j);
            int64_t spanned = heights[i];
            size_t last = i;
            for (size_t k = i + 1; k < pending.rows.size(); ++k)
            {
                const CWordTap& later = pending.rows[k].tap;
                const int laterCount = std::clamp<int>(later.itcMac, 0, kMaxTableCells - 1);
                int found = -1;
                for (int c = 0; c < laterCount && found < 0; ++c)
                    found = leftOf(later, c) == leftOf(row.tap, j) ? c : -1;
                if (found < 0 || !later.rgtc[found].verticalMerge || later.rgtc[found].verticalRestart)
                    break;
                spanned += heights[k];
                last = k;
            }
            if (spanned < needed && pending.rows[last].tap.dyaRowHeight >= 0)
                heights[last] += static_cast<int>(needed - spanned);
        }
    }
    return heights;
}

CFrame* CWordConverter::BuildTableFrame(PendingTable& pending)
{
    if (pending.rows.empty() || !m_currentPage)
        return nullptr;
    const CWordSep& sep = m_properties.sep;
    const int x0 = static_cast<int>(std::clamp<int64_t>(int64_t{sep.dxaLeft} + sep.dzaGutter, 0, kMaxWordPageTwips));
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
    const std::vector<int> heights = RowHeights(pending, left);
    // A row of a height of its own begins below the line over it.
    const auto topBorder = [](const CWordTap& tap) { return tap.dyaRowHeight > 0 ? RowTopBorderWidth(tap) : 0; };
    const int top = std::abs(sep.dyaTop) + topBorder(pending.rows.front().tap);

    auto frame = std::make_unique<CFrame>(CFrameType::Table, m_body.NewFrameId());
    frame->SetOwner(m_currentPage, Propagate::None);
    auto table = std::make_unique<CTable>();
    table->SetId(m_body.NewTableId());
    // The cells of a vertical merge by the left edge of their column.
    std::map<int, CTableCell*> mergeStarts;
    std::vector<CellToFill> made;
    int y = top;
    for (size_t rowIndex = 0; rowIndex < pending.rows.size(); ++rowIndex)
    {
        PendingTable::Row& pendingRow = pending.rows[rowIndex];
        const CWordTap& tap = pendingRow.tap;
        const int count = std::clamp<int>(tap.itcMac, 0, kMaxTableCells - 1);
        const int border = topBorder(tap);
        const int height = heights[rowIndex] + border;
        // The first row's border is counted once, as every other row's is: the table already begins below it, and
        // a second share would make the row's least height exceed the height given here, so that each new layout
        // of the table would grow the row by a border.
        // The editor's set height is the whole cell's, so a least height takes its paddings with it, as the row's
        // height above does; without them the row shrank to its text when it was laid out again.
        const int setHeight = tap.dyaRowHeight < 0   ? -tap.dyaRowHeight
                              : tap.dyaRowHeight > 0 ? tap.dyaRowHeight + RowPaddings(tap) + border
                                                     : 0;
        const bool holdsFloating = HoldsFloatingObject(pendingRow.cells);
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
                    // The merged cell reaches down over this one, and a height that it sets covers this one's too.
                    CTableCell& merged = *start->second;
                    merged.SetBottom(y + height);
                    if (merged.GetSetHeight() != 0)
                        merged.SetSetHeight(merged.GetSetHeight() + setHeight);
                    continue;
                }
            }
            CTableCell& cell =
                row.AppendCell(MakeTableCell(std::move(text), CRect(cellLeft, y, cellRight, y + height)));
            if (setHeight != 0)
                cell.SetSetHeight(setHeight);
            // A row of an exact height does not grow with its text.
            cell.SetFlag(TableCellFlag::FixedHeight, tap.dyaRowHeight < 0);
            bool lastColumn = true;
            for (int later = j + 1; later < count && lastColumn; ++later)
                lastColumn = tap.rgtc[later].merged != 0;
            made.push_back({&cell,
                            &tap,
                            j,
                            {&pendingRow == &pending.rows.front(), &pendingRow == &pending.rows.back(), j == 0,
                             lastColumn, holdsFloating}});
            if (tc.verticalMerge && tc.verticalRestart)
                mergeStarts[cellLeft] = &cell;
            else
                mergeStarts.erase(cellLeft);
            previous = &cell;
        }
        y += height;
    }
    FillTableCells(made);
    AddFillerCells(*table, right + x0);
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

// Once the merges have given each cell its extent, every cell takes its borders, shading and margins from its row.
// Each entry was made from its row's record and cell, so none can be missing here and there is nothing to report.
void CWordConverter::FillTableCells(const std::vector<CellToFill>& cells)
{
    for (const CellToFill& made : cells)
        FormatTableCell(*made.cell, *made.tap, made.index, made.place);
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
    // A cell's own line is the one that a border modifier set, else the one of its cell descriptor, in the colour
    // that a colour modifier gave the side.
    const std::array<CWordBrc, 4>& sides = tap.cellBorders[index];
    const CWordTc& descriptor = tap.rgtc[index];
    const std::array<const CWordBrc*, 4> described = {&descriptor.top, &descriptor.left, &descriptor.bottom,
                                                      &descriptor.right};
    const auto side = [&](int own, bool atEdge, int inside) {
        if (sides[own].IsPresent())
            return ToCellBorder(sides[own]);
        if (!described[own]->IsPresent())
            return ToCellBorder(tap.rgbrcTable[atEdge ? own : inside]);
        CWordBrc line = *described[own];
        if (sides[own].colorIsRgb)
        {
            line.color = sides[own].color;
            line.colorIsRgb = 1;
        }
        return ToCellBorder(line);
    };
    CCellBorders& borders = cell.GetBorders();
    ApplyCellLayout(cell, tap, index, place.rowHoldsFloating);
    borders.top = side(kTop, place.firstRow, kInsideHorizontal);
    borders.left = side(kLeft, place.firstColumn, kInsideVertical);
    borders.bottom = side(kBottom, place.lastRow, kInsideHorizontal);
    borders.right = side(kRight, place.lastColumn, kInsideVertical);
    ApplyCellDiagonals(cell, tap.cellDiagonals[index]);

    const CWordShd& shading = tap.rgshd[index];
    // A clear pattern shows only the background, so a foreground colour alone leaves the cell unshaded as it was
    // drawn where it was written.
    if (shading.pattern == 0 && shading.background == kAutomaticShadingColor)
        return;
    // A cell's fill is that of a rectangle without an outline.
    CFrame& frame = cell.GetFrame();
    frame.SetShape(CreateShape(ShapeType::Rectangle, frame.GetRect()));
    if (CShape* shape = frame.GetShape())
    {
        shape->GetLine().SetWidth(0);
        shape->GetLine().SetColor(kNoColor);
        SetShadingFill(shape->GetFill(), shading);
    }
    // Automatic text on a cell that looks dark is white. The colour tested is the one the eye sees, fore blended over
    // back: a 5 % black pattern is near white, and white text would vanish on it.
    if (!IsDarkColor(CellShadingColor(shading)))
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

void CWordConverter::AddFillerCells(CTable& table, int right)
{
    // The rows from the top down, each beside the cells of any row that stand across its top: those of its own, and
    // those of a vertical merge from above. The cells that start above a row and end at its top drop out as the walk
    // goes down, so each row looks at a few cells, however long the table.
    std::vector<const CTableCell*> cells;
    for (const CTableCell& cell : table.Cells())
        cells.push_back(&cell);
    std::ranges::stable_sort(cells, {}, &CTableCell::GetTop);
    std::vector<CTableRow*> rows;
    for (CTableRow& row : table.Rows())
        rows.push_back(&row);
    std::ranges::stable_sort(rows, {}, &CTableRow::GetTop);
    std::vector<const CTableCell*> across;
    size_t nextCell = 0;
    for (CTableRow* row : rows)
    {
        const int top = row->GetTop();
        for (; nextCell < cells.size() && cells[nextCell]->GetTop() <= top; ++nextCell)
            across.push_back(cells[nextCell]);
        std::erase_if(across, [&](const CTableCell* cell) { return cell->GetBottom() <= top; });
        const CTableCell* last = row->GetLastCell();
        if (!last || last->GetRight() >= right)
            continue;
        const int end = last->GetRight();
        // A taller cell of another row may stand there already.
        const bool covered = std::ranges::any_of(across, [&](const CTableCell* cell) {
            return cell->GetRow() != row && cell->GetRight() > end && cell->GetLeft() < right;
        });
        if (covered)
            continue;
        const CCellBorder edge = last->GetBorders().right;
        CTableCell& filler =
            row->AppendCell(MakeTableCell(nullptr, CRect(end, top, right, top + row->GetMinCellHeight())));
        const CCellBorder none(kNoColor, LineType::None, 0);
        filler.GetBorders() = {edge, none, none, none};
    }
}

void CWordConverter::PlaceFloatingTable(const CWordTap& tap, CFrame& frame) const
{
    // The position code: bits 4-5 the vertical base (margin, page, paragraph), bits 6-7 the horizontal one (column,
    // margin, page).
    const int vertical = (tap.pc >> 4) & 0x3;
    const int horizontal = (tap.pc >> 6) & 0x3;
    constexpr int kColumnBase = 0;
    constexpr int kPageBase = 2;
    // Positions that name a side rather than a distance. Pages are not bound as a book: the inside is the left or the
    // top, the outside the right or the bottom.
    constexpr int kCenter = -4;
    constexpr int kRight = -8;
    constexpr int kInside = -12;
    constexpr int kOutside = -16;
    constexpr int kTop = -4;
    constexpr int kMiddle = -8;
    constexpr int kBottom = -12;
    constexpr int kTopInside = -16;
    constexpr int kBottomOutside = -20;
    const CWordSep& sep = m_properties.sep;
    const int paperWidth = m_currentPage ? m_currentPage->GetPaperWidth() : kA4Size.cx;
    const int paperHeight = m_currentPage ? m_currentPage->GetPaperHeight() : kA4Size.cy;
    const int x0 = static_cast<int>(std::clamp<int64_t>(int64_t{sep.dxaLeft} + sep.dzaGutter, 0, kMaxWordPageTwips));
    const int width = frame.GetRect().Width();
    const int height = frame.GetRect().Height();
    PositionBase base = vertical == 1   ? PositionBase::Page
                        : vertical == 0 ? PositionBase::Margin
                                        : PositionBase::Paragraph;
    const int dxaAbs = tap.dxaAbs == kInside ? 0 : tap.dxaAbs == kOutside ? kRight : tap.dxaAbs;
    int x = dxaAbs;
    // A distance across the page loses the margin for every base other than the page, not for a paragraph alone:
    // this editor measures a frame placed by the margins from the margins, as it does one placed by a paragraph.
    if (horizontal == kPageBase)
    {
        if (dxaAbs == kCenter)
            x = (paperWidth - width) / 2;
        else if (dxaAbs == kRight)
            x = paperWidth - width;
        if (base != PositionBase::Page)
            x -= x0;
    }
    else if (dxaAbs == 0 && (horizontal == kColumnBase || base != PositionBase::Paragraph))
    {
        // At the column's edge, or at the margin's edge with the page or the margins as base, the table stands where
        // its cells put it, which may be left of the text by the cells' padding. Placed by a paragraph at the margin's
        // edge it stands at the margin itself.
        x = frame.GetRect().left;
        if (base != PositionBase::Page)
            x -= x0;
    }
    else
    {
        // A side within the margins or the column: centred between the margins, or against the right one, measured
        // from the left margin like any other distance here.
        if (dxaAbs == kCenter)
            x = (paperWidth - x0 - std::clamp<int>(sep.dxaRight, 0, kMaxWordPageTwips)) / 2 - width / 2;
        else if (dxaAbs == kRight)
            x = paperWidth - x0 - std::clamp<int>(sep.dxaRight, 0, kMaxWordPageTwips) - width;
        if (base == PositionBase::Page)
            x += x0;
    }
    // Down from the top of the page or of the margins; a paragraph's position is a distance.
    int y = tap.dyaAbs;
    if (base != PositionBase::Paragraph)
    {
        const int room = base == PositionBase::Page
                             ? paperHeight
                             : paperHeight - std::clamp(std::abs(sep.dyaTop), 0, paperHeight / 2) -
                                   std::clamp(std::abs(sep.dyaBottom), 0, paperHeight / 2);
        if (y == kTop || y == kTopInside)
            y = 0;
        else if (y == kMiddle)
            y = (room - height) / 2;
        else if (y == kBottom || y == kBottomOutside)
            y = room - height;
    }
    frame.SetPlacement(FramePlacement::Floating);
    frame.SetPositionBase(base);
    frame.SetOffset(CPoint(x, y));
    frame.SetWrapMode(WrapMode::Around);
    frame.SetMargins(WrapDistances(tap, base, x, width, paperWidth, x0));
}

// A gap too narrow for a word between the table and the text's edge is kept free of text: the distance there is
// widened well past the gap, so that no text wraps into it.
CRect CWordConverter::WrapDistances(const CWordTap& tap, PositionBase base, int x, int width, int paperWidth,
                                    int x0) const
{
    constexpr int kNarrowGap = 500;
    constexpr int kWideningTimes = 14400;
    constexpr int kWideningPer = 2540;
    CRect distances(tap.dxaFromText, tap.dyaFromText, tap.dxaFromTextRight, tap.dyaFromTextBottom);
    const int textRight = paperWidth - std::clamp<int>(m_properties.sep.dxaRight, 0, kMaxWordPageTwips);
    // The frame's right edge on the page; x is measured from the margins unless the page is its base.
    const int64_t frameRight = int64_t{x} + (base == PositionBase::Page ? 0 : x0) + width;
    const int64_t rightGap = textRight - frameRight;
    if (rightGap > 0 && rightGap < kNarrowGap)
        distances.right = MulDiv(static_cast<int>(rightGap), kWideningTimes, kWideningPer);
    if (base == PositionBase::Page && x > x0 && x - x0 < kNarrowGap)
        distances.left = MulDiv(x - x0, kWideningTimes, kWideningPer);
    else if (x > 0 && x < kNarrowGap)
        distances.left = MulDiv(x, kWideningTimes, kWideningPer);
    return distances;
}

bool CWordConverter::HoldsFloatingObject(const std::vector<std::unique_ptr<CLineList>>& cells) const
{
    const CCharFormatTable& formats = m_body.GetCharFormats();
    for (const std::unique_ptr<CLineList>& lines : cells)
    {
        if (!lines)
            continue;
        for (const CLine& line : *lines)
        {
            for (const CCharCell& cell : line.GetCells())
            {
                if (cell.GetKind(formats) != CellKind::Anchor)
                    continue;
                const CFrame* frame = m_body.GetFloatingFrames().FindByIdDeep(cell.code);
                if (frame && frame->IsFloating())
                    return true;
            }
        }
    }
    return false;
}

void CWordConverter::ApplyCellLayout(CTableCell& cell, const CWordTap& tap, int index, bool rowHoldsFloating) const
{
    CFrame& frame = cell.GetFrame();
    // An object that floats in a row is placed from the top of its cell, and the cell's text stays with it there.
    switch (rowHoldsFloating ? 0 : tap.rgtc[index].verticalAlign)
    {
    case 1: frame.SetVerticalAlign(VerticalAlign::Center); break;
    case 2: frame.SetVerticalAlign(VerticalAlign::Bottom); break;
    default: frame.SetVerticalAlign(VerticalAlign::Top); break;
    }
    const std::array<int, 4> padding = CellPaddings(tap, index);
    const bool narrow = m_document && m_document->GetCustomerCode() == CustomerCode::Edition8;
    const int fallback = narrow ? kNarrowCellMargin : kDefaultCellMargin;
    frame.SetInsets(
        CRect(padding[1] ? padding[1] : fallback, padding[0], padding[3] ? padding[3] : fallback, padding[2]));
}

void CWordConverter::MakeAnchorLine(CLineList& lines, CFrame& frame, const CWordTap& tap, int paraFormat)
{
    // The anchor stands in a paragraph of its own, whether the table floats or not. It follows the text read so
    // far: a table is built as the walk leaves it, when no later line stands there yet.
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
