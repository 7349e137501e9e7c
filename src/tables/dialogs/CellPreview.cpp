#include "tables/dialogs/CellPreview.h"

#include "framework/gdi/DC.h"
#include "tables/dialogs/CellPropsEdit.h"
#include "tables/paint/TablePainter.h"

namespace
{
// Which way the stroke of a mark runs from its point; Both centres it there.
enum class Reach
{
    Back,
    Both,
    Forward,
};

void DrawCornerMark(CDC& dc, CPoint at, int size, Reach horizontal, Reach vertical)
{
    const auto startOf = [size](Reach reach) {
        return reach == Reach::Back ? -size : reach == Reach::Both ? -size / 2 : 0;
    };
    const int x = at.x + startOf(horizontal);
    const int y = at.y + startOf(vertical);
    dc.DrawLine(CPoint(x, at.y), CPoint(x + size, at.y));
    dc.DrawLine(CPoint(at.x, y), CPoint(at.x, y + size));
}

void DrawMarks(CDC& dc, const CRect& block, int size, const CCellProps& props)
{
    const CScopedPen pen(dc, PS_SOLID, 1, kLightGray);
    const CPoint middle = block.CenterPoint();
    for (const auto& [x, horizontal] : {std::pair(block.left, Reach::Back), std::pair(block.right, Reach::Forward)})
    {
        DrawCornerMark(dc, CPoint(x, block.top), size, horizontal, Reach::Back);
        DrawCornerMark(dc, CPoint(x, block.bottom), size, horizontal, Reach::Forward);
        if (props.severalRows)
            DrawCornerMark(dc, CPoint(x, middle.y), size, horizontal, Reach::Both);
    }
    if (props.severalColumns)
    {
        DrawCornerMark(dc, CPoint(middle.x, block.top), size, Reach::Both, Reach::Back);
        DrawCornerMark(dc, CPoint(middle.x, block.bottom), size, Reach::Both, Reach::Forward);
    }
}

std::vector<CRect> DivideBlock(const CRect& block, const CCellProps& props)
{
    const int columns = props.severalColumns ? 2 : 1;
    const int rows = props.severalRows ? 2 : 1;
    const auto corner = [&](int column, int row) {
        return CPoint(block.left + block.Width() * column / columns, block.top + block.Height() * row / rows);
    };
    std::vector<CRect> cells;
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
            cells.emplace_back(corner(column, row), corner(column + 1, row + 1));
    }
    return cells;
}

void DrawFill(CDC& dc, const CRect& cell, const CObjectProps& props)
{
    CFillStyle fill;
    fill.SetColor(props.fillColor);
    fill.SetBackColor(props.fillBackColor);
    fill.SetPattern(props.pattern);
    fill.SetType(props.fillType);
    fill.PaintRect(dc, cell);
}

void DrawBorders(CDC& dc, const CRect& block, const CCellProps& props)
{
    const auto draw = [&](CellEdge edge, CPoint from, CPoint to) {
        if (CCellProps::IsBorderSet(props.borders[edge]))
            DrawBorderSegment(dc, nullptr, from, to, props.borders[edge]);
    };
    const CPoint middle = block.CenterPoint();
    draw(CellEdge::Left, block.TopLeft(), CPoint(block.left, block.bottom));
    draw(CellEdge::Top, block.TopLeft(), CPoint(block.right, block.top));
    draw(CellEdge::Right, CPoint(block.right, block.top), block.BottomRight());
    draw(CellEdge::Bottom, CPoint(block.left, block.bottom), block.BottomRight());
    if (props.severalColumns)
        draw(CellEdge::InsideVertical, CPoint(middle.x, block.top), CPoint(middle.x, block.bottom));
    if (props.severalRows)
        draw(CellEdge::InsideHorizontal, CPoint(block.left, middle.y), CPoint(block.right, middle.y));
}

// Grey bars that stand for two paragraphs of text.
void DrawTextBars(CDC& dc, CRect cell, const CRect& margins)
{
    constexpr int kCellMillimetres = 24;
    constexpr int kSteps = 17;
    constexpr int kMinBarHeight = 2;
    // Where each bar starts and ends, in tenths of the width.
    constexpr std::pair<int, int> kBars[] = {{1, 10}, {0, 10}, {0, 8}, {2, 10}, {0, 10}, {0, 10}, {0, 6}};

    const int side = std::min(cell.Width(), cell.Height());
    const auto scaled = [side](int margin) { return margin * side / kCellMillimetres; };
    cell.DeflateRect(scaled(margins.left), scaled(margins.top), scaled(margins.right), scaled(margins.bottom));
    if (cell.IsRectEmpty())
        return;
    int step = 0;
    for (const auto& [start, end] : kBars)
    {
        step += 2;
        const int top = cell.top + cell.Height() * step / kSteps;
        dc.FillSolidRect(CRect(cell.left + cell.Width() * start / 10, top, cell.left + cell.Width() * end / 10,
                               top + std::max(kMinBarHeight, cell.Height() / kSteps)),
                         kGray);
    }
}
} // namespace

void DrawCellPreview(CDC& dc, const CRect& rect, const CCellPropsEdit& edit)
{
    const CCellProps& props = edit.GetProps();
    const CSize inset(rect.Width() / 10, rect.Height() / 10);
    const CRect block = rect.Inflated(-inset.cx, -inset.cy);
    const std::vector<CRect> cells = DivideBlock(block, props);

    dc.FillSolidRect(rect, kWhite);
    DrawMarks(dc, block, std::min(inset.cx, inset.cy) * 2 / 3, props);
    for (const CRect& cell : cells)
        DrawFill(dc, cell, props.fill);
    DrawBorders(dc, block, props);
    for (const CRect& cell : cells)
    {
        DrawTextBars(dc, cell, edit.GetMargins());
        DrawCellDiagonals(dc, nullptr, edit.GetDiagonals(), cell);
    }
}
