#include "model/text/Line.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "model/format/CharFormat.h"
#include "model/page/Page.h"
#include "model/record/RecordArchive.h"
#include "model/text/LineList.h"
#include "model/util/LiveSet.h"

namespace
{
std::uint64_t s_editRevision = 0;
std::uint64_t s_dropCount = 0;

// The line in which a walk from this one meets its goal, or the last one that it can reach.
template <class Goal>
CLine* Walk(const CLine* line, CLine* (CLine::*step)() const, Goal isGoal)
{
    while (!isGoal(*line))
    {
        const CLine* next = (line->*step)();
        if (!next)
            break;
        line = next;
    }
    return const_cast<CLine*>(line);
}

bool Never(const CLine&)
{
    return false;
}
} // namespace

CLine::CLine()
{
    GetLiveSet<CLine>().insert(this);
    ++s_editRevision;
}

CLine::CLine(const CLine& source) : CLine()
{
    CopyMembers(source);
    m_cells = source.m_cells;
    if (source.HasValidPositions())
        m_cellPositions = source.m_cellPositions;
    else
        m_flags.Clear(LineFlag::Laid);
}

CLine::~CLine()
{
    GetLiveSet<CLine>().erase(this);
    ++s_editRevision;
    ++s_dropCount;
}

bool CLine::IsLive(const CLine* line)
{
    return GetLiveSet<CLine>().contains(line);
}

std::uint64_t CLine::GetDropCount()
{
    return s_dropCount;
}

std::uint64_t CLine::GetEditRevision()
{
    return s_editRevision;
}

std::unique_ptr<CLine> CLine::CloneWithoutCells() const
{
    auto clone = std::make_unique<CLine>();
    clone->CopyMembers(*this);
    clone->m_flags.Clear(LineFlag::Laid);
    return clone;
}

void CLine::CopyMembers(const CLine& source)
{
    m_paraFormatIndex = source.m_paraFormatIndex;
    m_styleId = source.m_styleId;
    m_y = source.m_y;
    m_ascent = source.m_ascent;
    m_descent = source.m_descent;
    m_flags = source.m_flags;
    m_noteNumber = source.m_noteNumber;
    m_listItemNumber = source.m_listItemNumber;
    m_listDefNumber = source.m_listDefNumber;
}

CLine* CLine::GetNextInFlow() const
{
    return CLineList::GetNextLine(this);
}

CLine* CLine::GetPrevInFlow() const
{
    return CLineList::GetPrevLine(this);
}

std::unique_ptr<CLine> CLine::Unlink()
{
    return m_list ? m_list->Unlink(*this) : nullptr;
}

void CLine::UnlinkAndDelete()
{
    Unlink().reset();
}

CFrame* CLine::GetFrame() const
{
    return m_list ? m_list->GetFrame() : nullptr;
}

CPage* CLine::GetPage() const
{
    const CFrame* frame = GetFrame();
    return frame ? frame->GetPage() : nullptr;
}

CTavoWordDoc* CLine::GetDocument() const
{
    const CPage* page = GetPage();
    return page ? page->GetDocument() : nullptr;
}

const CCharCell* CLine::GetFirstTextCell() const
{
    const CCharCell* text = std::ranges::find_if(m_cells, [](const CCharCell& cell) { return cell.IsText(); });
    return text != m_cells.end() ? text : GetFirstCell();
}

bool CLine::EndsWithLineBreak() const
{
    const CCharCell* last = GetLastCell();
    return last && last->code == kLineBreakCode;
}

bool CLine::EndsWithTextLineBreak() const
{
    const CCharCell* last = GetLastCell();
    return last && last->IsLineBreak();
}

void CLine::InsertZeroWidthCell(int index, CCharCell cell)
{
    m_cells.InsertAt(index, cell);
    if (HasFlag(LineFlag::Laid) && IsValidIndex(m_cellPositions, index))
        m_cellPositions.insert(m_cellPositions.begin() + index, m_cellPositions[index]);
}

void CLine::RemoveZeroWidthCell(int index)
{
    m_cells.RemoveAt(index);
    if (HasFlag(LineFlag::Laid) && IsValidIndex(m_cellPositions, index))
        m_cellPositions.erase(m_cellPositions.begin() + index);
}

int CLine::GetCellPosition(int index) const
{
    return IsValidIndex(m_cellPositions, index) ? m_cellPositions[index] : 0;
}

void CLine::SetListLevel(int level)
{
    for (CLine* line = GetParagraphStart(); line; line = line->GetNextInFlow())
    {
        line->SetOwnListLevel(level);
        if (line->EndsParagraph())
            break;
    }
}

int CLine::GetHeight() const
{
    const CTavoWordDoc* document = HasFlag(LineFlag::HasAnchors) ? GetDocument() : nullptr;
    if (!document)
        return SaturateTo<int>(std::int64_t{m_ascent} + m_descent);
    int height = 0;
    for (const CCharCell& cell : m_cells)
        height = std::max<int>(height, document->GetCharFormats().GetAt(cell.formatIndex).wideSize);
    return height;
}

void CLine::SetFlags(Flags<LineFlag> flags)
{
    if (m_list && flags.Has(LineFlag::ParagraphEnd) != EndsParagraph())
        m_list->NoteParagraphEndChange(*this, !EndsParagraph());
    if (flags.Has(LineFlag::NeedsLayout) && !NeedsLayout())
        ++s_editRevision;
    m_flags = flags;
}

void CLine::MarkForLayout()
{
    // The line may wait for layout already, and still have changed again.
    ++s_editRevision;
    SetFlag(LineFlag::NeedsLayout);
}

Flags<TableContinuation> CLine::GetTableContinuation() const
{
    return static_cast<TableContinuation>(m_flags.GetField(LineFlag::TableContinuationBits));
}

void CLine::SetTableContinuation(Flags<TableContinuation> state)
{
    m_flags.SetField(LineFlag::TableContinuationBits, state.Bits());
}

bool CLine::IsDirty() const
{
    return !m_cells.IsEmpty() && (!IsPlaced() || HasFlag(LineFlag::NeedsLayout | LineFlag::HasAnchors));
}

CLine* CLine::GetFlowStart() const
{
    return Walk(this, &CLine::GetPrevInFlow, Never);
}

CLine* CLine::GetFlowEnd() const
{
    return Walk(this, &CLine::GetNextInFlow, Never);
}

CLine* CLine::GetParagraphStart() const
{
    return Walk(this, &CLine::GetPrevInFlow, std::mem_fn(&CLine::StartsParagraph));
}

CLine* CLine::GetParagraphEnd() const
{
    return Walk(this, &CLine::GetNextInFlow, std::mem_fn(&CLine::EndsParagraph));
}

CLine* CLine::GetParagraphStartInList() const
{
    return Walk(this, &CLine::GetPrev, [](const CLine& line) {
        const bool isSecondLine = line.m_prev && !line.m_prev->m_prev;
        return line.StartsParagraph() || (line.NeedsLayout() && !isSecondLine);
    });
}

int CLine::CountListNumberCells() const
{
    const CLine* first = GetParagraphStart();
    if (first->m_listDefNumber == 0)
        return 0;
    int count = 0;
    for (const CCharCell& cell : first->m_cells)
    {
        if (cell.IsListNumber())
            ++count;
        else if (!cell.IsAnchor())
            break;
    }
    return count;
}

void CLine::MarkListNumberCells(int count)
{
    for (CCharCell& cell : GetParagraphStart()->m_cells)
    {
        if (cell.IsAnchor())
            continue;
        if (count-- <= 0 || !cell.IsText())
            break;
        cell.SetKindAndFlags(CellKind::Character, CellFlag::ListNumber);
    }
}

// The cell positions are not stored, so no stored line counts as laid.
void CLine::Serialize(CRecordArchive& archive)
{
    Flags<LineFlag> flags = m_flags.Without(LineFlag::Laid);
    int cellCount = GetCellCount();
    if (!archive.ExchangeRecord(RecordTag::Line, m_paraFormatIndex, m_styleId, m_y, m_ascent, m_descent, flags,
                                m_noteNumber, m_listItemNumber, m_listDefNumber, cellCount))
        return;
    if (archive.IsLoading())
    {
        SetFlags(flags.Without(LineFlag::Laid | LineFlag::Transient));
        m_cells.RemoveAll();
        m_cellPositions.clear();
    }
    if (cellCount != 0)
        m_cells.Serialize(archive);
}
