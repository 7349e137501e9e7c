#include "filters/docx/DocxTextMarks.h"

#include "drawing/shape/Shape.h"
#include "filters/word/import/WordConverter.h"
#include "filters/word/import/WordLinks.h"
#include "filters/word/import/WordPageFields.h"
#include "filters/word/import/WordText.h"
#include "model/DocBody.h"
#include "model/field/Bookmark.h"
#include "model/format/CharFormat.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/text/CharCell.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableCell.h"

namespace
{
// How deep text boxes may stand in the text of text boxes, as the reader reads them.
constexpr int kMaxInlineNesting = kMaxDocxNesting;

// The lines of the first page's stories, by paragraph: the text builder makes one line a paragraph.
class CStoryLines
{
public:
    // Without a page, `fixed` are the lines of every story.
    CStoryLines(CPage* page, const CCharFormatTable& formats, const CFrameList& floating,
                const std::vector<CLine*>* fixed)
        : m_page(page), m_formats(formats), m_floating(floating), m_fixed(fixed)
    {
    }

    // Null for a story that the page lacks; the last paragraph for one beyond the story.
    CLine* Find(DocxStory story, size_t paragraph)
    {
        if (m_fixed)
            return m_fixed->empty() ? nullptr : (*m_fixed)[std::min(paragraph, m_fixed->size() - 1)];
        auto [found, added] = m_lines.try_emplace(story);
        if (added)
            if (CLineList* lines = ListOf(story))
                for (CLine& line : *lines)
                    found->second.push_back(&line);
        return found->second.empty() ? nullptr : found->second[std::min(paragraph, found->second.size() - 1)];
    }

    // The cell of a table that a story paragraph anchors, or of a table nested in such a cell; null when the
    // paragraph anchors no table or the table has fewer cells.
    CTableCell* FindCell(const DocxTextPlace& place)
    {
        if (place.cell < 0)
            return nullptr;
        CLine* line = Find(place.story, place.paragraph);
        for (const DocxCellStep& step : place.outer)
        {
            CTableCell* outer = line ? CellOf(TableAt(*line), step.cell) : nullptr;
            line = outer ? LineOf(*outer, step.paragraph) : nullptr;
        }
        return line ? CellOf(TableAt(*line), place.cell) : nullptr;
    }

    // The line of a place in a story or in a table cell.
    CLine* Find(const DocxTextPlace& place)
    {
        if (place.cell < 0)
            return Find(place.story, place.paragraph);
        CTableCell* cell = FindCell(place);
        return cell ? LineOf(*cell, place.cellParagraph) : nullptr;
    }

private:
    CTable* TableAt(const CLine& line) const
    {
        for (const CCharCell& cell : line.GetCells())
            if (cell.GetKind(m_formats) == CellKind::Anchor)
                if (CFrame* frame = m_floating.FindById(cell.code); frame && frame->IsTable())
                    return frame->GetTable();
        return nullptr;
    }

    CTableCell* CellOf(CTable* table, int index)
    {
        if (!table)
            return nullptr;
        auto [found, added] = m_cells.try_emplace(table);
        if (added)
            for (CTableCell& cell : table->Cells())
                found->second.push_back(&cell);
        return index >= 0 && index < static_cast<int>(found->second.size()) ? found->second[index] : nullptr;
    }

    static CLine* LineOf(CTableCell& cell, size_t paragraph)
    {
        if (!cell.HasFrame() || !cell.GetFrame().GetLines())
            return nullptr;
        size_t index = 0;
        for (CLine& line : cell.GetLines())
            if (index++ == paragraph)
                return &line;
        return nullptr;
    }

    CLineList* ListOf(DocxStory story)
    {
        if (!m_page)
            return nullptr;
        if (story == DocxStory::Body)
        {
            CFrame* frame = m_page->GetBodyFrames().GetHead();
            return frame ? frame->GetLines() : nullptr;
        }
        const bool header = story == DocxStory::Header || story == DocxStory::FirstHeader;
        const CFrameType type = header ? CFrameType::Header : CFrameType::Footer;
        // After a title page the ordinary header and footer stand on the second page.
        const bool first = story == DocxStory::FirstHeader || story == DocxStory::FirstFooter;
        CPage* page = !first && m_page->GetNextPage() ? m_page->GetNextPage() : m_page;
        for (CFrame& frame : page->GetPageFrames())
            if (frame.Is(type))
                return frame.GetLines();
        return nullptr;
    }

    CPage* m_page;
    const CCharFormatTable& m_formats;
    const CFrameList& m_floating;
    const std::vector<CLine*>* m_fixed;
    std::map<DocxStory, std::vector<CLine*>> m_lines;
    std::unordered_map<const CTable*, std::vector<CTableCell*>> m_cells;
};

// The index of the cell before which the unit of the paragraph's text stands: only character cells are text. The
// paragraph end for a unit beyond the text.
int CellOfUnit(const CLine& line, const CCharFormatTable& formats, size_t unit)
{
    const CCharCellArray& cells = line.GetCells();
    const int last = std::max(0, cells.GetCount() - 1);
    size_t text = 0;
    for (int index = 0; index < last; ++index)
    {
        if (cells[index].GetKind(formats) != CellKind::Character)
            continue;
        if (text++ == unit)
            return index;
    }
    return last;
}

// A cell to be put into a line before a unit of its text.
struct PendingCell
{
    CLine* line = nullptr;
    int index = 0;    // in the line as the text builder made it
    bool end = false; // ends stand before the starts at their index
    int order = 0;    // of several at one index
    int code = 0;
    CellKind kind = CellKind::Character;
    CellFlags flags;
    Flags<LineFlag> lineFlag;
};

class CTextFinisher
{
public:
    CTextFinisher(CDocBody& body, CPage& page)
        : m_body(body), m_page(&page), m_lines(&page, body.GetCharFormats(), body.GetFloatingFrames(), nullptr)
    {
    }
    // For lines that stand in no story of the page; frames anchored in them stand on `page`.
    CTextFinisher(CDocBody& body, const std::vector<CLine*>& lines, CPage* page)
        : m_body(body), m_page(page), m_lines(nullptr, body.GetCharFormats(), body.GetFloatingFrames(), &lines)
    {
    }

    void AddFrames(std::vector<DocxAnchoredFrame>& frames);
    void AddPageFields(const std::vector<DocxPageField>& fields);
    void AddLinks(const std::vector<DocxLink>& links);
    void AddBookmarks(const std::vector<DocxBookmarkMark>& marks);
    void InsertCells();
    // As the Word importer does, each header and footer shows one page number.
    void KeepOnePageNumberEach();
    // The text between a link's markers becomes the link's text.
    void MarkLinkText();

private:
    void AddCell(CLine& line, size_t unit, int code, CellKind kind, CellFlags flags, Flags<LineFlag> lineFlag,
                 bool end = false);
    CPoint BaseCorner(DocxPlaceBase base) const;
    // As the Word importer places a picture or drawn object at its anchor; `header` for one of a header or footer.
    void PlaceFrame(CFrame& frame, const DocxPlacedFrame& placed, bool header) const;

    CDocBody& m_body;
    CPage* m_page; // null for lines of no story
    CStoryLines m_lines;
    std::vector<PendingCell> m_cells;
    std::vector<std::pair<CLine*, int>> m_links; // by field id
};

void CTextFinisher::AddCell(CLine& line, size_t unit, int code, CellKind kind, CellFlags flags,
                            Flags<LineFlag> lineFlag, bool end)
{
    m_cells.push_back({&line, CellOfUnit(line, m_body.GetCharFormats(), unit), end, static_cast<int>(m_cells.size()),
                       code, kind, flags, lineFlag});
}

CPoint CTextFinisher::BaseCorner(DocxPlaceBase base) const
{
    const CColumnSet& columns = m_page->GetColumns();
    return base == DocxPlaceBase::Page ? CPoint(0, 0) : CPoint(columns.leftMargin, columns.topMargin);
}

void CTextFinisher::PlaceFrame(CFrame& frame, const DocxPlacedFrame& placed, bool header) const
{
    const CRect rect = frame.GetRect();
    if (!placed.floating)
    {
        frame.SetPlacement(FramePlacement::Inline);
        frame.MoveTo(CRect(m_page ? m_page->GetBodyRect().TopLeft() : CPoint(), rect.Size()));
        if (frame.IsPicture())
            frame.SetMargins(CWordConverter::InlinePictureMargins(header));
        return;
    }
    // An aligned frame stands at the start, the middle or the end of its base's area; the horizontal areas of the
    // column and the character are the margin's.
    const CColumnSet& columns = m_page->GetColumns();
    const CSize paper = m_page->GetSetup().GetSize();
    const auto aligned = [](DocxPlaceAlign align, int area, int size, LONG& at) {
        if (align == DocxPlaceAlign::Start)
            at = 0;
        else if (align == DocxPlaceAlign::Center)
            at = (area - size) / 2;
        else if (align == DocxPlaceAlign::End)
            at = area - size;
    };
    CPoint offset = placed.offset;
    aligned(placed.horizontalAlign,
            placed.horizontal == DocxPlaceBase::Page ? paper.cx : paper.cx - columns.leftMargin - columns.rightMargin,
            rect.Width(), offset.x);
    if (placed.vertical != DocxPlaceBase::Paragraph)
        aligned(placed.verticalAlign,
                placed.vertical == DocxPlaceBase::Page ? paper.cy : paper.cy - columns.topMargin - columns.bottomMargin,
                rect.Height(), offset.y);
    const auto base = [](DocxPlaceBase from) {
        return from == DocxPlaceBase::Page     ? CWordConverter::AnchorBase::Page
               : from == DocxPlaceBase::Margin ? CWordConverter::AnchorBase::Margin
                                               : CWordConverter::AnchorBase::Text;
    };
    // One base serves both axes, that of the vertical offset.
    offset = CWordConverter::PlaceAnchoredFrame(frame, columns, base(placed.horizontal), base(placed.vertical), offset);
    CWordConverter::WrapAnchoredFrame(frame, frame.GetWrapMode(), frame.IsBehindText(), header);
    frame.MoveTo(CRect(BaseCorner(placed.vertical) + offset, rect.Size()));
}

void CTextFinisher::AddFrames(std::vector<DocxAnchoredFrame>& frames)
{
    for (DocxAnchoredFrame& anchored : frames)
    {
        CLine* line = m_lines.Find(anchored.place);
        // Lines of no page hold only what stands in the text; a floating frame needs a page to be placed on.
        if (!line || !anchored.placed.frame || (!m_page && anchored.placed.floating))
            continue;
        std::unique_ptr<CFrame> frame = std::move(anchored.placed.frame);
        PlaceFrame(*frame, anchored.placed, anchored.place.story != DocxStory::Body);
        frame->SetOwner(m_page);
        if (m_page)
            PassPageToInlineFrames(m_body, *frame, *m_page, 0);
        const int id = frame->GetId();
        m_body.GetFloatingFrames().AddTail(std::move(frame));
        AddCell(*line, anchored.place.unit, ToAnchorId(id), CellKind::Anchor, {}, LineFlag::HasAnchors);
    }
}

void CTextFinisher::AddPageFields(const std::vector<DocxPageField>& fields)
{
    // Each field's result was read as one character, which takes the page-number code in place.
    CCharFormatTable& formats = m_body.GetCharFormats();
    for (const DocxPageField& field : fields)
    {
        CLine* line = m_lines.Find(field.place);
        if (!line)
            continue;
        const int index = CellOfUnit(*line, formats, field.place.unit);
        CCharCellArray& cells = line->GetCells();
        if (index < 0 || index >= cells.GetCount() || cells[index].GetKind(formats) != CellKind::Character)
            continue;
        cells[index] = MakeWordPageFieldCell(formats, field.code, cells[index].formatIndex);
    }
}

void CTextFinisher::KeepOnePageNumberEach()
{
    if (!m_page)
        return;
    // The stories stand on the first page, and after a title page the ordinary ones on the second.
    for (CPage* page : {m_page, m_page->GetNextPage()})
        if (page)
            for (CFrame& frame : page->GetPageFrames())
                if ((frame.Is(CFrameType::Header) || frame.Is(CFrameType::Footer)) && frame.GetLines())
                    KeepOneWordPageNumberCell(m_body.GetCharFormats(), *frame.GetLines());
}

void CTextFinisher::AddLinks(const std::vector<DocxLink>& links)
{
    const CCharFormatTable& formats = m_body.GetCharFormats();
    for (const DocxLink& link : links)
    {
        CLine* line = m_lines.Find(link.start);
        if (!line)
            continue;
        std::wstring shown;
        const int first = CellOfUnit(*line, formats, link.start.unit);
        const int last = CellOfUnit(*line, formats, link.end);
        for (int index = first; index < last; ++index)
            if (line->GetCells()[index].GetKind(formats) == CellKind::Character)
                shown += line->GetCells()[index].code;
        const std::optional<int> id = AddWordTextLink(m_body, link.target.argument.View(), link.target.bookmark, shown);
        if (!id)
            continue;
        AddCell(*line, link.start.unit, *id, CellKind::Field, kMarkerStartFlags, LineFlag::HasFields);
        AddCell(*line, link.end, *id, CellKind::Field, kMarkerEndFlags, LineFlag::HasFields, true);
        m_links.emplace_back(line, *id);
    }
}

void CTextFinisher::MarkLinkText()
{
    CCharFormatTable& formats = m_body.GetCharFormats();
    std::map<int, std::uint16_t> marked; // by plain format
    for (const auto& [line, id] : m_links)
    {
        CCharCellArray& cells = line->GetCells();
        std::optional<int> first, last;
        for (int index = 0; index < cells.GetCount(); ++index)
            if (cells[index].code == id && cells[index].GetKind(formats) == CellKind::Field)
                (first ? last : first) = index;
        if (!first || !last)
            continue;
        for (int index = *first + 1; index < *last; ++index)
        {
            CCharCell& cell = cells[index];
            if (cell.GetKind(formats) != CellKind::Character)
                continue;
            auto [found, added] = marked.try_emplace(cell.formatIndex);
            if (added)
            {
                CCharFormat format = formats.GetAt(cell.formatIndex);
                format.kind = CellKind::Field;
                format.flags = format.flags | kMarkedTextFlags;
                found->second = formats.FindOrAdd(format);
            }
            cell.formatIndex = found->second;
        }
    }
}

void CTextFinisher::AddBookmarks(const std::vector<DocxBookmarkMark>& marks)
{
    std::map<int, int> open; // bookmark id by the file's id
    for (const DocxBookmarkMark& mark : marks)
    {
        CLine* line = m_lines.Find(mark.place);
        if (!line)
            continue;
        if (!mark.name.IsEmpty())
        {
            if (open.contains(mark.id))
                continue;
            const int id = AddWordBookmark(m_body, mark.name.View());
            open.emplace(mark.id, id);
            AddCell(*line, mark.place.unit, id, CellKind::Bookmark, kMarkerStartFlags, LineFlag::HasBookmarks);
        }
        else if (const auto found = open.find(mark.id); found != open.end())
        {
            AddCell(*line, mark.place.unit, found->second, CellKind::Bookmark, kMarkerEndFlags, LineFlag::HasBookmarks,
                    true);
            open.erase(found);
        }
    }
}

void CTextFinisher::InsertCells()
{
    // From the end of each line, so that the indexes of the cells still to come hold; of several at one index the
    // first added ends first.
    std::ranges::sort(m_cells, [](const PendingCell& a, const PendingCell& b) {
        const bool aStart = !a.end, bStart = !b.end;
        return std::tie(a.line, a.index, aStart, a.order) > std::tie(b.line, b.index, bStart, b.order);
    });
    std::vector<CLine*> touched;
    CCharFormatTable& formats = m_body.GetCharFormats();
    for (const PendingCell& pending : m_cells)
    {
        CCharCellArray& cells = pending.line->GetCells();
        const int index = std::clamp(pending.index, 0, cells.GetCount());
        const int format = cells.IsEmpty() ? 0 : cells[std::min(index, cells.GetCount() - 1)].formatIndex;
        cells.InsertAt(index, MakeCharCell(formats, pending.code, format, pending.kind, pending.flags));
        pending.line->SetFlag(pending.lineFlag);
        if (touched.empty() || touched.back() != pending.line)
            touched.push_back(pending.line);
    }
    // Every frame learns the cell of its anchor.
    std::unordered_map<int, CFrame*> frames;
    for (CFrame& frame : m_body.GetFloatingFrames())
        frames.emplace(ToAnchorId(frame.GetId()), &frame);
    for (CLine* line : touched)
    {
        const CCharCellArray& cells = line->GetCells();
        for (int index = 0; index < cells.GetCount(); ++index)
            if (cells[index].GetKind(formats) == CellKind::Anchor)
                if (const auto found = frames.find(cells[index].code); found != frames.end())
                    found->second->SetAnchor(line, index);
    }
}

// Breaks the lines that hold more cells than a line of imported text may into lines that do not, as the Word importer
// makes its lines: never inside a link, the first line of a paragraph keeping its start and list marks, the last its
// end. Frames learn the new lines of their anchors.
class CLineSplitter
{
public:
    explicit CLineSplitter(CDocBody& body) : m_formats(body.GetCharFormats())
    {
        for (CFrame& frame : body.GetFloatingFrames())
            m_anchored.emplace(ToAnchorId(frame.GetId()), &frame);
    }

    // Every story of the body's pages and every text of its floating frames: text boxes, table cells and the
    // members of groups.
    void SplitBody(CDocBody& body)
    {
        for (const std::unique_ptr<CPage>& page : body.GetBodyPages())
        {
            for (CFrame& frame : page->GetBodyFrames())
                SplitFrame(frame, 0);
            for (CFrame& frame : page->GetPageFrames())
                SplitFrame(frame, 0);
        }
        for (CFrame& frame : body.GetFloatingFrames())
            SplitFrame(frame, 0);
    }

    void SplitLines(CLineList& lines)
    {
        for (CLine* line = lines.GetHead(); line; line = line->GetNext())
            line = &Split(*line);
    }

private:
    static constexpr int kMaxDepth = 64;

    void SplitFrame(CFrame& frame, int depth)
    {
        if (depth >= kMaxDepth)
            return;
        if (CLineList* lines = frame.GetLines())
            SplitLines(*lines);
        if (CFrameList* members = frame.GetMembers())
            for (CFrame& member : *members)
                SplitFrame(member, depth + 1);
        if (CTable* table = frame.IsTable() ? frame.GetTable() : nullptr)
            for (CTableCell& cell : table->Cells())
                if (cell.HasFrame() && cell.GetFrame().GetLines())
                    SplitLines(cell.GetLines());
    }

    // The indexes at which the line's cells begin a new line; none when it is short enough.
    std::vector<int> Breaks(const CLine& line) const
    {
        std::vector<int> breaks;
        const CCharCellArray& cells = line.GetCells();
        if (cells.GetCount() <= kMaxCellsOfImportedLine + 1)
            return breaks;
        int held = 0;
        int openLinks = 0;
        for (int index = 0; index < cells.GetCount(); ++index)
        {
            if (held > kMaxCellsOfImportedLine && openLinks == 0)
            {
                breaks.push_back(index);
                held = 0;
            }
            ++held;
            if (cells[index].GetKind(m_formats) != CellKind::Field)
                continue;
            const CellFlags flags = cells[index].GetFlags(m_formats);
            if (flags.Has(kMarkerStartFlags))
                ++openLinks;
            else if (flags.Has(kMarkerEndFlags) && openLinks > 0)
                --openLinks;
        }
        return breaks;
    }

    // What a line holds, by the kinds of its cells.
    void MarkContents(CLine& line) const
    {
        bool anchors = false, bookmarks = false, fields = false;
        for (const CCharCell& cell : line.GetCells())
        {
            const CellKind kind = cell.GetKind(m_formats);
            anchors = anchors || kind == CellKind::Anchor;
            bookmarks = bookmarks || kind == CellKind::Bookmark;
            fields = fields || kind == CellKind::Field;
        }
        line.SetFlag(LineFlag::HasAnchors, anchors);
        line.SetFlag(LineFlag::HasBookmarks, bookmarks);
        line.SetFlag(LineFlag::HasFields, fields);
    }

    // The last line that the line became.
    CLine& Split(CLine& line)
    {
        const std::vector<int> breaks = Breaks(line);
        if (breaks.empty())
            return line;
        CLineList& list = *line.GetList();
        const CCharCellArray& cells = line.GetCells();
        const bool paragraphEnd = line.HasFlag(LineFlag::ParagraphEnd);
        CLine* last = &line;
        for (size_t piece = 0; piece < breaks.size(); ++piece)
        {
            const int end = piece + 1 < breaks.size() ? breaks[piece + 1] : cells.GetCount();
            // A following line of a paragraph carries its format and style, as the Word importer's do.
            auto next = std::make_unique<CLine>();
            next->SetParaFormatIndex(line.GetParaFormatIndex());
            next->SetStyleId(line.GetStyleId());
            next->SetNoteNumber(line.GetNoteNumber());
            next->SetFlags(LineFlag::NeedsLayout);
            next->GetCells().AppendRange(cells, breaks[piece], end);
            last = list.InsertAfter(last, std::move(next));
            MarkContents(*last);
            Reanchor(*last);
        }
        line.GetCells().SetSize(breaks.front());
        line.SetFlag(LineFlag::ParagraphEnd, false);
        line.SetFlag(LineFlag::NeedsLayout);
        MarkContents(line);
        last->SetFlag(LineFlag::ParagraphEnd, paragraphEnd);
        return *last;
    }

    void Reanchor(CLine& line) const
    {
        const CCharCellArray& cells = line.GetCells();
        for (int index = 0; index < cells.GetCount(); ++index)
            if (cells[index].GetKind(m_formats) == CellKind::Anchor)
                if (const auto found = m_anchored.find(cells[index].code); found != m_anchored.end())
                    found->second->SetAnchor(&line, index);
    }

    const CCharFormatTable& m_formats;
    std::unordered_map<int, CFrame*> m_anchored; // by anchor code
};

} // namespace

void PassPageToInlineFrames(CDocBody& body, const CFrame& frame, CPage& page, int depth)
{
    const CLineList* lines = frame.IsTable() ? nullptr : frame.GetLines();
    if (!lines || depth >= kMaxInlineNesting)
        return;
    const CCharFormatTable& formats = body.GetCharFormats();
    for (const CLine& line : *lines)
        for (const CCharCell& cell : line.GetCells())
            if (cell.GetKind(formats) == CellKind::Anchor)
                if (CFrame* inner = body.GetFloatingFrames().FindById(cell.code); inner && inner != &frame)
                {
                    inner->SetOwner(&page);
                    PassPageToInlineFrames(body, *inner, page, depth + 1);
                }
}

void FinishDocxText(CDocBody& body, std::vector<DocxAnchoredFrame>& frames, const DocxTextLooks& looks)
{
    if (body.GetBodyPages().IsEmpty())
        return;
    CPage& page = *body.GetBodyPages().GetPage(1);
    CTextFinisher finisher(body, page);
    // The places are found in the text as it was built, before any cell is added.
    finisher.AddPageFields(looks.pageFields);
    finisher.AddLinks(looks.links);
    finisher.AddBookmarks(looks.bookmarks);
    finisher.AddFrames(frames);
    finisher.InsertCells();
    finisher.KeepOnePageNumberEach();
    finisher.MarkLinkText();
    CLineSplitter(body).SplitBody(body);
}

void FinishDocxLines(CDocBody& body, const std::vector<CLine*>& lines, const DocxTextLooks& looks,
                     std::vector<DocxAnchoredFrame>* frames, CPage* page)
{
    if (lines.empty())
        return;
    CTextFinisher finisher(body, lines, frames ? page : nullptr);
    finisher.AddPageFields(looks.pageFields);
    finisher.AddLinks(looks.links);
    finisher.AddBookmarks(looks.bookmarks);
    if (frames)
        finisher.AddFrames(*frames);
    finisher.InsertCells();
    finisher.MarkLinkText();
}
