#include "layout/notes/Notes.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/MarkRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/edit/CellEdit.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/notes/FootnoteLayout.h"
#include "layout/notes/NoteAreas.h"
#include "model/format/ParaFormat.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "resources/ids/ModelIds.h"
#include "tables/Table.h"
#include "tables/TableCell.h"

namespace
{

bool IsNoteText(const CLine* line)
{
    return line && line->GetNoteNumber() != 0;
}

CellFlag ReferenceFlag(NoteKind kind)
{
    return kind == NoteKind::Footnote ? CellFlag::FootnoteRef : CellFlag::EndnoteRef;
}

CellFlag TextMarkFlag(NoteKind kind)
{
    return kind == NoteKind::Footnote ? CellFlag::FootnoteNumber : CellFlag::EndnoteNumber;
}

LineFlag ReferenceLineFlag(NoteKind kind)
{
    return kind == NoteKind::Footnote ? LineFlag::HasFootnoteRefs : LineFlag::HasEndnoteRefs;
}

constexpr int kMaxNestedFrames = 16;

// Calls visit(position) for each reference of a kind in text order from a line on, inside the tables and text boxes
// anchored there too, until it returns true; the body text (depth 0) runs on through its pages, a frame's text ends
// with the frame. Returns the position at which visit stopped.
class CReferenceWalk
{
public:
    CReferenceWalk(CTavoWordDoc& doc, NoteKind kind, std::function<bool(const CTextPos&)> visit)
        : m_doc(doc), m_kind(kind), m_visit(std::move(visit))
    {
    }

    std::optional<CTextPos> Run(CLine* first, const CPage* page = nullptr)
    {
        m_page = page;
        return WalkLines(first, 0);
    }

private:
    std::optional<CTextPos> WalkLines(CLine* first, int depth)
    {
        const Flags<LineFlag> flags = ReferenceLineFlag(m_kind) | LineFlag::HasAnchors | LineFlag::NeedsLayout;
        for (CLine* line = first; line; line = depth == 0 ? CLineList::GetNextLine(line) : line->GetNext())
        {
            if (depth == 0 && m_page && line->GetPage() != m_page)
                break;
            if (!line->HasFlag(flags))
                continue;
            const CCharCellArray& cells = line->GetCells();
            for (int index = 0; index < cells.GetCount(); ++index)
            {
                std::optional<CTextPos> found;
                if (cells[index].Is(CellKind::NoteMark, ReferenceFlag(m_kind)) && m_visit(CTextPos(line, index)))
                    found = CTextPos(line, index);
                else if (cells[index].IsAnchor())
                    found = WalkFrame(cells[index], depth);
                if (found)
                    return found;
            }
        }
        return std::nullopt;
    }

    std::optional<CTextPos> WalkFrame(const CCharCell& anchor, int depth)
    {
        CFrame* frame = depth < kMaxNestedFrames ? GetAnchoredFrame(m_doc, &anchor) : nullptr;
        if (!frame)
            return std::nullopt;
        if (const CTable* table = frame->GetTable())
        {
            for (CTableCell& cell : table->Cells())
            {
                if (std::optional<CTextPos> found = WalkLines(cell.GetFrame().GetFirstLine(), depth + 1))
                    return found;
            }
            return std::nullopt;
        }
        return frame->HasTextLines() ? WalkLines(frame->GetFirstLine(), depth + 1) : std::nullopt;
    }

    CTavoWordDoc& m_doc;
    NoteKind m_kind;
    std::function<bool(const CTextPos&)> m_visit;
    const CPage* m_page = nullptr;
};

// The reference cell of a note in the body text, including table cells and text boxes anchored there.
std::optional<CTextPos> FindReference(CTavoWordDoc& doc, NoteKind kind, int number)
{
    return CReferenceWalk(doc, kind, [&](const CTextPos& at) { return at.GetCell()->code == number; })
        .Run(doc.GetFirstLine());
}

// The line of the body text to which the notes of a position belong: in a table cell or a text box anchored in the
// body, the line of its anchor. The note texts go where that line's notes go.
CLine* FindNoteBodyLine(CLine& line)
{
    for (CLine* current = &line; current;)
    {
        const CFrame* frame = current->GetFrame();
        if (!frame)
            return nullptr;
        if (frame->IsBody())
            return current;
        if (frame->IsTableCell() && frame->GetTableCell())
            frame = frame->GetTableCell()->GetTableFrame();
        current = frame ? frame->GetAnchorLine() : nullptr;
    }
    return nullptr;
}

void ShowCaretAt(CCmdEngine& engine, const CTextPos& position)
{
    CCaret& caret = engine.GetCaret();
    caret.MoveTo(position, CaretMode::Caret, CaretSync::All);
    caret.Show();
    engine.ScrollToCaret();
}

// Numbers the references of a kind from a position on, and their texts, from `number`.
void RenumberNotesFrom(NoteKind kind, const CTextPos& from, int number)
{
    if (kind == NoteKind::Footnote)
        RenumberFootnotes(*from.line, nullptr, from.offset, number);
    else
        RenumberEndnotes(*from.line, nullptr, from.offset, number);
}
// The paragraph format of an endnote's text: the endnote style's, and for the first endnote room above it for the
// separator line that the drawing puts there.
std::uint16_t GetEndnoteParaFormat(CTavoWordDoc& doc, const StyleIndexes& style, bool first)
{
    if (!first)
        return style.paraFormatIndex;
    CParaFormat format = doc.GetParaFormats().GetAt(style.paraFormatIndex);
    const CNoteOptions& options = doc.GetNoteSettings().GetEndnotes();
    format.spaceBefore += options.bodyDistance +
                          (options.useSeparator ? options.lineDistance + options.separator.GetLine().GetWidth() : 0);
    return doc.GetParaFormats().FindOrAdd(format);
}

// Gives the lines of one note the style of its kind; an endnote that becomes the first takes the separator's room
// from the one that was first.
void GiveNoteStyle(CTavoWordDoc& doc, CLine& first, NoteKind kind)
{
    const StyleIndexes style =
        EnsureStyleByName(doc, LoadText(kind == NoteKind::Footnote ? IDS_STYLE_FOOTNOTE : IDS_STYLE_ENDNOTE));
    const bool firstEndnote = kind == NoteKind::Endnote && first.GetNoteNumber() == 1;
    if (CLine* next = firstEndnote ? NextNoteGroup(first) : nullptr; next && next->GetNoteNumber() == 2)
    {
        next->SetParaFormatIndex(style.paraFormatIndex);
        next->MarkForLayout();
    }
    for (CLine* line = &first; line && line->GetNoteNumber() == first.GetNoteNumber(); line = line->GetNextInFlow())
    {
        line->SetStyleId(style.styleId);
        line->SetParaFormatIndex(kind == NoteKind::Endnote
                                     ? GetEndnoteParaFormat(doc, style, firstEndnote && line == &first)
                                     : style.paraFormatIndex);
        line->MarkForLayout();
    }
}
} // namespace

// ---- Queries

bool CCmdEngine::IsCaretInNoteText() const
{
    const CCaret& caret = GetCaret();
    return caret.IsActive() && IsNoteText(caret.GetLine());
}

bool CCmdEngine::CanInsertNote(bool beep)
{
    const CCaret& caret = GetCaret();
    CLine* line = caret.IsActive() ? caret.GetLine() : nullptr;
    const bool can = line && !IsNoteText(line) && line->GetFrame() && FindNoteBodyLine(*line);
    if (!can && beep)
        MessageBeep(MB_ICONWARNING);
    return can;
}

std::optional<CTextPos> CCmdEngine::FindNote(NoteTarget target, int number)
{
    CTavoWordDoc& doc = GetDocument();
    switch (target)
    {
    case NoteTarget::FootnoteRef: return FindReference(doc, NoteKind::Footnote, number);
    case NoteTarget::EndnoteRef: return FindReference(doc, NoteKind::Endnote, number);
    case NoteTarget::FootnoteText:
        if (CLine* line = FindNoteLine(doc, NoteKind::Footnote, number))
            return CTextPos(line, 0);
        return std::nullopt;
    case NoteTarget::EndnoteText:
        if (CLine* line = FindNoteLine(doc, NoteKind::Endnote, number))
            return CTextPos(line, 0);
        return std::nullopt;
    }
    return std::nullopt;
}

void CCmdEngine::GoToNote(NoteTarget target, int number)
{
    if (const std::optional<CTextPos> found = FindNote(target, number))
        ShowCaretAt(*this, *found);
}

void CCmdEngine::GoToNoteCounterpart(CLine& line, int index)
{
    const CCharCell* cell = line.GetCellAt(index);
    if (!cell || cell->GetKind() != CellKind::NoteMark)
        return;
    // A note text's mark leads behind itself, where its text begins.
    const auto goToText = [&](NoteTarget target) {
        if (std::optional<CTextPos> found = FindNote(target, cell->code))
            ShowCaretAt(*this, {found->line, std::min(1, found->line->GetCellCount())});
    };
    if (cell->Is(CellKind::NoteMark, CellFlag::FootnoteRef))
        goToText(NoteTarget::FootnoteText);
    else if (cell->Is(CellKind::NoteMark, CellFlag::EndnoteRef))
        goToText(NoteTarget::EndnoteText);
    else if (cell->Is(CellKind::NoteMark, CellFlag::FootnoteNumber))
        GoToNote(NoteTarget::FootnoteRef, line.GetNoteNumber());
    else if (cell->Is(CellKind::NoteMark, CellFlag::EndnoteNumber))
        GoToNote(NoteTarget::EndnoteRef, line.GetNoteNumber());
}

bool CCmdEngine::GoToNoteFromCaret()
{
    CCaret& caret = GetCaret();
    CLine* line = caret.IsActive() ? caret.GetLine() : nullptr;
    if (!line)
        return false;
    const CTextPos before = caret.GetPosition();
    if (IsNoteText(line))
    {
        const CFrame* frame = line->GetFrame();
        const bool footnote = frame && frame->IsNoteArea();
        GoToNote(footnote ? NoteTarget::FootnoteRef : NoteTarget::EndnoteRef, line->GetNoteNumber());
    }
    else
    {
        const int offset = caret.GetOffset();
        for (const int index : {offset, offset - 1})
        {
            const CCharCell* cell = line->GetCellAt(index);
            if (cell && cell->GetKind() == CellKind::NoteMark)
            {
                GoToNoteCounterpart(*line, index);
                break;
            }
        }
    }
    return caret.GetPosition() != before;
}

int CCmdEngine::FootnoteNumberOnPage(int number)
{
    CTavoWordDoc& doc = GetDocument();
    const std::optional<CTextPos> reference = FindReference(doc, NoteKind::Footnote, number);
    CLine* body = reference ? FindNoteBodyLine(*reference->line) : nullptr;
    CPage* page = body ? body->GetPage() : nullptr;
    if (!page)
        return 0;
    int position = 0;
    CReferenceWalk(doc, NoteKind::Footnote, [&](const CTextPos& at) {
        ++position;
        return at == *reference;
    }).Run(page->GetFirstLine(), page);
    return position;
}

void CCmdEngine::RelayoutFootnoteReference(CPage& page, int number)
{
    CTavoWordDoc& doc = GetDocument();
    CPage* holder = &page;
    while (holder && !holder->GetLastLine())
        holder = holder->GetPrevPage();
    if (!holder)
        return;
    CLine* found = nullptr;
    for (CLine* line = holder->GetLastLine(); line && !found; line = line->GetPrevInFlow())
    {
        if (line->GetPage() != holder)
            break;
        for (const CCharCell& cell : line->GetCells())
        {
            if (cell.Is(CellKind::NoteMark, CellFlag::FootnoteRef) && cell.code == number)
            {
                found = line;
                break;
            }
        }
    }
    if (!found)
        return;
    ForEachLine(found, holder->GetLastLine(), [](CLine& line) {
        line.SetY(kNotPlaced);
        line.MarkForLayout();
    });
    if (doc.GetPendingPage() > holder->GetNumber())
        doc.SetPendingPage(holder->GetNumber());
    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutRange(doc, found, holder->GetLastLine());
    }
    doc.UpdateAllViews(nullptr);
    if (GetCaret().IsInsertionPoint())
    {
        GetCaret().Show();
        ScrollToCaret();
    }
}

// ---- Inserting

int CCmdEngine::InsertFootnote()
{
    if (GetDocument().IsEditLocked() || !CanInsertNote(true))
        return 0;
    CTavoWordDoc& doc = GetDocument();
    CCaret& caret = GetCaret();
    CLine& line = *caret.GetLine();
    const int offset = caret.GetOffset();
    CLine* bodyLine = FindNoteBodyLine(line);
    CFrame* body = bodyLine ? bodyLine->GetFrame() : nullptr;
    if (!body)
        return 0;
    // In a table cell or text box the count goes on from the references before the frame.
    const std::optional<NotePlace> place = FindNoteRefBeforeFrame(doc, *line.GetFrame(), NoteKind::Footnote);
    const int number = place ? place->number : FindFootnoteRefBefore(line, offset).number;

    caret.Hide();
    CLineList texts;
    texts.AddTail(CreateNoteLine(*body, 1));
    InsertFootnoteBodies(*bodyLine, number, 1, texts);
    if (!InsertFootnoteRef(line, offset, number))
        return 0;
    RenumberFootnotes(line, nullptr, offset + 1, number + 1);
    if (!g_bProtectUndo)
        GetUndoManager().AddUndo(UndoAction::InsertNote, CUndoManager::CaptureNote(doc, {&line, offset}));
    if (CPage* page = body->GetPage())
        RebuildPageWrapList(*page);

    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutRange(doc, &line);
    }
    CLine* noteLine = FindNoteLine(doc, NoteKind::Footnote, number);
    if (!noteLine)
        return 0;
    doc.MarkModified();
    doc.UpdateAllViews(nullptr);
    ShowCaretAt(*this, {noteLine, std::min(1, noteLine->GetCellCount())});
    const CFrame* area = noteLine->GetFrame();
    return area ? area->GetId() : 0;
}

int CCmdEngine::InsertEndnote()
{
    if (GetDocument().IsEditLocked() || !CanInsertNote(false))
        return 0;
    CTavoWordDoc& doc = GetDocument();
    CCaret& caret = GetCaret();
    CLine& line = *caret.GetLine();
    const int offset = caret.GetOffset();
    const int number = FindEndnoteRefBefore(line, offset).number;
    CLine* bodyLine = FindNoteBodyLine(line);
    if (!bodyLine)
        return 0;

    caret.Hide();
    // The reference takes the format of the cell before it.
    const CCharCell before = line.GetCells()[std::clamp(offset - 1, 0, std::max(line.GetCellCount() - 1, 0))];
    CCharCell reference =
        MakeCharCell(doc.GetCharFormats(), number, before.formatIndex, CellKind::NoteMark, CellFlag::EndnoteRef);
    CLineList texts;
    auto text = std::make_unique<CLine>();
    text->GetCells().AppendCell(
        MakeCharCell(doc.GetCharFormats(), 1, before.formatIndex, CellKind::NoteMark, CellFlag::EndnoteNumber));
    text->GetCells().AppendCell(
        MakeCharCell(doc.GetCharFormats(), kParagraphEndCode, before.formatIndex, CellKind::Character));
    text->SetNoteNumber(1);
    text->SetAscent(doc.GetCharFormats().GetAt(before.formatIndex).GetLargerSize());
    text->SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd | LineFlag::HasEndnoteNumbers);
    texts.AddTail(std::move(text));
    InsertEndnoteBodies(*bodyLine, number, 1, texts);
    CLine* inserted = FindNoteLine(doc, NoteKind::Endnote, number);
    if (!inserted)
        return 0;
    GiveNoteStyle(doc, *inserted, NoteKind::Endnote);
    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutFromLine(doc, inserted);
    }
    line.GetCells().InsertAt(offset, reference);
    line.SetFlag(LineFlag::HasEndnoteRefs | LineFlag::NeedsLayout);
    RenumberEndnotes(line, nullptr, offset + 1, number + 1);
    if (!g_bProtectUndo)
        GetUndoManager().AddUndo(UndoAction::InsertNote, CUndoManager::CaptureNote(doc, {&line, offset}));

    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutRange(doc, &line);
    }
    CLine* noteLine = FindNoteLine(doc, NoteKind::Endnote, number);
    if (!noteLine)
        return 0;
    doc.MarkModified();
    doc.UpdateAllViews(nullptr);
    ShowCaretAt(*this, {noteLine, std::min(1, noteLine->GetCellCount())});
    const CFrame* frame = noteLine->GetFrame();
    return frame ? frame->GetId() : 0;
}

// ---- Converting

namespace
{
// Moves one note to the other kind; returns its new number, 0 when there is no such note.
int ConvertNote(CCmdEngine& engine, NoteKind from, int number)
{
    CTavoWordDoc& doc = engine.GetDocument();
    const NoteKind to = from == NoteKind::Footnote ? NoteKind::Endnote : NoteKind::Footnote;
    std::optional<CTextPos> reference = FindReference(doc, from, number);
    CLine* text = FindNoteLine(doc, from, number);
    if (!reference || !text)
        return 0;

    // Take the text out, with the numbers of the notes after it moved down.
    CCharCellArray cells;
    cells.AppendCell(*reference->GetCell());
    CLineList moved;
    CLineList* movedFootnotes = from == NoteKind::Footnote ? &moved : nullptr;
    CLineList* movedEndnotes = from == NoteKind::Endnote ? &moved : nullptr;
    CCharCellArray removed;
    CutCells(*reference->line, reference->offset, 1, removed);
    ExtractNotesFromCells(doc, removed, movedFootnotes, movedEndnotes);
    RenumberNotesFrom(from, *reference, number);
    if (CLine* newFirst = from == NoteKind::Endnote && number == 1 ? FindNoteLine(doc, from, 1) : nullptr)
        GiveNoteStyle(doc, *newFirst, NoteKind::Endnote);

    // Put the reference back as the other kind, with its text.
    const int newNumber = (to == NoteKind::Footnote ? FindFootnoteRefBefore(*reference->line, reference->offset)
                                                    : FindEndnoteRefBefore(*reference->line, reference->offset))
                              .number;
    CCharCell changed = cells[0];
    changed.SetKindAndFlags(doc.GetCharFormats(), CellKind::NoteMark, ReferenceFlag(to));
    changed.code = static_cast<wchar_t>(newNumber);
    reference->line->GetCells().InsertAt(reference->offset, changed);
    reference->line->SetFlag(ReferenceLineFlag(to) | LineFlag::NeedsLayout);
    for (CLine* line = moved.GetHead(); line; line = line->GetNext())
    {
        // The texts come in numbered from 1.
        line->SetNoteNumber(1);
        if (CCharCell* mark = line->GetFirstCell(); mark && mark->GetKind() == CellKind::NoteMark)
        {
            mark->SetKindAndFlags(doc.GetCharFormats(), CellKind::NoteMark, TextMarkFlag(to));
            mark->code = 1;
        }
        line->SetFlag(LineFlag::HasFootnoteNumbers | LineFlag::HasEndnoteNumbers, false);
        line->SetFlag(to == NoteKind::Footnote ? LineFlag::HasFootnoteNumbers : LineFlag::HasEndnoteNumbers);
    }
    if (to == NoteKind::Footnote)
        InsertFootnoteBodies(*reference->line, newNumber, moved.IsEmpty() ? 0 : 1, moved);
    else
        InsertEndnoteBodies(*reference->line, newNumber, moved.IsEmpty() ? 0 : 1, moved);
    RenumberNotesFrom(to, {reference->line, reference->offset + 1}, newNumber + 1);
    if (CLine* moved = FindNoteLine(doc, to, newNumber))
        GiveNoteStyle(doc, *moved, to);

    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutRange(doc, reference->line);
    }
    if (CLine* last = FindNoteLine(doc, to, newNumber))
    {
        last = LastLineOfNote(*last);
        engine.GetCaret().MoveTo({last, GetLastCaretOffset(*last)}, CaretMode::Caret, CaretSync::All);
    }
    doc.MarkModified();
    doc.UpdateAllViews(nullptr);
    return newNumber;
}
} // namespace

int CCmdEngine::FootnoteToEndnote(int number)
{
    return ConvertNote(*this, NoteKind::Footnote, number);
}

int CCmdEngine::EndnoteToFootnote(int number)
{
    return ConvertNote(*this, NoteKind::Endnote, number);
}

bool CCmdEngine::ConvertNotes()
{
    CCaret& caret = GetCaret();
    if (GetDocument().IsEditLocked() || !IsCaretInNoteText())
        return false;
    CLine* first = caret.IsSelection() ? caret.GetAnchorLine() : caret.GetLine();
    CLine* last = caret.GetLine();
    if (!IsNoteText(first) || !IsNoteText(last))
        return false;
    // Footnote texts live in the note areas of the pages, endnote texts at the end of the body.
    const CFrame* frame = first->GetParagraphStart()->GetFrame();
    const NoteKind kind = frame && frame->IsNoteArea() ? NoteKind::Footnote : NoteKind::Endnote;
    const int firstNumber = std::min(first->GetNoteNumber(), last->GetNoteNumber());
    const int count = std::abs(last->GetNoteNumber() - first->GetNoteNumber()) + 1;

    // The record holds the notes really converted, so that Undo turns back no more than these when one was missing.
    int lastConverted = 0;
    int converted = 0;
    for (; converted < count; ++converted)
    {
        const int result = ConvertNote(*this, kind, firstNumber);
        if (result == 0)
            break;
        lastConverted = result;
    }
    if (converted == 0)
        return false;
    if (!g_bProtectUndo)
    {
        auto record = std::make_unique<CUndoNoteSwapData>();
        record->kind = kind == NoteKind::Footnote ? NoteKind::Endnote : NoteKind::Footnote;
        record->first = lastConverted - converted + 1;
        record->count = converted;
        GetUndoManager().AddUndo(UndoAction::ConvertNotes, std::move(record));
    }
    GetCaret().Show();
    ScrollToCaret();
    return true;
}
