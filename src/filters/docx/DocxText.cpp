#include "filters/docx/DocxText.h"

#include "filters/docx/DocxTextMarks.h"
#include "filters/hwp/HwpContent.h"
#include "filters/word/import/WordConverter.h"
#include "filters/word/import/WordPageFields.h"
#include "framework/core/ScopeGuard.h"
#include "model/DocBody.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableCell.h"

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

std::uint16_t ParagraphEndFormat(const CCharFormatTable& formats, const DocxParagraph& paragraph)
{
    for (auto format = paragraph.formats.rbegin(); format != paragraph.formats.rend(); ++format)
        if (formats.GetAt(*format).kind != CellKind::NoteMark)
            return *format;
    return paragraph.endFormat;
}

DocxParagraph::DocxParagraph() = default;
DocxParagraph::DocxParagraph(const DocxParagraph&) = default;
DocxParagraph::DocxParagraph(DocxParagraph&&) noexcept = default;
DocxParagraph& DocxParagraph::operator=(const DocxParagraph&) = default;
DocxParagraph& DocxParagraph::operator=(DocxParagraph&&) noexcept = default;
DocxParagraph::~DocxParagraph() = default;

const CWordPap& DocxParagraph::Pap() const
{
    static const CWordPap defaults;
    return m_pap ? *m_pap : defaults;
}

CWordPap& DocxParagraph::EditPap()
{
    if (!m_pap || m_pap.use_count() > 1)
        m_pap = std::make_shared<CWordPap>(Pap());
    // Held by this paragraph alone: no other sees the change.
    return *m_pap;
}

void CDocxTextBuilder::Build(const DocxContent& content)
{
    m_content = &content;
    CPage& page = AddPage(content.titlePage ? content.titleSep : content.sep);
    m_page = &page;
    CLineList& lines = page.GetBodyFrames().GetHead()->EnsureLines();
    lines.RemoveAll();
    FillLines(lines, content.body, 0);
    if (lines.IsEmpty())
        AddParagraph(lines, {}, 0);
    AddNotes(page, content);
    if (!content.titlePage)
    {
        AddMarginFrames(page, content.headers, content.footers, content.headerDepth, content.footerDepth);
        return;
    }
    AddMarginFrames(page, content.firstHeaders, content.firstFooters, content.firstHeaderDepth,
                    content.firstFooterDepth);
    // The second page waits empty for the text that the reflow carries on, and each page after it copies its header
    // and footer; the reflow drops it when the text ends on the first page.
    CPage& next = AddPage(content.sep);
    for (CFrame& column : next.GetBodyFrames())
        column.EnsureLines().RemoveAll();
    AddMarginFrames(next, content.headers, content.footers, content.headerDepth, content.footerDepth);
}

void CDocxTextBuilder::AddNotes(CPage& page, const DocxContent& content)
{
    CFrame* body = page.GetBodyFrames().GetHead();
    if (!body)
        return;
    // The footnotes wait in the first page's note area, and the endnotes after the body's text, as the Word importer
    // leaves them; the reflow carries each footnote to the page of its reference.
    if (!content.footnotes.empty())
        FillLines(m_converter.AddNoteArea(page, *body).EnsureLines(), content.footnotes, 0);
    CLineList& lines = body->EnsureLines();
    CLine* last = lines.GetTail();
    FillLines(lines, content.endnotes, 0);
    for (CLine* line = last ? last->GetNext() : lines.GetHead(); line; line = line->GetNext())
        line->SetFlag(LineFlag::HasEndnoteNumbers);
}

CPage& CDocxTextBuilder::AddPage(const CWordSep& sep)
{
    if (m_section)
        *m_section = sep;
    CPage& page = *m_converter.AddPage(true);
    const int height = page.GetPaperHeight();
    page.GetHeaderOptions().edgeDistance = std::clamp<int>(sep.dyaHdrTop, 0, height * 3 / 8);
    page.GetFooterOptions().edgeDistance = std::clamp<int>(sep.dyaHdrBottom, 0, height * 3 / 8);
    return page;
}

void CDocxTextBuilder::AddMarginFrames(CPage& page, const DocxParagraphs& headers, const DocxParagraphs& footers,
                                       int headerDepth, int footerDepth)
{
    if (!headers.empty())
        AddMarginFrame(page, true, headers, headerDepth, m_content->sep);
    if (!footers.empty())
        AddMarginFrame(page, false, footers, footerDepth, m_content->sep);
}

CFrame& CDocxTextBuilder::AddMarginFrame(CPage& page, bool header, const DocxParagraphs& paragraphs, int depth,
                                         const CWordSep& sep)
{
    // Placed and sized as the Word importer places a section's header and footer frames.
    CRect rect;
    CFrame& frame = m_converter.AddHeaderFooterFrame(page, header, sep, rect);
    FillLines(frame.EnsureLines(), paragraphs, 0);
    CWordConverter::FitHeaderFooterFrame(page, frame, rect, header, depth);
    return frame;
}

void CDocxTextBuilder::AddLaterPages(const DocxContent& content, const DocxPageLayout& layout, CDocxReader& reader)
{
    m_reader = &reader;
    CPageArray& pages = m_body.GetBodyPages();
    // The drawings of the stories on the second page, after a title page, stand on it.
    if (CPage* second = pages.GetCount() >= 2 ? pages.GetPage(2) : nullptr)
        for (CFrame* frame : {second->GetHeaderFrame(), second->GetFooterFrame()})
            for (CLine* line = frame ? frame->GetFirstLine() : nullptr; line; line = line->GetNext())
                MoveAnchoredFrames(*line, *second, 0);
    if (layout.runs.empty() || pages.IsEmpty())
        return;
    m_content = &content;
    CFrame* bodyFrame = pages.GetPage(1)->GetBodyFrames().GetHead();
    if (!bodyFrame || !bodyFrame->GetLines())
        return;
    // The first line of each body paragraph: a long paragraph is held by several lines.
    std::vector<CLine*> lines;
    for (CLine& line : *bodyFrame->GetLines())
        if (line.HasFlag(LineFlag::ParagraphStart) || lines.empty())
            lines.push_back(&line);
    const CWordSep saved = m_section ? *m_section : content.sep;
    const CScopeGuard restore([&] {
        if (m_section)
            *m_section = saved;
    });
    const int built = pages.GetCount(); // the first page, and the second after a title page
    // After a title page the second page shows the even stories where there are some: those that the finishing
    // step gave their looks move on to the third page.
    std::array<std::unique_ptr<CFrame>, 2> movedOn; // header, footer
    const DocxPageRun& firstRun = layout.runs.front();
    const std::array<bool, 2> evenStories{firstRun.headers[kEvenStory] >= 0, firstRun.footers[kEvenStory] >= 0};
    if (CPage* second = built >= 2 && layout.evenPages ? pages.GetPage(2) : nullptr;
        second && (evenStories[0] || evenStories[1]))
    {
        for (const bool header : {true, false})
            if (CFrame* frame = header ? second->GetHeaderFrame() : second->GetFooterFrame();
                frame && evenStories[header ? 0 : 1])
                movedOn[header ? 0 : 1] = frame->Unlink();
        AddStoryCopies(*second, firstRun, kEvenStory, layout, {!evenStories[0], !evenStories[1]});
    }

    int number = 0;
    for (size_t run = 0; run < layout.runs.size(); ++run)
    {
        const DocxPageRun& pageRun = layout.runs[run];
        const size_t end = run + 1 < layout.runs.size() ? layout.runs[run + 1].firstParagraph : lines.size();
        for (int index = 0; index < pageRun.pages; ++index)
        {
            if (++number <= built)
                continue;
            CPage& page = AddPage(index == 0 && pageRun.titlePage ? pageRun.titleSep : pageRun.sep);
            for (CFrame& column : page.GetBodyFrames())
                column.EnsureLines().RemoveAll();
            if (index == 0 && run > 0)
                MoveLines(lines, pageRun.firstParagraph, end, page);
            const size_t use = index == 0 && pageRun.titlePage       ? kFirstStory
                               : layout.evenPages && number % 2 == 0 ? kEvenStory
                                                                     : kDefaultStory;
            std::array<bool, 2> skip{};
            for (size_t kind = 0; kind < movedOn.size(); ++kind)
                if (movedOn[kind] && use == kDefaultStory)
                {
                    CFrame& frame = *page.GetPageFrames().AddTail(std::move(movedOn[kind]));
                    frame.SetOwner(&page, Propagate::None);
                    for (CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
                        MoveAnchoredFrames(*line, page, 0);
                    skip[kind] = true;
                }
            AddStoryCopies(page, pageRun, use, layout, skip);
        }
    }
}

void CDocxTextBuilder::AddStoryCopies(CPage& page, const DocxPageRun& run, size_t use, const DocxPageLayout& layout,
                                      const std::array<bool, 2>& skip)
{
    for (const bool header : {true, false})
    {
        const std::array<int, kStoryUseCount>& stories = header ? run.headers : run.footers;
        // Without a story of its own an even page shows the ordinary one, as in the Word importer.
        const int index = use == kEvenStory && stories[use] < 0 ? stories[kDefaultStory] : stories[use];
        if (skip[header ? 0 : 1] || index < 0 || static_cast<size_t>(index) >= layout.stories.size())
            continue;
        const DocxStoryCopy& story = layout.stories[index];
        // A story with drawings is read again for each page, which holds its own drawings.
        std::optional<DocxStoryRead> read =
            story.drawings && m_reader ? m_reader->ReadStoryPart(story.part, header, run.sep) : std::nullopt;
        const DocxParagraphs* paragraphs = read ? &read->paragraphs : story.paragraphs;
        if (!paragraphs || paragraphs->empty())
            continue;
        CFrame& frame = AddMarginFrame(page, header, *paragraphs, story.depth, run.sep);
        std::vector<CLine*> lines;
        for (CLine& line : *frame.GetLines())
            lines.push_back(&line);
        if (read)
            FinishDocxLines(m_body, lines, read->looks, &read->frames, &page);
        else
            FinishDocxLines(m_body, lines, story.looks);
        KeepOneWordPageNumberCell(m_body.GetCharFormats(), *frame.GetLines());
    }
}

void CDocxTextBuilder::MoveLines(const std::vector<CLine*>& lines, size_t first, size_t end, CPage& page)
{
    CFrame* column = page.GetBodyFrames().GetHead();
    if (first >= lines.size() || !column)
        return;
    // From the first line of the first paragraph to the first line of the paragraph at the end.
    const CLine* stop = end < lines.size() ? lines[end] : nullptr;
    CLineList& target = column->EnsureLines();
    for (CLine* line = lines[first]; line && line != stop;)
    {
        CLine* next = line->GetNext();
        MoveAnchoredFrames(*target.AddTail(line->Unlink()), page, 0);
        line = next;
    }
}

void CDocxTextBuilder::MoveAnchoredFrames(CLine& line, CPage& page, int depth)
{
    if (depth >= kMaxTableNesting)
        return;
    const CCharFormatTable& formats = m_body.GetCharFormats();
    const CColumnSet& columns = page.GetColumns();
    for (const CCharCell& cell : line.GetCells())
    {
        if (cell.GetKind(formats) != CellKind::Anchor)
            continue;
        CFrame* frame = m_body.GetFloatingFrames().FindById(cell.code);
        if (!frame)
            continue;
        frame->SetOwner(&page);
        PassPageToInlineFrames(m_body, *frame, page, 0);
        // A frame placed from the margin stands where the new page's margin puts it.
        if (frame->IsFloating() && frame->GetPositionBase() == PositionBase::Margin)
            frame->MoveTo(
                CRect(CPoint(columns.leftMargin, columns.topMargin) + frame->GetOffset(), frame->GetRect().Size()));
        if (CTable* table = frame->IsTable() ? frame->GetTable() : nullptr)
            for (CTableCell& tableCell : table->Cells())
                if (tableCell.HasFrame() && tableCell.GetFrame().GetLines())
                    for (CLine& inner : tableCell.GetLines())
                        MoveAnchoredFrames(inner, page, depth + 1);
    }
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
    return m_converter.ParaFormatIndexFromPap(paragraph.Pap());
}

std::unique_ptr<CLine> CDocxTextBuilder::MakeLine(const DocxParagraph& paragraph)
{
    auto line = std::make_unique<CLine>();
    line->SetParaFormatIndex(ParaFormatOf(paragraph));
    line->SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
    line->SetNoteNumber(paragraph.note);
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
    cells.AppendCell({ParagraphEndFormat(m_body.GetCharFormats(), paragraph), kParagraphEndCode});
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
