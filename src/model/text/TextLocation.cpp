#include "model/text/TextLocation.h"

#include "document/TavoWordDoc.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/notes/Notes.h"
#include "model/page/Page.h"
#include "model/text/LineList.h"

// Paragraphs are counted a line list at a time, so the cost does not grow with the number of lines; and the counts
// across the lists are kept while no list changes, so that a position costs the same on the last page as on the first.

namespace
{
// Longer runs of typing are not merged further.
constexpr int kMaxMergedLength = 30000;

CLine* FindTextStart(CTavoWordDoc& document, const CFrame& frame, CLine& line)
{
    if (frame.IsBody())
        return document.GetFirstLine();
    if (!frame.IsNoteArea())
        return frame.GetFirstLine();
    CLine* first = &line;
    for (CLine* previous; (previous = first->GetPrevInFlow()) && previous->GetNoteNumber() == line.GetNoteNumber();)
        first = previous;
    return first;
}

CLine* FindTextStart(CTavoWordDoc& document, const CTextLocation& location)
{
    if (location.frameType == CFrameType::Body)
        return document.GetFirstLine();
    if (location.frameType == CFrameType::NoteArea)
        return FindNoteLine(document, NoteKind::Footnote, location.noteNumber);
    const CFrame* frame = IsTextFrameType(location.frameType) ? LookupFrameById(document, location.frameId) : nullptr;
    return frame ? frame->GetFirstLine() : nullptr;
}

int CountEndsInListBefore(const CLine& line)
{
    return line.GetPrev() ? line.GetList()->CountParagraphEndsBefore(line) : 0;
}

// The paragraph ends in the lists of a flow from the start's list up to another, counted when the lists were last as
// they are now. A few are kept, for the places that an edit records: where it starts, where it ends, where the caret
// is.
class CListEndsMemo
{
public:
    std::optional<int> Find(const CLineList& from, const CLineList& to) const
    {
        for (const Entry& entry : m_entries)
        {
            if (entry.changes == CLineList::GetFlowChangeCount() && entry.from == &from && entry.to == &to)
                return entry.ends;
        }
        return std::nullopt;
    }

    void Keep(const CLineList& from, const CLineList& to, int ends)
    {
        m_entries[m_next] = {CLineList::GetFlowChangeCount(), &from, &to, ends};
        m_next = (m_next + 1) % std::size(m_entries);
    }

private:
    struct Entry
    {
        std::uint64_t changes = 0;
        const CLineList* from = nullptr;
        const CLineList* to = nullptr;
        int ends = 0;
    };

    Entry m_entries[4];
    size_t m_next = 0;
};

CListEndsMemo& GetListEndsMemo()
{
    static CListEndsMemo memo;
    return memo;
}

// The paragraph ends in the lists from the start's up to the line's; none when the flow does not lead there.
std::optional<int> CountEndsInListsBefore(const CLine& start, const CLine& line)
{
    if (const std::optional<int> known = GetListEndsMemo().Find(*start.GetList(), *line.GetList()))
        return known;
    int count = 0;
    for (const CLine* entry = &start; entry; entry = entry->GetList()->GetTail()->GetNextInFlow())
    {
        if (entry->GetList() == line.GetList())
        {
            GetListEndsMemo().Keep(*start.GetList(), *line.GetList(), count);
            return count;
        }
        count += entry->GetList()->CountParagraphEnds();
    }
    return std::nullopt;
}

// None when the flow from the start does not lead through the line's list.
std::optional<int> CountParagraphEnds(const CLine& start, const CLine& line)
{
    const std::optional<int> before = line.GetList() ? CountEndsInListsBefore(start, line) : std::nullopt;
    if (!before)
        return std::nullopt;
    return *before - CountEndsInListBefore(start) + CountEndsInListBefore(line);
}

int CountCellsFromParagraphStart(const CLine& start, const CLine& line)
{
    int count = 0;
    for (const CLine* current = &line; current != &start;)
    {
        current = current->GetPrevInFlow();
        if (!current || current->EndsParagraph())
            break;
        count += current->GetCellCount();
    }
    return count;
}

// The line behind that many paragraph ends; null when the flow has no such line.
CLine* FindParagraph(CLine& start, int paragraph)
{
    if (paragraph <= 0)
        return &start;
    int left = paragraph + CountEndsInListBefore(start);
    for (CLine* entry = &start; entry; entry = entry->GetList()->GetTail()->GetNextInFlow())
    {
        if (CLine* line = entry->GetList()->FindLineAfterParagraphEnds(left))
            return line;
        left -= entry->GetList()->CountParagraphEnds();
    }
    return nullptr;
}

std::optional<CTextPos> FindOffset(CLine* line, int offset, PastEnd pastEnd)
{
    while (offset > 0 && offset >= line->GetCellCount())
    {
        CLine* next = line->GetNextInFlow();
        if (next)
            offset -= std::exchange(line, next)->GetCellCount();
        else if (pastEnd == PastEnd::Clamp)
            return CTextPos(line, std::max(line->GetCellCount() - 1, 0));
        else
            return offset == line->GetCellCount() ? std::optional(CTextPos(line, offset)) : std::nullopt;
    }
    return CTextPos(line, std::max(offset, 0));
}
} // namespace

bool CTextLocation::Set(CTavoWordDoc& document, CFrame* frame, CLine* line, int cellOffset)
{
    *this = {};
    const CLine* start = frame && CLine::IsLive(line) ? FindTextStart(document, *frame, *line) : nullptr;
    const std::optional<int> ends = start && start->GetList() ? CountParagraphEnds(*start, *line) : std::nullopt;
    if (!ends)
        return false;

    frameType = frame->GetType();
    pageNumber = frame->GetPage() ? frame->GetPage()->GetNumber() : 1;
    frameId = frame->GetId();
    noteNumber = line->GetNoteNumber();
    paragraph = *ends;
    offset = CountCellsFromParagraphStart(*start, *line) + cellOffset;
    return true;
}

bool CTextLocation::Set(CTavoWordDoc& document, const CTextPos& position)
{
    return Set(document, position.GetFrame(), position.line, position.offset);
}

std::optional<CTextPos> CTextLocation::Resolve(CTavoWordDoc& document, PastEnd pastEnd) const
{
    CLine* start = FindTextStart(document, *this);
    if (!start)
        return std::nullopt;
    if (CLine* line = FindParagraph(*start, paragraph))
        return FindOffset(line, offset, pastEnd);
    if (pastEnd == PastEnd::Fail)
        return std::nullopt;
    CLine* last = start->GetFlowEnd();
    return CTextPos(last, last->GetCellCount());
}

bool CTextLocation::IsSameParagraph(const CTextLocation& other) const
{
    return frameType == other.frameType && pageNumber == other.pageNumber && frameId == other.frameId &&
           noteNumber == other.noteNumber && paragraph == other.paragraph;
}

MergeRelation CTextLocation::CompareForMerge(const CTextLocation& other, int length) const
{
    if (length >= kMaxMergedLength || !IsSameParagraph(other))
        return MergeRelation::None;
    const int distance = offset - other.offset;
    if (distance == 0)
        return MergeRelation::AtStart;
    if (distance == length)
        return MergeRelation::AtEnd;
    if (distance > 0 && distance < length)
        return MergeRelation::Inside;
    return distance == -length ? MergeRelation::Before : MergeRelation::None;
}
