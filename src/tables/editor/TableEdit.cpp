#include "tables/editor/TableEdit.h"

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/DetachedObjects.h"
#include "editsvc/undo/records/TableRecords.h"
#include "engine/caret/Caret.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/paging/TableParts.h"

CTableEdit::CTableEdit(CTableEditor& editor)
    : m_editor(editor), m_doc(editor.GetDocument()), m_table(*editor.JoinCurrentTable()),
      m_undo(std::make_unique<CUndoTableStructure>())
{
    ExtendTableExtent(m_table);
}

CTableEdit::~CTableEdit() = default;

CTableEdit::CTableEdit(CTableEditor& editor, UndoAction action, const Capture& capture) : CTableEdit(editor)
{
    if (g_bProtectUndo)
        return;
    if (std::unique_ptr<CUndoTableStructure> captured = capture(m_doc.GetEngine()))
    {
        m_undo = std::move(captured);
        m_action = action;
    }
    else
    {
        m_doc.GetUndoManager().ClearUndo();
    }
}

CTableCell& CTableEdit::AddCell(const CTableCell& model, const CRect& rect)
{
    auto cell = std::make_unique<CTableCell>();
    cell->CopyFrom(m_doc, model);
    cell->SetRect(rect);
    cell->SetSetHeight(std::min(model.GetSetHeight(), rect.Height()));
    CTableRow* row = rect.top == model.GetTop() ? model.GetRow() : nullptr;
    CTableCell& added = row ? row->InsertCellByX(std::move(cell)) : m_table.PlaceCell(std::move(cell));
    m_editor.AddChangedCell(added);
    return added;
}

void CTableEdit::RemoveCell(CTableCell& cell)
{
    m_editor.PutCaretAway();
    m_doc.GetCaret().Reset();
    CTableEditor::ForgetCell(cell);
    CTableRow& row = *cell.GetRow();
    m_undo->Keep(m_doc, row.UnlinkCell(cell));
    if (row.IsEmpty())
        m_table.UnlinkRow(row);
}

void CTableEdit::SaveText(const CTableCell& cell)
{
    m_undo->SaveText(cell);
}

void CTableEdit::AppendText(CTableCell& target, CTableCell& source)
{
    if (source.IsEmpty())
        return;
    m_editor.PutCaretAway();
    m_doc.GetCaret().Reset();
    SaveText(target);
    SaveText(source);
    if (target.IsEmpty())
        target.GetLines().RemoveAll();
    for (CLine& line : source.GetLines())
        line.MarkForLayout();
    target.GetLines().AddTailList(source.GetLines());
    m_editor.AddChangedCell(target);
}

void CTableEdit::PlaceCell(CTableCell& cell, const CRect& rect)
{
    if (rect.Size() != cell.GetRect().Size())
    {
        for (CLine& line : cell.GetLines())
            line.MarkForLayout();
        m_editor.AddChangedCell(cell);
    }
    MoveCellTo(m_doc, cell, rect);
    cell.SetSetHeight(std::min(cell.GetSetHeight(), rect.Height()));
}

void CTableEdit::MapColumnLines(const EdgeMap& map)
{
    MapRects([&](const CRect& rect) { return CRect(map(rect.left), rect.top, map(rect.right), rect.bottom); });
}

void CTableEdit::MapRowLines(const EdgeMap& map)
{
    MapRects([&](const CRect& rect) { return CRect(rect.left, map(rect.top), rect.right, map(rect.bottom)); });
    m_table.SortCellsIntoRows();
}

void CTableEdit::MapRects(const std::function<CRect(const CRect&)>& map)
{
    for (CTableCell& cell : m_table.Cells())
    {
        if (const CRect rect = map(cell.GetRect()); rect.IsRectEmpty() && !cell.GetRect().IsRectEmpty())
            RemoveCell(cell);
        else
            PlaceCell(cell, rect);
    }
    m_table.SetFrameRect(map(m_table.GetFrameRect()));
}

void CTableEdit::Commit()
{
    m_editor.RelayoutCurrentTable();
    if (m_action)
        m_doc.GetUndoManager().AddUndo(*m_action, std::move(m_undo));
    m_doc.MarkModified();
}

void SetCellLines(CTavoWordDoc& doc, CTableCell& cell, CLineList& lines)
{
    const std::vector<CTableCell*> pieces = GetCellPieces(doc, cell);
    std::vector<const CLineList*> oldText;
    for (const CTableCell* piece : pieces)
        oldText.push_back(&piece->GetLines());
    const CCharCellArray openMarkers = CDetachedObjects().TakeFromLines(doc, oldText);

    CLine& first = *lines.GetHead();
    first.GetCells().InsertAt(0, openMarkers);
    for (CLine& line : lines)
        line.MarkForLayout();
    for (const CTableCell* piece : pieces)
        piece->GetLines().RemoveAll();
    pieces.front()->GetLines().AddTailList(lines);
    for (CFrame* anchored : pieces.front()->GetFrame().GetInnerFrames())
        anchored->SetOwner(pieces.front()->GetFrame().GetPage());

    CCaret& caret = doc.GetCaret();
    if (caret.GetLine() && !CLine::IsLive(caret.GetLine()))
        caret.MoveTo(&first, 0, caret.IsActive() ? CaretMode::Caret : CaretMode::None);
    for (CTableCell* piece : pieces)
        doc.GetTableEditor().AddChangedCell(*piece);
}

void AppendParagraphs(CLineList& lines, const CLine& model, std::span<const CCharCell> cells)
{
    CLine* line = nullptr;
    for (const CCharCell& cell : cells)
    {
        if (!line)
        {
            line = lines.AddTail(model.CloneWithoutCells());
            line->SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd | LineFlag::NeedsLayout);
        }
        line->GetCells().AppendCell(cell);
        if (cell.IsParagraphEnd())
            line = nullptr;
    }
}
