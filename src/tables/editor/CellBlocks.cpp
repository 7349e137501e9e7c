// Copying a block of cells, and pasting one over the selection.

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/DetachedObjects.h"
#include "editsvc/undo/records/TableRecords.h"
#include "layout/frames/Cloning.h"
#include "layout/measure/Coordinates.h"
#include "model/field/Bookmark.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/editor/TableEdit.h"
#include "tables/paging/TableParts.h"

namespace
{
constexpr int kCopiedTableId = 1;

// Which fields of the grid that some rectangles make are covered by them.
class CCoverage
{
public:
    explicit CCoverage(const CTable& table)
    {
        for (const CTableCell& cell : table.Cells())
        {
            m_xs.insert({cell.GetLeft(), cell.GetRight()});
            m_ys.insert({cell.GetTop(), cell.GetBottom()});
        }
        for (const CTableCell& cell : table.Cells())
            Cover(cell.GetRect());
    }

    void Cover(const CRect& rect)
    {
        ForEachField(rect, [&](int x, int y) { m_covered.emplace(y, x); });
    }

    bool IsFree(const CRect& rect) const
    {
        bool free = !rect.IsRectEmpty();
        ForEachField(rect, [&](int x, int y) { free = free && !m_covered.contains({y, x}); });
        return free;
    }

    // The free area from a corner to the right, and then down, as far as it goes.
    CRect GetFreeRect(CPoint corner) const
    {
        const auto firstBelow = m_ys.upper_bound(corner.y);
        if (firstBelow == m_ys.end())
            return {};
        CRect rect(corner.x, corner.y, corner.x, *firstBelow);
        for (auto x = m_xs.upper_bound(corner.x); x != m_xs.end() && IsFree({rect.right, rect.top, *x, rect.bottom});
             ++x)
            rect.right = *x;
        for (auto y = std::next(firstBelow); y != m_ys.end() && IsFree({rect.left, rect.bottom, rect.right, *y}); ++y)
            rect.bottom = *y;
        return rect;
    }

    template <class Visit>
    void ForEachField(const CRect& rect, Visit visit) const
    {
        for (auto y = m_ys.lower_bound(rect.top); y != m_ys.end() && *y < rect.bottom; ++y)
        {
            for (auto x = m_xs.lower_bound(rect.left); x != m_xs.end() && *x < rect.right; ++x)
                visit(*x, *y);
        }
    }

private:
    std::set<int> m_xs;
    std::set<int> m_ys;
    std::set<std::pair<int, int>> m_covered; // by the top and the left of the field
};

// Closes the gaps in a block of copied cells, by stretching cells where that is natural and with empty cells elsewhere.
// After the corners and the stretches, every free field is filled from the coverage, which closes a gap of any shape
// rather than only those that a fixed list of cases foresees. The fillers stand where nothing was selected, and all
// take the look of the block's first cell, so that they look alike whichever cell they happen to border.
void MakeRectangular(CTavoWordDoc& doc, CTable& block, const CRect& bounds)
{
    CCoverage coverage(block);
    const auto addFiller = [&](const CTableCell& model, const CRect& rect) {
        auto filler = std::make_unique<CTableCell>();
        filler->CopyFrom(doc, model);
        filler->SetRect(rect);
        block.PlaceCell(std::move(filler));
        coverage.Cover(rect);
    };

    // A corner that stays open beside more than the first row is not that row's to fill.
    const CTableRow& firstRow = *block.GetFirstRow();
    const CTableCell& model = *firstRow.GetFirstCell();
    const int rowBottom = bounds.top + firstRow.GetMinCellHeight();
    for (const int x : {static_cast<int>(bounds.left), firstRow.GetLastCell()->GetRight()})
    {
        if (const CRect corner = coverage.GetFreeRect(CPoint(x, bounds.top));
            !corner.IsRectEmpty() && corner.bottom > rowBottom)
            addFiller(model, corner);
    }

    for (CTableCell& cell : block.Cells())
    {
        const auto stretchOver = [&](const CRect& beside) {
            if (!coverage.IsFree(beside))
                return;
            coverage.Cover(beside);
            cell.SetRect(UnionRectValues(cell.GetRect(), beside));
        };
        stretchOver(CRect(bounds.left, cell.GetTop(), cell.GetLeft(), cell.GetBottom()));
        stretchOver(CRect(cell.GetRight(), cell.GetTop(), bounds.right, cell.GetBottom()));
    }
    for (CTableCell& cell : block.Cells())
    {
        const CRect below(cell.GetLeft(), cell.GetBottom(), cell.GetRight(), bounds.bottom);
        if (!coverage.GetFreeRect(below.TopLeft()).Contains(below) || below.IsRectEmpty())
            continue;
        coverage.Cover(below);
        cell.SetBottom(bounds.bottom);
    }
    coverage.ForEachField(bounds, [&](int x, int y) {
        if (const CRect gap = coverage.GetFreeRect(CPoint(x, y)); !gap.IsRectEmpty())
            addFiller(model, gap);
    });
}

std::unique_ptr<CTableCell> CopyCell(CTavoWordDoc& doc, CTableCell& source, const CRect& rect, CClipboardData& fragment)
{
    auto cell = std::make_unique<CTableCell>(CloneFrame(doc, source.GetFrame(), &fragment));
    cell->CopyAttributes(source);
    cell->SetRect(rect);
    for (const CTableCell* piece = &source; (piece = GetNextCellPiece(doc, *piece));)
        cell->GetLines().AddTailList(*CloneLineList(doc, piece->GetLines(), &fragment));
    return cell;
}

// The first use of a text keeps what the paste has made for it; a repeat gets objects and fields of its own.
void FillCell(CTavoWordDoc& doc, CTableCell& cell, const CTableCell& source, bool isRepeat)
{
    if (source.GetLines().IsEmpty())
        return;
    const std::unique_ptr<CLineList> lines =
        isRepeat ? CloneLineList(doc, source.GetLines()) : CopyLineList(source.GetLines());
    if (isRepeat)
    {
        CFrame repeat(CFrameType::TableCell);
        repeat.EnsureLines().AddTailList(*lines);
        StripBookmarkMarkers(repeat);
        lines->AddTailList(*repeat.GetLines());
    }
    SetCellLines(doc, cell, *lines);
}

void FillSelectionFromBlock(CTavoWordDoc& doc, const CellRows& selection, const CTable& block)
{
    std::unordered_set<const CTableCell*> used;
    const CTableCell* rowStart = nullptr;
    for (const std::vector<CTableCell*>& row : selection)
    {
        rowStart = rowStart ? rowStart->GetRow()->GetLastCell()->GetNextInTable() : nullptr;
        if (!rowStart)
            rowStart = block.GetFirstCell();
        const CTableCell* source = rowStart;
        for (CTableCell* cell : row)
        {
            FillCell(doc, *cell, *source, !used.insert(source).second);
            source = source->GetNext() ? source->GetNext() : rowStart;
        }
    }

    std::vector<const CLineList*> unused;
    for (const CTableCell& cell : block.Cells())
    {
        if (!used.contains(&cell))
            unused.push_back(&cell.GetLines());
    }
    CDetachedObjects().TakeFromLines(doc, unused);
}
} // namespace

bool CTableEditor::CopySelectionAsTable(CFrameList& frames, CClipboardData& fragment)
{
    CRect bounds;
    std::unique_ptr<CTable> block = BuildTableFromSelection(bounds, fragment);
    if (!block)
        return false;
    auto frame = std::make_unique<CFrame>(CFrameType::Table, m_doc.NewFrameId());
    frame->SetRect(bounds);
    frame->SetTable(std::move(block));
    frame->SetOwner(m_table->GetPage(), Propagate::TableCells);
    frames.AddTail(std::move(frame));
    return true;
}

std::unique_ptr<CTable> CTableEditor::BuildTableFromSelection(CRect& bounds, CClipboardData& fragment)
{
    const std::optional<CRect> selected = m_cellSelectionMode ? GetSelectedBounds() : std::nullopt;
    if (!selected)
        return nullptr;
    const CTable& first = GetFirstPart(*m_table);
    const CSize toPage = first.GetFrameRect().TopLeft() - CPoint(0, selected->top);
    bounds = *selected + toPage;

    // The cells are read from the stacked parts where they lie: copying joins nothing, so the document, its pages and
    // its undo history stay as they were.
    auto block = std::make_unique<CTable>();
    block->SetId(kCopiedTableId);
    block->SetExtent(bounds);
    for (const auto& [cell, rect] : StackTableCells(m_doc, *m_table))
    {
        if (m_selection.contains(cell))
            block->PlaceCell(CopyCell(m_doc, *cell, rect + toPage, fragment));
    }
    if (!IsSelectionRectangular())
        MakeRectangular(m_doc, *block, bounds);
    return block;
}

bool CTableEditor::PasteIntoCells(const CTable& block)
{
    const CellRows rows = m_cellSelectionMode ? GetSelectedRows() : CellRows();
    if (rows.empty() || !block.GetFirstCell())
        return false;
    std::unique_ptr<CUndoData> undo = g_bProtectUndo ? nullptr : CUndoManager::CaptureCellContents(GetEngine());
    FillSelectionFromBlock(m_doc, rows, block);
    if (!g_bProtectUndo)
        m_doc.GetUndoManager().AddUndo(UndoAction::CellContents, std::move(undo));
    return true;
}
