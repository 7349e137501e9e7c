// Where a line stands across its frame, and whether it fits there.

#include "layout/reflow/ReflowContext.h"

#include "document/TavoWordDoc.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/Pagination.h"
#include "layout/frames/SplitTables.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "model/format/CharFormat.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/ListNumberCells.h"

namespace
{
// A line that objects leave no room goes down in steps of this size.
constexpr int kWrapStep = 100;
// In a frame without a bottom limit the steps end here.
constexpr int kLowestTop = std::numeric_limits<int>::max() / 2;

// The share of a line and its gap that must fit under PaginationFlag::FitEightyPercent.
constexpr double kMostOfLine = 0.8;

// Lines with no cells are passed over: such a line is a leftover of the reflow, about to be removed, with no place
// of its own. Measuring from it would put the line at a stale top, and counting it would refuse a frame's real
// first line as if something stood above it.
const CLine* FindLineAbove(const CLine& line)
{
    const CLine* above = line.GetPrev();
    while (above && above->GetCellCount() == 0)
        above = above->GetPrev();
    return above;
}
// The first cell of the paragraph's own text that has a size of its own: neither a break nor a paragraph end.
const CCharCell* FindFirstCharacter(const CCharCellArray& cells, int from)
{
    for (int index = from; index < cells.GetCount(); ++index)
    {
        const CCharCell& cell = cells[index];
        if (cell.IsParagraphEnd() || cell.code == kLineBreakCode)
            return nullptr;
        if (cell.IsText() && !cell.IsListNumber())
            return &cell;
    }
    return nullptr;
}

// A bullet or number is as large as the first character of its paragraph. List text given to a paragraph that was
// still empty took the size of its paragraph end; the text that comes later gives it its own.
void FitListTextToFirstCharacter(CTavoWordDoc& doc, CLine& line)
{
    if (!line.StartsParagraph() || line.GetListDefNumber() == 0)
        return;
    CCharCellArray& cells = line.GetCells();
    int start = CountLeadingMarkers(line);
    while (start < cells.GetCount() && !cells[start].IsListNumber() && !cells[start].IsText())
        ++start;
    int end = start;
    while (end < cells.GetCount() && cells[end].IsListNumber())
        ++end;
    const CCharCell* first = end > start ? FindFirstCharacter(cells, end) : nullptr;
    if (!first)
        return;
    CCharFormatTable& formats = doc.GetCharFormats();
    // Copied: adding a format may move the table's entries.
    const std::uint16_t wideSize = formats.GetAt(first->formatIndex).wideSize;
    const std::uint16_t latinSize = formats.GetAt(first->formatIndex).latinSize;
    for (int index = start; index < end; ++index)
    {
        CCharFormat fitted = formats.GetAt(cells[index].formatIndex);
        if (cells[index].code == kSpaceCode || (fitted.wideSize == wideSize && fitted.latinSize == latinSize))
            continue;
        fitted.wideSize = wideSize;
        fitted.latinSize = latinSize;
        cells[index].formatIndex = formats.FindOrAdd(fitted);
    }
}
} // namespace

void CReflowContext::Start()
{
    FitListTextToFirstCharacter(m_doc, *m_pLine);
    const LineExtent extent = GetLineTextExtent(m_doc, *m_pFrame, *m_pLine);
    m_indentStart = extent.start;
    m_availWidth = extent.width;
    m_lineTop = std::max(ComputeLineTop(), 0);
    m_bottomLimit = ComputeBottomLimit(*m_pPage, *m_pFrame);
    if (m_pFrame->IsBody())
        RefreshPageWrapList(*m_pPage);
    MeasureCells();
}

int CReflowContext::ComputeLineTop() const
{
    if (const CLine* above = FindLineAbove(*m_pLine))
    {
        const int depth = IsSplitTableContinuation(m_doc, *above, *m_pLine) ? above->GetDescent() : 0;
        return ComputeShiftedY(m_doc, *above, *m_pLine) + depth;
    }

    int top = GetFlowInsets(*m_pFrame).top;
    if (m_pFrame->IsBody())
        top = std::max(top, GetHeaderIntrusion(*m_pPage, *m_pFrame));
    const bool spaced = m_pLine->StartsParagraph() && !(m_doc.HasFlag(DF_FROM_WORD) && PrevNonEmptyLine(*m_pLine));
    return spaced ? top + m_format.spaceBefore : top;
}

int CReflowContext::ComputeBottomLimit(const CPage& page, const CFrame& frame)
{
    const int intrusion = frame.IsBody() ? GetFooterIntrusion(page, frame) : 0;
    return std::max<int>(GetFlowHeight(frame) - GetFlowInsets(frame).bottom - intrusion, 0);
}

void CReflowContext::MeasureCells()
{
    m_measures.Measure(m_availWidth);
    m_height = m_measures.GetHeight(m_measures.GetCount());
    CheckIntrusions();
}

// The header, the footer and the notes are not among the obstacles: they set the top and the bottom limit.
void CReflowContext::CheckIntrusions()
{
    m_obstacles =
        FindAnchoredObstacles(m_doc, *m_pFrame, *m_pLine, m_height.hasAnchors ? m_measures.GetCount() : 0, m_lineTop);
    m_intrusions.Set(Intrusion::AnchoredObjects, !m_obstacles.empty());
    m_intrusions.Set(Intrusion::PageObjects, m_pFrame->IsBody() && m_pPage->GetWrapList().HasObjects());
}

ReflowCode CReflowContext::LayLine()
{
    if (GetFitHeight() == 0 && HasBottomLimit() && m_lineTop >= m_bottomLimit)
        m_lineTop = std::max(m_bottomLimit - 1, 0);

    const int entryTop = m_lineTop;
    m_segments.clear();
    while (!HasBottomLimit() || m_lineTop < m_bottomLimit)
    {
        const bool hasRoom = FindSegments();
        if (!hasRoom && m_lineTop + m_height.Total() < (HasBottomLimit() ? m_bottomLimit : kLowestTop))
        {
            m_lineTop += kWrapStep;
            continue;
        }

        const bool fits = hasRoom && Fits();
        const TableChange change = fits ? FitTrailingTable() : SplitOverflowingTable();
        if (change == TableChange::Removed)
            return ReflowCode::Again;
        if (change == TableChange::Resized)
        {
            MeasureCells();
            continue;
        }
        if (!fits)
            break;

        m_tableMoved |= change == TableChange::Continues;
        if (!m_tableMoved || !SendContinuationOn())
            return ReflowCode::Laid;
    }
    return RefuseLine(entryTop);
}

bool CReflowContext::HasBottomLimit() const
{
    return !m_pFrame->HasFlag(FrameFlag::NoBottomLimit);
}

// A word processor lets a line with nothing but a page or column break hang below the text.
int CReflowContext::GetFitHeight() const
{
    const bool bareBreak =
        m_doc.HasFlag(DF_FROM_WORD) && CellCount() == 1 && GetLineBreakKind(*m_pLine) != LineBreakKind::None;
    return bareBreak ? 0 : m_height.Total();
}

int CReflowContext::GetLineGap() const
{
    if (m_height.inlineTable)
        return 0;
    return m_format.GetLineGap(m_height.hasAnchors ? m_height.fontSize : m_height.Total());
}

void CReflowContext::UseWholeBand()
{
    const int start = GetFlowOrigin(*m_pFrame) + m_indentStart;
    m_segments = SetSingleSegment(start, start + m_availWidth);
}

bool CReflowContext::FindSegments()
{
    if (m_intrusions.IsEmpty())
    {
        UseWholeBand();
        return true;
    }

    const int bottom = m_lineTop + m_height.Total() + (m_doc.HasFlag(DF_FROM_HWP) ? 0 : GetLineGap());
    const CRect band = FlowToPage(*m_pFrame, CRect(m_indentStart, m_lineTop, m_indentStart + m_availWidth, bottom));
    LineSegments segments = ComputeLineSegments(m_pPage, *m_pFrame, band, m_obstacles);
    // Outside the layouts that wrap text around tables an inline table takes the whole width of its band, so it goes
    // below the objects in the way: laid across them, it was drawn under a floating picture.
    const bool tableWraps = m_doc.GetFlags().HasAny(DF_FROM_HWP | DF_FROM_WORD);
    if (m_height.inlineTable)
    {
        const bool clear = segments.size() == 1 && segments.front().Width() >= m_availWidth;
        if (clear || !tableWraps)
        {
            if (clear)
                UseWholeBand();
            else
                m_segments.clear();
            return clear;
        }
        // Beside an object the table takes a gap as wide as itself; in a narrower one it ran past the page's edge.
        const CFrame& table = *m_height.inlineTable;
        const CRect& margins = table.GetMargins();
        const int tableWidth = m_pFrame->IsVertical() ? table.GetHeight() + margins.top + margins.bottom
                                                      : table.GetWidth() + margins.left + margins.right;
        std::erase_if(segments, [&](const LineSegment& segment) { return segment.Width() < tableWidth; });
    }
    m_segments = std::move(segments);
    return !m_segments.empty();
}

bool CReflowContext::Fits() const
{
    if (IsTableTallerThanFrame())
        return false;
    if (!HasBottomLimit())
        return true;

    const int height = GetFitHeight();
    int needed = height;
    if (m_pFrame->IsBody())
    {
        if (height != 0 && m_doc.HasFlag(DF_FROM_WORD) && m_format.pagination.Has(PaginationFlag::FitEightyPercent))
            needed = std::max(height, static_cast<int>(kMostOfLine * (height + GetLineGap())));
    }
    else if (!m_pFrame->IsTextBox() && !m_doc.HasFlag(DF_FROM_HWP))
    {
        const bool endsParagraph = m_measures.GetCount() == CellCount() && EndsWithParagraphEnd(*m_pLine);
        needed += GetLineGap() + (endsParagraph ? m_format.spaceAfter : 0);
    }
    return m_lineTop + needed <= m_bottomLimit;
}

// Whether any other page would have no more room for the line than this one.
bool CReflowContext::OnlyHeaderFooterWrap() const
{
    return !m_pPage->GetNoteFrame() && m_intrusions != Intrusion::PageObjects;
}

ReflowCode CReflowContext::RefuseLine(int entryTop)
{
    if (!m_pFrame->IsBody())
    {
        if (IsContinuedCell(*m_pFrame))
            return ReflowCode::FrameFull;
        UnplaceLinesFrom(m_doc, *m_pLine);
        return ReflowCode::Stop;
    }
    if (FindLineAbove(*m_pLine) || !OnlyHeaderFooterWrap())
        return ReflowCode::FrameFull;

    m_lineTop = entryTop;
    if (m_segments.empty())
        UseWholeBand();
    return ReflowCode::Laid;
}
