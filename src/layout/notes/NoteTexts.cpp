// Finding the texts of notes, taking them out of the document and putting them in.

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/edit/CellEdit.h"
#include "layout/edit/SpecialCells.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/Relayout.h"
#include "layout/notes/FootnoteLayout.h"
#include "layout/notes/Notes.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
// The line that the last search found. Notes are mostly asked for in order, so the next search starts there.
CLine* g_lastFoundNote = nullptr;

bool IsNoteLine(CTavoWordDoc& doc, NoteKind kind, const CLine* line)
{
    if (!CLine::IsLive(line) || line->GetNoteNumber() == 0 || !CPage::IsLive(line->GetPage()))
        return false;
    const CFrame& frame = *line->GetFrame();
    const CPage& page = *line->GetPage();
    return kind == NoteKind::Footnote
               ? page.GetOwner() == &doc.GetBodyPages() && frame.IsNoteArea() &&
                     frame.GetList() == &page.GetPageFrames()
               : page.GetOwner() == &doc.GetActivePages() && frame.GetList() == &page.GetBodyFrames();
}

void ShiftNoteNumbers(CLine* first, int by)
{
    for (CLine* line = first; line; line = line->GetNextInFlow())
        line->SetNoteNumber(line->GetNoteNumber() + by);
}

// ---- Taking out

std::vector<int> GetSortedNumbers(const CCharCellArray& cells, CellFlag reference)
{
    std::set<int> numbers;
    for (const CCharCell& cell : cells)
    {
        if (cell.Is(CellKind::NoteMark, reference))
            numbers.insert(cell.code);
    }
    return {numbers.begin(), numbers.end()};
}

void DeleteAnchoredObjects(CTavoWordDoc& doc, const CLineList& lines)
{
    SpecialCells special;
    CFrameList objects;
    if (CollectSpecialCellsInLines(doc, lines, special))
        DetachAnchoredFrames(doc, special.anchors, objects);
}

// The notes that stay close up their numbers. Returns the first number taken; 0 for none.
int ExtractTexts(CTavoWordDoc& doc, NoteKind kind, const std::vector<int>& numbers, CLineList* kept)
{
    if (numbers.empty())
        return 0;
    CLine* next = nullptr;
    for (auto number = numbers.begin(); !next && number != numbers.end(); ++number)
        next = FindNoteLine(doc, kind, *number);
    const int firstPage = next ? next->GetPage()->GetNumber() : 0;

    CLineList deleted;
    while (next)
    {
        CLine& line = *std::exchange(next, next->GetNextInFlow());
        CFrame& frame = *line.GetFrame();
        line.MarkForLayout();
        const auto above = std::ranges::lower_bound(numbers, line.GetNoteNumber());
        if (above == numbers.end() || *above != line.GetNoteNumber())
            line.SetNoteNumber(line.GetNoteNumber() - static_cast<int>(above - numbers.begin()));
        else
            (kept ? *kept : deleted).AddTail(line.Unlink());
        if (frame.IsNoteArea() && !frame.GetFirstLine())
            DeleteNoteArea(frame);
    }
    DeleteAnchoredObjects(doc, deleted);
    if (kind == NoteKind::Endnote && firstPage > 0)
        RemoveEmptyPagesFrom(doc, firstPage);

    int& count = doc.GetNoteSettings().GetOptions(kind).noteCount;
    count = std::max(count - CountOf(numbers), 0);
    return numbers.front();
}

// ---- Putting in

CTavoWordDoc* GetDocumentOfBodyLine(const CLine& line)
{
    return line.GetFrame() && line.GetFrame()->IsBody() ? line.GetDocument() : nullptr;
}

// The number marks in a note's text show its number.
void NumberNoteLine(CLine& line, int number)
{
    line.SetNoteNumber(number);
    for (CCharCell& cell : line.GetCells())
    {
        const CellFlags flags = cell.GetFlags();
        if (cell.GetKind() == CellKind::NoteMark &&
            (flags == CellFlag::FootnoteNumber || flags == CellFlag::EndnoteNumber))
            cell.code = static_cast<wchar_t>(number);
    }
}

// Moves the texts numbered up to `count` to `taken`, numbered from `firstNumber`; the others count from 1 again.
// Returns how many texts that are.
int TakeTexts(CLineList& noteLines, int firstNumber, int count, CLineList& taken)
{
    int takenCount = 0;
    for (CLine& line : noteLines)
    {
        const int number = line.GetNoteNumber();
        NumberNoteLine(line, number > count ? number - count : number + firstNumber - 1);
        if (number > count)
            continue;
        takenCount = std::max(takenCount, number);
        line.SetY(0);
        line.MarkForLayout();
        taken.AddTail(line.Unlink());
    }
    return takenCount;
}

// Footnote texts stay on the body pages while the text is in web layout.
CFrame& GetColumnForNotes(CTavoWordDoc& doc, const CLine& line)
{
    const CPage* firstPage = doc.IsWebLayout() ? doc.GetBodyPages().GetPage(1) : nullptr;
    CFrame* column = firstPage ? firstPage->GetBodyFrames().GetHead() : nullptr;
    return column ? *column : *line.GetFrame();
}

void AppendFootnotes(CTavoWordDoc& doc, const CLine& line, int firstNumber, CLineList& texts)
{
    CFrame& column = GetColumnForNotes(doc, line);
    CLine* previous = FindNoteLine(doc, NoteKind::Footnote, firstNumber - 1);
    CLine* last = previous ? LastLineOfNote(*previous) : nullptr;
    // After a note on an earlier page the texts would stand pages away from their references, so they start in
    // the column's own area.
    if (last && (doc.IsWebLayout() || last->GetPage()->GetNumber() >= column.GetPage()->GetNumber()))
        last->GetList()->InsertListAfter(last, texts);
    else
        EnsureNoteArea(column).EnsureLines().AddTailList(texts);
}

// Returns the first line inserted.
CLine* InsertTexts(NoteKind kind, const CLine& textLine, int firstNumber, int count, CLineList& noteLines)
{
    // A reference in a table cell or a text box has its text where the body line that anchors them has.
    CTavoWordDoc* doc = textLine.GetDocument();
    const CLine* bodyLine = doc ? FindBodyLineOf(*doc, textLine) : nullptr;
    if (!bodyLine)
        doc = nullptr;
    const CLine& line = bodyLine ? *bodyLine : textLine;
    CLineList texts;
    count = doc ? TakeTexts(noteLines, firstNumber, count, texts) : 0;
    CLine* first = texts.GetHead();
    if (!first)
        return nullptr;

    if (CLine* following = FindNoteLine(*doc, kind, firstNumber))
    {
        ShiftNoteNumbers(following, count);
        following->GetList()->InsertListBefore(following, texts);
    }
    else if (kind == NoteKind::Footnote)
    {
        AppendFootnotes(*doc, line, firstNumber, texts);
    }
    else
    {
        line.GetFlowEnd()->GetList()->AddTailList(texts);
    }
    // The count grows by the texts actually taken, so that it never names notes that are not there.
    doc->GetNoteSettings().GetOptions(kind).noteCount += count;
    return first;
}

int CountTexts(const CLineList& noteLines)
{
    return noteLines.IsEmpty() ? 0 : noteLines.GetTail()->GetNoteNumber();
}
} // namespace

CNoteOptions& GetFootnoteList(CTavoWordDoc& doc)
{
    return doc.GetNoteSettings().GetFootnotes();
}

CNoteOptions& GetEndnoteList(CTavoWordDoc& doc)
{
    return doc.GetNoteSettings().GetEndnotes();
}

// An empty note area standing first does not hide the notes of the areas after it.
CLine* FindFirstNoteLine(CTavoWordDoc& doc)
{
    for (const auto& page : doc.GetBodyPages())
    {
        for (const CFrame& area : page->GetPageFrames())
        {
            if (area.IsNoteArea() && area.GetFirstLine())
                return area.GetFirstLine();
        }
    }
    return nullptr;
}

CLine* FindNoteLine(CTavoWordDoc& doc, NoteKind kind, int number)
{
    if (number < 1)
        return nullptr;
    CLine* line = g_lastFoundNote;
    if (!IsNoteLine(doc, kind, line))
        line = kind == NoteKind::Footnote ? FindFirstNoteLine(doc) : GetLastDocLine(doc);
    while (line && line->GetNoteNumber() < number)
        line = line->GetNextInFlow();
    if (!line)
        return nullptr;
    for (CLine* before; (before = line->GetPrevInFlow()) && before->GetNoteNumber() >= number;)
        line = before;
    g_lastFoundNote = line;
    return line->GetNoteNumber() == number ? line : nullptr;
}

CLine* LastLineOfNote(CLine& line)
{
    const CLine* nextNote = NextNoteGroup(line);
    return nextNote ? nextNote->GetPrevInFlow() : line.GetFlowEnd();
}

CLine* GetNoteLastLine(CLine& line)
{
    return line.GetNoteNumber() == 0 ? &line : LastLineOfNote(line);
}

void SetNoteNumber(CellFlags markFlags, int number, CLine& first)
{
    const int oldNumber = first.GetNoteNumber();
    for (CLine* line = &first; line && line->GetNoteNumber() == oldNumber; line = line->GetNextInFlow())
    {
        line->SetNoteNumber(number);
        for (CCharCell& cell : line->GetCells())
        {
            if (cell.code == number || cell.GetKind() != CellKind::NoteMark || cell.GetFlags() != markFlags)
                continue;
            cell.code = static_cast<wchar_t>(number);
            line->MarkForLayout();
        }
    }
}

ExtractedNotes ExtractNotesFromCells(CTavoWordDoc& doc, CCharCellArray& cells, CLineList* footnoteLines,
                                     CLineList* endnoteLines)
{
    ExtractedNotes notes;
    notes.firstFootnote =
        ExtractTexts(doc, NoteKind::Footnote, GetSortedNumbers(cells, CellFlag::FootnoteRef), footnoteLines);
    notes.firstFootnoteOnEntry = footnoteLines ? notes.firstFootnote : 0;
    notes.firstEndnote =
        ExtractTexts(doc, NoteKind::Endnote, GetSortedNumbers(cells, CellFlag::EndnoteRef), endnoteLines);
    cells.RemoveAll();
    return notes;
}

int InsertFootnoteBody(CLine& line, int offset, CLineList& noteLines)
{
    if (!GetDocumentOfBodyLine(line))
        return 0;
    const int number = FindFootnoteRefBefore(line, offset).number;
    InsertFootnoteBodies(line, number, CountTexts(noteLines), noteLines);
    return number;
}

int InsertEndnoteBody(CLine& line, int offset, CLineList& noteLines)
{
    CTavoWordDoc* doc = GetDocumentOfBodyLine(line);
    if (!doc)
        return 0;
    const int number = FindEndnoteRefBefore(line, offset).number;
    CLine* first = InsertTexts(NoteKind::Endnote, line, number, CountTexts(noteLines), noteLines);
    const CScopedValue running(g_bRelayoutRunning, true);
    RelayoutFromLine(*doc, first);
    return number;
}

void InsertFootnoteBodies(CLine& line, int firstNumber, int count, CLineList& noteLines)
{
    InsertTexts(NoteKind::Footnote, line, firstNumber, count, noteLines);
}

void InsertEndnoteBodies(CLine& line, int firstNumber, int count, CLineList& noteLines)
{
    InsertTexts(NoteKind::Endnote, line, firstNumber, count, noteLines);
}
