// A table at the end of a column: what does not fit goes to a continuation in the next line, and comes back from it.

#include "layout/reflow/ReflowContext.h"

#include "document/TavoWordDoc.h"
#include "layout/edit/HeldPositions.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/Redraw.h"
#include "layout/frames/FrameMoves.h"
#include "layout/frames/SplitTables.h"
#include "model/page/Page.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableFrames.h"
#include "tables/paging/TableBreaking.h"

namespace
{
// Repainted around rows that have moved, for their borders and shadow.
constexpr int kTableRedrawMargin = 180;

// A continuation taller than this many pages is cut up at once.
constexpr int kPagesBeforeCut = 2;
// The parts that it is cut into are at most this share of a page high, in percent.
constexpr int kCutShare = 75;

void AddContinuationState(CLine& line, TableContinuation state)
{
    line.SetTableContinuation(line.GetTableContinuation() | state);
}

// Rows of the part whose tops no cell above crosses, each at least `step` below the one before.
std::vector<CTableRow*> FindCleanCuts(const CTable& part, int step)
{
    std::vector<CTableRow*> cuts;
    const CTableRow* first = part.GetFirstRow();
    int next = first ? first->GetTop() + step : 0;
    int reached = std::numeric_limits<int>::min(); // the lowest cell bottom above the row
    for (CTableRow& row : part.Rows())
    {
        const int top = row.GetTop();
        if (top >= next && reached <= top)
        {
            cuts.push_back(&row);
            next = top + step;
        }
        for (const CTableCell& cell : row.Cells())
            reached = std::max(reached, cell.GetBottom());
    }
    return cuts;
}

// A continuation that reaches over several pages is cut at once, from its end, into parts of less than a page, each
// on a line of its own. Each page then takes in the rows of the next of them and hands on only what it cannot hold:
// a single continuation would carry every row below from page to page, so that a long table cost the square of its
// length. Less than a page, so that what a page hands on does not add up from page to page.
void CutLongContinuation(CTavoWordDoc& doc, CFrame& holder, CLine& line, CFrame& part)
{
    CTable* table = part.GetTable();
    const int pageHeight = holder.GetHeight();
    if (!table || holder.IsVertical() || pageHeight <= 0 || part.GetHeight() <= kPagesBeforeCut * pageHeight ||
        GetAnchoredFrame(doc, line.GetFirstCell()) != &part)
        return;
    const std::vector<CTableRow*> cuts = FindCleanCuts(*table, MulDiv(pageHeight, kCutShare, 100));
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut)
    {
        std::unique_ptr<CFrame> created = CreateContinuationFrame(doc, part.GetPage(), part);
        CFrame& piece = *created;
        CLine& pieceLine = AnchorTableInNewLine(doc, line, std::move(created), 1);
        // What stood after the table stays after all of it.
        MoveHeldPositions(&doc.GetCaret(), [&](CTextPos pos) {
            return pos.line == &line && pos.offset >= 1 ? CTextPos(&pieceLine, pos.offset) : pos;
        });
        const bool moved = MoveRowsToEmptyPart(doc, holder, part, piece, **cut);
        pieceLine.MarkForLayout();
        if (!moved || !TablePartHasContent(doc, *piece.GetTable()))
        {
            RemoveTableLine(doc, pieceLine, *piece.GetTable(), table);
            continue;
        }
        AddContinuationState(line, TableContinuation::IntoNext);
        AddContinuationState(pieceLine, TableContinuation::FromPrevious);
        if (cut != cuts.rbegin())
            AddContinuationState(pieceLine, TableContinuation::IntoNext);
        piece.SetOwner(pieceLine.GetPage());
    }
}
} // namespace

bool CReflowContext::IsTableTallerThanFrame() const
{
    return m_pFrame->IsBody() && m_pFrame->IsVertical() && m_height.inlineTable &&
           m_height.inlineTable->GetHeight() > m_pFrame->GetHeight();
}

CReflowContext::TableChange CReflowContext::SplitOverflowingTable()
{
    if (!m_height.inlineTable || !m_tableSplitAllowed || !m_pFrame->IsBody() ||
        (m_pFrame->IsVertical() && !IsTableTallerThanFrame()))
        return TableChange::None;

    m_tableSplitAllowed = false;
    const TableChange change = m_segments.empty() ? TableChange::None : SplitInlineTable(TableBreak::AtLimit);
    if (change != TableChange::None)
        return change;
    // With text above it, the table does better to begin in the next column.
    return m_pLine->GetPrev() ? TableChange::None : SplitInlineTable(TableBreak::AfterFirstRow);
}

CReflowContext::TableChange CReflowContext::SplitInlineTable(TableBreak mode)
{
    CFrame& part = *m_height.inlineTable;
    CTable* table = part.GetTable();
    int index = 0;
    while (m_measures[index].object != &part)
        ++index;
    part.SetAnchor(m_pLine, index);
    if (!table || table->IsNeverBroken())
        return TableChange::None;
    if (table->GetRowCount() == 0)
    {
        RemoveTableAnchor(m_doc, *m_pLine, *table);
        return TableChange::Removed;
    }

    const int limit = AlignTableForSplit(part);
    std::optional<int> breakY;
    if (mode == TableBreak::AtLimit)
    {
        const TableOverflow overflow = FindOverflowingTable(m_doc, *m_pLine, limit, FirstRowNeed::FirstLine);
        if (overflow.frame != &part)
            return TableChange::None;
        breakY = overflow.breakY;
    }
    else if (part.GetRect().bottom <= limit || table->GetRowCount() < 2)
    {
        return TableChange::None;
    }

    CLine& nextLine = ProvideContinuation(part, index);
    CFrame& nextPart = *nextLine.FindTableAnchor(m_doc, AnchorSearch::Always);
    const bool moved = MoveOverflowRows(m_doc, *m_pFrame, part, nextPart, breakY);
    nextLine.MarkForLayout();
    if (!TablePartHasContent(m_doc, *nextPart.GetTable()))
    {
        RemoveTableLine(m_doc, nextLine, *nextPart.GetTable(), table);
        return moved ? TableChange::Resized : TableChange::None;
    }

    AddContinuationState(*m_pLine, TableContinuation::IntoNext);
    AddContinuationState(nextLine, TableContinuation::FromPrevious);
    nextPart.SetOwner(nextLine.GetPage());
    CutLongContinuation(m_doc, *m_pFrame, nextLine, nextPart);
    m_tableMoved = true;
    return TableChange::Resized;
}

// Moves the table to the top of the line, and returns the page y that it must not pass.
int CReflowContext::AlignTableForSplit(CFrame& part)
{
    const int top = m_rcFrame.top + (m_pFrame->IsVertical() ? m_indentStart : m_lineTop);
    MoveFrameTo(m_doc, *m_pPage, part, part.GetRect().left, top + part.GetMargins().top, false);
    return (m_pFrame->IsVertical() ? top + m_availWidth : m_rcFrame.top + m_bottomLimit) - part.GetMargins().bottom;
}

// Returns the line that begins with the table's next part, which is made when there is none.
CLine& CReflowContext::ProvideContinuation(CFrame& part, int index)
{
    CLine* next = NextNonEmptyLine(*m_pLine);
    CFrame* nextPart = next ? GetAnchoredFrame(m_doc, next->GetFirstCell()) : nullptr;
    const bool exists = IsSameSplitTable(&part, nextPart) && nextPart->GetTable();
    if (exists)
    {
        CRect rect = nextPart->GetRect();
        rect.right = rect.left + part.GetWidth();
        nextPart->SetRect(rect);
        nextPart->SetOwner(next->GetPage());
        if (SplitLineAt(*m_pLine, index + 1, next, m_pCaret))
            next->MoveTableAnchorToStart(m_doc, part.GetTableId());
    }
    else
    {
        next = &AnchorTablePart(m_doc, *m_pLine, CreateContinuationFrame(m_doc, m_pPage, part), index + 1);
    }

    // What stood after the table stays after all of it.
    MoveHeldPositions(m_pCaret, [&](CTextPos pos) {
        const bool afterTable = (pos.line == m_pLine && pos.offset > index) || (!exists && pos == CTextPos(next, 0));
        return afterTable ? CTextPos(next, 1) : pos;
    });
    return *next;
}

CReflowContext::TableChange CReflowContext::FitTrailingTable()
{
    if (!m_height.inlineTable || !m_tableSplitAllowed || !m_pFrame->IsBody())
        return TableChange::None;
    CFrame* part = GetInlineTable(m_doc, m_pLine->GetLastCell());
    if (!part || !part->GetTable())
        return TableChange::None;
    part->SetOwner(m_pPage);
    part->SetAnchor(m_pLine, CellCount() - 1);
    CFrame* nextPart = FindNextPartInLine(m_doc, *part, *m_pLine);
    if (!nextPart)
        return TableChange::None;

    const int limit = HasBottomLimit() ? m_bottomLimit : std::numeric_limits<int>::max();
    const int room = limit - m_lineTop - std::min(part->GetHeight(), m_height.text);
    const PullBack answer = TryPullBackTablePart(m_doc, *part->GetTable(), *nextPart->GetTable(), room);
    if (answer != PullBack::Rows)
        return answer == PullBack::Keep && HasBottomLimit() ? TableChange::Continues : TableChange::None;

    CLine& nextLine = *NextNonEmptyLine(*m_pLine);
    AppendRowsFromPart(m_doc, *part->GetTable(), *nextPart->GetTable());
    RepaintPulledRows(*part, *nextPart, nextLine);
    nextLine.MarkForLayout();
    if (nextPart->GetTable()->GetRowCount() == 0)
        RemoveTableLine(m_doc, nextLine, *nextPart->GetTable(), part->GetTable());
    else
        m_tableSplitAllowed = false;
    return TableChange::Resized;
}

void CReflowContext::RepaintPulledRows(const CFrame& part, const CFrame& nextPart, const CLine& nextLine) const
{
    if (!nextLine.GetNext() && nextPart.GetPage())
    {
        const CRect vacated = nextPart.GetRect().Inflated(kTableRedrawMargin, kTableRedrawMargin);
        InvalidatePageRect(m_doc, *nextPart.GetPage(), vacated);
    }
    CRect grown = part.GetRect();
    grown.bottom += kTableRedrawMargin;
    InvalidatePageRect(m_doc, *m_pPage, grown);
}

// Makes the table's next part begin the next column. True when footnotes went along and left the table more room.
bool CReflowContext::SendContinuationOn()
{
    CLine* next = NextNonEmptyLine(*m_pLine);
    if (!next || !IsSplitTableContinuation(m_doc, *m_pLine, *next))
        return false;

    if (next->GetFrame() != m_pFrame)
    {
        CFrame* column = GetNextFlowFrame(*m_pFrame);
        if (column && column != next->GetFrame())
        {
            CLineList& lines = *next->GetList();
            for (CLine& line : lines)
                line.MarkForLayout();
            column->EnsureLines().AddTailList(lines);
        }
        return false;
    }

    const bool notesMoved = MoveFootnotesOfLines(m_doc, *m_pFrame, *next);
    MoveLinesToNextFrame(m_doc, *m_pPage, *m_pFrame, *m_pLine->GetNext());
    if (notesMoved)
    {
        m_tableSplitAllowed = true;
        m_bottomLimit = ComputeBottomLimit(*m_pPage, *m_pFrame);
    }
    return notesMoved;
}
