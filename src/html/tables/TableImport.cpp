#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "drawing/ObjectProps.h"
#include "drawing/shape/Shape.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "html/css/CssRules.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTextRun.h"
#include "html/tables/ColumnWidthSolver.h"
#include "html/tables/HtmlTable.h"
#include "html/tree/HtmlUnits.h"
#include "layout/LayoutState.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/ContentWidths.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/frame/FrameType.h"
#include "model/frame/PictureFrame.h"
#include "model/text/LineList.h"
#include "net/Urls.h"
#include "tables/CellProps.h"
#include "tables/TableEditor.h"
#include "tables/TableFormat.h"
#include "tables/TableFrames.h"

namespace
{
constexpr int kStartRowHeight = 260; // twips per grid row, before the rows are fitted
constexpr int kTableFontSize = 200;  // 10 pt, for the text of cells
constexpr int kCollapsedFontSize = 20;
constexpr int kShortCellHeight = 200;
constexpr int kDefaultBorderWidth = 15;
// Tables nested deeper than this give their text to the table around them, so that no page exhausts the stack.
constexpr int kMaxTableNesting = 32;

// Raises the nesting depth of tables while one is imported.
class CTableDepthScope
{
public:
    CTableDepthScope() { ++HtmlTableDepth(); }
    ~CTableDepthScope() { --HtmlTableDepth(); }
    CTableDepthScope(const CTableDepthScope&) = delete;
    CTableDepthScope& operator=(const CTableDepthScope&) = delete;
};

// Marks a table as being filled by the import, until the scope ends.
class CTableBuildScope
{
public:
    CTableBuildScope(CTableEditor& tables, const CTable& table) : m_tables(tables), m_table(table)
    {
        m_tables.BeginTableBuild(m_table);
    }
    ~CTableBuildScope() { m_tables.EndTableBuild(m_table); }
    CTableBuildScope(const CTableBuildScope&) = delete;
    CTableBuildScope& operator=(const CTableBuildScope&) = delete;

private:
    CTableEditor& m_tables;
    const CTable& m_table;
};

// The shape that carries a frame's fill; a frame without one gets a rectangle without outline.
CShape* EnsureFill(CFrame& frame)
{
    if (frame.GetShape() && !frame.GetShape()->IsPlaceholder())
        return frame.GetShape();
    frame.SetShape(CreateShape(ShapeType::Rectangle, frame.GetRect()));
    if (CShape* shape = frame.GetShape())
    {
        shape->GetLine().SetWidth(0);
        shape->GetLine().SetLineType(LineType::Solid);
        shape->GetLine().SetColor(kNoColor);
    }
    return frame.GetShape();
}

bool IsPlainParagraphEnd(const CCharCell* cell)
{
    return cell && cell->IsParagraphEnd();
}

// Gives a paragraph end the format of its own with both sizes set.
void ResizeCell(CTavoWordDoc& document, CCharCell& cell, int size)
{
    CCharFormat format = document.GetCharFormats().GetAt(cell.formatIndex);
    format.SetSize(size);
    cell.formatIndex = document.GetCharFormats().FindOrAdd(format);
}

LineType ToLineType(int type)
{
    return static_cast<LineType>(std::clamp(type, 0, static_cast<int>(LineType::Double)));
}

CssSide BoxSide(CellEdge edge)
{
    switch (edge)
    {
    case CellEdge::Left: return CssSide::Left;
    case CellEdge::Top: return CssSide::Top;
    case CellEdge::Right: return CssSide::Right;
    default: return CssSide::Bottom;
    }
}

// The cell element's border fields: colours and widths go left, right, bottom, top; types left, right, top, bottom.
int ColorIndex(CellEdge edge)
{
    switch (edge)
    {
    case CellEdge::Left: return CHtmlTableCell::Left;
    case CellEdge::Right: return CHtmlTableCell::Right;
    case CellEdge::Bottom: return CHtmlTableCell::Bottom;
    default: return CHtmlTableCell::Top;
    }
}

int TypeIndex(CellEdge edge)
{
    switch (edge)
    {
    case CellEdge::Left: return 0;
    case CellEdge::Right: return 1;
    case CellEdge::Top: return 2;
    default: return 3;
    }
}

constexpr std::array<CellEdge, 4> kFourEdges = {CellEdge::Top, CellEdge::Right, CellEdge::Bottom, CellEdge::Left};

// The empty cells of a new table are made in the format that the import gives the text of cells, as the caret's.
void GiveCellsTheTableFont(CTavoWordDoc& doc, CTable& table, const CCharFormat& caretFormat)
{
    CCharFormat markFormat = caretFormat;
    markFormat.kind = CellKind::Character;
    markFormat.flags = CellFlag::None;
    const int index = doc.GetCharFormats().FindOrAdd(markFormat);
    for (CTableCell& cell : table.Cells())
    {
        if (!cell.HasFrame())
            continue;
        for (CLine* line = cell.GetFrame().GetFirstLine(); line; line = line->GetNext())
            for (CCharCell& mark : line->GetCells())
                if (mark.IsParagraphEnd())
                    mark.formatIndex = static_cast<std::uint16_t>(index);
    }
}
} // namespace

CCellProps& CHtmlTable::BuildBorderProps(COLORREF color, COLORREF dark, COLORREF light, int borderWidth)
{
    if (!borderProps)
        borderProps = std::make_unique<CCellProps>(InitCellPropsFromFormat(GetEditorOptions().GetDefaultTableFormat()));
    CCellProps& props = *borderProps;
    auto setAll = [&](COLORREF value) {
        for (CellEdge edge : kCellEdges)
            props.borders[edge].color = value;
    };
    if (borderWidth == 0)
        color = cellspacing != 0 ? bgcolor : kNoColor;
    setAll(color);
    if (light != kNoColor && borderWidth > 0)
    {
        if (color == kNoColor || color == kWhite)
            setAll(light);
        else if (light != kWhite)
        {
            props.borders[CellEdge::Left].color = light;
            props.borders[CellEdge::Top].color = light;
            if (dark == kWhite)
            {
                props.borders[CellEdge::Right].color = light;
                props.borders[CellEdge::Bottom].color = light;
            }
        }
    }
    if (dark != kNoColor && borderWidth > 0)
    {
        if (light == kNoColor)
        {
            if (color == kNoColor || color == kWhite)
                setAll(kNoColor);
        }
        else if (dark != kWhite)
        {
            props.borders[CellEdge::Right].color = dark;
            props.borders[CellEdge::Bottom].color = dark;
            if (light == kWhite)
            {
                props.borders[CellEdge::Left].color = dark;
                props.borders[CellEdge::Top].color = dark;
            }
        }
    }
    for (CellEdge edge : kCellEdges)
    {
        props.borders[edge].width = PixelsToFrameTwips(borderWidth);
        props.borders[edge].type = borderWidth > 0 ? LineType::Solid : LineType::None;
    }
    props.whichBorders = kOuterEdges;
    props.attributes = kAllBorderAttributes;
    return props;
}

bool CHtmlTable::ImportIntoDocument(CTavoWordDoc* document, CFrame* target, CHtmlDoc* html, int zOrder,
                                    bool endParagraph)
{
    if (!document || !target)
        return false;
    grid.Build(this);
    if (grid.GetRowCount() == 0 || grid.GetColumnCount() == 0)
        return true;
    columnCount = grid.GetColumnCount();
    rowCount = grid.GetRowCount();
    if (HtmlTableDepth() >= kMaxTableNesting)
    {
        grid.ForEachCell([&](CHtmlGridCell& cell) {
            if (cell.cellElement)
                cell.cellElement->ConvertChildren(document, target, html);
        });
        return true;
    }
    const CTableDepthScope depth;

    CTavoWordDoc& doc = *document;
    if (target->IsBody())
        if (CFrame* last = GetLastBodyFrame(doc))
            target = last;
    if (!target->HasTextLines() || !target->GetLastLine())
        return false;
    MoveCaretToFrameEnd(document, target);
    // A table in the flow is a block of its own: after text that the paragraph already holds, it starts a new one.
    const bool floats = align == static_cast<int>(HtmlAlign::Left) || align == static_cast<int>(HtmlAlign::Right);
    if (!floats && !IsBlankLine(doc.GetCaret().GetLine()))
        doc.GetEngine().InsertTextA("\n");

    const CRect& area = target->GetRect();
    const CRect start(area.left, area.top, area.right, area.top + kStartRowHeight * rowCount);
    grid.ComputeColumnTargets();
    grid.ComputeRowTargets();

    CCharFormat cellFormat = doc.GetCharFormats().GetDefault();
    cellFormat.SetSize(kTableFontSize);
    doc.GetCaret().SetCurrentFormat(cellFormat);

    CTableEditor& tables = doc.GetTableEditor();
    std::unique_ptr<CFrame> created =
        CreateTableFrame(doc, target->GetPage(), target, tables.NewTableId(), start, {rowCount, columnCount});
    if (!created)
        return false;
    CFrame& frame = *created;
    editorTable = frame.GetTable();
    // Tables inside the cells leave the rows to the measuring below.
    std::optional<CTableBuildScope> building(std::in_place, tables, *editorTable);
    GiveCellsTheTableFont(doc, *editorTable, cellFormat);
    frame.SetFlag(FrameFlag::Fixed, target->HasFlag(FrameFlag::Fixed));
    frame.SetFlag(FrameFlag::BehindText, target->HasFlag(FrameFlag::BehindText));
    frame.SetWrapMode(static_cast<WrapMode>(doc.GetFlags().GetField(DF_OBJECT_WRAP)));
    if (!margins.IsRectNull())
    {
        const auto within = [](LONG side) { return std::clamp<LONG>(side, -kLongestFrameSide, kLongestFrameSide); };
        frame.SetMargins(
            CRect(within(margins.left), within(margins.top), within(margins.right), within(margins.bottom)));
    }

    if (bgcolor != kNoColor && bordercolor == kNoColor)
        bordercolor = bgcolor;
    if (doc.GetFlags().Has(DF_FROM_SPREADSHEET) && bordercolorlight == kLightGray)
        bordercolorlight = kBlack;

    ApplyTableBorders(*editorTable, BuildBorderProps(bordercolor, bordercolordark, bordercolorlight, border));
    const int spacing = PixelsToFrameTwips(std::int64_t{cellpadding} + cellspacing);
    SetTableCellMargins(*editorTable, CRect(spacing, spacing, spacing, spacing));
    if (bgcolor != kNoColor)
        if (CShape* fill = EnsureFill(frame))
            fill->SetFillColor(bgcolor);

    CLine* anchorLine = target->GetLastLine();
    const bool textTarget = target->HasTextLines();
    bool inlineTable = true;
    if (floats && textTarget)
    {
        inlineTable = false;
        frame.SetPositionBase(PositionBase::Paragraph);
        frame.SetPlacement(FramePlacement::Floating);
        frame.SetWrapMode(WrapMode::Around);
        frame.SetFloatAlign(align == static_cast<int>(HtmlAlign::Left) ? FloatAlign::Left : FloatAlign::Right);
    }
    else
    {
        if (align >= 0)
        {
            CParaFormat format = doc.GetParaFormats().GetAt(anchorLine->GetParaFormatIndex());
            const auto wanted = static_cast<ParaAlign>(align);
            if (format.alignment != wanted)
            {
                format.alignment = wanted;
                anchorLine->SetParaFormatIndex(doc.GetParaFormats().FindOrAdd(format));
            }
        }
        frame.SetPlacement(FramePlacement::Inline);
    }

    // The table stands among the floating frames by its z-order.
    frame.SetZOrder(zOrder);
    const int anchorIndex = std::max(anchorLine->GetCellCount() - 1, 0);
    doc.GetActiveFloatingFrames().AddByZOrder(std::move(created), zOrder);
    anchorLine->GetCells().InsertAt(anchorIndex, MakeCharCell(ToAnchorId(frame.GetId()), 0, CellKind::Anchor));
    anchorLine->MarkForLayout();
    frame.SetAnchor(anchorLine, anchorIndex);
    tables.SetCurrentTable(frame);

    PassRowAttributes();
    ImportCells(document, html);
    SetRowHeights(doc, *editorTable);
    InheritTableBox();
    tables.SetCurrentTable(frame);

    ApplyCellBorders(doc);
    ClearUnownedCellBorders();
    ClearFillerInnerBorders();
    ApplyTableBorderToCells();
    SetCellMargins(doc);
    MeasureCells(document);
    LayoutColumns(doc, *editorTable);

    FitFrameToCells();
    frame.SetHtmlSize(CSize(width, height));
    // The frame may be replaced by one that carries the picture.
    if (!background.IsEmpty())
    {
        CFramePtrList list;
        list.AddTail(&frame);
        CObjectProps props = list.GetProperties();
        props.fillType = FillType::Picture;
        props.pictureSource = ComposeUrl(doc.GetBaseUrl(), background);
        props.tilePicture = true;
        list.ApplyProperties(props, nullptr);
    }

    building.reset();
    for (CTableCell& cell : editorTable->Cells())
        tables.AddChangedCell(cell);
    tables.UpdateChangedCells(TableRelayout::Yes);

    MoveCaretToFrameEnd(document, target);
    if (inlineTable && endParagraph && !IsBlankLine(doc.GetCaret().GetLine()))
        doc.GetEngine().InsertTextA("\n");
    return true;
}

void CHtmlTable::FitFrameToCells()
{
    CFrame& frame = editorTable->GetFrame();
    CRect placed = frame.GetRect();
    if (const CHtmlGridCell* corner = grid.slots.GetCellAt(columnCount - 1, rowCount - 1); corner && corner->editorCell)
    {
        placed.right = corner->editorCell->GetRight();
        placed.bottom = corner->editorCell->GetBottom();
    }
    else
        for (const CTableCell& cell : editorTable->Cells())
        {
            placed.right = std::max<LONG>(placed.right, cell.GetRight());
            placed.bottom = std::max<LONG>(placed.bottom, cell.GetBottom());
        }
    frame.SetRect(placed);
}

void CHtmlTable::MergeSpannedCells(CTavoWordDoc&)
{
    m_gridCellOf.clear();
    if (!editorTable)
        return;
    // The cells of the equal table by row and column; merging below does not move the others.
    std::vector<std::vector<CTableCell*>> byPosition;
    for (CTableRow& row : editorTable->Rows())
    {
        byPosition.emplace_back();
        for (CTableCell& cell : row.Cells())
            byPosition.back().push_back(&cell);
    }
    auto cellAt = [&](int row, int column) -> CTableCell* {
        if (row < 0 || row >= static_cast<int>(byPosition.size()) || column < 0 ||
            column >= static_cast<int>(byPosition[row].size()))
            return nullptr;
        return byPosition[row][column];
    };
    std::unordered_set<const CTableCell*> claimed;
    std::vector<std::pair<CHtmlGridCell*, std::vector<CTableCell*>>> lists;
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        gridCell.editorCell = nullptr;
        std::vector<CTableCell*> cells;
        for (int r = gridCell.firstRow; r <= gridCell.lastRow; ++r)
            for (int c = gridCell.firstColumn; c <= gridCell.lastColumn; ++c)
                // A cell is merged into one grid cell only, the first that claims it.
                if (CTableCell* cell = cellAt(r, c); cell && claimed.insert(cell).second)
                    cells.push_back(cell);
        if (cells.empty())
            return; // cut away by an overlap
        gridCell.editorCell = cells.front();
        m_gridCellOf[cells.front()] = &gridCell;
        lists.emplace_back(&gridCell, std::move(cells));
    });
    for (auto& [gridCell, cells] : lists)
    {
        if (cells.size() < 2)
            continue;
        CTableCell& first = *cells.front();
        const CTableCell& last = *cells.back();
        CRect merged = first.GetRect();
        merged.right = std::max<LONG>(merged.right, last.GetRight());
        merged.bottom = std::max<LONG>(merged.bottom, last.GetBottom());
        first.SetRect(merged);
        // The merged cell's right and bottom sides are those of the cell at its bottom right: at the table's edge,
        // the table's border, not the inner line that the first cell had there.
        first.GetBorders().right = last.GetBorders().right;
        first.GetBorders().bottom = last.GetBorders().bottom;
        for (size_t i = 1; i < cells.size(); ++i)
        {
            CTableCell& cell = *cells[i];
            CTableRow* row = cell.GetRow();
            CTableEditor::ForgetCell(cell);
            if (row)
                row->UnlinkCell(cell);
        }
    }
    for (CTableRow* row = editorTable->GetFirstRow(); row;)
    {
        CTableRow* next = row->GetNext();
        if (row->IsEmpty())
            editorTable->UnlinkRow(*row);
        row = next;
    }
}

void CHtmlTable::ImportCells(CTavoWordDoc* document, CHtmlDoc* html)
{
    if (!document)
        return;
    MergeSpannedCells(*document);
    for (int i = 0; i < GetChildCount(); ++i)
    {
        CHtmlElement* row = GetChild(i);
        if (!row->IsKind(HtmlElementKind::TableRow) || row->hidden)
            continue;
        for (int j = 0; j < row->GetChildCount(); ++j)
            if (row->GetChild(j)->IsKind(HtmlElementKind::TableCell))
                static_cast<CHtmlTableCell*>(row->GetChild(j))->ImportContent(document, *this, html);
    }
}

void CHtmlTableCell::ImportContent(CTavoWordDoc* document, CHtmlTable& table, CHtmlDoc* html)
{
    if (!gridCell)
        return;
    gridColumn = gridCell->firstColumn;
    gridRow = gridCell->firstRow;
    CTavoWordDoc& doc = *document;
    CTableEditor& tables = doc.GetTableEditor();
    CTableCell* cell = gridCell->editorCell;
    if (!tables.GetCurrentTable() || !cell || !cell->HasFrame())
        return;

    if (!background.IsEmpty())
    {
        CFrame& old = cell->GetFrame();
        EnsureFill(old);
        CObjectProps props;
        props.ReadFromFrame(old);
        props.fillType = FillType::Picture;
        props.pictureSource = ComposeUrl(doc.GetBaseUrl(), background);
        props.tilePicture = true;
        if (std::unique_ptr<CFrame> picture = props.ApplyToFrame(old, nullptr))
            ReplaceFrame(old, std::move(picture));
    }
    CFrame* frame = &cell->GetFrame();
    CCaret& caret = doc.GetCaret();
    MoveCaretToFrameEnd(document, frame);
    const CCharFormat kept = caret.GetCurrentFormat();

    const CStyle* style = nullptr;
    if (styleEntry >= 0 && html && html->FindCssRules())
        if (const CCssRule* rule = html->GetCssRules().GetAt(styleEntry))
            style = doc.GetStyles().FindById(rule->styleId);
    if (!style)
        style = doc.GetStyles().FindByName(kHtmlDefaultStyleName);
    if (style)
        doc.GetEngine().ApplyParagraphStyle(style->id);
    if (!style || !style->charFormat.mask.Has(CharFormatMask::WideSize) || styleEntry < 0)
        caret.GetCurrentFormat().SetSize(kTableFontSize);

    if (align >= 0)
        doc.GetEngine().SetCaretParagraphAlign(static_cast<ParaAlign>(align));
    frame->SetVerticalAlign(static_cast<VerticalAlign>(std::clamp(valign, 0, 2)));

    if (GetChildCount() == 0)
    {
        CLine* only = frame->GetFirstLine();
        if (height == kHtmlLengthUnset)
        {
            if (only && !only->GetNext() && IsPlainParagraphEnd(only->GetCellAt(0)))
                ResizeCell(doc, *only->GetCellAt(0), kCollapsedFontSize);
        }
        else if (const int twips = PixelsToTwips(height); twips >= 0 && twips < kShortCellHeight)
        {
            MoveCaretToFrameEnd(document, frame);
            doc.GetEngine().SetFontSize(twips == 0 ? kCollapsedFontSize : twips);
            doc.GetEngine().InsertTextA(" ");
        }
    }

    {
        const int previousLimit = HtmlCellWidthLimit();
        CTable* previousTable = tables.GetCurrentTable();
        HtmlCellWidthLimit() = widthLimit;
        const CScopedValue appending(g_bCellTextAppended, true);
        ConvertChildren(document, frame, html);
        HtmlCellWidthLimit() = previousLimit;
        if (previousTable && previousTable->HasFrame())
            tables.SetCurrentTable(previousTable->GetFrame());
    }
    (void)table;

    if (CLine* last = frame->GetLastLine();
        last && last->GetPrev() && last->GetCellCount() == 1 && IsPlainParagraphEnd(last->GetCellAt(0)))
    {
        caret.MoveTo(last, 0);
        caret.DeleteChar(DeleteDirection::Backward, false);
    }
    RelayoutFrame(doc, *frame);
    caret.SetCurrentFormat(kept);
}

void CHtmlTable::SetRowHeights(CTavoWordDoc& document, CTable&)
{
    CTableEditor& tables = document.GetTableEditor();
    constexpr int kShortRow = 250;
    // The cells are measured together, once: a row fit for each cell alone would cost the whole table each time.
    std::vector<std::pair<CTableCell*, int>> wanted;
    for (const auto& row : grid.rows)
    {
        if (row->cells.empty() || !row->cells.front()->editorCell)
            continue;
        CTableCell& cell = *row->cells.front()->editorCell;
        // The rows share the longest frame, as their targets do.
        int twips =
            std::min(PixelsToFrameTwips(row->heightAttribute), kLongestFrameSide / std::max(grid.GetRowCount(), 1));
        if (row->heightKind == HtmlSizeKind::None)
            twips = kCollapsedFontSize;
        else if (row->heightKind == HtmlSizeKind::Absolute && twips < kShortRow && cell.HasFrame())
        {
            CLine* only = cell.GetFrame().GetFirstLine();
            if (only && !only->GetNext() && only->GetCellCount() == 1 && IsPlainParagraphEnd(only->GetCellAt(0)))
                ResizeCell(document, *only->GetCellAt(0), std::max(twips - 10, 10));
        }
        if (row->heightKind != HtmlSizeKind::Percent)
            tables.AddChangedCell(cell);
        wanted.emplace_back(&cell, twips);
    }
    tables.UpdateChangedCells(TableRelayout::No);
    for (const auto& [cell, twips] : wanted)
        if (twips >= cell->GetHeight())
            cell->SetSetHeight(twips);
}

void CHtmlTable::InheritTableBox()
{
    const int lastColumn = grid.GetColumnCount() - 1;
    const int lastRow = grid.GetRowCount() - 1;
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (!gridCell.cellElement)
            return;
        CCssBox& cellBox = gridCell.cellElement->box;
        if (gridCell.firstColumn == 0)
            cellBox.InheritSide(box, CssSide::Left);
        if (gridCell.firstRow == 0)
            cellBox.InheritSide(box, CssSide::Top);
        if (gridCell.lastColumn == lastColumn)
            cellBox.InheritSide(box, CssSide::Right);
        if (gridCell.lastRow == lastRow)
            cellBox.InheritSide(box, CssSide::Bottom);
    });
}

void CHtmlTableCell::ApplyBorders(CTavoWordDoc&, CHtmlTable& table)
{
    if (!gridCell || !gridCell->editorCell)
        return;
    CTableCell& cell = *gridCell->editorCell;
    for (CellEdge edge : kFourEdges)
    {
        const CssSide side = BoxSide(edge);
        int& type = borderTypes[TypeIndex(edge)];
        int& widthTwips = borderWidths[ColorIndex(edge)];
        COLORREF& color = borderColors[ColorIndex(edge)];
        CCellBorder& target = cell.GetBorders()[edge];
        if (box.HasStyle(side) && box.GetLineStyle(side) >= 0)
            type = box.GetLineStyle(side);
        else if (type == 0)
            type = table.border > 0 ? static_cast<int>(LineType::Solid) : 0;
        target.type = ToLineType(type);
        if (box.HasWidth(side) && box.GetBorderWidth(side) >= 0)
            widthTwips = box.GetBorderWidth(side);
        if (widthTwips != -1)
            target.width = std::min(widthTwips, kLongestFrameSide);
        else if (table.border > 0)
            target.width = kDefaultBorderWidth;
        if (box.HasColor(side))
            color = box.GetColor(side);
        target.color = color;
        if (type == 0 || widthTwips == 0)
            target.color = kNoColor;
    }
    if (bgcolor != kNoColor && cell.HasFrame())
        if (CShape* fill = EnsureFill(cell.GetFrame()))
            fill->SetFillColor(bgcolor);
}

void CHtmlTable::ApplyCellBorders(CTavoWordDoc& document)
{
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (gridCell.cellElement)
            gridCell.cellElement->ApplyBorders(document, *this);
    });
}

void CHtmlTable::ClearUnownedCellBorders()
{
    if (!editorTable)
        return;
    for (CTableCell& cell : editorTable->Cells())
        if (!FindGridCell(&cell))
            for (CellEdge edge : kFourEdges)
                cell.GetBorders()[edge] = CCellBorder(kNoColor, LineType::None, 0);
}

void CHtmlTable::ClearFillerInnerBorders()
{
    const int lastColumn = grid.GetColumnCount() - 1;
    const int lastRow = grid.GetRowCount() - 1;
    const CCellBorder none(kNoColor, LineType::None, 0);
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (!gridCell.editorCell || gridCell.cellElement)
            return;
        CCellBorders& borders = gridCell.editorCell->GetBorders();
        if (gridCell.firstColumn > 0)
            borders.left = none;
        if (gridCell.firstRow > 0)
            borders.top = none;
        if (gridCell.lastColumn < lastColumn)
            borders.right = none;
        if (gridCell.lastRow < lastRow)
            borders.bottom = none;
    });
}

void CHtmlTable::ApplyTableBorderToCells()
{
    const COLORREF color = bordercolor != kNoColor       ? bordercolor
                           : bordercolordark != kNoColor ? bordercolordark
                                                         : bordercolorlight;
    if (border <= 0 || color == kNoColor)
        return;
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (!gridCell.editorCell || !gridCell.cellElement)
            return;
        const CCssBox& cellBox = gridCell.cellElement->box;
        for (CellEdge edge : kFourEdges)
        {
            const CssSide side = BoxSide(edge);
            if (!cellBox.HasColor(side) && !cellBox.HasStyle(side) && !cellBox.HasWidth(side))
                gridCell.editorCell->GetBorders()[edge] =
                    CCellBorder(color, LineType::Solid, PixelsToFrameTwips(border));
        }
    });
}

void CHtmlTable::SetCellMargins(CTavoWordDoc&)
{
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (!gridCell.editorCell || !gridCell.cellElement || !gridCell.editorCell->HasFrame())
            return;
        const CHtmlTableCell& element = *gridCell.cellElement;
        const CCellBorders& borders = gridCell.editorCell->GetBorders();
        // A side that the cell's style leaves open takes the table's cellpadding, where the table gives one.
        auto padding = [&](CssSide side, int index) {
            const int value = element.paddingGiven                                ? element.paddings[index]
                              : element.box.HasPadding(side) || !cellpaddingGiven ? element.box.GetPadding(side)
                                                                                  : PixelsToFrameTwips(cellpadding);
            return std::clamp(value, 0, kLongestFrameSide);
        };
        auto inset = [&](CssSide side, int index, const CCellBorder& border) {
            return std::clamp(padding(side, index) + border.width / 2, 0, kLongestFrameSide);
        };
        gridCell.editorCell->GetFrame().SetInsets(
            CRect(inset(CssSide::Left, 0, borders.left), inset(CssSide::Top, 2, borders.top),
                  inset(CssSide::Right, 1, borders.right), inset(CssSide::Bottom, 3, borders.bottom)));
    });
}

std::vector<CHtmlTable*> CHtmlTable::FindNestedTables() const
{
    std::vector<CHtmlTable*> nested;
    if (!editorTable)
        return nested;
    std::unordered_set<const CFrame*> cellFrames;
    for (const CTableCell& cell : editorTable->Cells())
        if (cell.HasFrame())
            cellFrames.insert(&cell.GetFrame());
    std::vector<const CHtmlElement*> pending{this};
    while (!pending.empty())
    {
        const CHtmlElement* element = pending.back();
        pending.pop_back();
        for (int i = 0; i < element->GetChildCount(); ++i)
        {
            CHtmlElement* child = element->GetChild(i);
            if (!child->IsKind(HtmlElementKind::Table))
            {
                pending.push_back(child);
                continue;
            }
            // The tables inside that one are its own to fit.
            auto* table = static_cast<CHtmlTable*>(child);
            const CLine* anchor = table->editorTable && table->editorTable->HasFrame()
                                      ? table->editorTable->GetFrame().GetAnchorLine()
                                      : nullptr;
            if (anchor && cellFrames.contains(anchor->GetFrame()))
                nested.push_back(table);
        }
    }
    return nested;
}

void CHtmlTable::MeasureCells(CTavoWordDoc* document)
{
    // A nested table that follows the room of its cell asks for no more than its own minimum.
    std::unordered_map<const CFrame*, int> nestedMinimums;
    for (const CHtmlTable* table : FindNestedTables())
        if (table->grid.widthKind != HtmlSizeKind::Absolute)
        {
            const CFrame& frame = table->editorTable->GetFrame();
            nestedMinimums[&frame] = table->minimumWidth + frame.GetOuterWidth() - frame.GetWidth();
        }
    const TableWidthsOf tableWidths = [&](const CFrame& table) {
        const int width = table.GetOuterWidth();
        const auto found = nestedMinimums.find(&table);
        return TableWidthRange{found == nestedMinimums.end() ? width : std::min(found->second, width), width};
    };
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (!document || !gridCell.editorCell || !gridCell.editorCell->HasFrame())
            return;
        // The no-break space that stands for an empty cell is settled away after the import.
        const ContentWidths widths =
            MeasureContentWidths(*document, gridCell.editorCell->GetFrame(), true, tableWidths);
        gridCell.minWidth = widths.minimum;
        gridCell.maxWidth = widths.maximum;
        if (gridCell.nowrap)
            gridCell.minWidth = gridCell.maxWidth;
    });
}

void CHtmlTable::FitNestedTables(CTavoWordDoc& document)
{
    CTableEditor& tables = document.GetTableEditor();
    bool refitted = false;
    for (CHtmlTable* table : FindNestedTables())
    {
        const CFrame& frame = table->editorTable->GetFrame();
        const CFrame* cell = frame.GetAnchorLine()->GetFrame();
        const CRect& insets = cell->GetInsets();
        const int room = static_cast<int>(cell->GetWidth() - insets.left - insets.right) -
                         (frame.GetOuterWidth() - frame.GetWidth());
        const int before = table->availableWidth;
        table->FitToRoom(document, room);
        refitted = refitted || table->availableWidth != before;
    }
    if (!refitted)
        return;
    // The cells that hold them are measured again with their new heights.
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (gridCell.editorCell)
            tables.AddChangedCell(*gridCell.editorCell);
    });
    tables.UpdateChangedCells(TableRelayout::No);
}

void CHtmlTable::FitToRoom(CTavoWordDoc& document, int room)
{
    if (!editorTable || !editorTable->HasFrame() || grid.widthKind == HtmlSizeKind::Absolute)
        return;
    const int wanted = std::max(width == kHtmlLengthUnset ? room : MulDiv(room, width, -100), 0);
    if (wanted == availableWidth)
        return;
    availableWidth = wanted;
    grid.ComputeColumnTargets();
    LayoutColumns(document, *editorTable);
    FitFrameToCells();
    CTableEditor& tables = document.GetTableEditor();
    for (CTableCell& cell : editorTable->Cells())
        tables.AddChangedCell(cell);
    tables.UpdateChangedCells(TableRelayout::Yes);
}

void CHtmlTable::LayoutColumns(CTavoWordDoc& document, CTable& table)
{
    const int columns = grid.slots.GetColumnCount();
    if (columns == 0 || !table.HasFrame())
        return;
    CColumnWidthSolver solver(grid, columns);
    solver.Solve();
    minimumWidth = solver.GetMinimumWidth();
    std::vector<int> edges = solver.GetEdges();
    constexpr int kMinEdgeStep = 100;
    for (int k = 1; k < columns; ++k)
        if (edges[k] <= edges[k - 1])
            edges[k] = edges[k - 1] + kMinEdgeStep;
    CFrame& frame = table.GetFrame();
    const int left = frame.GetRect().left;
    CRect rect = frame.GetRect();
    rect.right = left + edges[columns - 1];
    frame.SetRect(rect);

    CTableEditor& tables = document.GetTableEditor();
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (!gridCell.editorCell)
            return;
        CTableCell& cell = *gridCell.editorCell;
        cell.SetLeft(left + (gridCell.firstColumn > 0 ? edges[gridCell.firstColumn - 1] : 0));
        cell.SetRight(left + edges[std::min(gridCell.lastColumn, columns - 1)]);
    });
    const auto& kinds = grid.slots.rowHeightKinds;
    const auto& heights = grid.slots.rowHeights;
    // Measured together, as in SetRowHeights: first without set heights, then with the row targets.
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (!gridCell.editorCell)
            return;
        gridCell.editorCell->SetSetHeight(0);
        tables.AddChangedCell(*gridCell.editorCell);
    });
    tables.UpdateChangedCells(TableRelayout::No);
    FitNestedTables(document);
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (!gridCell.editorCell)
            return;
        CTableCell& cell = *gridCell.editorCell;
        const int last = gridCell.lastRow;
        if (last < 0 || last >= static_cast<int>(kinds.size()) || kinds[last] == 0)
            return;
        int total = 0;
        for (int r = std::max(gridCell.firstRow, 0); r <= last; ++r)
            total += static_cast<int>(heights[r]);
        if (total >= cell.GetHeight())
            cell.SetSetHeight(total);
    });
    grid.ForEachCell([&](CHtmlGridCell& gridCell) {
        if (gridCell.editorCell)
            tables.AddChangedCell(*gridCell.editorCell);
    });
    tables.UpdateChangedCells(TableRelayout::No);
}
