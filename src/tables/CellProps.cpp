#include "tables/CellProps.h"

#include "document/EditorOptions.h"
#include "tables/Table.h"
#include "tables/TableFormat.h"

namespace
{
bool HaveState(const CCellProps& props, Flags<CellEdge> edges, BorderState state)
{
    return std::ranges::all_of(kCellEdges,
                               [&](CellEdge edge) { return !edges.Has(edge) || props.states[edge] == state; });
}

bool AreEqualTo(const CCellProps& props, Flags<CellEdge> edges, CellEdge model)
{
    return std::ranges::all_of(
        kCellEdges, [&](CellEdge edge) { return !edges.Has(edge) || props.borders[edge] == props.borders[model]; });
}

// Whether exactly these edges are on, all with one line.
bool ShowsOnly(const CCellProps& props, Flags<CellEdge> edges, CellEdge model)
{
    return HaveState(props, edges, BorderState::On) && HaveState(props, kAllEdges.Without(edges), BorderState::Off) &&
           AreEqualTo(props, edges, model);
}
} // namespace

CCellBorder::CCellBorder() : CCellBorder(kBlack, LineType::Solid, GetEditorOptions().table.defaultCellLineWidth) {}

CCellBorder& CCellBorders::operator[](CellEdge side)
{
    return side == CellEdge::Left ? left : side == CellEdge::Top ? top : side == CellEdge::Right ? right : bottom;
}

const CCellBorder& CCellBorders::operator[](CellEdge side) const
{
    return const_cast<CCellBorders&>(*this)[side];
}

BorderPreset CCellProps::GetPreset() const
{
    if (diagonalsPresent)
        return BorderPreset::Custom;
    if (HaveState(*this, kAllEdges, BorderState::Off))
        return BorderPreset::None;
    if (singleCell)
        return AreEqualTo(*this, kOuterEdges, CellEdge::Top) ? BorderPreset::All : BorderPreset::Custom;
    if (ShowsOnly(*this, kInsideEdges, CellEdge::InsideVertical))
        return BorderPreset::Inside;
    if (ShowsOnly(*this, kOuterEdges, CellEdge::Top))
        return BorderPreset::Box;
    return ShowsOnly(*this, kAllEdges, CellEdge::Top) ? BorderPreset::All : BorderPreset::Custom;
}

CCellBorder CCellProps::GetSampleLine() const
{
    const CCellBorder& right = borders[CellEdge::Right];
    return IsBorderSet(right) && right.type != LineType::None && right.width != 0 ? right : CCellBorder();
}

void CCellProps::ApplyBorder(CellEdge side, CCellBorder& target) const
{
    if (!whichBorders.Has(side))
        return;
    const CCellBorder& source = borders[side];
    if (attributes.Has(BorderAttribute::Width))
        target.width = source.width;
    if (attributes.Has(BorderAttribute::Type))
        target.type = source.type;
    if (attributes.Has(BorderAttribute::Color))
        target.color = source.color;
}

CCellProps InitCellPropsFromFormat(const CTableFormat& format)
{
    CCellProps props;
    props.severalColumns = props.severalRows = true;
    props.margins = format.margins;
    props.marginsSet = props.diagonalsSet = true;
    props.borders = format.borders;
    props.whichBorders = kAllEdges;
    props.attributes = kAllBorderAttributes;
    props.fill = format.fill.value_or(CObjectProps());
    return props;
}

// A side on the outline of the cells takes the outer border, any other the inside one. The first cell of a row is not
// always on the outline: beside a cell merged down from above, its left side is an inside line.
void ApplyTableBorders(CTable& table, const CCellProps& props)
{
    CRect bounds;
    for (const CTableCell& cell : table.Cells())
        bounds |= cell.GetRect();
    for (CTableCell& cell : table.Cells())
    {
        using enum CellEdge;
        CCellBorders& borders = cell.GetBorders();
        props.ApplyBorder(cell.GetLeft() <= bounds.left ? Left : InsideVertical, borders.left);
        props.ApplyBorder(cell.GetTop() <= bounds.top ? Top : InsideHorizontal, borders.top);
        props.ApplyBorder(cell.GetRight() >= bounds.right ? Right : InsideVertical, borders.right);
        props.ApplyBorder(cell.GetBottom() >= bounds.bottom ? Bottom : InsideHorizontal, borders.bottom);
    }
}
