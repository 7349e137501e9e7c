#include "tables/TableFrames.h"

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/AutoSize.h"
#include "layout/frames/Cloning.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/FrameMoves.h"
#include "layout/frames/TextBox.h"
#include "layout/measure/Coordinates.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/TableEditor.h"
#include "tables/TableFormat.h"
#include "tables/paging/TableParts.h"

namespace
{
// A cell's text is measured in a frame this high.
constexpr int kMeasuringHeight = 16838000;
// Room around a floating table for its borders and selection handles.
constexpr int kExtentMargin = 240;

WrapMode GetDefaultWrapMode(const CTavoWordDoc& doc)
{
    return static_cast<WrapMode>(doc.GetFlags().GetField(DF_OBJECT_WRAP));
}

CRect KeepOnPage(CRect rect)
{
    rect.OffsetRect(std::max<int>(0, -rect.left), std::max<int>(0, -rect.top));
    return CRect(rect.left, rect.top, std::max(rect.left, rect.right), std::max(rect.top, rect.bottom));
}

std::optional<int> FindAnchorIndex(const CLine& line, const CFrame& frame)
{
    const auto isAnchor = [&](int index) {
        const CCharCell* cell = line.GetCellAt(index);
        return cell && cell->code == ToAnchorId(frame.GetId()) && cell->IsAnchor();
    };
    if (isAnchor(frame.GetAnchorIndex()))
        return frame.GetAnchorIndex();
    for (int index = 0; index < line.GetCellCount(); ++index)
    {
        if (isAnchor(index))
            return index;
    }
    return std::nullopt;
}

// Undo keeps lines and whole tables that still name frames of the document.
bool IsInDocument(const CLine& line)
{
    const CFrame* holder = line.GetFrame();
    if (holder && holder->IsTableCell())
        holder = GetTableFrameOfCell(holder->GetTableCell());
    return holder && holder->GetList();
}

CFrame* FindTableFrameIn(const CFrameList& frames, int tableId)
{
    for (CFrame& frame : frames)
    {
        if (frame.GetTable() && frame.GetTable()->GetId() == tableId)
            return &frame;
        if (CFrame* member = frame.GetMembers() ? FindTableFrameIn(*frame.GetMembers(), tableId) : nullptr)
            return member;
    }
    return nullptr;
}

void KeepCaretOnItsCell(CCaret& caret, const CLine& line, int removedIndex)
{
    if (caret.GetLine() == &line && caret.GetOffset() > removedIndex)
        caret.SetOffset(caret.GetOffset() - 1);
    if (caret.GetAnchorLine() == &line && caret.GetAnchorOffset() > removedIndex)
        caret.SetAnchorOffset(caret.GetAnchorOffset() - 1);
}

// A table's shape is always a rectangle, whose shadow is the same rectangle moved by the offset: the union covers it
// for every kind of shape the fill may have.
CRect GetRepaintArea(const CTable& table)
{
    const CRect& rect = table.GetFrameRect();
    const CShape* shape = table.GetFrame().GetShape();
    const CShadowStyle* shadow = shape ? shape->FindShadow() : nullptr;
    return (shadow ? UnionRectValues(rect, rect + shadow->GetOffset()) : rect).Inflated(kExtentMargin, kExtentMargin);
}

void InvalidateExtentFrom(CTavoWordDoc& doc, CTable& table, int top)
{
    ExtendTableExtent(table);
    CRect area = table.GetExtent();
    area.top = std::max<int>(area.top, top);
    if (CPage* page = table.GetPage())
        InvalidatePageRect(doc, *page, area);
    SetTableExtent(table);
}
// New tables and cells lay their text in the direction chosen for new boxes, unless they copy another frame.
TextDirection GetNewFrameDirection(const CTavoWordDoc& doc)
{
    return static_cast<TextDirection>(doc.GetFlags().GetField(DF_TEXT_DIRECTION));
}
} // namespace

std::unique_ptr<CFrame> CreateTableFrame(CTavoWordDoc& doc, CPage* page, const CFrame* model, int tableId, CRect rect,
                                         TableSize size, int headerRows)
{
    if (int64_t{size.rows} * size.columns > kMaxTableCells)
        return nullptr;
    // A rectangle from a damaged file stays within reach, so that its rows and cells cannot overflow.
    constexpr LONG kLongestLength = 1 << 24;
    for (LONG* side : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        *side = std::clamp(*side, -kLongestLength, kLongestLength);
    auto frame = std::make_unique<CFrame>(CFrameType::Table, doc.NewFrameId());
    frame->SetOwner(page, Propagate::None);
    frame->SetWrapMode(GetDefaultWrapMode(doc));
    frame->SetDirection(GetNewFrameDirection(doc));
    if (model)
    {
        frame->SetDirection(model->GetDirection());
        frame->SetMargins(model->GetMargins());
        frame->SetFlag(model->GetFlags() & (FrameFlag::Fixed | FrameFlag::BehindText | FrameFlag::Protected));
    }
    std::unique_ptr<CTable> table = BuildTableRows(doc, page, KeepOnPage(rect), size);
    table->SetId(tableId);
    table->SetHeaderRowCount(headerRows);
    frame->SetRect(table->GetExtent());
    frame->SetTable(std::move(table));
    return frame;
}

std::unique_ptr<CFrame> CreateContinuationFrame(CTavoWordDoc& doc, CPage* page, const CFrame& part)
{
    const CTable& table = *part.GetTable();
    std::unique_ptr<CFrame> frame =
        CreateTableFrame(doc, page, &part, table.GetId(), CRect(), {}, table.GetHeaderRowCount());
    frame->SetRect(CRect(part.GetRect().left, 0, part.GetRect().right, 0));
    frame->GetTable()->SetFlags(table.GetFlags());
    if (const CShape* fill = part.GetShape())
        frame->SetShape(fill->CloneShape(part.GetRect()));
    return frame;
}

std::unique_ptr<CTable> BuildTableRows(CTavoWordDoc& doc, CPage* page, const CRect& rect, TableSize size)
{
    auto table = std::make_unique<CTable>();
    table->SetExtent(rect);
    if (size.rows <= 0 || size.columns <= 0)
        return table;
    const CSize cell(rect.Width() / size.columns, rect.Height() / size.rows);
    for (int row = 0; row < size.rows; ++row)
        CreateRowCells(doc, page, table->AppendRow(), CRect(rect.TopLeft() + CSize(0, row * cell.cy), cell),
                       size.columns);
    table->SetExtent(CRect(rect.TopLeft(), CSize(cell.cx * size.columns, cell.cy * size.rows)));
    return table;
}

void CreateRowCells(CTavoWordDoc& doc, CPage* page, CTableRow& row, CRect first, int count)
{
    const CLine* laidLine = nullptr;
    for (; count > 0; --count, first.OffsetRect(first.Width(), 0))
    {
        CTableCell& cell = row.AppendCell(std::make_unique<CTableCell>(CreateCellFrame(doc, page, first)));
        if (laidLine)
        {
            // The cells are alike, so one layout serves them all.
            cell.GetLines().RemoveAll();
            cell.GetLines().AddTail(std::make_unique<CLine>(*laidLine));
        }
        else if (page && MeasureCellHeight(doc, cell))
        {
            laidLine = cell.GetLines().GetHead();
        }
    }
}

std::unique_ptr<CFrame> CreateCellFrame(CTavoWordDoc& doc, CPage* page, const CRect& rect)
{
    const CTableFormat& format = GetEditorOptions().GetDefaultTableFormat();
    auto frame = std::make_unique<CFrame>(CFrameType::TableCell, doc.NewFrameId());
    frame->SetOwner(page, Propagate::None);
    frame->SetRect(rect.Normalized());
    frame->SetDirection(GetNewFrameDirection(doc));
    frame->SetVerticalAlign(format.centerVertically ? VerticalAlign::Center : VerticalAlign::Top);
    frame->SetWrapMode(GetDefaultWrapMode(doc));
    frame->SetMargins(doc.GetTextBoxMargins());
    frame->SetInsets(format.margins);
    EnsureFrameText(doc, *frame);
    if (!format.fill)
        return frame;
    frame->SetShape(CreateShape(kNoShapeType, frame->GetRect()));
    if (std::unique_ptr<CFrame> pictureFrame = format.fill->ApplyToFrame(*frame, nullptr))
    {
        pictureFrame->TakeContent(*frame);
        return pictureFrame;
    }
    return frame;
}

std::unique_ptr<CTable> CloneTable(const CTable& source, int tableId, const CellFrameCopier& copyFrame)
{
    auto table = std::make_unique<CTable>();
    table->SetId(tableId);
    table->SetFlags(source.GetFlags());
    table->SetHeaderRowCount(source.GetHeaderRowCount());
    table->SetExtent(source.GetExtent());
    for (const CTableRow& sourceRow : source.Rows())
    {
        CTableRow& row = table->AppendRow();
        for (const CTableCell& sourceCell : sourceRow.Cells())
        {
            std::unique_ptr<CFrame> frame = copyFrame(sourceCell.GetFrame());
            if (!frame)
                return nullptr;
            CTableCell& cell = row.AppendCell(std::make_unique<CTableCell>(std::move(frame)));
            cell.CopyAttributes(sourceCell);
            cell.SetSplitState(sourceCell.GetSplitState());
            cell.SetFormula(sourceCell.GetFormula());
        }
    }
    return table;
}

bool CopyTableContent(CFrame& target, const CFrame& source)
{
    const CTable* table = source.GetTable();
    std::unique_ptr<CTable> copy = table ? CloneTable(*table, table->GetId(), CloneObjectCopy) : nullptr;
    if (!copy)
        return false;
    target.SetTable(std::move(copy));
    return true;
}

std::optional<bool> IsFloatingTable(const CTable* table)
{
    if (!table || !table->HasFrame())
        return std::nullopt;
    return !table->IsInline();
}

CFrame* GetTableFrameOfCell(const CTableCell* cell)
{
    return cell ? cell->GetTableFrame() : nullptr;
}

CTable* GetTableAt(CTavoWordDoc& doc, const CLine& line, int index)
{
    const CCharCell* cell = line.GetCellAt(index);
    const CFrame* frame = cell && cell->IsAnchor() ? cell->GetObjectFrame(doc) : nullptr;
    return frame ? frame->GetTable() : nullptr;
}

AnchoredTable FindTableInLine(CTavoWordDoc& doc, const CLine& line, int firstIndex)
{
    for (int index = std::max(firstIndex, 0); index < line.GetCellCount(); ++index)
    {
        if (CTable* table = GetTableAt(doc, line, index); table && table->IsInline())
            return {table, index};
    }
    return {};
}

std::vector<CTable*> CollectAnchoredTables(CTavoWordDoc& doc, const CFrame& textFrame)
{
    std::vector<CTable*> tables;
    for (CLine* line = textFrame.GetFirstLine(); line; line = line->GetNext())
    {
        for (AnchoredTable found = FindTableInLine(doc, *line); found.table;
             found = FindTableInLine(doc, *line, found.index + 1))
        {
            found.table->GetFrame().SetAnchor(line, found.index);
            tables.push_back(found.table);
        }
    }
    return tables;
}

CTextPos FindTableFrameAnchor(CTavoWordDoc& doc, CFrame& tableFrame)
{
    CLine* line = tableFrame.GetAnchorLine();
    if (const std::optional<int> index =
            line && IsInDocument(*line) ? FindAnchorIndex(*line, tableFrame) : std::nullopt)
        return CTextPos(line, *index);
    if (!tableFrame.GetList())
        return {};
    std::optional<CTextPos> anchor;
    if (const CPage* page = tableFrame.GetPage())
        anchor = FindAnchorCellOfFrame(doc, *page, tableFrame.GetId());
    if (!anchor)
        anchor = FindFrameAnchor(doc, tableFrame.GetId());
    if (anchor)
        tableFrame.SetAnchor(anchor->line, anchor->offset);
    return anchor.value_or(CTextPos());
}

CFrame* FindTableFrameById(CTavoWordDoc& doc, int tableId)
{
    const CFrame* frame = FindTableFrameIn(doc.GetActiveFloatingFrames(), tableId);
    return frame ? &GetFirstTablePart(doc, *frame->GetTable()).GetFrame() : nullptr;
}

// The anchor is looked up by its frame rather than taken by index, so a caller need not hold an index that an edit of
// the line may have moved; a floating part's anchor cell goes with its frame too, since a cell left behind would name
// a frame that no longer exists. A line without the anchor is not the part's line: nothing is removed, the frame
// stays, and no offset has moved, so there is nothing to correct.
void RemoveTableAnchor(CTavoWordDoc& doc, CLine& line, CTable& part, CTable* keep)
{
    const std::optional<int> index = FindAnchorIndex(line, part.GetFrame());
    if (!index)
        return;
    if (!keep || keep->GetId() != part.GetId())
        keep = GetPrevTablePart(doc, part);
    doc.GetTableEditor().ReplaceCurrentPart(part, keep);

    line.GetCells().RemoveAt(*index);
    line.MarkForLayout();
    // Every offset after the removed cell moves back by one, not only one left past the line's end, so the caret and
    // its selection anchor stay on the cells they were on.
    KeepCaretOnItsCell(doc.GetCaret(), line, *index);
    FollowCaretLine(doc);
    CFrameList::RemoveAndDelete(part.GetFrame());
}

bool RemoveDanglingAnchor(CTavoWordDoc& doc, CLine& line, int index)
{
    line.GetCells().RemoveAt(index);
    line.MarkForLayout();
    KeepCaretOnItsCell(doc.GetCaret(), line, index);
    return line.GetCellCount() == 0 && RemoveEmptyLine(line, &doc.GetCaret(), false);
}

void RemoveTableLine(CTavoWordDoc& doc, CLine& line, CTable& part, CTable* keep)
{
    RemoveTableAnchor(doc, line, part, keep);
    if (line.GetCellCount() == 0)
        RemoveEmptyLine(line, &doc.GetCaret(), false);
}

void OffsetTable(CTavoWordDoc& doc, CPage* page, CFrame& tableFrame, CSize by)
{
    if (const CTable* table = tableFrame.GetTable())
        OffsetTableRows(doc, page, table->GetFirstRow(), by);
    tableFrame.SetOwner(page, Propagate::None);
}

void OffsetTableRows(CTavoWordDoc& doc, CPage* page, CTableRow* firstRow, CSize by)
{
    for (const CTableRow& row : CLinkedRange<CTableRow>(firstRow))
        OffsetCells(doc, page, row.GetFirstCell(), by);
}

void OffsetCells(CTavoWordDoc& doc, CPage* page, CTableCell* firstCell, CSize by)
{
    for (CTableCell& cell : CLinkedRange<CTableCell>(firstCell))
        OffsetCell(doc, page, cell, by);
}

void OffsetCell(CTavoWordDoc& doc, CPage* page, CTableCell& cell, CSize by)
{
    cell.GetFrame().SetOwner(page);
    MoveCellTo(doc, cell, cell.GetRect() + by);
}

void MoveCellTo(CTavoWordDoc& doc, CTableCell& cell, const CRect& rect)
{
    const CSize by = rect.TopLeft() - cell.GetRect().TopLeft();
    cell.SetRect(rect);
    OffsetFrameContent(doc, cell.GetFrame(), by.cx, by.cy);
}

bool ScaleTableToRect(CTavoWordDoc& doc, CFrame& tableFrame, const CRect& rect)
{
    const CRect old = tableFrame.GetRect();
    if (!tableFrame.GetTable() || old.IsRectEmpty())
        return false;
    const float scaleX = static_cast<float>(rect.Width()) / static_cast<float>(old.Width());
    const float scaleY = static_cast<float>(rect.Height()) / static_cast<float>(old.Height());
    const auto scaled = [&](CPoint point) {
        return CPoint(rect.left + static_cast<int>(scaleX * static_cast<float>(point.x - old.left)),
                      rect.top + static_cast<int>(scaleY * static_cast<float>(point.y - old.top)));
    };

    CTableEditor& editor = doc.GetTableEditor();
    CRect covered(rect.TopLeft(), CSize());
    for (CTableCell& cell : tableFrame.GetTable()->Cells())
    {
        MoveCellTo(doc, cell, CRect(scaled(cell.GetRect().TopLeft()), scaled(cell.GetRect().BottomRight())));
        cell.SetSetHeight(cell.GetHeight());
        covered = UnionRectValues(covered, cell.GetRect());
        editor.AddChangedCell(cell);
    }
    tableFrame.SetRect(covered);
    editor.UpdateChangedCells();
    return true;
}

void NarrowTable(CTavoWordDoc& doc, CFrame& tableFrame, int width)
{
    CTable* table = tableFrame.GetTable();
    const CRect old = table ? table->GetFrameRect() : CRect();
    if (!table || width <= 0 || old.Width() <= width)
        return;
    const auto map = [&](int x) { return old.left + MulDiv(x - old.left, width, old.Width()); };
    CTableEditor& editor = doc.GetTableEditor();
    for (CTable* part : GetTableParts(doc, *table))
    {
        for (CTableCell& cell : part->Cells())
        {
            const CRect rect = cell.GetRect();
            MoveCellTo(doc, cell, CRect(map(rect.left), rect.top, map(rect.right), rect.bottom));
            for (CLine& line : cell.GetLines())
                line.MarkForLayout();
            editor.AddChangedCell(cell);
        }
        const CRect rect = part->GetFrameRect();
        part->SetFrameRect(CRect(map(rect.left), rect.top, map(rect.right), rect.bottom));
        SetTableExtent(*part);
        if (CLine* anchor = FindTableFrameAnchor(doc, part->GetFrame()).line)
            anchor->MarkForLayout();
    }
    editor.UpdateChangedCells(TableRelayout::No);
}

void SetTableCellMargins(CTable& table, const CRect& margins)
{
    for (const CTableCell& cell : table.Cells())
    {
        if (cell.HasFrame())
            cell.GetFrame().SetInsets(margins);
    }
}

int GetCellTextHeight(CTavoWordDoc& doc, const CFrame& cellFrame)
{
    const CLine* first = cellFrame.GetFirstLine();
    if (!first)
        return kMinCellHeight;
    if (cellFrame.IsVertical())
        return std::max(kMinCellHeight, first->GetAscent() + first->GetDescent());
    const CRect& insets = cellFrame.GetInsets();
    return std::max<int>(kMinCellHeight, FitFrameToContent(doc, cellFrame) + insets.top + insets.bottom);
}

std::optional<int> MeasureCellHeight(CTavoWordDoc& doc, CTableCell& cell, CLine* laidFrom)
{
    CFrame& frame = cell.GetFrame();
    const CTable* table = cell.GetTable();
    const bool floatsOutOfRange =
        IsFloatingTable(table).value_or(false) && table->GetFrameRect().bottom >= kMeasuringHeight;
    // Measuring lays the text in a cell made kMeasuringHeight tall; a cell whose bottom would then pass the range of
    // a coordinate is not measured, rather than laid out at an overflowed position.
    if (cell.GetHeight() >= kMeasuringHeight || cell.GetTop() > INT_MAX - kMeasuringHeight || floatsOutOfRange)
        return std::nullopt;

    int height = 0;
    {
        const int bottom = cell.GetBottom();
        const CScopeGuard restoreBottom([&] { cell.SetBottom(bottom); });
        if (!frame.IsVertical())
            cell.SetBottom(cell.GetTop() + kMeasuringHeight);
        ReflowFrameLines(doc, frame, laidFrom);
        height = GetCellTextHeight(doc, frame);
    }
    if (frame.GetVerticalAlign() != VerticalAlign::Top && height < cell.GetHeight())
        AlignFrameContentVertically(doc, frame);
    // Vertical text runs along the height, and so takes whatever the cell has.
    if (frame.IsVertical())
        height = std::max(height, cell.GetHeight());
    // A whole cell never gets less than its set height, so every caller has the height the cell will take; a
    // piece takes what its text needs, since its set height belongs to the cell across all pieces.
    return cell.IsSplit() ? height : std::max(height, cell.GetSetHeight());
}

void FollowCaretLine(CTavoWordDoc& doc)
{
    CCaret& caret = doc.GetCaret();
    const CLine* line = caret.GetLine();
    if (CLine::IsLive(line) && line->GetFrame() && line->GetFrame() != caret.GetFrame())
        caret.SetFrame(line->GetFrame());
}

int CountCellChars(const CTableCell& cell)
{
    int count = 0;
    for (const CLine& line : cell.GetLines())
        count += static_cast<int>(std::ranges::count_if(line.GetCells(), [](CCharCell c) { return c.IsText(); }));
    return std::max(count - 1, 0);
}

void RelayoutTable(CTavoWordDoc& doc, CTable& table)
{
    const std::optional<bool> floating = IsFloatingTable(&table);
    if (!floating)
        return;
    if (*floating)
        InvalidateFloatingTable(doc, table);
    else if (FindTableFrameAnchor(doc, table.GetFrame()).IsValid())
        RelayoutAnchorOfFrame(doc, table.GetFrame());
}

void SetTableExtent(CTable& table)
{
    table.SetExtent(GetRepaintArea(table));
}

void ExtendTableExtent(CTable& table)
{
    table.SetExtent(table.GetExtent() | GetRepaintArea(table));
}

void InvalidateFloatingTable(CTavoWordDoc& doc, CTable& table)
{
    InvalidateExtentFrom(doc, table, INT_MIN);
}

void InvalidateTableBelowCell(CTavoWordDoc& doc, CTable& table, const CTableCell& cell)
{
    InvalidateExtentFrom(doc, table, cell.GetTop());
}

void InsertTableFromGrid(CTavoWordDoc& doc, TableSize size)
{
    CTableEditor& editor = doc.GetTableEditor();
    const bool inText = doc.GetCaret().IsInText() && doc.GetCustomerCode() != CustomerCode::Edition2;
    editor.LeaveTable();
    editor.GetNewTableSettings() = {.size = size,
                                    .placement = inText ? TablePlacement::Inline : TablePlacement::Floating};
    editor.NewTableId();
    editor.OnInsertTable();
}
