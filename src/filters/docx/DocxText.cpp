#include "filters/docx/DocxText.h"

#include "filters/hwp/HwpContent.h"
#include "filters/word/import/WordConverter.h"
#include "model/DocBody.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"

namespace
{
// How deep tables may nest in a story before their text stands in the story instead.
constexpr int kMaxTableNesting = 16;
// Half-points of the largest size that a paragraph's line spacing is measured from.
constexpr int kMaxHalfPoints = 3276;
// Every cell takes a frame id, and those have 16 bits in the text and in files.
constexpr size_t kMaxCellsOfTable = 60000;

// The edges of the table's columns (or rows) from its first, in twips.
std::vector<int> TableEdges(const std::vector<DocxCell>& cells, bool columns)
{
    std::vector<HwpCell> spans;
    spans.reserve(cells.size());
    for (const DocxCell& cell : cells)
    {
        HwpCell& span = spans.emplace_back();
        span.row = cell.row;
        span.column = cell.column;
        span.rowSpan = cell.rowSpan;
        span.columnSpan = cell.columnSpan;
        span.width = cell.width;
        span.height = cell.height;
    }
    return SolveEdges(spans, columns);
}
} // namespace

DocxParagraph::DocxParagraph() = default;
DocxParagraph::DocxParagraph(const DocxParagraph&) = default;
DocxParagraph::DocxParagraph(DocxParagraph&&) noexcept = default;
DocxParagraph& DocxParagraph::operator=(const DocxParagraph&) = default;
DocxParagraph& DocxParagraph::operator=(DocxParagraph&&) noexcept = default;
DocxParagraph::~DocxParagraph() = default;

void CDocxTextBuilder::Build(const DocxContent& content)
{
    m_content = &content;
    CPage& page = AddPage();
    m_page = &page;
    CLineList& lines = page.GetBodyFrames().GetHead()->EnsureLines();
    lines.RemoveAll();
    FillLines(lines, content.body, 0);
    if (lines.IsEmpty())
        AddParagraph(lines, {}, 0);
    if (!content.titlePage)
    {
        AddMarginFrames(page, content.headers, content.footers, content.headerDepth, content.footerDepth);
        return;
    }
    AddMarginFrames(page, content.firstHeaders, content.firstFooters, content.firstHeaderDepth,
                    content.firstFooterDepth);
    // The second page waits empty for the text that the reflow carries on, and each page after it copies its header
    // and footer; the reflow drops it when the text ends on the first page.
    CPage& next = AddPage();
    for (CFrame& column : next.GetBodyFrames())
        column.EnsureLines().RemoveAll();
    AddMarginFrames(next, content.headers, content.footers, content.headerDepth, content.footerDepth);
}

CPage& CDocxTextBuilder::AddPage()
{
    CPage& page = *m_converter.AddPage(true);
    const CWordSep& sep = m_content->sep;
    const int height = page.GetPaperHeight();
    page.GetHeaderOptions().edgeDistance = std::clamp<int>(sep.dyaHdrTop, 0, height * 3 / 8);
    page.GetFooterOptions().edgeDistance = std::clamp<int>(sep.dyaHdrBottom, 0, height * 3 / 8);
    return page;
}

void CDocxTextBuilder::AddMarginFrames(CPage& page, const DocxParagraphs& headers, const DocxParagraphs& footers,
                                       int headerDepth, int footerDepth)
{
    if (!headers.empty())
        AddMarginFrame(page, true, headers, headerDepth);
    if (!footers.empty())
        AddMarginFrame(page, false, footers, footerDepth);
}

void CDocxTextBuilder::AddMarginFrame(CPage& page, bool header, const DocxParagraphs& paragraphs, int depth)
{
    // Placed and sized as the Word importer places a section's header and footer frames.
    CRect rect;
    CFrame& frame = m_converter.AddHeaderFooterFrame(page, header, m_content->sep, rect);
    FillLines(frame.EnsureLines(), paragraphs, 0);
    CWordConverter::FitHeaderFooterFrame(page, frame, rect, header, depth);
}

void CDocxTextBuilder::FillLines(CLineList& lines, const DocxParagraphs& paragraphs, int depth)
{
    for (const DocxParagraph& paragraph : paragraphs)
        AddParagraph(lines, paragraph, depth);
}

int CDocxTextBuilder::ParaFormatOf(const DocxParagraph& paragraph)
{
    // Line spacing is a percentage of the largest text of the paragraph, as the Word importer measures it.
    const CCharFormatTable& formats = m_body.GetCharFormats();
    int largest = formats.GetAt(paragraph.endFormat).GetLargerSize();
    for (const std::uint16_t format : paragraph.formats)
        largest = std::max(largest, formats.GetAt(format).GetLargerSize());
    m_converter.StartParagraph();
    m_converter.largestSize = static_cast<int16_t>(std::clamp(largest / 10, 1, kMaxHalfPoints));
    return m_converter.ParaFormatIndexFromPap(paragraph.pap);
}

std::unique_ptr<CLine> CDocxTextBuilder::MakeLine(const DocxParagraph& paragraph)
{
    auto line = std::make_unique<CLine>();
    line->SetParaFormatIndex(ParaFormatOf(paragraph));
    line->SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
    if (paragraph.list)
    {
        line->SetOwnListLevel(paragraph.list->level);
        if (paragraph.list->itemNumber)
            line->SetListItemNumber(*paragraph.list->itemNumber);
        line->SetListDefNumber(paragraph.list->listDefId);
    }
    CCharCellArray& cells = line->GetCells();
    std::uint16_t format = paragraph.endFormat;
    for (size_t unit = 0; unit < paragraph.text.size(); ++unit)
    {
        format = unit < paragraph.formats.size() ? paragraph.formats[unit] : format;
        cells.AppendCell({format, paragraph.text[unit]});
    }
    cells.AppendCell({format, kParagraphEndCode});
    return line;
}

void CDocxTextBuilder::AddParagraph(CLineList& lines, const DocxParagraph& paragraph, int depth)
{
    CLine& added = *lines.AddTail(MakeLine(paragraph));
    for (const DocxTable& table : paragraph.tables)
        if (CFrame* frame = depth < kMaxTableNesting ? MakeTable(table, depth + 1) : nullptr)
            AnchorTable(added, *frame);
        else
            for (const DocxCell& cell : table.cells)
                FillLines(lines, cell.paragraphs, kMaxTableNesting); // too deep for a frame: keep the text
}

CFrame* CDocxTextBuilder::MakeTable(const DocxTable& source, int depth)
{
    if (source.cells.empty() || source.cells.size() > kMaxCellsOfTable)
        return nullptr;
    // The rows as the Word importer's row properties give them: each cell's edges, a vertical merge by the cell it
    // continues, the borders, fill and alignment of each cell and the table's own borders.
    const std::vector<int> columns = TableEdges(source.cells, true);
    int rowCount = 0;
    for (const DocxCell& cell : source.cells)
        rowCount = std::max(rowCount, cell.row + cell.rowSpan);
    // The cells that stand in each row, by their first column: their own, and those merged down from above.
    std::vector<std::vector<std::pair<const DocxCell*, bool>>> rows(static_cast<size_t>(rowCount));
    for (const DocxCell& cell : source.cells)
        for (int row = cell.row; row < cell.row + cell.rowSpan; ++row)
            rows[row].emplace_back(&cell, row == cell.row);
    std::vector<CWordConverter::TableRowText> rowTexts;
    rowTexts.reserve(rows.size());
    for (size_t row = 0; row < rows.size(); ++row)
    {
        auto& cells = rows[row];
        std::ranges::stable_sort(cells, {}, [](const auto& entry) { return entry.first->column; });
        // A row wider than the Word importer's rows keeps its text as paragraphs.
        if (cells.size() >= static_cast<size_t>(kMaxTableCells))
            return nullptr;
        CWordConverter::TableRowText& text = rowTexts.emplace_back();
        CWordTap& tap = text.tap;
        tap.itcMac = static_cast<int16_t>(cells.size());
        tap.rgbrcTable = source.borders;
        tap.dyaRowHeight = row < source.rowHeights.size() ? source.rowHeights[row] : 0;
        tap.defaultPadding = source.padding;
        for (size_t index = 0; index < cells.size(); ++index)
        {
            const auto [cell, own] = cells[index];
            const auto edge = [&](int column) {
                return static_cast<int16_t>(std::min(columns[column], static_cast<int>(INT16_MAX)));
            };
            tap.rgdxaCenter[index] = edge(cell->column);
            tap.rgdxaCenter[index + 1] = edge(cell->column + cell->columnSpan);
            CWordTc& tc = tap.rgtc[index];
            tc.verticalMerge = cell->rowSpan > 1;
            tc.verticalRestart = own;
            tc.verticalAlign = cell->verticalAlign;
            tap.cellBorders[index] = cell->borders;
            if (cell->shading)
                tap.rgshd[index] = *cell->shading;
            else
                tap.rgshd[index].background = kAutomaticShadingColor; // no fill
            tap.cellPadding[index] = cell->padding;
            if (!own)
            {
                text.cells.push_back(nullptr);
                continue;
            }
            auto lines = std::make_unique<CLineList>();
            FillLines(*lines, cell->paragraphs, depth);
            if (lines->IsEmpty())
                AddParagraph(*lines, {}, depth);
            text.cells.push_back(std::move(lines));
        }
    }
    return m_converter.BuildTable(std::move(rowTexts));
}

void CDocxTextBuilder::AnchorTable(CLine& line, CFrame& frame)
{
    // A table's paragraph holds nothing but the table, which stands before its end.
    const int index = std::max(line.GetCells().GetCount() - 1, 0);
    const std::uint16_t format = line.GetCells().IsEmpty() ? 0 : line.GetCells()[index].formatIndex;
    const CCharCell anchor = MakeCharCell(m_body.GetCharFormats(), ToAnchorId(frame.GetId()), format, CellKind::Anchor);
    line.GetCells().InsertAt(index, anchor);
    line.SetFlag(LineFlag::HasAnchors);
    frame.SetAnchor(&line, index);
}
