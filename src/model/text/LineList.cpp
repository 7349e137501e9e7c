#include "model/text/LineList.h"

#include "layout/flow/Navigation.h"
#include "model/frame/Frame.h"
#include "model/record/RecordArchive.h"

namespace
{
// How far the cursor follows a change. Beyond that it is cheaper to count again when next asked.
constexpr int kMaxCursorFollowSteps = 64;

bool ContinuesInOtherFrames(const CFrame& frame, HeaderFlow flow)
{
    return frame.IsBody() || frame.IsTableCell() || frame.IsNoteArea() ||
           (flow == HeaderFlow::Chained && frame.IsHeaderOrFooter());
}

// The nearest line, at the given end of its frame, in the frames that the step leads through.
CLine* FindLineInFlow(const CFrame* frame, HeaderFlow flow, CFrame* (*step)(const CFrame&, bool),
                      CLine* (CFrame::*end)() const)
{
    if (!frame || !ContinuesInOtherFrames(*frame, flow))
        return nullptr;
    while ((frame = step(*frame, flow == HeaderFlow::Chained)))
    {
        if (CLine* line = (frame->*end)())
            return line;
    }
    return nullptr;
}
} // namespace

void CLineList::Cursor::Advance()
{
    paragraphEnds += line->EndsParagraph();
    ++index;
    line = line->GetNext();
}

void CLineList::Cursor::Retreat()
{
    line = line->GetPrev();
    --index;
    paragraphEnds -= line && line->EndsParagraph();
}

CLineList::Cursor& CLineList::GetCursor() const
{
    if (!m_cursor.line)
        m_cursor = {m_head};
    return m_cursor;
}

// Looks both ways from the cursor, and from both ends, at once.
bool CLineList::SeekCursor(const CLine* line, int maxSteps) const
{
    Cursor forward[] = {GetCursor(), {m_head}};
    Cursor backward[] = {GetCursor(), {m_tail, m_count - 1, m_paragraphEndCount - m_tail->EndsParagraph()}};
    const auto arrives = [&](Cursor& walker, void (Cursor::*step)()) {
        if (walker.line == line)
        {
            m_cursor = walker;
            return true;
        }
        if (walker.line)
            (walker.*step)();
        return false;
    };
    for (int steps = 0; steps <= maxSteps; ++steps)
    {
        if (arrives(forward[0], &Cursor::Advance) || arrives(backward[0], &Cursor::Retreat) ||
            arrives(forward[1], &Cursor::Advance) || arrives(backward[1], &Cursor::Retreat))
            return true;
    }
    return false;
}

void CLineList::PrepareChangeAfter(const CLine* line)
{
    if (m_cursor.line && !(line && SeekCursor(line, kMaxCursorFollowSteps)))
        m_cursor = {};
}

void CLineList::NoteParagraphEndChange(const CLine& line, bool endsParagraph)
{
    NoteFlowChange();
    PrepareChangeAfter(&line);
    m_paragraphEndCount += endsParagraph ? 1 : -1;
}

CLine* CLineList::GetLineByNumber(int number) const
{
    const int index = std::max(number, 1) - 1;
    if (index >= m_count)
        return nullptr;
    Cursor& cursor = GetCursor();
    if (index < cursor.index - index)
        cursor = {m_head};
    while (cursor.index < index)
        cursor.Advance();
    while (cursor.index > index)
        cursor.Retreat();
    return cursor.line;
}

std::optional<int> CLineList::FindLineNumber(const CLine* line) const
{
    if (!CLine::IsLive(line) || line->m_list != this)
        return std::nullopt;
    SeekCursor(line, m_count);
    return m_cursor.index + 1;
}

int CLineList::CountParagraphEndsBefore(const CLine& line) const
{
    return FindLineNumber(&line) ? m_cursor.paragraphEnds : m_paragraphEndCount;
}

CLine* CLineList::FindLineAfterParagraphEnds(int count) const
{
    if (count <= 0 || count > m_paragraphEndCount)
        return count <= 0 ? m_head : nullptr;
    Cursor& cursor = GetCursor();
    while (cursor.paragraphEnds >= count)
        cursor.Retreat();
    while (cursor.line && cursor.paragraphEnds < count)
        cursor.Advance();
    return cursor.line;
}

CLine* CLineList::GetNextLine(const CLine* line, HeaderFlow flow)
{
    if (!line || line->m_next)
        return line ? line->m_next : nullptr;
    return FindLineInFlow(line->GetFrame(), flow, GetNextFlowFrame, &CFrame::GetFirstLine);
}

CLine* CLineList::GetPrevLine(const CLine* line, HeaderFlow flow)
{
    if (!line || line->m_prev)
        return line ? line->m_prev : nullptr;
    return FindLineInFlow(line->GetFrame(), flow, GetPrevFlowFrame, &CFrame::GetLastLine);
}

CLine* CLineList::InsertBefore(CLine* before, std::unique_ptr<CLine> line)
{
    return before ? before->m_list->Link(before->m_prev, std::move(line)) : Link(nullptr, std::move(line));
}

CLine* CLineList::InsertAfter(CLine* after, std::unique_ptr<CLine> line)
{
    return after ? after->m_list->Link(after, std::move(line)) : Link(m_tail, std::move(line));
}

CLine* CLineList::Link(CLine* prev, std::unique_ptr<CLine> owned)
{
    if (!owned)
        return nullptr;
    PrepareChangeAfter(prev);
    CLine* line = owned.release();
    line->m_list = this;
    line->m_prev = prev;
    line->m_next = std::exchange(prev ? prev->m_next : m_head, line);
    (line->m_next ? line->m_next->m_prev : m_tail) = line;
    ++m_count;
    m_paragraphEndCount += line->EndsParagraph();
    if (m_count == 1 || line->EndsParagraph())
        NoteFlowChange();
    return line;
}

std::unique_ptr<CLine> CLineList::Unlink(CLine& line)
{
    if (line.m_list != this)
        return line.Unlink();
    PrepareChangeAfter(line.m_prev);
    (line.m_prev ? line.m_prev->m_next : m_head) = line.m_next;
    (line.m_next ? line.m_next->m_prev : m_tail) = line.m_prev;
    line.m_list = nullptr;
    line.m_prev = line.m_next = nullptr;
    --m_count;
    m_paragraphEndCount -= line.EndsParagraph();
    if (m_count == 0 || line.EndsParagraph())
        NoteFlowChange();
    return std::unique_ptr<CLine>(&line);
}

void CLineList::InsertListBefore(CLine* before, CLineList& other)
{
    while (&other != this && other.m_tail)
        before = InsertBefore(before, other.m_tail->Unlink());
}

void CLineList::InsertListAfter(CLine* after, CLineList& other)
{
    while (&other != this && other.m_head)
        after = InsertAfter(after, other.m_head->Unlink());
}

void CLineList::SplitLineAndInsert(CLine* line, int offset, CLineList& other)
{
    if (!line || other.IsEmpty())
        return;
    const int count = line->GetCellCount();
    if (std::min(offset, count) <= 0)
        return InsertListBefore(line, other);
    if (offset < count)
    {
        std::unique_ptr<CLine> rest = line->CloneWithoutCells();
        rest->m_cells.CopyRange(line->m_cells, offset, count);
        // Both halves are laid again: the new one has no positions for its cells yet, and the old one has lost cells
        // from its end, so neither keeps the layout of the whole line.
        rest->MarkForLayout();
        line->m_cells.SetSize(offset);
        line->ClearFlag(LineFlag::ParagraphEnd);
        line->MarkForLayout();
        InsertAfter(line, std::move(rest));
    }
    InsertListAfter(line, other);
}

void CLineList::RemoveAll()
{
    while (m_head)
        Unlink(*m_head);
}

void CLineList::Serialize(CRecordArchive& archive)
{
    // The count is stored in 32 bits, as this reader takes it, so a list of more than 32767 lines is written whole
    // rather than refused or split.
    const int count = archive.ExchangeCount(RecordTag::LineList, m_count).value_or(0);
    if (archive.IsStoring())
    {
        for (CLine& line : *this)
            line.Serialize(archive);
        return;
    }
    for (int index = 0; index < count; ++index)
    {
        auto line = std::make_unique<CLine>();
        line->Serialize(archive);
        AddTail(std::move(line));
    }
}
