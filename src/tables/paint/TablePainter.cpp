#include "tables/paint/TablePainter.h"

#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawLine.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "layout/render/DrawContext.h"
#include "model/CurrentDocument.h"
#include "model/frame/Frame.h"
#include "model/util/DrawUtilities.h"
#include "tables/Table.h"
#include "tables/TableFrames.h"
#include "tables/paging/TableParts.h"
#include "tables/paint/BorderGeometry.h"

namespace
{
// How far the borders of a cell can reach beyond it, in twips.
constexpr int kBorderReach = 60;
// A solid diagonal of this width is drawn as a band that ends in the cell's corners.
constexpr int kMinBandWidth = 6;

CTavoWordDoc* GetDrawnDocument(const CDrawContext* context)
{
    return context && context->document ? context->document : g_pCurrentDoc;
}

bool ShowsGuideLines(const CDC& dc, const CDrawContext* context)
{
    const CTavoWordDoc* doc = GetDrawnDocument(context);
    const CTavoView* view = doc ? doc->GetView() : nullptr;
    return GetEditorOptions().view.showTransparentLines && view && !dc.IsPrinting() && !view->IsPrinting() &&
           !view->IsPreview();
}

void DrawGuideLine(CDC& dc, CPoint from, CPoint to)
{
    const CScopedPen pen(dc, from.x == to.x || from.y == to.y ? PS_DOT : PS_SOLID, 1, kLightGray);
    const CScopedBkMode gaps(dc, TRANSPARENT);
    dc.DrawLine(from, to);
}

void DrawSegment(CDC& dc, const CDrawContext* context, const CBorderSegment& segment)
{
    const CCellBorder& border = segment.border;
    if (border.color == kNoColor)
    {
        if (ShowsGuideLines(dc, context))
        {
            DrawGuideLine(dc, context ? context->TwipsToDevice(segment.from) : segment.from,
                          context ? context->TwipsToDevice(segment.to) : segment.to);
        }
        return;
    }
    // A coloured line needs no document: the dialogs' previews draw borders without one. Each line starts
    // with no compound ends of its own, so that the corners of one line never carry over to the next.
    if (border.width <= 0)
        return;
    CDrawLine line;
    line.SetPoints(segment.from, segment.to);
    CLineStyle& style = line.GetLine();
    style.SetColor(border.color);
    style.SetWidth(border.width);
    style.SetLineType(border.type);
    style.SetJoinExtensions(segment.fromExtensions, segment.toExtensions);
    line.DrawOnDC(dc, context);
}

// False when the band would be thinner than two pixels.
bool DrawThickDiagonal(CDC& dc, const CDrawContext& context, const CBorderSegment& diagonal, const CRect& cell)
{
    const int halfWidth = context.LengthToDeviceX(diagonal.border.width) / 2;
    if (halfWidth == 0)
        return false;
    const CPoint from = context.TwipsToDevice(diagonal.from);
    const CPoint to = context.TwipsToDevice(diagonal.to);
    const double angle = GetLineAngle(from, to);
    const auto beside = [&](CPoint end, int distance) { return RotatePoint(end, end + CSize(0, distance), angle); };
    const CPoint band[] = {beside(from, -halfWidth), beside(to, -halfWidth), beside(to, halfWidth),
                           beside(from, halfWidth)};

    const CScopedDCState state(dc);
    dc.IntersectClipRect(context.TwipsToDevice(cell));
    const CScopedSelect pen(dc, ::GetStockObject(NULL_PEN));
    const CScopedBrush brush(dc, diagonal.border.color);
    dc.Polygon(band);
    return true;
}

// One side of a cell, in the segments that its neighbours give it.
void DrawCellBorder(CDC& dc, const CDrawContext& context, const CBorderGeometry& geometry, CellEdge side,
                    const CTableCell& cell)
{
    for (const CBorderSegment& segment : geometry.ComputeBorderGeometry(cell, side))
        DrawSegment(dc, &context, segment);
}

// The cells that end above the limit and can show within the area being painted.
std::vector<CTableCell*> CollectDrawnCells(const CDC& dc, const CDrawContext& context, const CTable& table,
                                           int bottomLimit)
{
    RECT clip;
    const bool clipped = ::GetObjectType(dc) != OBJ_METADC && ::GetObjectType(dc) != OBJ_ENHMETADC &&
                         !dc.IsPrinting() && ::GetClipBox(dc, &clip) != ERROR;
    std::vector<CTableCell*> cells;
    for (CTableCell* cell = table.GetFirstCell(); cell && cell->GetTop() < bottomLimit; cell = cell->GetNextInTable())
    {
        const CRect reach = context.TwipsToDevice(cell->GetRect().Inflated(kBorderReach, kBorderReach)).Inflated(1, 1);
        if (cell->GetBottom() <= bottomLimit && (!clipped || reach.Intersects(clip)))
            cells.push_back(cell);
    }
    return cells;
}

void DrawCells(CDC& dc, const CDrawContext& context, const CTable& table, int bottomLimit)
{
    const std::vector<CTableCell*> cells = CollectDrawnCells(dc, context, table, bottomLimit);
    if (cells.empty())
        return;
    for (const CTableCell* cell : cells)
    {
        cell->GetFrame().Draw(dc, context);
        if (cell->GetDiagonals())
            DrawCellDiagonals(dc, &context, *cell->GetDiagonals(), cell->GetRect());
    }
    const CBorderGeometry geometry(table, PixelsToTwips(1, context.dpiX, context.zoomPercent));
    for (const CTableCell* cell : cells)
    {
        for (const CellEdge side : {CellEdge::Left, CellEdge::Top, CellEdge::Right, CellEdge::Bottom})
            DrawCellBorder(dc, context, geometry, side, *cell);
    }
}

// The first part is lent to the page for a moment, so that its header rows lie in the room that the part keeps.
void DrawHeaderRows(CDC& dc, const CDrawContext& context, CTavoWordDoc& doc, CTable& part)
{
    CTable& first = GetFirstTablePart(doc, part);
    if (&first == &part || !part.GetPage())
        return;
    const auto moveFirstPart = [&](CPage* page, CSize by) {
        first.SetFrameRect(first.GetFrameRect() + by);
        OffsetTable(doc, page, first.GetFrame(), by);
    };
    const int bottomLimit = part.GetFrameRect().top + GetHeaderRowsHeight(doc, first);
    const CSize distance = part.GetFrameRect().TopLeft() - first.GetFrameRect().TopLeft();
    const CScopeGuard moveBack([&, page = first.GetPage()] { moveFirstPart(page, -distance); });
    moveFirstPart(part.GetPage(), distance);
    DrawCells(dc, context, first, bottomLimit);
}
} // namespace

void DrawTableBorders(CDC& dc, const CDrawContext& context, CFrame& tableFrame)
{
    CTable* table = tableFrame.GetTable();
    if (!table)
        return;
    DrawCells(dc, context, *table, INT_MAX);
    CTavoWordDoc* doc = GetDrawnDocument(&context);
    if (doc && table->IsInline() && table->GetHeaderRowCount() > 0 && table->GetHeaderSpace() > 0)
        DrawHeaderRows(dc, context, *doc, *table);
}

void DrawBorderSegment(CDC& dc, const CDrawContext* context, CPoint from, CPoint to, const CCellBorder& border)
{
    DrawSegment(dc, context, {from, to, border});
}

void DrawCellDiagonals(CDC& dc, const CDrawContext* context, const CCellDiagonals& diagonals, const CRect& rect)
{
    const auto draw = [&](Diagonal which, CPoint from, CPoint to) {
        if (!diagonals.shown.Has(which))
            return;
        const CBorderSegment diagonal{from, to, diagonals[which]};
        const CCellBorder& line = diagonal.border;
        const bool isBand =
            context && line.type <= LineType::Solid && line.width >= kMinBandWidth && line.color != kNoColor;
        if (!isBand || !DrawThickDiagonal(dc, *context, diagonal, rect))
            DrawSegment(dc, context, diagonal);
    };
    draw(Diagonal::Down, rect.TopLeft(), rect.BottomRight());
    draw(Diagonal::Up, CPoint(rect.right, rect.top), CPoint(rect.left, rect.bottom));
}

void DrawGridPreview(CDC& dc, int rows, int columns, const CRect& rect)
{
    const CScopedPen pen(dc, PS_SOLID, 1, kBlack);
    DrawHollowRect(dc, rect);
    for (int row = 1; row < std::min(rows, rect.Height()); ++row)
    {
        const int y = rect.top + rect.Height() * row / std::min(rows, rect.Height());
        dc.DrawLine(CPoint(rect.left, y), CPoint(rect.right, y));
    }
    for (int column = 1; column < std::min(columns, rect.Width()); ++column)
    {
        const int x = rect.left + rect.Width() * column / std::min(columns, rect.Width());
        dc.DrawLine(CPoint(x, rect.top), CPoint(x, rect.bottom));
    }
}
