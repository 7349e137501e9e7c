// The references to footnotes and endnotes in the cells of a table.

#include "engine/EngineTypes.h"
#include "layout/flow/Redraw.h"
#include "layout/notes/NoteKind.h"
#include "layout/notes/Notes.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableFrames.h"
#include "tables/paging/TableParts.h"

namespace
{
using NoteMarks = std::vector<CTextPos>;

void CollectMarks(CTavoWordDoc& doc, CTable& table, NoteKind kind, int depth, NoteMarks& marks);

void CollectMarks(CTavoWordDoc& doc, CTableCell& cell, NoteKind kind, int depth, NoteMarks& marks)
{
    const CellFlag reference = kind == NoteKind::Footnote ? CellFlag::FootnoteRef : CellFlag::EndnoteRef;
    for (const CTableCell* piece : GetCellPieces(doc, cell))
    {
        for (CLine& line : piece->GetLines())
        {
            for (int index = 0; index < line.GetCellCount(); ++index)
            {
                if (line.GetCells()[index].Is(CellKind::NoteMark, reference))
                    marks.emplace_back(&line, index);
                else if (CTable* nested = GetTableAt(doc, line, index);
                         nested && nested->IsInline() && !GetPrevTablePart(doc, *nested))
                    CollectMarks(doc, *nested, kind, depth + 1, marks);
            }
        }
    }
}

void CollectMarks(CTavoWordDoc& doc, CTable& table, NoteKind kind, int depth, NoteMarks& marks)
{
    if (depth > kMaxFrameNesting)
        return;
    for (CTableCell* cell : GetAllTableCells(doc, table))
    {
        if (!cell->IsContinuation())
            CollectMarks(doc, *cell, kind, depth, marks);
    }
}

template <class Owner>
NoteMarks GetMarks(CTavoWordDoc& doc, Owner& owner, NoteKind kind)
{
    NoteMarks marks;
    CollectMarks(doc, owner, kind, 0, marks);
    return marks;
}

std::optional<CTextPos> PickMark(NoteMarks marks, SearchDirection direction, std::optional<int> number)
{
    if (number)
        std::erase_if(marks, [&](const CTextPos& mark) { return mark.GetCell()->code != *number; });
    if (marks.empty())
        return std::nullopt;
    return direction == SearchDirection::Forward ? marks.front() : marks.back();
}

int Renumber(CTavoWordDoc& doc, const NoteMarks& marks, NoteKind kind, int number)
{
    const CellFlag numberMark = kind == NoteKind::Footnote ? CellFlag::FootnoteNumber : CellFlag::EndnoteNumber;
    for (const CTextPos& mark : marks)
    {
        CCharCell& cell = *mark.GetCell();
        if (number == 0)
            number = cell.code;
        if (CLine* text = FindNoteLine(doc, kind, number))
            SetNoteNumber(numberMark, number, *text);
        if (std::exchange(cell.code, static_cast<wchar_t>(number)) != number)
            RedrawLineRangeEx(doc, mark.line, mark.line);
        ++number;
    }
    return number;
}
} // namespace

std::optional<CTextPos> CTableCell::FindNoteMark(CTavoWordDoc& doc, NoteKind kind, SearchDirection direction,
                                                 std::optional<int> number)
{
    return PickMark(GetMarks(doc, *this, kind), direction, number);
}

int CTableCell::RenumberNoteMarks(CTavoWordDoc& doc, NoteKind kind, int number)
{
    return IsContinuation() ? number : Renumber(doc, GetMarks(doc, *this, kind), kind, number);
}

std::optional<CTextPos> CTable::FindNoteMark(CTavoWordDoc& doc, NoteKind kind, SearchDirection direction,
                                             std::optional<int> number)
{
    return PickMark(GetMarks(doc, *this, kind), direction, number);
}

int CTable::RenumberNoteMarks(CTavoWordDoc& doc, NoteKind kind, int number)
{
    return Renumber(doc, GetMarks(doc, *this, kind), kind, number);
}
