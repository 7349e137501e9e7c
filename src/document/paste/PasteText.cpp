// Pastes fragments of running text and column blocks.

#include "document/TavoWordDoc.h"
#include "document/paste/PasteUndo.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/LineGeometry.h"
#include "layout/notes/Notes.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/text/LineList.h"
#include "tables/TableEditor.h"

namespace
{
// The lines that a paste has touched.
struct LineSpan
{
    CLine* first = nullptr;
    CLine* last = nullptr;
};

// The numbers of the first notes that a paste brought; 0 for none.
struct FirstNotes
{
    int footnote = 0;
    int endnote = 0;
};

bool HasLines(const std::unique_ptr<CLineList>& lines)
{
    return lines && !lines->IsEmpty();
}

// Empties the selected cells and puts the caret into the first of them.
bool LeaveCellSelection(CTavoWordDoc& document)
{
    CTableEditor& tables = document.GetTableEditor();
    const std::vector<CTableCell*> cells = tables.GetSelectedCells();
    if (cells.empty() || tables.SelectionHasFlaggedContent())
        return false;
    CFrame* firstCell = &cells.front()->GetFrame();
    document.GetEngine().DeleteForward(0);
    document.GetEngine().ClearSelection();
    document.GetCaret().SetToFrame(CFrame::IsLive(firstCell) ? firstCell : nullptr);
    return true;
}

bool BindToDocument(CTavoWordDoc& document, CClipboardData& fragment, const CLine& target)
{
    fragment.pasteIntoBody = target.GetFrame()->IsBody() && target.GetNoteNumber() == 0;
    fragment.isMove = false;
    for (CLineList* lines : {fragment.lines.get(), fragment.footnotes.get(), fragment.endnotes.get()})
    {
        if (!lines || (lines != fragment.lines.get() && !fragment.pasteIntoBody))
            continue;
        lines->SetFrame(target.GetFrame());
        if (!fragment.RemapToDocument(document, *lines))
            return false;
    }
    return true;
}

void MarkAsLinesOf(const CLine& target, CLineList& lines)
{
    for (CLine& line : lines)
    {
        line.SetNoteNumber(target.GetNoteNumber());
        line.MarkForLayout();
    }
}

void RenumberNotes(CTavoWordDoc& document, const CTextPos& from, FirstNotes notes)
{
    if (notes.endnote > 0)
    {
        RenumberEndnotes(*from.line, nullptr, from.offset, notes.endnote);
        if (CLine* text = FindNoteLine(document, NoteKind::Endnote, notes.endnote))
            text->MarkForLayout();
    }
    if (notes.footnote > 0)
        RenumberFootnotes(*from.line, nullptr, from.offset, notes.footnote);
}

// Null when the relayout begins with the pasted lines themselves.
CLine* FindRelayoutStart(const CTextPos& target)
{
    const CLine* previous = target.offset == 0 ? target.line->GetPrev() : nullptr;
    if (previous && previous->GetParaFormatIndex() != target.line->GetParaFormatIndex())
        return previous->GetParagraphStart();
    CLine* start = target.line->GetParagraphStart();
    return start == target.line && target.offset == 0 ? nullptr : start;
}

CTextPos GetPositionAfter(CLine& line)
{
    const bool endsParagraph = line.GetLastCell() && line.GetLastCell()->IsParagraphEnd();
    return endsParagraph && line.GetNext() ? CTextPos(line.GetNext(), 0) : CTextPos(&line, line.GetCellCount());
}

LineSpan InsertRunningText(CTavoWordDoc& document, CClipboardData& fragment, const CTextPos& target, FirstNotes& notes)
{
    if (fragment.pasteIntoBody && HasLines(fragment.endnotes))
        notes.endnote = InsertEndnoteBody(*target.line, target.offset, *fragment.endnotes);
    if (fragment.pasteIntoBody && HasLines(fragment.footnotes))
        notes.footnote = InsertFootnoteBody(*target.line, target.offset, *fragment.footnotes);

    CLine* relayoutStart = FindRelayoutStart(target);
    CLine& first = *fragment.lines->GetHead();
    CLine& last = *fragment.lines->GetTail();
    MarkAsLinesOf(*target.line, *fragment.lines);
    target.line->MarkForLayout();
    target.line->GetList()->SplitLineAndInsert(target.line, target.offset, *fragment.lines);
    document.GetCaret().MoveTo(GetPositionAfter(last));
    SpreadParagraphFormat(first, last);
    RenumberNotes(document, CTextPos(&first, 0), notes);
    return {relayoutStart ? relayoutStart : &first, last.GetNext() ? last.GetNext() : &last};
}

// Puts the lines of a block one into each line from the caret's on, all at the caret's distance from the edge.
class CColumnPaste
{
public:
    CColumnPaste(CTavoWordDoc& document, CClipboardData& fragment, FirstNotes& notes)
        : m_document(document), m_fragment(fragment), m_block(*fragment.lines), m_notes(notes)
    {
    }

    LineSpan Insert(const CTextPos& start)
    {
        CCaret& caret = m_document.GetCaret();
        const int x = GetCharXInLine(m_document, *start.line, start.offset);
        CLine* last = start.line;
        for (CLine* target = start.line; target && !m_block.IsEmpty(); target = CLineList::GetNextLine(target))
        {
            const bool isEndnoteText = m_fragment.pasteIntoBody && target->GetNoteNumber() > 0;
            if (isEndnoteText)
                break;
            const std::unique_ptr<CLine> piece = m_block.Unlink(*m_block.GetHead());
            if (target->GetCellCount() > 0)
                InsertPiece(*piece,
                            CTextPos(target, target == start.line ? start.offset : caret.OffsetFromX(target, x)));
            last = target;
        }
        if (!m_block.IsEmpty())
            last = AppendRest(*last);
        caret.MoveTo(start);
        return {start.line->GetParagraphStart(), last};
    }

private:
    void InsertPiece(CLine& piece, const CTextPos& target)
    {
        CCharCellArray& cells = piece.GetCells();
        cells.RemoveAt(cells.GetCount() - 1); // the line's end
        if (cells.IsEmpty())
            return;
        const FirstNotes notes = MoveNoteTexts(target, &piece);
        target.line->GetCells().InsertAt(target.offset, cells.GetRange(0, cells.GetCount()));
        target.line->MarkForLayout();
        RenumberNotes(m_document, target, notes);
        RecordPastedRange(m_document, target, CTextPos(target.line, target.offset + cells.GetCount()));
    }

    // What is left of the block becomes paragraphs of its own; the result is the last of them.
    CLine* AppendRest(CLine& after)
    {
        const CTextPos start(&after, std::max(after.GetCellCount() - 1, 0));
        const FirstNotes notes = MoveNoteTexts(start, m_block.GetHead());
        CLine* last = m_block.GetTail();
        MarkAsLinesOf(after, m_block);
        after.GetList()->InsertListAfter(&after, m_block);
        RenumberNotes(m_document, start, notes);
        RecordPastedRange(m_document, start, CTextPos(last, std::max(last->GetCellCount() - 1, 0)));
        return last;
    }

    static int CountReferences(const CLine* first, CellFlag kind)
    {
        int count = 0;
        for (const CLine* line = first; line; line = line->GetNext())
        {
            for (const CCharCell& cell : line->GetCells())
                count += cell.Is(CellKind::NoteMark, kind) ? 1 : 0;
        }
        return count;
    }

    // Moves the texts of the notes that the lines from `first` on refer to into the document.
    FirstNotes MoveNoteTexts(const CTextPos& target, const CLine* first)
    {
        FirstNotes notes;
        if (const int count = CountReferences(first, CellFlag::EndnoteRef); count > 0 && HasLines(m_fragment.endnotes))
        {
            notes.endnote = FindEndnoteRefBefore(*target.line, target.offset).number;
            InsertEndnoteBodies(*target.line, notes.endnote, count, *m_fragment.endnotes);
            if (m_notes.endnote == 0)
                m_notes.endnote = notes.endnote;
        }
        if (const int count = CountReferences(first, CellFlag::FootnoteRef);
            count > 0 && HasLines(m_fragment.footnotes))
        {
            notes.footnote = FindFootnoteRefBefore(*target.line, target.offset).number;
            InsertFootnoteBodies(*target.line, notes.footnote, count, *m_fragment.footnotes);
        }
        return notes;
    }

    CTavoWordDoc& m_document;
    CClipboardData& m_fragment;
    CLineList& m_block;
    FirstNotes& m_notes;
};
} // namespace

// Leaves an insertion point in place of whatever was selected; false when that cannot be replaced.
bool CTavoWordDoc::PreparePasteTarget()
{
    if (m_tableEditor->IsCellSelectionMode() && !LeaveCellSelection(*this))
        return false;
    if (m_caret->IsSelection())
    {
        m_caret->HideSelection();
        if (!m_caret->DeleteSelection())
        {
            m_caret->ShowSelection();
            return false;
        }
    }
    else if (m_caret->GetMode() == CaretMode::Object)
    {
        const CTextPos position = m_caret->GetPosition();
        m_engine->ClearSelection();
        m_engine->SetToolMode(ToolMode::Text);
        m_caret->MoveTo(position);
    }
    m_caret->Hide();
    return m_caret->IsInsertionPoint() && m_caret->GetPosition().GetFrame();
}

void CTavoWordDoc::PasteTextFragment(CClipboardData& fragment)
{
    if (!HasLines(fragment.lines) || !PreparePasteTarget())
        return;

    const CTextPos target = m_caret->GetPosition();
    const CPasteUndo undo(*this, target);
    const bool isBound = BindToDocument(*this, fragment, *target.line) && HasLines(fragment.lines);
    const bool isRunningText = fragment.kind == FragmentKind::Text;
    FirstNotes notes;
    LineSpan touched = {target.line, target.line};
    if (isBound && isRunningText)
        touched = InsertRunningText(*this, fragment, target, notes);
    else if (isBound)
        touched = CColumnPaste(*this, fragment, notes).Insert(target);

    if (isBound)
        MarkModified();
    RelayoutEditedLines(*this, touched.first, touched.last);
    if (notes.endnote > 0)
        RelayoutAndRedraw(*this, FindNoteLine(*this, NoteKind::Endnote, notes.endnote), nullptr);
    if (isBound && isRunningText)
        undo.Record(m_caret->GetPosition());
    m_engine->ScrollToCaret(ScrollPlacement::Bottom);
    m_caret->Show();
}
