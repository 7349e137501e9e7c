// Moving the borders between rows and columns: by mouse, by key and by giving a cell a size.

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TableRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/gdi/DC.h"
#include "layout/LayoutState.h"
#include "layout/measure/LineGeometry.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/RowHeightFixer.h"
#include "tables/editor/EdgeSpans.h"
#include "tables/editor/TableEdit.h"
#include "tables/paging/TableParts.h"

namespace
{
constexpr int kMinDraggedWidth = 100;
constexpr int kMinDraggedHeight = 60;
constexpr int kKeyStep = 57; // a millimetre
constexpr COLORREF kWholeLineTracker = RGB(255, 255, 0);
constexpr COLORREF kPartialLineTracker = RGB(0, 128, 255);

// How far a column line may go to the left (negative) and to the right.
struct Leeway
{
    int left = 0;
    int right = 0;
};

int GetRoomToGive(const CTableEditor& editor, const CTableCell& cell)
{
    return std::max(0, editor.GetCellFreeWidth(cell) - kMinDraggedWidth);
}

int GetRoomToTake(const CTableEditor& editor, const CTableCell& cell)
{
    return std::max(0, std::min(editor.GetCellFreeWidth(cell), cell.GetWidth() - kMinDraggedWidth));
}

// The lower limit of a move of the cell's right side, as a distance from it.
int GetBorderDragMin(const CTableEditor& editor, const CTableCell& moved, BorderScope scope)
{
    const int x = moved.GetRectInTable().right;
    int room = moved.GetWidth();
    for (const CTableCell* cell : GetAllTableCells(editor.GetDocument(), *moved.GetTable()))
    {
        const CRect rect = cell->GetRectInTable();
        if (scope == BorderScope::LineOnly && rect.right == x)
            room = std::min(room, GetRoomToTake(editor, *cell));
        else if (scope != BorderScope::LineOnly && rect.left < x && x <= rect.right)
            room = std::min(room, rect.Width() - kMinColumnWidth);
    }
    return -std::max(room, 0);
}

// Moving the line alone takes room from every cell that starts on it. Moving what lies right of it too takes room
// from the neighbour that touches the moved cell, or, when there is none, from the first cell on the line in a
// following row.
int GetBorderDragMax(const CTableEditor& editor, const CTableCell& moved, BorderScope scope)
{
    const int x = moved.GetRectInTable().right;
    if (scope != BorderScope::LineOnly)
    {
        if (const CTableCell* next = moved.GetNext(); next && next->GetRectInTable().left == x)
            return std::max(next->GetWidth() - kMinDraggedWidth, 0);
    }
    std::optional<int> room;
    bool pastMovedRow = false;
    for (const CTableCell* cell : GetAllTableCells(editor.GetDocument(), *moved.GetTable()))
    {
        if (scope != BorderScope::LineOnly)
        {
            const bool inMovedRow = cell->GetRow() == moved.GetRow();
            pastMovedRow = pastMovedRow || inMovedRow;
            if (!pastMovedRow || inMovedRow)
                continue;
        }
        if (cell->GetRectInTable().left != x)
            continue;
        if (scope != BorderScope::LineOnly)
            return std::max(cell->GetWidth() - kMinColumnWidth, 0);
        room = std::min(room.value_or(INT_MAX), GetRoomToGive(editor, *cell));
    }
    return std::max(room.value_or(0), 0);
}

// A pair move may take the neighbour's whole free width once that is more than the least a dragged cell keeps. It
// leaves the neighbour that least as well, so that a cell without margins is never squeezed to nothing.
int GetPairRoomToGive(const CTableEditor& editor, const CTableCell& next)
{
    const int free = editor.GetCellFreeWidth(next);
    return free > kMinDraggedWidth ? std::min(free, next.GetWidth() - kMinDraggedWidth) : 0;
}

int GetRoomRightOfTable(CTavoWordDoc& doc, const CTable& part)
{
    int limit = part.GetPage() ? part.GetPage()->GetPaperWidth() : 0;
    if (const CTableCell* around = GetContainingCell(doc, part))
        limit = around->GetRight() - around->GetFrame().GetInsets().right;
    return std::max<int>(0, limit - part.GetFrameRect().right);
}

// Nothing when the border cannot be moved in that way. A Shift move (the cells right of the border travel with it)
// has no meaning for a border inside the selection or between a pair of cells, where only the two sides of the
// border change, and none at the table's right edge unless the whole line moves: such a press starts no drag
// rather than a drag of another kind than the one asked for.
std::optional<Leeway> GetColumnLeeway(const CTableEditor& editor, const CTableCell& cell, BorderMove move)
{
    const CTable& part = *cell.GetTable();
    const bool isTableEdge = cell.GetRight() == part.GetFrameRect().right;
    if (move.reach != BorderReach::AllRows && (isTableEdge || move.scope == BorderScope::Shift))
        return std::nullopt;
    if (move.scope == BorderScope::Scale && isTableEdge)
        return std::nullopt;
    // A pair of cells is never scaled. A move within the selection that scales takes the whole line, and so the
    // limits of one.
    if (move.reach == BorderReach::CellPair && move.scope == BorderScope::Scale)
        return std::nullopt;
    if (move.reach == BorderReach::CellPair)
        return Leeway{-GetRoomToTake(editor, cell), cell.GetNext() ? GetPairRoomToGive(editor, *cell.GetNext()) : 0};
    return Leeway{GetBorderDragMin(editor, cell, move.scope), isTableEdge
                                                                  ? GetRoomRightOfTable(editor.GetDocument(), part)
                                                                  : GetBorderDragMax(editor, cell, move.scope)};
}

// The share of a change at x that falls to an edge between x and the table's right edge, which stays.
int ProportionalShift(int tableRight, int x, int edge, int change)
{
    return x == tableRight ? 0 : static_cast<int>(int64_t{tableRight - edge} * change / (tableRight - x));
}

EdgeMap GetColumnMap(BorderScope scope, int tableRight, int x, int change)
{
    return [=](int edge) {
        if (edge < x || (edge > x && scope == BorderScope::LineOnly))
            return edge;
        return edge + (scope == BorderScope::Scale ? ProportionalShift(tableRight, x, edge, change) : change);
    };
}

// The side of a cell that lies within a pixel of the page position x, or else x. Any cell's side counts, the moved
// cell's own included: an edge just outside the pointer's cell lines up as well, and a drag of less than a pixel
// leaves the edge where it was.
int SnapToCellEdge(CTavoWordDoc& doc, const CTableCell& moved, int x)
{
    const CCmdEngine& engine = doc.GetEngine();
    const int origin = moved.GetTable()->GetFrameRect().left;
    const int wanted = x - origin;
    std::optional<int> nearest;
    for (const CTableCell* cell : GetAllTableCells(doc, *moved.GetTable()))
    {
        const CRect rect = cell->GetRectInTable();
        for (const int edge : {rect.left, rect.right})
        {
            const bool isNear = std::abs(engine.TwipsToPixelsX(edge) - engine.TwipsToPixelsX(wanted)) <= 1;
            if (isNear && edge != 0 && (!nearest || std::abs(edge - wanted) < std::abs(*nearest - wanted)))
                nearest = edge;
        }
    }
    return origin + nearest.value_or(wanted);
}

// The cells on both sides of the stretches of a column line that lie beside the chosen cells. None when a cell reaches
// beyond such a stretch, since the table would then tear.
std::vector<CTableCell*> CollectCellsOnLine(CTavoWordDoc& doc, CTableCell& moved,
                                            const std::function<bool(const CTableCell&)>& isChosen)
{
    const int x = moved.GetRectInTable().right;
    std::vector<StackedCell> onLine = StackTableCells(doc, *moved.GetTable());
    std::erase_if(onLine, [x](const StackedCell& each) { return each.rect.left != x && each.rect.right != x; });
    CEdgeSpans stretches;
    for (const auto& [cell, rect] : onLine)
    {
        if (isChosen(*cell))
            stretches.Add(x, rect.top, rect.bottom);
    }
    std::vector<CTableCell*> cells;
    for (const auto& [cell, rect] : onLine)
    {
        if (stretches.Covers(x, rect.top, rect.bottom))
            cells.push_back(cell);
        else if (stretches.Overlaps(x, rect.top, rect.bottom))
            return {};
    }
    return cells;
}

void MoveSelectedCellsBoundary(CTableEdit& edit, std::span<CTableCell* const> cells, int x, int change)
{
    const EdgeMap map = GetColumnMap(BorderScope::LineOnly, 0, x, change);
    for (CTableCell* cell : cells)
        edit.PlaceCell(*cell, CRect(map(cell->GetLeft()), cell->GetTop(), map(cell->GetRight()), cell->GetBottom()));
}

// Only the side between the dragged cell and the neighbour that starts at its right, with the same top and bottom.
void MoveCellPairBoundary(CTableEdit& edit, std::span<CTableCell* const> pair, int x, int change)
{
    MoveSelectedCellsBoundary(edit, pair, x, change);
}

// Every edge at or right of x moves, and the table grows.
void ShiftColumnsRightOf(CTableEdit& edit, int x, int change)
{
    edit.MapColumnLines(GetColumnMap(BorderScope::Shift, edit.GetTable().GetFrameRect().right, x, change));
}

// The edges right of x share the change, and the table's right edge stays.
void ScaleColumnsRightOf(CTableEdit& edit, int x, int change)
{
    edit.MapColumnLines(GetColumnMap(BorderScope::Scale, edit.GetTable().GetFrameRect().right, x, change));
}

// Moves the cell's right side, and with it the whole column line.
void MoveColumnBoundary(CTableEdit& edit, const CTableCell& cell, BorderScope scope, int change)
{
    const int x = cell.GetRight();
    switch (scope)
    {
    case BorderScope::Shift: return ShiftColumnsRightOf(edit, x, change);
    case BorderScope::Scale: return ScaleColumnsRightOf(edit, x, change);
    case BorderScope::LineOnly:
        edit.MapColumnLines(GetColumnMap(scope, edit.GetTable().GetFrameRect().right, x, change));
        return;
    }
}

// The moved line may have passed or met a line of other columns: the rows are put back in top order, and rows that now
// start at one height become one.
void NormalizeRowsAfterMove(CTableCell& moved)
{
    moved.GetTable()->SortCellsIntoRows();
}

// The row shrinks no further than its text allows.
void ResizeRow(CTavoWordDoc& doc, CTableCell& cell, int change)
{
    CRowHeightFixer fixer(doc, cell);
    CRowHeightFixer::Change move{.delta = change, .setHeights = true};
    if (change < 0)
    {
        const CRowHeightFixer::Slack slack = fixer.ComputeSlack(CRowHeightFixer::Cause::User);
        move.delta = std::max(change, -slack.rows);
        move.lineShift = std::min(move.delta - change, slack.lineOnly);
    }
    fixer.Apply(move);
    NormalizeRowsAfterMove(cell);
}

int GetNaturalWidth(CTavoWordDoc& doc, CLine& line)
{
    constexpr int kMaxLineWidth = 99999;
    constexpr int kRuleWidth = 60;
    const CParaFormat& format = doc.GetParaFormats().GetAt(line.GetParaFormatIndex());
    const int width = GetCharXInLine(doc, line, line.GetCellCount()) - GetCharXInLine(doc, line, 0) +
                      format.leftIndent + format.rightIndent + 1;
    return width > kMaxLineWidth ? kRuleWidth : width;
}

// Finds the widest run of cells that cannot be broken over lines.
class CUnbreakableRuns
{
public:
    explicit CUnbreakableRuns(CTavoWordDoc& doc) : m_doc(doc) {}

    void Add(const CLine& line, int index)
    {
        constexpr int kRuleWidth = 60;
        constexpr wchar_t kFirstWideCode = 255;
        const CCharCell& cell = line.GetCells()[index];
        const bool isText = cell.IsText();
        if (isText && cell.code <= kSpaceCode)
        {
            m_widest = std::max(m_widest, cell.code == kHorizontalRuleCode ? kRuleWidth : 0);
            return EndRun();
        }
        const bool isWide = isText && cell.code >= kFirstWideCode;
        if (isWide && m_afterWide && !CEditorOptions::IsNoLineStartChar(cell.code))
            EndRun();
        m_run += GetCellAdvance(m_doc, line, index);
        m_widest = std::max(m_widest, m_run);
        m_afterWide = isWide;
        if (GetTableAt(m_doc, line, index))
            EndRun();
    }

    int GetWidest() const { return m_widest; }

private:
    void EndRun()
    {
        m_run = 0;
        m_afterWide = false;
    }

    CTavoWordDoc& m_doc;
    int m_run = 0;
    int m_widest = 0;
    bool m_afterWide = false;
};
} // namespace

bool CTableEditor::BeginBorderDrag(CDC* dc, CTableCell& cell, BorderMove move)
{
    m_drag.reset();
    if (IsLocked(cell) || !SyncToCaretCell(cell.GetFrame()))
        return false;
    if (move.kind == BorderKind::Row)
    {
        const int y = cell.GetBottom();
        m_drag = {move, &cell, y, y, std::min(y, cell.GetTop() + kMinDraggedHeight), INT_MAX};
    }
    else if (const std::optional<Leeway> leeway = GetColumnLeeway(*this, cell, move))
    {
        const int x = cell.GetRight();
        m_drag = {move, &cell, x, x, x + leeway->left, x + leeway->right};
    }
    DrawBorderTracker(dc);
    return m_drag.has_value();
}

void CTableEditor::TrackBorderDrag(CDC* dc, int position)
{
    if (!m_drag || position == m_drag->current)
        return;
    DrawBorderTracker(dc);
    m_drag->current = std::clamp(position, m_drag->lowerLimit, m_drag->upperLimit);
    DrawBorderTracker(dc);
}

bool CTableEditor::EndBorderDrag(CDC* dc)
{
    if (!m_drag)
        return false;
    DrawBorderTracker(dc);
    BorderDrag drag = *std::exchange(m_drag, std::nullopt);
    // A move by key lands on a nearby edge as a drag does; the pixel is the view's, whatever draws the tracker.
    if (drag.move.kind == BorderKind::Column && drag.current != drag.start)
        drag.current = std::clamp(SnapToCellEdge(m_doc, *drag.cell, drag.current), drag.lowerLimit, drag.upperLimit);
    const int change = drag.current - drag.start;
    if (change == 0)
        return true;
    CTableCell& cell = GetFirstCellPiece(m_doc, *drag.cell);
    const bool moved =
        drag.move.kind == BorderKind::Row ? MoveRowBorder(cell, change) : MoveColumnBorder(cell, drag.move, change);
    if (GetCaret().IsInsertionPoint())
    {
        GetCaret().Show();
        GetEngine().ScrollToCaret();
    }
    return moved;
}

void CTableEditor::DrawBorderTracker(CDC* dc) const
{
    const CPage* page = dc && m_drag ? m_drag->cell->GetFrame().GetPage() : nullptr;
    if (!page)
        return;
    const auto& [move, cell, start, current, lowerLimit, upperLimit] = *m_drag;
    const CScopedROP2 mode(*dc, R2_XORPEN);
    const CScopedPen pen(*dc, PS_SOLID, 0,
                         move.reach == BorderReach::AllRows ? kWholeLineTracker : kPartialLineTracker);
    const auto draw = [&](CPoint from, CPoint to) {
        dc->DrawLine(GetEngine().PageToClientPoint(*page, from), GetEngine().PageToClientPoint(*page, to));
    };
    if (move.kind == BorderKind::Row)
        return draw(CPoint(0, current), CPoint(page->GetPaperWidth(), current));

    const EdgeMap map = GetColumnMap(move.scope, cell->GetTable()->GetFrameRect().right, start, current - start);
    for (const CTableCell* each = cell; each; each = move.scope == BorderScope::LineOnly ? nullptr : each->GetNext())
        draw(CPoint(map(each->GetRight()), 0), CPoint(map(each->GetRight()), page->GetPaperHeight()));
}

bool CTableEditor::CanGrowRow(const CTableCell& cell, int growth) const
{
    const CTable& part = *cell.GetTable();
    if (growth <= 0)
        return true;
    if (!part.IsInline())
        return part.GetPage() && growth < part.GetPage()->GetPaperHeight() - part.GetFrameRect().bottom;
    const CTextPos anchor = FindTableFrameAnchor(m_doc, part.GetFrame());
    const CFrame* holder = anchor.GetFrame();
    return holder && (g_bRedrawSuspended ||
                      growth <= holder->GetHeight() - cell.GetHeight() - GetLineSpacingBelow(m_doc, *anchor.line));
}

bool CTableEditor::MoveRowBorder(CTableCell& cell, int change)
{
    if (!CanGrowRow(cell, change))
        return false;
    CTableEdit edit(*this, UndoAction::TableGeometry, CUndoManager::CaptureTableGeometry);
    ResizeRow(m_doc, cell, change);
    edit.Commit();
    return true;
}

bool CTableEditor::MoveColumnBorder(CTableCell& cell, BorderMove move, int change)
{
    const bool isPartial = move.reach != BorderReach::AllRows && move.scope == BorderScope::LineOnly;
    std::vector<CTableCell*> cells;
    if (isPartial)
    {
        cells = CollectCellsOnLine(m_doc, cell, [&](const CTableCell& each) {
            return move.reach == BorderReach::CellPair ? &each == &cell : m_selection.contains(&each);
        });
        if (cells.empty() || (move.reach == BorderReach::CellPair && cells.size() != 2))
            return false;
    }
    CTableEdit edit(*this, UndoAction::TableGeometry, CUndoManager::CaptureTableGeometry);
    if (isPartial && move.reach == BorderReach::CellPair)
        MoveCellPairBoundary(edit, cells, cell.GetRight(), change);
    else if (isPartial)
        MoveSelectedCellsBoundary(edit, cells, cell.GetRight(), change);
    else
        MoveColumnBoundary(edit, cell, move.scope, change);
    edit.Commit();
    return true;
}

void CTableEditor::MoveBorderByKey(UINT key, BorderReach reach, BorderScope scope)
{
    const BorderKind kind = key == VK_UP || key == VK_DOWN ? BorderKind::Row : BorderKind::Column;
    if (!m_cellSelectionMode || !m_anchorCell || !BeginBorderDrag(nullptr, *m_anchorCell, {kind, reach, scope}))
        return;
    TrackBorderDrag(nullptr, m_drag->start + (key == VK_LEFT || key == VK_UP ? -kKeyStep : kKeyStep));
    EndBorderDrag(nullptr);
}

void CTableEditor::KeyResizeColumn(UINT key)
{
    if (key == VK_LEFT || key == VK_RIGHT)
        MoveBorderByKey(key, BorderReach::SelectedCells, BorderScope::LineOnly);
}

void CTableEditor::KeyResizeSelection(UINT key)
{
    MoveBorderByKey(key, BorderReach::AllRows, BorderScope::Shift);
}

void CTableEditor::KeyResizeCellEdge(UINT key)
{
    MoveBorderByKey(key, BorderReach::AllRows, BorderScope::Scale);
}

int CTableEditor::SetCellWidth(CTableCell& cell, int width, CellWidthFit fit)
{
    if (width < 1 || width == cell.GetWidth() || !SyncToCaretCell(cell.GetFrame()))
        return 0;
    const CRect own = cell.GetRectInTable();
    int content = 0;
    Leeway leeway{INT_MIN, INT_MAX};
    for (const CTableCell* other : GetAllTableCells(m_doc, *m_table))
    {
        const CRect rect = other->GetRectInTable();
        const int spare = std::max(0, rect.Width() - kMinDraggedWidth);
        if (rect.left == own.right)
            leeway.right = std::min(leeway.right, spare);
        if (rect.right != own.right)
            continue;
        leeway.left = std::max(leeway.left, -spare);
        if (fit != CellWidthFit::Exact)
        {
            const std::optional<int> wanted = fit == CellWidthFit::Content ? std::nullopt : std::optional(width);
            content = std::max<int>(content, GetMinContentWidth(*other, wanted) - (own.left - rect.left));
        }
    }
    width = fit == CellWidthFit::Content ? content : std::max(width, content);
    // No cell on either side of the boundary is left narrower than a drag may make it, whatever width was asked;
    // the width reached is returned, and every fit lays the moved cells again, since their lines change with width.
    const int change = std::clamp(width - own.Width(), leeway.left, leeway.right);
    if (change == 0)
        return 0;

    const CTableCell& first = GetFirstCellPiece(m_doc, cell);
    CTableEdit edit(*this);
    MoveColumnBoundary(edit, first, BorderScope::LineOnly, change);
    edit.Commit();
    return own.Width() + change;
}

void CTableEditor::SetCellHeight(CTableCell& cell, int height)
{
    if (height < 1 || height == cell.GetHeight() || !SyncToCaretCell(cell.GetFrame()) ||
        !CanGrowRow(cell, height - cell.GetHeight()))
    {
        return;
    }
    CTableCell& first = GetFirstCellPiece(m_doc, cell);
    CTableEdit edit(*this);
    ResizeRow(m_doc, first, height - first.GetHeight());
    edit.Commit();
}

void CTableEditor::ResizeCellWidth(CTableCell& cell, int width)
{
    if (width == cell.GetWidth() || !SyncToCaretCell(cell.GetFrame()))
        return;
    // Limited as a drag is, so that no cell of the line gets a width below the least one.
    const int change = std::max(std::max(width, GetMinContentWidth(cell, width)) - cell.GetWidth(),
                                GetBorderDragMin(*this, cell, BorderScope::Shift));
    const CTableCell& first = GetFirstCellPiece(m_doc, cell);
    CTableEdit edit(*this);
    MoveColumnBoundary(edit, first, BorderScope::Shift, change);
    edit.Commit();
}

void CTableEditor::WidenCellForObject(CTableCell& cell, int objectWidth)
{
    const CRect& insets = cell.GetFrame().GetInsets();
    const int width = objectWidth + insets.left + insets.right;
    if (width <= cell.GetWidth() || !SyncToCaretCell(cell.GetFrame()))
        return;
    std::unique_ptr<CUndoData> undo = g_bProtectUndo ? nullptr : CUndoManager::CaptureTableGeometry(GetEngine());
    ResizeCellWidth(cell, width);
    if (!g_bProtectUndo)
        m_doc.GetUndoManager().AddUndo(UndoAction::TableGeometry, std::move(undo));
}

int CTableEditor::GetMinContentWidth(const CTableCell& cell, std::optional<int> wantedWidth) const
{
    const int margins = 2 * cell.GetFrame().GetInsets().left;
    int natural = 0;
    for (CLine& line : cell.GetLines())
        natural = std::max(natural, GetNaturalWidth(m_doc, line));
    if (!wantedWidth || *wantedWidth >= natural + margins)
        return natural + margins;

    CUnbreakableRuns runs(m_doc);
    for (const CLine& line : cell.GetLines())
    {
        for (int index = 0; index < line.GetCellCount(); ++index)
            runs.Add(line, index);
    }
    return runs.GetWidest() + (runs.GetWidest() + margins >= *wantedWidth - margins ? margins : 0);
}

int CTableEditor::GetCellFreeWidth(const CTableCell& cell) const
{
    const CFrame& frame = cell.GetFrame();
    int widest = 0;
    for (const CFrame* object : frame.GetInnerFrames(Propagate::AnchoredFrames))
        widest = std::max(widest, object->GetOuterWidth());
    return std::max<int>(0, cell.GetWidth() - frame.GetInsets().left - frame.GetInsets().right - widest);
}
