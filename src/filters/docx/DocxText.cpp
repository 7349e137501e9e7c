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
// The padding of a cell, at its sides and, half of it, above and below its text.
constexpr int kCellPadding = 100;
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
        AddMarginFrames(page, content.headers, content.footers);
        return;
    }
    AddMarginFrames(page, content.firstHeaders, content.firstFooters);
    // The second page waits empty for the text that the reflow carries on, and each page after it copies its header
    // and footer; the reflow drops it when the text ends on the first page.
    CPage& next = AddPage();
    for (CFrame& column : next.GetBodyFrames())
        column.EnsureLines().RemoveAll();
    AddMarginFrames(next, content.headers, content.footers);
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

void CDocxTextBuilder::AddMarginFrames(CPage& page, const DocxParagraphs& headers, const DocxParagraphs& footers)
{
    if (!headers.empty())
        AddMarginFrame(page, true, headers);
    if (!footers.empty())
        AddMarginFrame(page, false, footers);
}

void CDocxTextBuilder::AddMarginFrame(CPage& page, bool header, const DocxParagraphs& paragraphs)
{
    const CRect bodyRect = page.GetBodyRect();
    const int edge = (header ? page.GetHeaderOptions() : page.GetFooterOptions()).edgeDistance;
    const CRect rect = header ? CRect(bodyRect.left, edge, bodyRect.right, std::max<int>(edge, bodyRect.top))
                              : CRect(bodyRect.left, std::min<int>(bodyRect.bottom, page.GetPaperHeight() - edge),
                                      bodyRect.right, page.GetPaperHeight() - edge);
    auto frame = std::make_unique<CFrame>(header ? CFrameType::Header : CFrameType::Footer, m_body.NewFrameId());
    frame->SetRect(rect);
    frame->CreateContent();
    FillLines(frame->EnsureLines(), paragraphs, 0);
    CFrame* added = page.GetPageFrames().AddTail(std::move(frame));
    added->SetOwner(&page);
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
        if (std::unique_ptr<CFrame> frame = depth < kMaxTableNesting ? MakeTable(table, depth + 1) : nullptr)
            AnchorTable(added, std::move(frame));
        else
            for (const DocxCell& cell : table.cells)
                FillLines(lines, cell.paragraphs, kMaxTableNesting); // too deep for a frame: keep the text
}

std::unique_ptr<CFrame> CDocxTextBuilder::MakeTable(const DocxTable& source, int depth)
{
    if (source.cells.empty() || source.cells.size() > kMaxCellsOfTable)
        return nullptr;
    const std::vector<int> columns = TableEdges(source.cells, true);
    const std::vector<int> rows = TableEdges(source.cells, false);
    const CPoint origin = m_page ? m_page->GetBodyRect().TopLeft() : CPoint(0, 0);

    auto table = std::make_unique<CTable>();
    table->SetId(m_body.NewTableId());
    for (const DocxCell& cell : source.cells)
    {
        const CRect rect(origin.x + columns[cell.column], origin.y + rows[cell.row],
                         origin.x + columns[cell.column + cell.columnSpan], origin.y + rows[cell.row + cell.rowSpan]);
        auto frame = std::make_unique<CFrame>(CFrameType::TableCell, m_body.NewFrameId());
        frame->SetRect(rect);
        frame->SetInsets(CRect(kCellPadding, kCellPadding / 2, kCellPadding, kCellPadding / 2));
        frame->SetVerticalAlign(cell.centred ? VerticalAlign::Center : VerticalAlign::Top);
        frame->CreateContent();
        CLineList& lines = frame->EnsureLines();
        FillLines(lines, cell.paragraphs, depth);
        if (lines.IsEmpty())
            AddParagraph(lines, {}, depth);
        // A cell is as high as the file says, or higher when its text needs it.
        CTableCell& placed = table->PlaceCell(std::make_unique<CTableCell>(std::move(frame)));
        placed.SetSetHeight(rect.Height());
    }
    const CRect extent(origin, CSize(columns.back(), rows.back()));
    table->SetExtent(extent);
    auto frame = std::make_unique<CFrame>(CFrameType::Table, m_body.NewFrameId());
    frame->SetRect(extent);
    frame->SetTable(std::move(table));
    return frame;
}

void CDocxTextBuilder::AnchorTable(CLine& line, std::unique_ptr<CFrame> frame)
{
    // A table's paragraph holds nothing but the table, which stands before its end.
    const int index = std::max(line.GetCells().GetCount() - 1, 0);
    const std::uint16_t format = line.GetCells().IsEmpty() ? 0 : line.GetCells()[index].formatIndex;
    const CCharCell anchor =
        MakeCharCell(m_body.GetCharFormats(), ToAnchorId(frame->GetId()), format, CellKind::Anchor);
    frame->SetPlacement(FramePlacement::Inline);
    frame->SetOwner(m_page);
    CFrame* added = m_body.GetFloatingFrames().AddTail(std::move(frame));
    line.GetCells().InsertAt(index, anchor);
    line.SetFlag(LineFlag::HasAnchors);
    added->SetAnchor(&line, index);
}
