// Inserting a table, splitting one in two and merging two into one.

#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/TextSplicing.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TableRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameAnchors.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/CellProps.h"
#include "tables/RowHeightFixer.h"
#include "tables/TableFormat.h"
#include "tables/editor/TableEdit.h"
#include "tables/paging/TableBreaking.h"
#include "tables/paging/TableParts.h"

namespace
{
int GetFontHeight(const CCharFormat& format)
{
    return std::max(format.wideSize, format.latinSize);
}

int GetNewTableWidth(CTavoWordDoc& doc, const CFrame& holder, const CParaFormat& paragraph, int left,
                     const NewTableSettings& settings)
{
    if (settings.widthMode == TableWidthMode::Custom)
        return settings.width;
    if (settings.widthMode == TableWidthMode::Column)
        return holder.GetWidth();
    const int width = holder.GetRect().right - paragraph.rightIndent - holder.GetInsets().right - left;
    const CPage* firstPage = doc.IsWebLayout() ? doc.GetBodyPages().GetPage(1) : nullptr;
    return firstPage ? std::min(width, firstPage->GetBodyRect().Width()) : width;
}

CRect GetNewTableRect(CTavoWordDoc& doc, const CLine& line, const NewTableSettings& settings)
{
    const CFrame& holder = *line.GetFrame();
    const CParaFormat paragraph = doc.GetParaFormats().GetAt(line.GetParaFormatIndex());
    const CRect& margins = GetEditorOptions().GetDefaultTableFormat().margins;
    const int left = holder.GetRect().left + holder.GetInsets().left + paragraph.leftIndent + paragraph.firstIndent;
    const int top = holder.GetRect().top + std::max(0, line.GetY() - line.GetAscent());

    const int font = GetFontHeight(doc.GetCaret().GetCurrentFormat());
    const int rowHeight =
        font + paragraph.GetLineGap(font) + paragraph.spaceBefore + paragraph.spaceAfter + margins.top + margins.bottom;
    int height = settings.size.rows * rowHeight;
    if (settings.heightMode == TableHeightMode::Custom)
        height = std::max(height, settings.height);
    const int width = std::max(GetNewTableWidth(doc, holder, paragraph, left, settings), settings.size.columns);
    return CRect(CPoint(left, top), CSize(width, std::max(height, 0)));
}

// Anchors the table at the start of a line, and moves the position there.
CFrame& AnchorTable(CTavoWordDoc& doc, CTextPos& at, std::unique_ptr<CFrame> table)
{
    CFrame& frame = *table;
    if (at.offset > 0)
    {
        at = CTextPos(&AnchorTableInNewLine(doc, *at.line, std::move(table), at.offset), 0);
        return frame;
    }
    frame.SetPlacement(FramePlacement::Inline);
    CCharCell anchor = MakeCharCell(0, doc.GetCaret().GetFormatIndex(), CellKind::Anchor);
    anchor.SetObject(doc, std::move(table));
    at.line->GetCells().InsertAt(0, anchor);
    at.line->MarkForLayout();
    frame.SetAnchor(at.line);
    return frame;
}

bool AddParagraphAfter(CLine& anchorLine)
{
    const CCharCell* next = anchorLine.GetCellAt(1);
    if (!next || !next->IsParagraphEnd())
        return false;
    anchorLine.GetCells().InsertAt(1, MakeCharCell(kParagraphEndCode, next->formatIndex, CellKind::Character));
    return true;
}

bool IsBreak(const CCharCell& cell)
{
    return cell.IsParagraphEnd() || cell.IsLineBreak();
}

// The format of the paragraph end that closes the paragraph from `line` on; that of its first cell when none does.
int GetParagraphEndFormat(const CLine& line)
{
    for (const CLine* each = &line; each; each = each->GetNextInFlow())
    {
        for (const CCharCell& cell : each->GetCells())
        {
            if (cell.IsParagraphEnd())
                return cell.formatIndex;
        }
    }
    return line.GetFirstCell() ? line.GetFirstCell()->formatIndex : 0;
}

// Ends the upper table's paragraph after it and puts an empty paragraph between it and the lower table, whose line
// then starts a paragraph of its own: two tables that touched would look like the one that was split. A merge takes
// both paragraph ends out again.
void SeparateSplitTables(CTavoWordDoc& doc, CLine& upperLine, CLine& lowerLine)
{
    const int format = GetParagraphEndFormat(lowerLine);
    for (int count = 0; count < 2; ++count)
        upperLine.GetCells().AppendCell(MakeCharCell(kParagraphEndCode, format, CellKind::Character));
    SplitLineAt(upperLine, upperLine.GetCellCount() - 1, nullptr, &doc.GetCaret());
    RepairParagraphFlags(upperLine, lowerLine);
}

// A cell that spans the split line stays above it, and an empty one takes its place below.
void SplitRowsAt(CTavoWordDoc& doc, CTable& upper, CTableRow& row, CTable& lower)
{
    const int y = row.GetTop();
    const CRect whole = upper.GetFrameRect();
    lower.InsertRows(upper.UnlinkRowsFrom(&row), nullptr);
    lower.SetFrameRect(CRect(whole.left, y, whole.right, whole.bottom));

    int bottom = y;
    for (const CTableCell& cell : upper.Cells())
    {
        if (cell.GetBottom() <= y)
            continue;
        bottom = std::max(bottom, cell.GetBottom());
        auto filler = std::make_unique<CTableCell>();
        filler->CreateCellFrame(doc, lower.GetPage(), CRect(cell.GetLeft(), y, cell.GetRight(), cell.GetBottom()));
        MeasureCellHeight(doc, lower.PlaceCell(std::move(filler)));
    }
    for (CTableCell& cell : upper.Cells())
    {
        if (cell.GetBottom() < y || cell.GetBottom() == bottom)
            continue;
        cell.SetBottom(bottom);
        RealignCell(doc, cell.GetFrame());
    }
    upper.SetFrameBottom(bottom);
}

// A table that could be merged into the one before it, and the lines whose only other cells stand between the two.
struct FollowingTable
{
    CTable* table = nullptr;
    std::vector<CLine*> breakLines; // each ends with a paragraph end or line break
};

FollowingTable FindFollowingTable(CTavoWordDoc& doc, const CTable& lastPart)
{
    const CTextPos anchor = lastPart.IsInline() ? FindTableFrameAnchor(doc, lastPart.GetFrame()) : CTextPos();
    if (!anchor.IsValid())
        return {};
    FollowingTable following;
    const int cellsAfter = anchor.line->GetCellCount() - anchor.offset - 1;
    if (cellsAfter > 1 || (cellsAfter == 1 && !IsBreak(*anchor.line->GetLastCell())))
        return {};
    if (cellsAfter == 1)
        following.breakLines.push_back(anchor.line);

    CLine* line = NextNonEmptyLine(*anchor.line);
    if (line && line->GetCellCount() == 1 && IsBreak(*line->GetFirstCell()))
    {
        following.breakLines.push_back(line);
        line = NextNonEmptyLine(*line);
    }
    CTable* table = line ? GetTableAt(doc, *line, 0) : nullptr;
    if (table && table->IsInline() && table->GetId() != lastPart.GetId() &&
        table->GetFrameRect().Width() == lastPart.GetFrameRect().Width())
    {
        following.table = table;
    }
    return following;
}

void RemoveBreaks(CTavoWordDoc& doc, std::span<CLine* const> lines, CUndoMergeTable* undo)
{
    for (CLine* line : lines)
    {
        if (undo)
            undo->paragraphEnds.AppendCell(*line->GetLastCell());
        line->GetCells().RemoveAt(line->GetCellCount() - 1);
        line->ClearFlag(LineFlag::ParagraphEnd);
        line->MarkForLayout();
        if (line->GetCellCount() == 0)
            RemoveEmptyLine(*line, &doc.GetCaret(), false);
    }
}

// Runs a split or a merge with the caret hidden, and lays out and records it when it succeeds.
template <class Data, class Change>
bool ChangeTables(CTableEditor& editor, UndoAction action, std::unique_ptr<Data> (*capture)(CCmdEngine&), Change change)
{
    CTavoWordDoc& doc = editor.GetDocument();
    const CTableCell* cell = editor.GetCaretCell();
    if (!cell || !editor.SyncToCaretCell(cell->GetFrame()))
        return false;
    doc.GetCaret().Hide();
    const CScopeGuard showCaret([&] { doc.GetCaret().Show(); });
    std::unique_ptr<Data> undo = g_bProtectUndo ? nullptr : capture(doc.GetEngine());
    if (!change(undo.get()))
        return false;
    editor.RelayoutCurrentTable();
    doc.GetCaret().SyncTableEditor();
    if (!g_bProtectUndo)
        doc.GetUndoManager().AddUndo(action, std::move(undo));
    doc.MarkModified();
    return true;
}
} // namespace

void CTableEditor::OnInsertTable()
{
    if (m_newTable.placement == TablePlacement::Floating)
        return GetEngine().EnterTableDrawMode();
    InsertInlineTable(m_newTable);
}

bool CTableEditor::InsertInlineTable(const NewTableSettings& settings)
{
    CCaret& caret = GetCaret();
    TableInsertion insertion{.settings = settings, .anchor = caret.GetPosition(), .paragraphAfter = true};
    if (!insertion.anchor.IsValid())
        return false;
    SkipFieldMarkerBefore(insertion.anchor);

    // Unless the option is off, the cells start with the formats of the text around them, not the document's.
    CCharFormatTable& charFormats = m_doc.GetCharFormats();
    CParaFormatTable& paraFormats = m_doc.GetParaFormats();
    const CScopeGuard restoreDefaults([&, font = charFormats.GetDefault(), paragraph = paraFormats.GetDefault()] {
        charFormats.SetDefault(font);
        paraFormats.SetDefault(paragraph);
    });
    if (GetEditorOptions().table.caretFormatInNewTables)
    {
        charFormats.SetDefault(MakeCharCell(0, caret.GetFormatIndex(), CellKind::Character).GetFormat());
        paraFormats.SetDefault(paraFormats.GetAt(insertion.anchor.line->GetParaFormatIndex()));
    }

    caret.HideSelection();
    CFrame* frame = InsertTable(insertion);
    if (!frame)
    {
        caret.ShowSelection();
        return false;
    }
    caret.SetMode(CaretMode::None);
    CTableCell& firstCell = *frame->GetTable()->GetFirstCell();
    RelayoutTable(m_doc, *frame->GetTable());
    MoveCaretIntoCell(firstCell);
    GetEngine().ScrollToCaret();
    m_doc.MarkModified();
    return true;
}

CFrame* CTableEditor::InsertTableAtCaret(TableSize size, Flags<AtCaretFlag> flags, bool* addedParagraphEnd)
{
    CCaret& caret = GetCaret();
    const CTextPos position = caret.GetPosition();
    if (!position.IsValid() || !position.line->GetFrame() || size.rows <= 0 || size.columns <= 0)
        return nullptr;
    size.columns = std::min(size.columns, GetMaxTableColumns(m_doc, *position.line));
    if (!flags.Has(AtCaretFlag::KeepCaret))
        caret.HideSelection();
    TableInsertion insertion{
        .settings = {.size = size, .tableId = NewTableId(), .width = m_newTable.width, .height = m_newTable.height},
        .anchor = position,
        .paragraphAfter = !position.line->GetNext()};
    CFrame* frame = InsertTable(insertion);
    if (!frame)
    {
        if (!flags.Has(AtCaretFlag::KeepCaret))
            caret.ShowSelection();
        return nullptr;
    }
    if (addedParagraphEnd)
        *addedParagraphEnd = insertion.paragraphAfter;
    if (flags.Has(AtCaretFlag::RelayoutLineOnly))
        RelayoutAndRedraw(m_doc, insertion.anchor.line, insertion.anchor.line);
    else if (!flags.Has(AtCaretFlag::NoRelayout))
        RelayoutTable(m_doc, *frame->GetTable());
    m_doc.MarkModified();
    return frame;
}

CFrame* CTableEditor::InsertTable(TableInsertion& insertion)
{
    const NewTableSettings& settings = insertion.settings;
    const CLine* line = insertion.anchor.IsValid() ? insertion.anchor.line : nullptr;
    if (!line || !line->GetPage() || settings.size.rows <= 0 || settings.size.columns <= 0)
        return nullptr;
    std::unique_ptr<CFrame> created = CreateTableFrame(m_doc, line->GetPage(), nullptr, settings.tableId,
                                                       GetNewTableRect(m_doc, *line, settings), settings.size);
    if (!created)
        return nullptr;
    CTable& table = *created->GetTable();
    ApplyTableBorders(table, InitCellPropsFromFormat(GetEditorOptions().GetDefaultTableFormat()));
    if (settings.heightMode == TableHeightMode::Custom)
    {
        for (CTableCell& cell : table.Cells())
            cell.SetSetHeight(cell.GetHeight());
    }

    CFrame& frame = AnchorTable(m_doc, insertion.anchor, std::move(created));
    SetCurrentTable(frame);
    insertion.paragraphAfter = insertion.paragraphAfter && AddParagraphAfter(*insertion.anchor.line);
    if (insertion.recordUndo && !g_bProtectUndo)
    {
        std::unique_ptr<CUndoTableInsert> undo = CUndoManager::CaptureTableInsert(m_doc, insertion.anchor);
        if (undo)
            undo->addedParagraphEnd = insertion.paragraphAfter;
        m_doc.GetUndoManager().AddUndo(UndoAction::InsertTable, std::move(undo));
    }
    return &frame;
}

std::unique_ptr<CFrame> CTableEditor::CreateFloatingTable(CPage& page, int tableId, CRect rect, TableSize size)
{
    const auto direction = static_cast<TextDirection>(m_doc.GetFlags().GetField(DF_TEXT_DIRECTION));
    const int line = GetFontHeight(m_doc.GetCharFormats().GetDefault()) + 1;
    const bool vertical = direction == TextDirection::Vertical;
    rect.NormalizeRect();
    // No cell may be without width or height.
    const CSize extent(std::max({rect.Width(), vertical ? line : 0, size.columns}),
                       std::max({rect.Height(), vertical ? 0 : line, size.rows}));
    std::unique_ptr<CFrame> frame =
        CreateTableFrame(m_doc, &page, nullptr, tableId, CRect(rect.TopLeft(), extent), size);
    if (frame)
    {
        frame->SetDirection(direction);
        frame->SetMargins(m_doc.GetTextBoxMargins());
    }
    return frame;
}

bool CTableEditor::OnSplitTable()
{
    return ChangeTables(*this, UndoAction::SplitTable, CUndoManager::CaptureSplitTable,
                        [&](CUndoSplitTable*) { return SplitTableAtCaret(); });
}

bool CTableEditor::OnMergeTable()
{
    return ChangeTables(*this, UndoAction::MergeTable, CUndoManager::CaptureMergeTable,
                        [&](CUndoMergeTable* undo) { return MergeWithNextTable(undo); });
}

bool CTableEditor::SplitTableAtCaret(bool separate)
{
    CTableCell* caretCell = GetCaretCell();
    if (!caretCell || !caretCell->GetTable()->IsInline() || !SyncToCaretCell(caretCell->GetFrame()))
        return false;
    const CTableCell& cell = GetFirstCellPiece(m_doc, *caretCell);
    if (!GetPrevRow(*cell.GetRow()) || !FindTableFrameAnchor(m_doc, *cell.GetTableFrame()).IsValid())
        return false;

    CTable& upper = *JoinCurrentTable();
    std::unique_ptr<CFrame> frame = CreateContinuationFrame(m_doc, upper.GetPage(), upper.GetFrame());
    CTable& lower = *frame->GetTable();
    lower.SetId(NewTableId());
    lower.SetHeaderRowCount(0);
    SplitRowsAt(m_doc, upper, *cell.GetRow(), lower);
    const CTextPos anchor = FindTableFrameAnchor(m_doc, upper.GetFrame());
    CLine& lowerLine = AnchorTableInNewLine(m_doc, *anchor.line, std::move(frame), anchor.offset + 1);
    if (separate)
        SeparateSplitTables(m_doc, *anchor.line, lowerLine);
    m_grid.reset();
    return true;
}

bool CTableEditor::MergeWithNextTable(CUndoMergeTable* undo, int requiredId)
{
    const CTableCell* cell = GetCaretCell();
    if (!cell || !SyncToCaretCell(cell->GetFrame()))
        return false;
    const CTable& lastPart = GetLastPart(*m_table);
    const auto [following, breakLines] = FindFollowingTable(m_doc, lastPart);
    if (!following || (requiredId >= 0 && following->GetId() != requiredId))
        return false;
    if (undo)
    {
        undo->joinedTableId = following->GetId();
        undo->headerRows = following->GetHeaderRowCount();
        undo->fixedHeight = following->HasFixedHeights();
    }

    // With one id and nothing between them, the two are parts of one table.
    const std::vector<CTable*> parts = GetTableParts(m_doc, *following);
    RemoveBreaks(m_doc, breakLines, undo);
    for (CTable* part : parts)
        part->SetId(lastPart.GetId());
    FindTableFrameAnchor(m_doc, following->GetFrame()).line->ClearFlag(LineFlag::ParagraphStart);
    JoinCurrentTable();
    return true;
}
