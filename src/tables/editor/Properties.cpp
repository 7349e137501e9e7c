// The borders, diagonals, margins and fill of the selected cells.

#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TableRecords.h"
#include "framework/window/WinApp.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/CellProps.h"
#include "tables/TableEditor.h"
#include "tables/dialogs/CellPropertiesDlg.h"
#include "tables/editor/EdgeSpans.h"
#include "tables/paging/TableParts.h"

namespace
{
// How the dialog shows a border in which the cells differ.
constexpr int kMixedBorderWidth = 80;

// A side of a cell as a stretch on a line, with the side that faces it and the inner line that it may be.
struct CellSideLine
{
    CellEdge side;
    CellEdge facing;
    CellEdge inside;
    int line;
    int from;
    int to;
};

std::array<CellSideLine, 4> GetSideLines(const CRect& rect)
{
    using enum CellEdge;
    return {{{Left, Right, InsideVertical, rect.left, rect.top, rect.bottom},
             {Right, Left, InsideVertical, rect.right, rect.top, rect.bottom},
             {Top, Bottom, InsideHorizontal, rect.top, rect.left, rect.right},
             {Bottom, Top, InsideHorizontal, rect.bottom, rect.left, rect.right}}};
}

// Notes a cell's border among those that make up one line of the dialog.
class CBorderSurvey
{
public:
    void Add(CellEdge edge, const CCellBorder& border)
    {
        if (!m_first[edge])
            m_first[edge] = border;
        else if (*m_first[edge] != border)
            m_mixed |= edge;
    }

    // A line that no cell has takes after the fallback.
    void Store(CCellProps& props, CellEdge edge, const CCellBorder& fallback) const
    {
        CCellBorder& border = props.borders[edge] = m_first[edge].value_or(fallback);
        props.states[edge] = CCellProps::IsBorderSet(border) ? BorderState::On : BorderState::Off;
        if (m_mixed.Has(edge))
        {
            props.states[edge] = BorderState::Mixed;
            border = CCellBorder(kLightGray, border.type, kMixedBorderWidth);
        }
    }

private:
    PerCellEdge<std::optional<CCellBorder>> m_first;
    Flags<CellEdge> m_mixed;
};

void SurveyBorders(const CellRows& rows, CCellProps& props)
{
    using enum CellEdge;
    CBorderSurvey survey;
    for (const std::vector<CTableCell*>& row : rows)
    {
        survey.Add(Left, row.front()->GetBorders().left);
        for (const CTableCell* cell : row)
        {
            const CCellBorders& borders = cell->GetBorders();
            survey.Add(cell == row.back() ? Right : InsideVertical, borders.right);
            survey.Add(&row == &rows.back() ? Bottom : InsideHorizontal, borders.bottom);
            if (&row == &rows.front())
                survey.Add(Top, borders.top);
        }
    }
    const CCellBorders& first = rows.front().front()->GetBorders();
    for (const CellEdge edge : kCellEdges)
        survey.Store(props, edge, edge == InsideVertical ? first.right : first.bottom);
}

// Each side that the two do not share becomes 0.
CRect KeepCommonMargins(const CRect& first, const CRect& second)
{
    const auto common = [](int a, int b) { return a == b ? a : 0; };
    return CRect(common(first.left, second.left), common(first.top, second.top), common(first.right, second.right),
                 common(first.bottom, second.bottom));
}

void SurveyInteriors(std::span<CTableCell* const> cells, CCellProps& props)
{
    const CTableCell& first = *cells.front();
    CObjectProps firstFill;
    firstFill.ReadFromFrame(first.GetFrame());
    bool sameFill = true;
    bool sameDiagonals = true;
    props.margins = first.GetFrame().GetInsets();
    for (const CTableCell* cell : cells)
    {
        props.margins = KeepCommonMargins(props.margins, cell->GetFrame().GetInsets());
        sameDiagonals &= cell->GetDiagonals() == first.GetDiagonals();
        if (!cell->GetFrame().GetShape())
            continue;
        CObjectProps fill;
        fill.ReadFromFrame(cell->GetFrame());
        sameFill &= fill.IsEqual(firstFill);
    }
    if (sameFill)
        props.fill = firstFill;
    if (sameDiagonals && first.GetDiagonals())
    {
        props.diagonals = *first.GetDiagonals();
        props.diagonalsPresent = !props.diagonals.shown.IsEmpty();
    }
}

// A cell's fill is that of a rectangle without an outline.
CShape* EnsureFillShape(CFrame& frame)
{
    if (frame.GetShape() && !frame.GetShape()->IsPlaceholder())
        return frame.GetShape();
    frame.SetShape(CreateShape(ShapeType::Rectangle, frame.GetRect()));
    if (CShape* shape = frame.GetShape())
    {
        shape->GetLine().SetWidth(0);
        shape->GetLine().SetColor(kNoColor);
        shape->GetFill().SetType(FillType::None);
    }
    return frame.GetShape();
}

void FillCell(CTavoWordDoc& doc, const CTableCell& cell, const CObjectProps& fill, const CObjectProps* old)
{
    EnsureFillShape(cell.GetFrame());
    if (std::unique_ptr<CFrame> replacement = fill.ApplyToFrame(cell.GetFrame(), old))
    {
        const std::unique_ptr<CFrame> replaced = ReplaceFrame(cell.GetFrame(), std::move(replacement));
        FollowCaretLine(doc);
    }
}

void ApplyInterior(CTavoWordDoc& doc, CTableCell& cell, const CCellProps& props)
{
    if (props.diagonalsSet)
    {
        cell.SetDiagonals(props.diagonals);
    }
    else if (props.diagonalColors && props.attributes.Has(BorderAttribute::Color))
    {
        CCellDiagonals diagonals = cell.GetDiagonals().value_or(CCellDiagonals());
        diagonals.up.color = props.diagonals.up.color;
        diagonals.down.color = props.diagonals.down.color;
        cell.SetDiagonals(diagonals);
    }
    if (props.marginsSet)
    {
        cell.GetFrame().SetInsets(props.margins);
        for (CLine& line : cell.GetLines())
            line.MarkForLayout();
    }
    if (props.fillSet)
        FillCell(doc, cell, props.fill, nullptr);
}

// Runs a change to the looks of cells as one step that can be undone.
template <class Data, class Change>
void ChangeWithUndo(CTavoWordDoc& doc, UndoAction action, std::unique_ptr<Data> (*capture)(CCmdEngine&), Change change)
{
    std::unique_ptr<Data> undo = g_bProtectUndo ? nullptr : capture(doc.GetEngine());
    change();
    if (!g_bProtectUndo)
        doc.GetUndoManager().AddUndo(action, std::move(undo));
    doc.MarkModified();
}

template <class Change>
bool ChangeSelectedCells(const CTableEditor& editor, Change change)
{
    if (editor.GetSelectionType() <= TableSelectionType::NoCells)
        return false;
    ChangeWithUndo(editor.GetDocument(), UndoAction::CellAttributes, CUndoManager::CaptureCellAttributes, change);
    editor.InvalidateSelection();
    return true;
}

CCellProps GetPropsForAllBorders(const CCellBorder& border, BorderAttribute attribute)
{
    CCellProps props;
    props.borders.values.fill(border);
    props.whichBorders = kAllEdges;
    props.attributes = attribute;
    props.diagonals.up.color = props.diagonals.down.color = border.color;
    props.diagonalColors = true;
    return props;
}
} // namespace

std::optional<CCellProps> CTableEditor::GetSelectionProps() const
{
    const CellRows rows = m_cellSelectionMode ? GetSelectedRows() : CellRows();
    if (rows.empty())
        return std::nullopt;
    CCellProps props;
    props.severalRows = rows.size() > 1;
    props.severalColumns = rows.front().size() > 1;
    props.singleCell = !props.severalRows && !props.severalColumns;
    SurveyBorders(rows, props);
    SurveyInteriors(GetSelectedCells(), props);
    return props;
}

bool CTableEditor::TableProperties(CWindow parent)
{
    std::optional<CCellProps> props = GetSelectionProps();
    return props && CCellPropertiesDlg(*props, parent).DoModal() == IDOK && ApplyCellPropsWithUndo(*props);
}

void CTableEditor::ApplyCellProps(const CCellProps& props)
{
    if (!m_table)
        return;
    const std::vector<StackedCell> cells = StackTableCells(m_doc, *m_table);
    PerCellEdge<CEdgeSpans> selectedSides;
    for (const auto& [cell, rect] : cells)
    {
        if (!m_selection.contains(cell))
            continue;
        for (const CellSideLine& each : GetSideLines(rect))
            selectedSides[each.side].Add(each.line, each.from, each.to);
    }

    for (const auto& [cell, rect] : cells)
    {
        const bool selected = m_selection.contains(cell);
        CCellBorders borders = cell->GetBorders();
        for (const auto& [side, facing, inside, line, from, to] : GetSideLines(rect))
        {
            if (selected)
                props.ApplyBorder(selectedSides[facing].Overlaps(line, from, to) ? inside : side, borders[side]);
            else if (selectedSides[facing].Covers(line, from, to))
                props.ApplyBorder(facing, borders[side]);
        }
        for (CTableCell* piece : GetCellPieces(m_doc, *cell))
        {
            piece->GetBorders() = borders;
            if (!selected)
                continue;
            ApplyInterior(m_doc, *piece, props);
            AddChangedCell(*piece);
        }
    }
}

bool CTableEditor::ApplyCellPropsWithUndo(const CCellProps& props)
{
    return ChangeSelectedCells(*this, [&] {
        ApplyCellProps(props);
        RelayoutCurrentTable();
    });
}

bool CTableEditor::SetDiagonals(Flags<Diagonal> shown)
{
    std::vector<CTableCell*> cells;
    if (m_cellSelectionMode)
        cells = GetSelectedCells();
    else if (CTableCell* cell = GetCaretCell(); cell && SyncToCaretCell(cell->GetFrame()))
        cells = GetCellPieces(m_doc, *cell);
    if (cells.empty())
        return false;
    ChangeWithUndo(m_doc, UndoAction::CellDiagonals, CUndoManager::CaptureDiagonals, [&] {
        // Taking every line off removes the block, so such a cell reads as one that never had diagonals.
        const std::optional<CCellDiagonals> diagonals =
            shown.IsEmpty() ? std::nullopt : std::optional(CCellDiagonals{.shown = shown});
        for (CTableCell* cell : cells)
        {
            cell->SetDiagonals(diagonals);
            cell->Invalidate(m_doc);
        }
    });
    return true;
}

std::optional<CObjectProps> CTableEditor::GetFillProps() const
{
    const std::vector<CTableCell*> cells = GetSelectedCells();
    if (!m_cellSelectionMode || cells.empty())
        return std::nullopt;
    CObjectProps props;
    props.ReadFromFrame(cells.front()->GetFrame());
    return props;
}

// The old values are the first cell's, as the dialog showed them: each cell takes only what the user changed there,
// and keeps its own line, shadow and picture otherwise.
bool CTableEditor::ApplyFill(const CObjectProps& edited, const CObjectProps& old)
{
    return ChangeSelectedCells(*this, [&] {
        for (const CTableCell* cell : GetSelectedCells())
            FillCell(m_doc, *cell, edited, &old);
    });
}

bool CTableEditor::SetFillColor(COLORREF color)
{
    return ChangeSelectedCells(*this, [&] {
        for (const CTableCell* cell : GetSelectedCells())
        {
            if (CShape* shape = EnsureFillShape(cell->GetFrame()))
                shape->SetFillColor(color);
        }
    });
}

bool CTableEditor::SetBorderAttribute(BorderAttribute attribute, const CCellBorder& value)
{
    const CWaitCursor wait;
    return m_cellSelectionMode && ApplyCellPropsWithUndo(GetPropsForAllBorders(value, attribute));
}

bool CTableEditor::SetBorderType(LineType type)
{
    return SetBorderAttribute(BorderAttribute::Type, {kBlack, type, 0});
}

bool CTableEditor::SetBorderWidth(int width)
{
    return SetBorderAttribute(BorderAttribute::Width, {kBlack, LineType::Solid, width});
}

bool CTableEditor::SetBorderColor(COLORREF color)
{
    return SetBorderAttribute(BorderAttribute::Color, {color, LineType::Solid, 0});
}
