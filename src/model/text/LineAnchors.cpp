// The frames that are anchored in a line.

#include "drawing/shape/Shape.h"
#include "layout/flow/LineTraits.h"
#include "layout/measure/Coordinates.h"
#include "layout/measure/LineGeometry.h"
#include "model/page/Page.h"
#include "model/text/LineList.h"
#include "tables/Table.h"

namespace
{
CFrame* GetAnchoredTable(CTavoWordDoc& document, const CCharCell* cell)
{
    CFrame* frame = GetAnchoredFrame(document, cell);
    return frame && frame->IsTable() && frame->GetTable() ? frame : nullptr;
}

// Moves a top edge below the page-positioned, top-and-bottom frame that the line's first cell anchors.
int AvoidFirstAnchor(const CLine& line, int top)
{
    CTavoWordDoc* document = line.GetDocument();
    const CFrame* first = document ? GetAnchoredFrame(*document, line.GetFirstCell()) : nullptr;
    if (!first || first->GetPositionBase() > PositionBase::Margin || first->GetWrapMode() != WrapMode::TopAndBottom)
        return top;
    const CRect taken = line.GetAnchoredFrameRect(*first, {.withMargins = true});
    return top >= taken.top && top < taken.bottom ? taken.bottom : top;
}
} // namespace

bool CLine::HoldsOnlyFloatingAnchors(CTavoWordDoc& document) const
{
    if (!EndsParagraph() && !EndsWithTextLineBreak())
        return false;
    if (GetCellCount() == 1)
        return true;
    return HasFlag(LineFlag::HasAnchors) &&
           std::ranges::all_of(m_cells.GetRange(0, GetCellCount() - 1), [&](const CCharCell& cell) {
               const CFrame* frame = GetAnchoredFrame(document, &cell);
               return cell.IsAnchor() && (!frame || frame->IsFloating());
           });
}

CFrame* CLine::FindTableAnchor(CTavoWordDoc& document, AnchorSearch search)
{
    if (search == AnchorSearch::ByFlags && !IsDirty())
        return nullptr;
    for (int index = 0; index < GetCellCount();)
    {
        CFrame* frame = GetAnchoredFrame(document, &m_cells[index]);
        if (frame && frame->IsTable())
        {
            frame->SetAnchor(this, index);
            return frame;
        }
        if (frame || !m_cells[index].IsAnchor())
        {
            ++index;
            continue;
        }
        m_cells.RemoveAt(index);
        if (std::cmp_less(index, m_cellPositions.size()))
            m_cellPositions.erase(m_cellPositions.begin() + index);
    }
    return nullptr;
}

std::vector<int> CLine::CollectTableAnchors(CTavoWordDoc& document, AnchorSearch search) const
{
    std::vector<int> indexes;
    if (search == AnchorSearch::ByFlags && !IsDirty())
        return indexes;
    for (int index = 0; index < GetCellCount(); ++index)
    {
        if (GetAnchoredTable(document, &m_cells[index]))
            indexes.push_back(index);
    }
    return indexes;
}

bool CLine::HasInlineTableAnchor() const
{
    if (!HasFlag(LineFlag::HasAnchors) || !HasFlag(LineFlag::TableContinuationBits))
        return false;
    CTavoWordDoc* document = GetDocument();
    return document && std::ranges::any_of(m_cells, [&](const CCharCell& cell) {
               const CFrame* table = GetAnchoredTable(*document, &cell);
               return table && table->IsInline();
           });
}

CCharCell* CLine::GetFirstAnchorCell()
{
    for (int index = 0; IsDirty() && index < GetCellCount(); ++index)
    {
        if (m_cells[index].IsAnchor())
            return &m_cells[index];
    }
    return nullptr;
}

CCharCell* CLine::GetLastAnchorCell()
{
    for (int index = GetCellCount() - 1; IsDirty() && index >= 0; --index)
    {
        if (m_cells[index].IsAnchor())
            return &m_cells[index];
    }
    return nullptr;
}

void CLine::MoveTableAnchorToStart(CTavoWordDoc& document, int tableId)
{
    for (CCharCell& cell : m_cells)
    {
        CFrame* table = GetAnchoredTable(document, &cell);
        if (!table)
            continue;
        if (table->GetTable()->GetId() == tableId)
        {
            std::rotate(m_cells.begin(), &cell, &cell + 1);
            table->SetAnchor(this, 0);
        }
        return;
    }
}

std::optional<int> CLine::GetContinuedTableX(CTavoWordDoc& document) const
{
    const CFrame* part = GetAnchoredTable(document, GetFirstCell());
    const CLine* previous = part ? GetPrevInFlow() : nullptr;
    if (!previous || !previous->HasFlag(LineFlag::Laid) || previous->GetFrame() == GetFrame())
        return std::nullopt;
    const CFrame* previousPart = GetAnchoredTable(document, previous->GetLastCell());
    if (!previousPart || previousPart->GetTable()->GetId() != part->GetTable()->GetId())
        return std::nullopt;
    return previous->GetCellPosition(previous->GetCellCount() - 1);
}

CRect CLine::GetAnchoredFrameRect(const CFrame& frame, const AnchoredRectOptions& options) const
{
    CPoint corner = frame.GetOffset();
    if (frame.GetPositionBase() == PositionBase::Paragraph)
        corner = GetParagraphBasedCorner(frame, options.avoidFirstAnchor);
    else if (const CPage* page = GetPage(); page && frame.GetPositionBase() == PositionBase::Margin)
        corner += page->GetColumns().GetMargins().TopLeft();

    CRect rect(corner, frame.GetRect().Size());
    // The shape's text rectangle, inside the frame's own rectangle, stands where that rectangle puts it. Every
    // autoshape can hold text, so the shape carries no flag that says it has a text rectangle.
    if (options.withShapeText && frame.GetShapeType() > 0)
    {
        const CRect& own = frame.GetRect();
        const CRect insets = frame.GetShape()->GetTextRect(CRect(CPoint(), own.Size()));
        rect = UnionRectValues(rect, CRect(own.left + insets.left, own.top + insets.top, own.right - insets.right,
                                           own.bottom - insets.bottom));
    }
    if (options.withMargins)
        rect.InflateRect(frame.GetMargins());
    return rect;
}

CPoint CLine::GetParagraphBasedCorner(const CFrame& frame, bool avoidFirstAnchor) const
{
    const CFrame* textFrame = GetFrame();
    if (!textFrame)
        return frame.GetRect().TopLeft();

    const CRect& area = textFrame->GetRect();
    const CPoint offset = frame.GetOffset();
    const CLine* before = GetParagraphStartInList()->GetPrev();
    const CTavoWordDoc* document = textFrame->GetDocument();
    const int paragraphTop = before ? before->m_y + (document ? GetLineSpacingBelow(*document, *before) : 0) : 0;
    if (textFrame->IsVertical())
        return CPoint(area.right - frame.GetWidth() - paragraphTop - offset.y,
                      area.top + textFrame->GetInsets().top + offset.x);

    CPoint corner(area.left + offset.x, area.top + paragraphTop);
    const bool wouldCoverEarlierText = before && offset.y < 0 && frame.GetWrapMode() == WrapMode::TopAndBottom;
    if (!wouldCoverEarlierText)
        corner.y += offset.y;
    if (avoidFirstAnchor)
        corner.y = AvoidFirstAnchor(*this, corner.y);
    if (frame.GetFloatAlign() == FloatAlign::Left)
        corner.x = area.left;
    else if (frame.GetFloatAlign() == FloatAlign::Right)
        corner.x = area.right - frame.GetWidth();
    // The offset counts from the paragraph's column: a paragraph that text before it pushes into a column further
    // right would carry an object placed over the right of its first column off the paper. It stops at the edge.
    else if (const CPage* page = GetPage(); page && corner.x > 0)
        corner.x = std::max<LONG>(0, std::min<LONG>(corner.x, page->GetPaperWidth() - frame.GetWidth()));
    return corner;
}
