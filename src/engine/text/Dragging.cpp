#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/ObjectRecords.h"
#include "editsvc/undo/records/TextRecords.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/edit/CellEdit.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/measure/LineGeometry.h"
#include "layout/notes/Notes.h"
#include "model/UpdateHints.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/text/LineList.h"
#include "model/text/TextLocation.h"
#include "tables/TableCell.h"

namespace
{
// Whether the line lies in the frame: in its own text, in a cell of it, or in something anchored inside it.
bool FrameContainsLine(const CFrame& frame, const CLine& line)
{
    constexpr int kMaxNesting = 32;
    const CFrame* holder = line.GetFrame();
    for (int depth = 0; holder && depth < kMaxNesting; ++depth)
    {
        if (holder == &frame)
            return true;
        const CFrame* owner =
            holder->IsTableCell() && holder->GetTableCell() ? holder->GetTableCell()->GetTableFrame() : nullptr;
        if (owner && owner != holder)
        {
            holder = owner;
            continue;
        }
        const CLine* anchor = holder->GetAnchorLine();
        holder = anchor ? anchor->GetFrame() : nullptr;
    }
    return false;
}

struct CellPart
{
    int start = 0;
    int end = 0;
};

CellPart GetPartOfLine(const CCaret& caret, CLine& line, const CTextPos& first, const CTextPos& last)
{
    if (caret.IsBlockSelect())
    {
        if (const std::optional<CellSpan> span = caret.GetColumnRange(&line))
            return {span->first, span->end};
    }
    return {&line == first.line ? first.offset : 0, &line == last.line ? last.offset : line.GetCellCount()};
}

bool RangeHasNoteReferences(const CCaret& caret, const CTextPos& first, const CTextPos& last)
{
    for (CLine* line = first.line; line; line = line == last.line ? nullptr : CLineList::GetNextLine(line))
    {
        if (!line->HasFlag(LineFlag::HasFootnoteRefs | LineFlag::HasEndnoteRefs | LineFlag::NeedsLayout))
            continue;
        const CellPart part = GetPartOfLine(caret, *line, first, last);
        if (line == last.line && part.end == 0)
            break;
        for (int index = part.start; index < std::min(part.end, line->GetCellCount()); ++index)
        {
            const CCharCell& cell = line->GetCells()[index];
            if (cell.Is(CellKind::NoteMark, CellFlag::FootnoteRef) || cell.Is(CellKind::NoteMark, CellFlag::EndnoteRef))
                return true;
        }
    }
    return false;
}

// Paragraph marks of moved lines follow their last cell.
void SetParagraphMarks(CLineList& lines)
{
    for (CLine* line = lines.GetHead(); line; line = line->GetNext())
    {
        const CCharCell* last = line->GetLastCell();
        const bool ends = last && last->code == kParagraphEndCode &&
                          (last->GetKind() == CellKind::Character || last->Is(CellKind::Field, CellFlag::FieldText));
        line->SetFlag(LineFlag::ParagraphStart, false);
        line->SetFlag(LineFlag::ParagraphEnd, ends);
    }
}

// The note texts that the moved references need go with them, numbered from 1 in the fragment.
void TakeNoteTexts(CTavoWordDoc& doc, CClipboardData& fragment)
{
    CCharCellArray references;
    for (CLine* line = fragment.lines->GetHead(); line; line = line->GetNext())
    {
        for (const CCharCell& cell : line->GetCells())
        {
            if (cell.Is(CellKind::NoteMark, CellFlag::FootnoteRef) || cell.Is(CellKind::NoteMark, CellFlag::EndnoteRef))
                references.AppendCell(cell);
        }
    }
    if (references.GetCount() == 0)
        return;
    fragment.footnotes = std::make_unique<CLineList>();
    fragment.endnotes = std::make_unique<CLineList>();
    ExtractNotesFromCells(doc, references, fragment.footnotes.get(), fragment.endnotes.get());
    for (CLineList* notes : {fragment.footnotes.get(), fragment.endnotes.get()})
    {
        int number = 0;
        int last = -1;
        for (CLine* line = notes->GetHead(); line; line = line->GetNext())
        {
            if (line->GetNoteNumber() != last)
                last = line->GetNoteNumber(), ++number;
            line->SetNoteNumber(number);
        }
    }
    fragment.DropEmptyParts();
}

// A place behind the last cell of a line that goes on in the next line is recorded at the start of that one.
bool SetLocation(CTavoWordDoc& doc, CTextLocation& location, const CTextPos& position)
{
    if (location.Set(doc, position))
        return true;
    CLine* next =
        position.line && position.offset >= position.line->GetCellCount() ? position.line->GetNextInFlow() : nullptr;
    return next && location.Set(doc, CTextPos(next, 0));
}

bool HasLines(const std::unique_ptr<CLineList>& lines)
{
    return lines && !lines->IsEmpty();
}
// Counts the note references among cells: footnotes first, then endnotes.
std::pair<int, int> CountNoteReferences(const CCharCellArray& cells, int first, int end)
{
    std::pair<int, int> counts;
    for (int index = first; index < end; ++index)
    {
        counts.first += cells[index].Is(CellKind::NoteMark, CellFlag::FootnoteRef) ? 1 : 0;
        counts.second += cells[index].Is(CellKind::NoteMark, CellFlag::EndnoteRef) ? 1 : 0;
    }
    return counts;
}

// The text left the document: the views other than the engine's own show it again.
void UpdateOtherViews(CTavoWordDoc& doc, CTavoView* own)
{
    doc.UpdateAllViews(own, CPageArrayHint(doc.GetActivePages()));
}

// Lines of the body text carry no note number; the endnote texts that follow them do.
constexpr int kBodyNoteNumber = 0;

// A column of text goes into the lines from the drop line down, each line's piece where the drop x falls in it.
class CBlockDrop
{
public:
    CBlockDrop(CCmdEngine& engine, CClipboardData& fragment, const CTextPos& drop, bool intoBody)
        : m_engine(engine), m_doc(engine.GetDocument()), m_fragment(fragment), m_drop(drop), m_intoBody(intoBody)
    {
    }

    // The range to lay out again.
    std::pair<CLine*, CLine*> Insert()
    {
        CLineList& pieces = *m_fragment.lines;
        const int dropX = GetCharXInLine(m_doc, *m_drop.line, m_drop.offset);
        CLine* target = m_drop.line;
        CLine* last = target;
        int dropOffset = m_drop.offset;
        for (; target && !pieces.IsEmpty(); target = CLineList::GetNextLine(target))
        {
            last = target;
            if (m_intoBody && target->GetNoteNumber() > 0)
            {
                InsertWholeLines(*target->GetList(), target, kBodyNoteNumber);
                break;
            }
            std::unique_ptr<CLine> piece = pieces.Unlink(*pieces.GetHead());
            if (target->GetCellCount() == 0)
                continue;
            const int offset = m_engine.GetCaret().OffsetFromX(target, dropX);
            if (target == m_drop.line)
                dropOffset = offset;
            InsertPiece(*piece, *target, offset);
        }
        if (!pieces.IsEmpty())
            last = AppendRest(*last);
        RenumberNotesAfter();
        m_engine.GetCaret().MoveTo({m_drop.line, dropOffset}, CaretMode::Caret, CaretSync::All);
        return {m_drop.line, last};
    }

private:
    void InsertPiece(CLine& piece, CLine& target, int offset)
    {
        CCharCellArray& cells = piece.GetCells();
        if (cells.GetCount() > 0)
            cells.RemoveAt(cells.GetCount() - 1, 1); // the end of the block's line
        const int count = cells.GetCount();
        if (count == 0)
            return;
        target.GetCells().InsertAt(offset, cells);
        target.MarkForLayout();
        Record({&target, offset}, {&target, offset + count});
        const auto [footnotes, endnotes] = CountNoteReferences(target.GetCells(), offset, offset + count);
        MoveNoteTexts(target, offset, footnotes, endnotes);
    }

    // Lines that find no line to go into stand as lines of their own: before the endnote texts, or at the end.
    CLine* AppendRest(CLine& lastTarget)
    {
        CLine* endnotes = m_intoBody ? FindNoteLine(m_doc, NoteKind::Endnote, 1) : nullptr;
        if (endnotes)
            return InsertWholeLines(*endnotes->GetList(), endnotes, kBodyNoteNumber);
        CLineList& list = *lastTarget.GetList();
        return InsertWholeLines(list, nullptr, list.GetTail() ? list.GetTail()->GetNoteNumber() : 0);
    }

    // Null `before` appends. Returns the last line inserted.
    CLine* InsertWholeLines(CLineList& list, CLine* before, int noteNumber)
    {
        CLineList& pieces = *m_fragment.lines;
        CLine& first = *pieces.GetHead();
        CLine& last = *pieces.GetTail();
        std::pair<int, int> counts;
        for (CLine& line : pieces)
        {
            line.SetNoteNumber(noteNumber);
            line.MarkForLayout();
            const auto [footnotes, endnotes] = CountNoteReferences(line.GetCells(), 0, line.GetCellCount());
            counts.first += footnotes;
            counts.second += endnotes;
        }
        if (before)
            list.InsertListBefore(before, pieces);
        else
            list.AddTailList(pieces);
        Record({&first, 0}, {&last, last.GetCellCount()});
        MoveNoteTexts(first, 0, counts.first, counts.second);
        return &last;
    }

    void Record(const CTextPos& first, const CTextPos& last)
    {
        if (g_bProtectUndo)
            return;
        CUndoManager& undo = m_doc.GetUndoManager();
        if (std::unique_ptr<CUndoTextData> record = CUndoManager::CaptureInsertedText(m_doc, first, last))
            undo.AddUndo(UndoAction::Paste, std::move(record));
        else
            undo.ClearUndo();
    }

    // The texts of the references just inserted go into the note areas, and the references behind them move on.
    void MoveNoteTexts(CLine& line, int offset, int footnotes, int endnotes)
    {
        if (!m_intoBody)
            return;
        if (footnotes > 0 && HasLines(m_fragment.footnotes))
        {
            const int number = FindFootnoteRefBefore(line, offset).number;
            InsertFootnoteBodies(line, number, footnotes, *m_fragment.footnotes);
            RenumberFootnotes(line, nullptr, offset, number);
        }
        if (endnotes > 0 && HasLines(m_fragment.endnotes))
        {
            const int number = FindEndnoteRefBefore(line, offset).number;
            InsertEndnoteBodies(line, number, endnotes, *m_fragment.endnotes);
            RenumberEndnotes(line, nullptr, offset, number);
            m_movedEndnotes = true;
        }
        m_movedFootnotes = m_movedFootnotes || footnotes > 0;
    }

    void RenumberNotesAfter()
    {
        if (m_movedEndnotes)
        {
            const int number = FindEndnoteRefBefore(*m_drop.line, 0).number;
            RenumberEndnotes(*m_drop.line, nullptr, 0, number);
            if (CLine* text = FindNoteLine(m_doc, NoteKind::Endnote, number))
            {
                const CScopedValue running(g_bRelayoutRunning, true);
                RelayoutFromLine(m_doc, text);
            }
        }
        if (m_movedFootnotes)
            RenumberFootnotes(*m_drop.line, nullptr, 0, 0);
    }

    CCmdEngine& m_engine;
    CTavoWordDoc& m_doc;
    CClipboardData& m_fragment;
    CTextPos m_drop;
    bool m_intoBody;
    bool m_movedFootnotes = false;
    bool m_movedEndnotes = false;
};
} // namespace

bool CCmdEngine::CanDropAt(const CTextPos& first, const CTextPos& last, const CTextPos& drop, DropEffect effect)
{
    CCaret& caret = GetCaret();
    if (!caret.IsActive() || !first.line || !last.line || !drop.line || first == last)
        return false;
    if (effect == DropEffect::Copy && (drop == first || drop == last))
        return true;
    CTavoWordDoc& doc = GetDocument();
    for (CLine* line = first.line; line; line = line == last.line ? nullptr : CLineList::GetNextLine(line))
    {
        const CellPart part = GetPartOfLine(caret, *line, first, last);
        if (line == drop.line && part.start <= drop.offset && drop.offset <= part.end)
            return false;
        if (!line->IsDirty())
            continue;
        for (int index = part.start; index < std::min(part.end, line->GetCellCount()); ++index)
        {
            const CCharCell& cell = line->GetCells()[index];
            if (!cell.IsAnchor())
                continue;
            if (const CFrame* frame = doc.GetFloatingFrames().FindByIdDeep(cell.code);
                frame && FrameContainsLine(*frame, *drop.line))
                return false;
        }
    }
    return true;
}

std::unique_ptr<CClipboardData> CCmdEngine::CutDragSelection()
{
    CCaret& caret = GetCaret();
    CTavoWordDoc& doc = GetDocument();
    if (!caret.GetLine())
        return nullptr;
    auto fragment = std::make_unique<CClipboardData>();
    fragment->sourceStamp = doc.GetSerialNumber();
    fragment->isMove = true;
    if (caret.GetMode() == CaretMode::Object)
    {
        CLine& line = *caret.GetLine();
        const CCharCell* cell = line.GetCellAt(caret.GetOffset());
        CFrame* frame = cell && cell->IsAnchor() ? doc.GetFloatingFrames().FindByIdDeep(cell->code) : nullptr;
        if (!frame)
            return nullptr;
        fragment->kind = FragmentKind::Object;
        fragment->anchoredFrames = std::make_unique<CFrameList>();
        fragment->lines = std::make_unique<CLineList>();
        auto holder = std::make_unique<CLine>();
        holder->GetCells().AppendCell(*cell);
        fragment->lines->AddTail(std::move(holder));
        line.GetCells().RemoveAt(caret.GetOffset());
        line.MarkForLayout();
        caret.SetMode(CaretMode::Caret);
    }
    else if (caret.IsSelection())
    {
        const CTextPos start = caret.GetSelectionStart();
        const CTextPos end = caret.GetPosition();
        fragment->kind = FragmentKind::Text;
        fragment->lines = std::make_unique<CLineList>();
        if (!CutRangeToLineList(*start.line, *end.line, start.offset, end.offset, *fragment->lines))
            return nullptr;
        SetParagraphMarks(*fragment->lines);
        TakeNoteTexts(doc, *fragment);
        caret.MoveTo(start, CaretMode::Caret, CaretSync::Table);
    }
    else
    {
        UpdateOtherViews(doc, pView);
        return nullptr;
    }
    UpdateOtherViews(doc, pView);
    doc.MarkModified();
    return fragment;
}

void CCmdEngine::DropDraggedText(CDC* dc, DropEffect effect, DragContent content, CUndoDragMoveData* replayed)
{
    CTavoWordDoc& doc = GetDocument();
    CCaret& caret = GetCaret();
    if (g_DragSourcePos.line && (!CLine::IsLive(g_DragSourcePos.line) || !g_DragSourcePos.IsValid()))
        g_DragSourcePos = {};
    if (!g_bDropMarkerShown || !g_DragSourcePos.line)
        return;
    if (dc)
        HideDropMarker();
    CTextPos drop = g_DragSourcePos;
    const CFrame* dropFrame = drop.line->GetFrame();
    if (doc.IsEditLocked() || !dropFrame || dropFrame->IsProtected())
        return;
    const CFrame* caretFrame = caret.GetLine() ? caret.GetLine()->GetFrame() : nullptr;
    if (caretFrame && caretFrame->IsProtected() && effect == DropEffect::Move)
        return;
    if (!caret.CanDragSelection())
        return;

    CTextPos first = caret.GetSelectionStart();
    CTextPos last = caret.GetPosition();
    if (content == DragContent::Text)
    {
        const bool intoBody = dropFrame->IsBody() && drop.line->GetNoteNumber() == 0;
        const bool refused = (effect == DropEffect::Move && !intoBody && RangeHasNoteReferences(caret, first, last)) ||
                             !CanDropAt(first, last, drop, effect);
        if (refused)
        {
            caret.InvertSelection();
            caret.MoveTo(drop, CaretMode::Caret, CaretSync::All);
            caret.Show();
            ScrollToPosition(drop.line, drop.offset);
            return;
        }
    }
    else
    {
        CFrame* frame = GetSelFrames().GetHeadFrame();
        const bool ontoItself =
            drop.line == caret.GetLine() && (drop.offset == caret.GetOffset() || drop.offset == caret.GetOffset() + 1);
        if ((effect == DropEffect::Move && ontoItself) || !frame || frame->IsProtected() ||
            FrameContainsLine(*frame, *drop.line))
            return;
        first = caret.GetPosition();
        last = {caret.GetLine(), caret.GetOffset() + 1};
    }
    SkipFieldMarkerBefore(drop);
    g_DragSourcePos = drop;

    std::unique_ptr<CClipboardData> fragment;
    if (effect == DropEffect::Copy)
    {
        fragment = content == DragContent::Text ? BuildDragFragment() : CopySelection();
        if (fragment)
            fragment->RefreshShapes();
    }
    else
    {
        fragment = CutDragSelection();
    }
    if (!fragment)
    {
        g_DragSourcePos = {};
        return;
    }
    fragment->sourceStamp = doc.GetSerialNumber();
    if (content == DragContent::Text)
    {
        caret.InvertSelection();
    }
    else if (dc)
    {
        DrawObjectTracker(*dc, GetSelFrames(), AnchorMarkers::Erase);
        InvalidateFrames(doc, GetSelFrames());
    }

    if (effect == DropEffect::Move)
    {
        drop = g_DragSourcePos;
        if (drop.line == last.line && drop.offset >= last.offset)
            drop.offset -= first.line == last.line ? last.offset - first.offset : last.offset;
        drop.offset = std::max(drop.offset, 0);
        g_DragSourcePos = drop;
        if (CLine::IsLive(first.line))
            RelayoutEditedLines(doc, first.line, CLine::IsLive(last.line) ? last.line : first.line, RowFit::Shrink,
                                RedrawFlag::Full);
    }
    InsertDraggedFragment(*fragment, content, effect, replayed);
    if (HasLines(fragment->footnotes) || HasLines(fragment->endnotes))
        doc.UpdateAllViews(nullptr);
    caret.PickFormatAtCaret();

    if (content == DragContent::Text && caret.IsBlockSelect())
    {
        caret.SetBlockSelect(false);
        caret.SetMode(CaretMode::Caret);
        caret.Show();
    }
    if (content == DragContent::Object)
    {
        GetSelFrames().RemoveAll();
        const CCharCell* cell = caret.GetLine() ? caret.GetLine()->GetCellAt(caret.GetOffset()) : nullptr;
        CFrame* frame = cell && cell->IsAnchor() ? doc.GetFloatingFrames().FindByIdDeep(cell->code) : nullptr;
        if (frame)
        {
            GetSelFrames().AddTail(frame);
            if (frame->IsTable() && DeselectSplitTables() && !g_bProtectUndo)
                GetUndoManager().ClearUndo();
            if (dc)
                DrawObjectTracker(*dc, GetSelFrames(), AnchorMarkers::Draw);
            InvalidateFrame(doc, *frame);
        }
        else
        {
            caret.SetMode(CaretMode::None);
        }
    }
    g_DragSourcePos = {};
}

namespace
{
// The cut point of a move, once the drop has split the line that holds it. A drop before the cut point on the same
// line leaves the cells from the drop offset on in the line after the inserted ones.
CTextPos SourceAfterSplit(const CTextPos& source, const CLine* dropLine, int dropOffset, CLine& lastInserted)
{
    if (source.line != dropLine || dropOffset >= source.offset)
        return source;
    CLine* rest = dropOffset == 0 ? source.line : lastInserted.GetNext();
    return rest ? CTextPos(rest, source.offset - dropOffset) : source;
}
} // namespace

bool CCmdEngine::InsertDraggedFragment(CClipboardData& fragment, DragContent content, DropEffect effect,
                                       CUndoDragMoveData* replayed)
{
    CTavoWordDoc& doc = GetDocument();
    CCaret& caret = GetCaret();
    CTextPos drop = g_DragSourcePos;
    if (!drop.IsValid() || !drop.line->GetFrame())
        return false;
    CFrame& dropFrame = *drop.line->GetFrame();
    const bool intoBody = dropFrame.IsBody() && drop.line->GetNoteNumber() == 0;
    const CTextPos source = caret.GetPosition();
    CUndoManager& undo = GetUndoManager();
    CLine* relayoutFirst = drop.line;
    CLine* relayoutLast = drop.line;

    // Where the material came from, for the undo of a move.
    const auto recordMove = [&](const CTextPos& firstPlace, const CTextPos& lastPlace, CTextPos from) {
        // A record that is being replayed learns the new places even while nothing new is recorded.
        if (g_bProtectUndo && !replayed)
            return;
        std::unique_ptr<CUndoDragMoveData> made;
        CUndoDragMoveData* record = replayed;
        if (!record)
            record = (made = std::make_unique<CUndoDragMoveData>()).get();
        record->kind = content;
        const bool recorded = SetLocation(doc, record->first, firstPlace) &&
                              SetLocation(doc, record->second, lastPlace) && SetLocation(doc, record->target, from);
        if (!recorded)
        {
            undo.ClearUndo();
            return;
        }
        if (made)
            undo.AddUndo(UndoAction::DragMove, std::move(made));
    };

    if (content == DragContent::Text)
    {
        if (!HasLines(fragment.lines))
            return false;
        if (effect == DropEffect::Copy)
        {
            fragment.pasteIntoBody = intoBody;
            for (CLineList* lines : {fragment.lines.get(), fragment.footnotes.get(), fragment.endnotes.get()})
            {
                if (!lines || (lines != fragment.lines.get() && !intoBody))
                    continue;
                lines->SetFrame(&dropFrame);
                if (!fragment.RemapToDocument(doc, *lines))
                    return false;
            }
            if (fragment.anchoredFrames)
                doc.GetFloatingFrames().AppendList(*fragment.anchoredFrames);
        }
        if (caret.IsBlockSelect())
        {
            std::tie(relayoutFirst, relayoutLast) = CBlockDrop(*this, fragment, drop, intoBody).Insert();
            RelayoutEditedLines(doc, relayoutFirst, relayoutLast, RowFit::Grow, RedrawFlag::Full);
            return true;
        }
        int footnoteStart = 0;
        int endnoteStart = 0;
        if (intoBody && HasLines(fragment.endnotes))
            endnoteStart = InsertEndnoteBody(*drop.line, drop.offset, *fragment.endnotes);
        if (intoBody && HasLines(fragment.footnotes))
            footnoteStart = InsertFootnoteBody(*drop.line, drop.offset, *fragment.footnotes);
        CLine* previous = CLineList::GetPrevLine(drop.line);
        const int formatBefore =
            drop.offset == 0 && previous ? previous->GetParaFormatIndex() : drop.line->GetParaFormatIndex();
        for (CLine* line = fragment.lines->GetHead(); line; line = line->GetNext())
            line->SetNoteNumber(drop.line->GetNoteNumber());
        drop.offset = std::min(drop.offset, drop.line->GetCellCount());
        CLine& firstInserted = *fragment.lines->GetHead();
        CLine& lastInserted = *fragment.lines->GetTail();
        CLine* former = drop.line;
        drop.line->GetList()->SplitLineAndInsert(drop.line, drop.offset, *fragment.lines);

        const CTextPos firstPlace(&firstInserted, 0);
        const CTextPos lastPlace(&lastInserted, lastInserted.GetCellCount());
        if (effect == DropEffect::Copy && !g_bProtectUndo)
            undo.AddUndo(UndoAction::Paste, CUndoManager::CaptureInsertedText(doc, firstPlace, lastPlace));
        else if (effect == DropEffect::Move)
            recordMove(firstPlace, lastPlace, SourceAfterSplit(source, former, drop.offset, lastInserted));

        SpreadParagraphFormat(firstInserted, lastInserted);
        if (intoBody && endnoteStart > 0)
            RenumberEndnotes(firstInserted, nullptr, 0, endnoteStart);
        if (intoBody && footnoteStart > 0)
            RenumberFootnotes(firstInserted, nullptr, 0, footnoteStart);
        caret.SetAnchor(&firstInserted, 0);
        caret.MoveTo(lastPlace, CaretMode::Selection, CaretSync::None);

        relayoutFirst = &firstInserted;
        relayoutLast = &lastInserted;
        if (drop.offset == 0)
        {
            if (previous && CLine::IsLive(previous) && previous->GetParaFormatIndex() != formatBefore)
                relayoutFirst = previous->GetParagraphStart();
            relayoutLast = CLine::IsLive(former) ? former : &lastInserted;
        }
        else if (CLine::IsLive(former))
        {
            relayoutFirst = former->GetParaFormatIndex() != formatBefore ? former->GetParagraphStart() : former;
        }
    }
    else
    {
        int frameId = 0;
        if (effect == DropEffect::Copy)
        {
            CFrameList* frames =
                fragment.selectedFrames ? fragment.selectedFrames.get() : fragment.anchoredFrames.get();
            if (!frames || frames->IsEmpty())
                return false;
            frameId = frames->GetTail()->GetId();
            doc.GetFloatingFrames().AppendList(*frames);
        }
        else
        {
            const CCharCell* held = HasLines(fragment.lines) ? fragment.lines->GetHead()->GetFirstCell() : nullptr;
            if (!held)
                return false;
            frameId = held->code;
        }
        CLine& line = *drop.line;
        drop.offset = std::min(drop.offset, line.GetCellCount());
        const CCharCell* model = line.GetCellAt(drop.offset);
        line.GetCells().InsertAt(
            drop.offset, MakeCharCell(doc.GetCharFormats(), frameId, model ? model->formatIndex : 0, CellKind::Anchor));
        line.MarkForLayout();
        if (CFrame* frame = doc.GetFloatingFrames().FindByIdDeep(frameId))
            frame->SetAnchor(&line, drop.offset);
        caret.MoveTo({&line, drop.offset}, CaretMode::Object, CaretSync::All);
        if (effect == DropEffect::Copy)
        {
            if (CFrame* frame = doc.GetFloatingFrames().FindByIdDeep(frameId); frame && !g_bProtectUndo)
                undo.AddUndo(UndoAction::PlaceObjects, CUndoManager::CapturePlacedObject(*frame));
        }
        else
        {
            CTextPos from = source;
            if (drop.line == source.line && drop.offset <= source.offset)
                ++from.offset;
            recordMove({&line, drop.offset}, {&line, drop.offset + 1}, from);
        }
    }
    RelayoutEditedLines(doc, relayoutFirst, relayoutLast, RowFit::Grow, RedrawFlag::Full);
    return true;
}
