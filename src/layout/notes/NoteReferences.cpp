// Finding and numbering the references to notes, in reading order through tables and text boxes.

#include "document/TavoWordDoc.h"
#include "engine/EngineTypes.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/notes/Notes.h"
#include "model/format/CharFormat.h"
#include "model/frame/Frame.h"
#include "model/page/NoteSettings.h"
#include "model/text/CellWalk.h"
#include "model/text/Line.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/paging/TableParts.h"

namespace
{
bool IsReference(const CCharCell& cell, NoteKind kind)
{
    return cell.Is(CellKind::NoteMark, kind == NoteKind::Footnote ? CellFlag::FootnoteRef : CellFlag::EndnoteRef);
}

LineFlag GetReferenceFlag(NoteKind kind)
{
    return kind == NoteKind::Footnote ? LineFlag::HasFootnoteRefs : LineFlag::HasEndnoteRefs;
}

bool MayHoldReferences(const CLine& line, NoteKind kind)
{
    return line.IsDirty() || line.HasFlag(GetReferenceFlag(kind));
}

std::vector<CTextPos> CollectReferences(CTavoWordDoc& doc, const CFrame& textBox, NoteKind kind)
{
    std::vector<CTextPos> references;
    WalkCellsOfKind(doc, textBox.GetFirstLine(), CellKind::NoteMark, GetReferenceFlag(kind),
                    [&](const CTextPos& pos, const CCharCell& cell) {
                        if (IsReference(cell, kind))
                            references.push_back(pos);
                        return true;
                    });
    return references;
}

// A table is read as a whole where its first part stands.
CTable* GetTableStart(CTavoWordDoc& doc, const CFrame& object)
{
    return object.GetTable() && !GetPrevTablePart(doc, *object.GetTable()) ? object.GetTable() : nullptr;
}

// What lies around a table cell or a text box.
struct Surroundings
{
    std::vector<CTableCell*> cellsBefore; // first pieces, in reading order
    std::vector<CTableCell*> cellsAfter;
    std::optional<CTextPos> anchor;
};

Surroundings GetSurroundings(CTavoWordDoc& doc, const CFrame& frame)
{
    Surroundings around;
    CTableCell* own = frame.GetTableCell();
    if (own && own->GetTable())
    {
        const CTableCell* firstPiece = &GetFirstCellPiece(doc, *own);
        std::vector<CTableCell*>* side = &around.cellsBefore;
        for (CTableCell* cell : GetAllTableCells(doc, *own->GetTable()))
        {
            if (cell == firstPiece)
                side = &around.cellsAfter;
            else if (!cell->IsContinuation())
                side->push_back(cell);
        }
        around.anchor = LocateAnchor(doc, GetFirstTablePart(doc, *own->GetTable()).GetFrame());
    }
    else if (frame.IsTextBox())
    {
        around.anchor = LocateAnchor(doc, frame);
    }
    return around;
}

// ---- Searching backwards

std::optional<CTextPos> FindLastReferenceIn(CTavoWordDoc& doc, const CFrame& object, NoteKind kind)
{
    if (CTable* table = GetTableStart(doc, object))
        return table->FindNoteMark(doc, kind, SearchDirection::Backward);
    const std::vector<CTextPos> references = CollectReferences(doc, object, kind);
    return references.empty() ? std::nullopt : std::optional(references.back());
}

std::optional<CTextPos> FindEarlierInFlow(CTavoWordDoc& doc, const CTextPos& from, NoteKind kind)
{
    for (CLine* line = from.line; line; line = line->GetPrevInFlow())
    {
        if (line != from.line && !MayHoldReferences(*line, kind))
            continue;
        for (int index = std::min(line == from.line ? from.offset : INT_MAX, line->GetCellCount()); index-- > 0;)
        {
            if (IsReference(line->GetCells()[index], kind))
                return CTextPos(line, index);
            // Notes in text boxes and tables count for both kinds, as renumbering goes into them too: a new note
            // after one of them takes the number that follows theirs, not one that they already hold.
            const CFrame* object = GetAnchoredFrame(doc, line->GetCellAt(index));
            if (const auto found = object ? FindLastReferenceIn(doc, *object, kind) : std::nullopt)
                return found;
        }
    }
    return std::nullopt;
}

std::optional<CTextPos> FindBeforeFrame(CTavoWordDoc& doc, const CFrame* frame, NoteKind kind)
{
    for (int depth = 0; frame && depth < kMaxFrameNesting; ++depth)
    {
        const Surroundings around = GetSurroundings(doc, *frame);
        for (auto cell = around.cellsBefore.rbegin(); cell != around.cellsBefore.rend(); ++cell)
        {
            if (const auto found = (*cell)->FindNoteMark(doc, kind, SearchDirection::Backward))
                return found;
        }
        if (!around.anchor)
            break;
        if (const auto found = FindEarlierInFlow(doc, *around.anchor, kind))
            return found;
        frame = around.anchor->GetFrame();
    }
    return std::nullopt;
}

NotePlace GetPlaceAfter(CTavoWordDoc& doc, NoteKind kind, const std::optional<CTextPos>& reference)
{
    const int number = reference ? reference->GetCell()->code : 0;
    CLine* text = reference ? FindNoteLine(doc, kind, number) : nullptr;
    if (kind == NoteKind::Footnote)
        return {number + 1, text};
    if (text)
        return {number + 1, LastLineOfNote(*text)};
    CLine* last = GetLastDocLine(doc);
    while (last && last->GetNoteNumber() > number && last->GetPrevInFlow())
        last = last->GetPrevInFlow();
    return {number + 1, last};
}

NotePlace FindPlace(CLine& line, int offset, NoteKind kind)
{
    CTavoWordDoc* doc = line.GetDocument();
    if (!doc)
        return {};
    std::optional<CTextPos> reference;
    if (doc->GetNoteSettings().GetOptions(kind).noteCount > 0)
    {
        reference = FindEarlierInFlow(*doc, CTextPos(&line, offset), kind);
        if (!reference)
            reference = FindBeforeFrame(*doc, line.GetFrame(), kind);
    }
    return GetPlaceAfter(*doc, kind, reference);
}

// ---- Numbering forwards

class CRenumbering
{
public:
    CRenumbering(CTavoWordDoc& doc, NoteKind kind, int number) : m_doc(doc), m_kind(kind), m_number(number) {}

    int Run(CTextPos from, const CLine* last)
    {
        for (int depth = 0; from.GetFrame() && depth < kMaxFrameNesting && !IsDone(); ++depth)
        {
            NumberFlow(from, last);
            const Surroundings around = GetSurroundings(m_doc, *from.GetFrame());
            for (CTableCell* cell : around.cellsAfter)
                m_number = cell->RenumberNoteMarks(m_doc, m_kind, m_number);
            if (!around.anchor)
                break;
            from = CTextPos(around.anchor->line, around.anchor->offset + 1);
        }
        return m_number;
    }

private:
    bool IsDone() const { return std::max(m_number, 1) > m_doc.GetNoteSettings().GetOptions(m_kind).noteCount; }

    void NumberFlow(const CTextPos& from, const CLine* last)
    {
        for (CLine* line = from.line; line && line->GetNoteNumber() == 0 && !IsDone(); line = line->GetNextInFlow())
        {
            const int count = MayHoldReferences(*line, m_kind) ? line->GetCellCount() : 0;
            for (int index = line == from.line ? std::max(from.offset, 0) : 0; index < count; ++index)
            {
                if (IsReference(line->GetCells()[index], m_kind))
                    NumberReference(CTextPos(line, index));
                else if (const CFrame* object = GetAnchoredFrame(m_doc, line->GetCellAt(index)))
                    NumberObject(*object);
            }
            if (line == last)
                return;
        }
    }

    void NumberObject(const CFrame& object)
    {
        if (CTable* table = GetTableStart(m_doc, object))
            m_number = table->RenumberNoteMarks(m_doc, m_kind, m_number);
        for (const CTextPos& reference : CollectReferences(m_doc, object, m_kind))
            NumberReference(reference);
    }

    void NumberReference(const CTextPos& reference)
    {
        if (IsDone())
            return;
        CCharCell& cell = *reference.GetCell();
        if (m_number == 0)
            m_number = cell.code;
        // Endnote texts take the new number as footnote texts do, so that each keeps the number of its mark.
        if (CLine* text = FindNoteLine(m_doc, m_kind, m_number))
            SetNoteNumber(m_kind == NoteKind::Footnote ? CellFlag::FootnoteNumber : CellFlag::EndnoteNumber, m_number,
                          *text);
        if (std::exchange(cell.code, static_cast<wchar_t>(m_number)) != m_number)
            reference.line->MarkForLayout();
        ++m_number;
    }

    CTavoWordDoc& m_doc;
    NoteKind m_kind;
    int m_number; // 0 until the first reference tells it
};

int Renumber(NoteKind kind, CLine& first, const CLine* last, int offset, int number)
{
    CTavoWordDoc* doc = first.GetDocument();
    return doc ? CRenumbering(*doc, kind, number).Run(CTextPos(&first, offset), last) : number;
}
} // namespace

NotePlace FindFootnoteRefBefore(CLine& line, int offset)
{
    return FindPlace(line, offset, NoteKind::Footnote);
}

NotePlace FindEndnoteRefBefore(CLine& line, int offset)
{
    return FindPlace(line, offset, NoteKind::Endnote);
}

std::optional<NotePlace> FindNoteRefBeforeFrame(CTavoWordDoc& doc, const CFrame& frame, NoteKind kind)
{
    if (!frame.IsTableCell() && !frame.IsTextBox())
        return std::nullopt;
    return GetPlaceAfter(doc, kind, FindBeforeFrame(doc, &frame, kind));
}

const CLine* FindBodyLineOf(CTavoWordDoc& doc, const CLine& line)
{
    const CLine* current = &line;
    for (int depth = 0; current && current->GetFrame() && depth < kMaxFrameNesting; ++depth)
    {
        if (current->GetFrame()->IsBody())
            return current;
        const std::optional<CTextPos> anchor = GetSurroundings(doc, *current->GetFrame()).anchor;
        current = anchor ? anchor->line : nullptr;
    }
    return nullptr;
}

int RenumberFootnotes(CLine& first, const CLine* last, int offset, int number)
{
    return Renumber(NoteKind::Footnote, first, last, offset, number);
}

int RenumberEndnotes(CLine& first, const CLine* last, int offset, int number)
{
    return Renumber(NoteKind::Endnote, first, last, offset, number);
}

bool InsertFootnoteRef(CLine& line, int offset, int number)
{
    CTavoWordDoc* doc = line.GetDocument();
    if (!doc || line.GetCellCount() == 0)
        return false;
    offset = std::clamp(offset, 0, line.GetCellCount());
    const CCharCell before = line.GetCells()[std::max(offset - 1, 0)];
    CCharFormat format = doc->GetCharFormats().GetAt(before.formatIndex);
    format.SetSize(format.IsText() && IsAsciiLetter(before.code) ? format.latinSize : format.wideSize);
    format.kind = CellKind::NoteMark;
    format.flags = CellFlag::FootnoteRef;
    line.GetCells().InsertAt(offset, {doc->GetCharFormats().FindOrAdd(format), static_cast<wchar_t>(number)});
    line.SetFlag(LineFlag::HasFootnoteRefs | LineFlag::NeedsLayout);
    return true;
}
