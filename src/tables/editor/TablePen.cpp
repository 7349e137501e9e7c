// The Draw Table and Eraser tools.

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TableRecords.h"
#include "engine/EditState.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/Coordinates.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/editor/TableEdit.h"
#include "tables/paging/TableParts.h"

namespace
{
// A pen stroke this near to a side moves onto it, and a line this near to a side is that side. Twips.
constexpr int kSnapDistance = 50;
constexpr int kSideDistance = 60;

// Vertical strokes are worked out as if they were horizontal: `Turn` exchanges x and y for them, both ways.
struct StrokeAxis
{
    explicit StrokeAxis(StrokeKind kind) : vertical(kind == StrokeKind::Vertical) {}

    CPoint Turn(CPoint point) const { return vertical ? CPoint(point.y, point.x) : point; }
    CRect Turn(const CRect& rect) const { return CRect(Turn(rect.TopLeft()), Turn(rect.BottomRight())); }
    CellEdge GetNearSide() const { return vertical ? CellEdge::Left : CellEdge::Top; }
    CellEdge GetFarSide() const { return vertical ? CellEdge::Right : CellEdge::Bottom; }

    bool vertical;
};

// Where a line stroke meets one cell.
enum class Contact
{
    NearSide,
    FarSide,
    Across,
};

struct TouchedCell
{
    CTableCell* cell; // its first piece
    Contact contact;
    int distance; // of the line from the near side of the whole cell
};

// Of the two sides across the stroke's axis, the nearer to y; a tie goes to the lower (or right) side.
int SnapToNearestSide(const CRect& turnedCell, int y)
{
    return y - turnedCell.top < turnedCell.bottom - y ? turnedCell.top : turnedCell.bottom;
}

void SnapLine(CTablePenStroke& stroke, const CRect& startCell, const CRect& endCell)
{
    const StrokeAxis axis(stroke.kind);
    const CRect span = axis.Turn(UnionRectValues(startCell, endCell));
    int y = axis.Turn(stroke.start).y;
    const int side = SnapToNearestSide(axis.Turn(startCell), y);
    if (stroke.IsEraser() || std::abs(y - side) < kSnapDistance)
    {
        y = side;
        stroke.mode = stroke.IsEraser() ? StrokeMode::Eraser : StrokeMode::PenOnBorder;
    }
    stroke.start = axis.Turn(CPoint(span.left, y));
    stroke.end = axis.Turn(CPoint(span.right, y));
}

// Collected while the table is still broken as the user saw it.
std::vector<TouchedCell> CollectTouchedCells(CTavoWordDoc& doc, const CTable& part, const CTablePenStroke& stroke)
{
    const StrokeAxis axis(stroke.kind);
    const CRect line = axis.Turn(CRect(stroke.start, stroke.end));
    const int reach = stroke.IsEraser() ? 0 : kSideDistance;
    std::vector<TouchedCell> touched;
    for (CTableCell& cell : part.Cells())
    {
        const CRect rect = axis.Turn(cell.GetRect());
        if (rect.left < line.left || rect.right > line.right || line.top < rect.top - reach ||
            line.top > rect.bottom + reach)
            continue;
        const Contact contact = line.top <= rect.top + reach      ? Contact::NearSide
                                : line.top >= rect.bottom - reach ? Contact::FarSide
                                                                  : Contact::Across;
        int distance = line.top - rect.top;
        for (const CTableCell* piece = &cell; !axis.vertical && (piece = GetPrevCellPiece(doc, *piece));)
            distance += piece->GetHeight();
        touched.push_back({&GetFirstCellPiece(doc, cell), contact, distance});
    }
    return touched;
}

// The cell beyond a side that shares all of that side, and no more.
CTableCell* FindMatchingNeighbour(const CTableCell& cell, const StrokeAxis& axis, Contact side)
{
    const CRect own = axis.Turn(cell.GetRect());
    const CPoint beyond(own.left, side == Contact::NearSide ? own.top - 1 : own.bottom);
    CTableCell* neighbour = cell.GetTable()->HitTest(axis.Turn(beyond));
    const CRect other = neighbour ? axis.Turn(neighbour->GetRect()) : CRect();
    return other.left == own.left && other.right == own.right ? neighbour : nullptr;
}

void SetBorderPair(CTableCell& cell, const StrokeAxis& axis, Contact side)
{
    const bool isNear = side == Contact::NearSide;
    cell.GetBorders()[isNear ? axis.GetNearSide() : axis.GetFarSide()] = GetTablePenLine();
    if (CTableCell* neighbour = FindMatchingNeighbour(cell, axis, side))
        neighbour->GetBorders()[isNear ? axis.GetFarSide() : axis.GetNearSide()] = GetTablePenLine();
}

// The first line that reaches below the stroke, `cut` below the cell's top, stays; those after it move to the lower
// cell. The cell still has its whole height.
void MoveTextBelow(CTableEdit& edit, CTableCell& upper, CTableCell& lower, int cut)
{
    // The search reads the lines' positions, which an edit may have left unplaced or stale.
    ReflowFrameLines(edit.GetDocument(), upper.GetFrame());
    CLine* last = upper.GetLines().GetHead();
    while (last && last->GetY() < cut)
        last = last->GetNext();
    if (!last || !last->GetNext())
        return;
    edit.SaveText(upper);
    edit.SaveText(lower);
    lower.GetLines().RemoveAll();
    for (CLine& line : CLinkedRange<CLine>(last->GetNext()))
        lower.GetLines().AddTail(line.Unlink())->MarkForLayout();
    lower.GetLines().GetHead()->SetFlag(LineFlag::ParagraphStart);

    // Every paragraph of a cell ends with its own mark, also one whose text ends with a field's closing marker: a
    // line flagged as a paragraph's end without the mark would leave the field's text open to the next paragraph.
    if (const CCharCell* end = last->GetLastCell(); !end || !end->IsParagraphEnd())
        last->GetCells().AppendCell(MakeCharCell(kParagraphEndCode, end ? end->formatIndex : 0, CellKind::Character));
    last->SetFlag(LineFlag::ParagraphEnd | LineFlag::NeedsLayout);
    FollowCaretLine(edit.GetDocument());
}

void SplitCellAt(CTableEdit& edit, CTableCell& cell, const StrokeAxis& axis, int position)
{
    const CRect whole = axis.Turn(cell.GetRect());
    if (position <= whole.top + kSideDistance || position >= whole.bottom - kSideDistance)
        return;
    CTableCell& added = edit.AddCell(cell, axis.Turn(CRect(whole.left, position, whole.right, whole.bottom)));
    if (!axis.vertical)
        MoveTextBelow(edit, cell, added, position - whole.top);
    edit.PlaceCell(cell, axis.Turn(CRect(whole.left, whole.top, whole.right, position)));
    if (axis.vertical)
        return;
    cell.SetSetHeight(cell.GetHeight());
    added.SetSetHeight(added.GetHeight());
}

void DrawLine(CTableEdit& edit, std::span<const TouchedCell> touched, const StrokeAxis& axis)
{
    // Joining the parts may have changed the heights of cut cells; all cells are split on one line all the same.
    std::optional<int> position;
    for (const auto& [cell, contact, distance] : touched)
    {
        if (contact != Contact::Across)
        {
            SetBorderPair(*cell, axis, contact);
            continue;
        }
        if (!position)
            position = axis.Turn(cell->GetRect()).top + distance;
        SplitCellAt(edit, *cell, axis, *position);
    }
}

void MergeCells(CTableEdit& edit, CTableCell& keeping, CTableCell& absorbed, const StrokeAxis& axis)
{
    const CRect both = UnionRectValues(keeping.GetRect(), absorbed.GetRect());
    keeping.GetBorders()[axis.GetFarSide()] = absorbed.GetBorders()[axis.GetFarSide()];
    edit.AppendText(keeping, absorbed);
    edit.RemoveCell(absorbed);
    edit.PlaceCell(keeping, both);
}

void EraseLine(CTableEdit& edit, std::span<const TouchedCell> touched, const StrokeAxis& axis)
{
    // The stroke touches the cells on both its sides, and each pair is merged once.
    std::vector<std::pair<CTableCell*, CTableCell*>> pairs;
    std::unordered_set<const CTableCell*> paired;
    for (const auto& [cell, contact, distance] : touched)
    {
        if (contact == Contact::Across || paired.contains(cell))
            continue;
        const bool isNear = contact == Contact::NearSide;
        CTableCell* neighbour = FindMatchingNeighbour(*cell, axis, contact);
        if (neighbour && paired.insert(neighbour).second && paired.insert(cell).second)
            pairs.emplace_back(isNear ? neighbour : cell, isNear ? cell : neighbour);
        // Also the first or last cell of a row whose side lies inside the table, beside a cell that spans from
        // another row, loses its border there: kept, it would draw the very line that was erased.
        else
            cell->GetBorders()[isNear ? axis.GetNearSide() : axis.GetFarSide()].width = 0;
    }
    for (const auto& [keeping, absorbed] : pairs)
        MergeCells(edit, *keeping, *absorbed, axis);
}

void ApplyDiagonal(CTableCell& cell, const CTablePenStroke& stroke)
{
    const Diagonal which = stroke.kind == StrokeKind::DownDiagonal ? Diagonal::Down : Diagonal::Up;
    // Erasing one of two diagonals resets only that one: the other keeps the colour, type and width the user gave
    // it, since the stroke did not touch it.
    CCellDiagonals diagonals = cell.GetDiagonals().value_or(CCellDiagonals());
    diagonals[which] = stroke.IsEraser() ? CCellBorder() : GetTablePenLine();
    diagonals.shown.Set(which, !stroke.IsEraser());
    cell.SetDiagonals(diagonals);
}

std::unique_ptr<CUndoTableErase> CaptureErase(CCmdEngine& engine)
{
    return CUndoManager::CaptureTableErase(engine);
}
} // namespace

StrokeKind ClassifyStroke(const CTableCell& cell, CSize extent, StrokeMode mode)
{
    // The slope of the stroke, in a cell that is taken as square.
    constexpr double kFlat = 0.2;
    constexpr double kLeastDiagonal = 0.8;
    constexpr double kMostDiagonal = 1.2;
    constexpr double kSteep = 5;

    const double dx = extent.cx;
    const double dy = extent.cy;
    if (2 * (dx * dx + dy * dy) <= std::min(cell.GetWidth(), cell.GetHeight()))
        return StrokeKind::None;
    if (extent.cx == 0)
        return StrokeKind::Vertical;
    if (cell.GetHeight() == 0)
        return extent.cy == 0 ? StrokeKind::Horizontal : StrokeKind::None;

    const double slope = cell.GetWidth() * dy / (cell.GetHeight() * dx);
    const double steepness = std::abs(slope);
    if (steepness <= kLeastDiagonal || steepness >= kMostDiagonal)
        return steepness < kFlat    ? StrokeKind::Horizontal
               : steepness > kSteep ? StrokeKind::Vertical
                                    : StrokeKind::None;
    const Diagonal which = slope > 0 ? Diagonal::Down : Diagonal::Up;
    if (mode == StrokeMode::Eraser && !(cell.GetDiagonals() && cell.GetDiagonals()->shown.Has(which)))
        return StrokeKind::None;
    return which == Diagonal::Down ? StrokeKind::DownDiagonal : StrokeKind::UpDiagonal;
}

CCellBorder GetTablePenLine()
{
    return {g_crTablePenColour, ClampLineType(static_cast<LineType>(g_nTablePenStyle)), g_nTablePenWidth};
}

void SetCellBordersFromPen(CTableCell& cell)
{
    const CCellBorder line = GetTablePenLine();
    cell.GetBorders() = {line, line, line, line};
}

bool CTable::SnapStroke(CTablePenStroke& stroke) const
{
    if (!stroke.IsEraser())
        stroke.mode = StrokeMode::Pen;
    const CTableCell* cell = stroke.startCell;
    const bool startsInCell = cell && cell->GetRect().PtInRect(stroke.start);
    stroke.kind = startsInCell ? ClassifyStroke(*cell, stroke.end - stroke.start, stroke.mode) : StrokeKind::None;
    // A line has to end in a cell to be snapped. One that leaves the table would be drawn from its loose end points:
    // it would pass by the cell it starts in and cut only the cells wholly beyond, so it draws nothing.
    const CTableCell* endCell = HitTest(stroke.end);
    if (!endCell || (stroke.IsDiagonal() && endCell != cell))
        stroke.kind = StrokeKind::None;
    if (stroke.kind == StrokeKind::None)
        return false;

    const CRect& rect = cell->GetRect();
    if (stroke.IsDiagonal())
    {
        const bool down = stroke.kind == StrokeKind::DownDiagonal;
        stroke.start = CPoint(rect.left, down ? rect.top : rect.bottom);
        stroke.end = CPoint(rect.right, down ? rect.bottom : rect.top);
    }
    else
    {
        SnapLine(stroke, rect, endCell->GetRect());
    }
    return true;
}

void CTable::ApplyStroke(CTavoWordDoc& doc, const CTablePenStroke& stroke)
{
    CTableEditor& editor = doc.GetTableEditor();
    if (stroke.kind == StrokeKind::None || !stroke.startCell || !editor.SetCurrentTable(GetFrame()))
        return;
    CTableCell& startCell = GetFirstCellPiece(doc, *stroke.startCell);
    const std::vector<TouchedCell> touched =
        stroke.IsDiagonal() ? std::vector<TouchedCell>() : CollectTouchedCells(doc, *this, stroke);
    // A protected cell is neither split, merged nor given other borders, nor is a cell in a protected table.
    const auto isProtected = [](const TouchedCell& each) { return each.cell->GetFrame().IsProtected(); };
    if (GetFrame().IsProtected() || startCell.GetFrame().IsProtected() || std::ranges::any_of(touched, isProtected))
        return;

    // From here on this part may be gone.
    CTableEdit edit = stroke.IsEraser() || stroke.IsDiagonal()
                          ? CTableEdit(editor, UndoAction::TableErase, CaptureErase)
                          : CTableEdit(editor, UndoAction::TableDraw, CUndoManager::CaptureTableDraw);
    if (stroke.IsDiagonal())
        ApplyDiagonal(startCell, stroke);
    else if (stroke.IsEraser())
        EraseLine(edit, touched, StrokeAxis(stroke.kind));
    else
        DrawLine(edit, touched, StrokeAxis(stroke.kind));
    edit.Commit();
}
