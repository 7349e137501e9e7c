#include "tables/paint/BorderGeometry.h"

#include "tables/Table.h"

// In the rules for compound lines, w is the line's own width and h half the width of the line that crosses it.

namespace
{
using Triple = StrokeExtensions;

bool IsSame(const CCellBorder& own, const CCellBorder* other)
{
    return other && own.type == other->type && own.width == other->width;
}

bool IsTriple(const CCellBorder& border)
{
    return border.type == LineType::Triple;
}

// The thickness of the stroke on the bottom or right of a compound line, and of the one on its top or left.
int GetFarStroke(const CCellBorder& line)
{
    return line.width / (line.type == LineType::Double || line.type == LineType::ThickThin ? 4 : 2);
}

int GetNearStroke(const CCellBorder& line)
{
    return line.width / (line.type == LineType::Double || line.type == LineType::ThinThick ? 4 : 2);
}

int GetHalfWidth(const CCellBorder& first, const CCellBorder* second)
{
    return std::max(first.width, second ? second->width : 0) / 2;
}

// The end of a line whose first stroke meets the crossing line's inner stroke, and the one whose last stroke does.
Triple TurnFirstStrokeInwards(const CCellBorder& own, int h)
{
    const int w = own.width;
    return IsTriple(own) ? Triple{h - w / 6, -w / 6, -h} : Triple{h - GetFarStroke(own), -h, 0};
}

Triple TurnLastStrokeInwards(const CCellBorder& own, int h)
{
    const int w = own.width;
    return IsTriple(own) ? Triple{-h, -w / 6, h - w / 6} : Triple{-h, h - GetFarStroke(own), 0};
}

// The top end of a vertical line that turns to the right, and the right end of a horizontal one that turns down.
Triple TurnRightAtTop(const CCellBorder& own, int h)
{
    return IsTriple(own) ? Triple{-h, own.width / 6, h} : Triple{-h, h, 0};
}

Triple TurnDownAtRight(const CCellBorder& own, int h)
{
    const int w = own.width;
    return IsTriple(own) ? Triple{h, w / 6, w / 6 - h} : Triple{h, GetNearStroke(own) - h, 0};
}

Triple GetLeftSideTop(const CCellBorder& own, const CCellBorder& crossing, const CCellBorder* continuation)
{
    const int h = crossing.width / 2;
    if (!IsSame(own, &crossing))
        return {h, h, h};
    if (IsSame(own, continuation))
        return IsTriple(own) ? Triple{0, 0, h} : Triple{0, h, 0};
    return TurnRightAtTop(own, h);
}

Triple GetLeftSideBottom(const CCellBorder& own, const CCellBorder& crossing, const CCellBorder* continuation)
{
    const int h = crossing.width / 2;
    if (!IsSame(own, &crossing))
        return {-h, -h, -h};
    if (IsSame(own, continuation))
        return IsTriple(own) ? Triple{0, 0, -h} : Triple{0, -h, 0};
    return TurnFirstStrokeInwards(own, h);
}

Triple GetRightSideTop(const CCellBorder& own, const CCellBorder& onLeft, const CCellBorder* onRight)
{
    const int w = own.width;
    const int h = GetHalfWidth(onLeft, onRight);
    if (!IsSame(own, &onLeft))
        return IsSame(own, onRight) ? TurnRightAtTop(own, h) : Triple{h, h, h};
    if (IsSame(own, onRight))
        return IsTriple(own) ? Triple{h, w / 6, h} : Triple{h, h, 0};
    return IsTriple(own) ? Triple{w / 2, 0, w / 6 - w / 2} : Triple{w / 2, MulDiv(-w / 2, 3, 4), 0};
}

Triple GetRightSideBottom(const CCellBorder& own, const CCellBorder& onLeft, const CCellBorder* onRight)
{
    const int w = own.width;
    const int h = GetHalfWidth(onLeft, onRight);
    if (!IsSame(own, &onLeft))
        return IsSame(own, onRight) ? TurnFirstStrokeInwards(own, h) : Triple{-h, -h, -h};
    if (IsSame(own, onRight))
        return IsTriple(own) ? Triple{-h, -w / 6, -h} : Triple{-h, -h, 0};
    return IsTriple(own) ? Triple{-w / 2, 0, w / 2 - w / 6} : Triple{-w / 2, w / 2 - GetFarStroke(own), 0};
}

Triple GetBottomSideLeft(const CCellBorder& own, const CCellBorder& above, const CCellBorder* below)
{
    const int w = own.width;
    const int h = GetHalfWidth(above, below);
    if (!IsSame(own, &above))
        return IsSame(own, below) ? TurnLastStrokeInwards(own, h) : Triple{-h, -h, -h};
    if (!IsSame(own, below))
        return TurnFirstStrokeInwards(own, h);
    const int inner = h - GetFarStroke(own);
    return IsTriple(own) ? Triple{h - w / 6, -w / 6, h - w / 6} : Triple{inner, inner, 0};
}

Triple GetBottomSideRight(const CCellBorder& own, const CCellBorder& above, const CCellBorder* below, bool atTableEdge)
{
    const int w = own.width;
    const int h = GetHalfWidth(above, below);
    const int inner = (IsTriple(own) ? w / 6 : GetNearStroke(own)) - h;
    if (!IsSame(own, &above))
        return IsSame(own, below) ? TurnDownAtRight(own, h) : Triple{};
    if (!IsSame(own, below))
        return IsTriple(own) ? Triple{inner, w / 6, h} : Triple{inner, h, 0};
    return IsTriple(own) ? Triple{inner, atTableEdge ? w / 6 : -w / 6, inner} : Triple{inner, inner, 0};
}

// Of cells in a line, sorted along it, those that overlap a stretch.
std::span<const CTableCell* const> FindOverlapping(const std::vector<const CTableCell*>& cells, int from, int to,
                                                   int (CTableCell::*start)() const, int (CTableCell::*end)() const)
{
    const auto first =
        std::ranges::partition_point(cells, [&](const CTableCell* cell) { return (cell->*end)() <= from; });
    const auto last = std::find_if(first, cells.end(), [&](const CTableCell* cell) { return (cell->*start)() >= to; });
    return {first, last};
}
} // namespace

const CCellBorder& ChooseFacingBorder(const CCellBorder& own, const CCellBorder& facing)
{
    const bool isWeakerTie = IsSame(own, &facing) && ((own.color == kBlack && facing.color != kBlack) ||
                                                      (own.color == kNoColor && facing.color == kBlack));
    return facing.width > own.width || isWeakerTie ? facing : own;
}

CBorderGeometry::CBorderGeometry(const CTable& table, int pixel) : m_tableRect(table.GetFrameRect()), m_pixel(pixel)
{
    m_tableRect.top += table.GetHeaderSpace();
    for (const CTableCell& cell : table.Cells())
    {
        m_byLeft[cell.GetLeft()].push_back(&cell);
        m_byTop[cell.GetTop()].push_back(&cell);
    }
}

std::vector<CBorderSegment> CBorderGeometry::ComputeBorderGeometry(const CTableCell& cell, CellEdge side) const
{
    if (side == CellEdge::Right)
        return GetRightSide(cell);
    if (side == CellEdge::Bottom)
        return GetBottomSide(cell);
    if (side == CellEdge::Left && cell.GetLeft() == m_tableRect.left)
        return {GetLeftSide(cell)};
    if (side == CellEdge::Top && cell.GetTop() == m_tableRect.top)
        return {GetTopSide(cell)};
    return {};
}

CBorderGeometry::Neighbours CBorderGeometry::GetCellsRightOf(const CTableCell& cell) const
{
    const auto found = m_byLeft.find(cell.GetRight());
    if (found == m_byLeft.end())
        return {};
    return FindOverlapping(found->second, cell.GetTop(), cell.GetBottom(), &CTableCell::GetTop, &CTableCell::GetBottom);
}

CBorderGeometry::Neighbours CBorderGeometry::GetCellsBelow(const CTableCell& cell) const
{
    const auto found = m_byTop.find(cell.GetBottom());
    if (found == m_byTop.end())
        return {};
    return FindOverlapping(found->second, cell.GetLeft(), cell.GetRight(), &CTableCell::GetLeft, &CTableCell::GetRight);
}

const CTableCell* CBorderGeometry::FindCellAbove(const CTableCell& cell) const
{
    const Neighbours above = FindOverlapping(m_byLeft.at(cell.GetLeft()), cell.GetTop() - 1, cell.GetTop(),
                                             &CTableCell::GetTop, &CTableCell::GetBottom);
    return above.empty() ? nullptr : above.front();
}

CBorderSegment CBorderGeometry::GetLeftSide(const CTableCell& cell) const
{
    const CCellBorder& own = cell.GetBorders().left;
    const CTableCell* above = FindCellAbove(cell);
    const Neighbours below = GetCellsBelow(cell);
    const CCellBorder& top = above ? above->GetBorders().bottom : cell.GetBorders().top;
    const CCellBorder& bottom = cell.GetBorders().bottom;
    const CCellBorder* goesOnAbove = above ? &above->GetBorders().left : nullptr;
    const CCellBorder* goesOnBelow = below.empty() ? nullptr : &below.front()->GetBorders().left;

    CBorderSegment segment{cell.GetRect().TopLeft(), CPoint(cell.GetLeft(), cell.GetBottom()), own};
    if (IsCompoundLineType(own.type) && IsWide(own))
    {
        segment.fromExtensions = IsWide(top) ? GetLeftSideTop(own, top, goesOnAbove) : Triple{};
        segment.toExtensions = IsWide(bottom) ? GetLeftSideBottom(own, bottom, goesOnBelow) : Triple{};
        return segment;
    }
    if (IsWide(top) && (!goesOnAbove || top.width >= own.width))
        segment.from.y += top.width / 2;
    if (IsWide(bottom) && (!goesOnBelow || bottom.type != own.type))
        segment.to.y -= bottom.width / 2;
    return segment;
}

CBorderSegment CBorderGeometry::GetTopSide(const CTableCell& cell) const
{
    const auto& [left, own, right, bottom] = cell.GetBorders();
    const int leftHalf = left.width / 2;
    const int rightHalf = right.width / 2;
    CBorderSegment segment{cell.GetRect().TopLeft(), CPoint(cell.GetRight(), cell.GetTop()), own};
    if (IsCompoundLineType(own.type))
    {
        segment.fromExtensions =
            IsSame(own, &left) ? TurnLastStrokeInwards(own, leftHalf) : Triple{-leftHalf, -leftHalf, -leftHalf};
        segment.toExtensions =
            IsSame(own, &right) ? TurnDownAtRight(own, rightHalf) : Triple{rightHalf, rightHalf, rightHalf};
        return segment;
    }
    if (IsWide(left) || IsWide(own))
    {
        const CTableCell* previous = cell.GetPrev();
        if (cell.GetLeft() == m_tableRect.left || IsSame(own, &left))
            segment.from.x -= leftHalf;
        else if (previous && previous->GetRight() == cell.GetLeft() && IsSame(left, &previous->GetBorders().top))
            segment.from.x += leftHalf;
    }
    if ((IsWide(right) || IsWide(own)) && (cell.GetRight() == m_tableRect.right || IsSame(own, &right)))
        segment.to.x += rightHalf;
    return segment;
}

std::vector<CBorderSegment> CBorderGeometry::GetRightSide(const CTableCell& cell) const
{
    const CCellBorders& borders = cell.GetBorders();
    const Neighbours neighbours = GetCellsRightOf(cell);
    std::vector<CBorderSegment> segments;
    CPoint from(cell.GetRight(), cell.GetTop());
    for (const CTableCell* neighbour : neighbours)
    {
        const CPoint to(from.x, std::min(cell.GetBottom(), neighbour->GetBottom()));
        segments.push_back(
            {std::exchange(from, to), to, ChooseFacingBorder(borders.right, neighbour->GetBorders().left)});
    }
    // Only the stretch that no neighbour faces is left to the cell's own border. Drawn over the whole side, it would
    // cover the stretches where a neighbour's wider border has won.
    if (segments.empty() || from.y < cell.GetBottom())
        segments.push_back({from, cell.GetRect().BottomRight(), borders.right});

    if (IsCompoundLineType(borders.right.type) && IsWide(borders.right))
    {
        segments.front().fromExtensions = GetRightSideTop(
            borders.right, borders.top, neighbours.empty() ? nullptr : &neighbours.front()->GetBorders().top);
        segments.back().toExtensions = GetRightSideBottom(
            borders.right, borders.bottom, neighbours.empty() ? nullptr : &neighbours.back()->GetBorders().bottom);
    }
    return segments;
}

std::vector<CBorderSegment> CBorderGeometry::GetBottomSide(const CTableCell& cell) const
{
    const CCellBorders& borders = cell.GetBorders();
    const Neighbours neighbours = GetCellsBelow(cell);
    std::vector<CBorderSegment> segments;
    CPoint from(cell.GetLeft(), cell.GetBottom());
    for (const CTableCell* neighbour : neighbours)
    {
        const CPoint to(std::min(cell.GetRight(), neighbour->GetRight()), from.y);
        segments.push_back(
            {std::exchange(from, to), to, ChooseFacingBorder(borders.bottom, neighbour->GetBorders().top)});
    }
    // As on the right side, the cell's own border covers only the stretch that no cell below faces.
    if (segments.empty() || from.x < cell.GetRight())
        segments.push_back({from, cell.GetRect().BottomRight(), borders.bottom});

    if (IsCompoundLineType(borders.bottom.type) && IsWide(borders.bottom))
    {
        const bool goesOnAtLeft = !neighbours.empty() && neighbours.front()->GetLeft() == cell.GetLeft();
        const bool goesOnAtRight = !neighbours.empty() && neighbours.back()->GetRight() == cell.GetRight();
        segments.front().fromExtensions = GetBottomSideLeft(
            borders.bottom, borders.left, goesOnAtLeft ? &neighbours.front()->GetBorders().left : nullptr);
        segments.back().toExtensions = GetBottomSideRight(
            borders.bottom, borders.right, goesOnAtRight ? &neighbours.back()->GetBorders().right : nullptr,
            cell.GetRight() == m_tableRect.right);
    }
    return segments;
}
