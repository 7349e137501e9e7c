#include "layout/flow/Overflow.h"

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/LayoutState.h"
#include "layout/edit/CellEdit.h"
#include "layout/edit/HeldPositions.h"
#include "layout/edit/LineEdit.h"
#include "layout/edit/SpecialCells.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/TextWrap.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/TextMeasure.h"
#include "layout/notes/FootnoteLayout.h"
#include "layout/notes/NoteAreas.h"
#include "layout/notes/Notes.h"
#include "layout/page/NewPages.h"
#include "model/page/NoteSettings.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "tables/TableCell.h"

namespace
{
LineBreakKind GetBreakKind(const CCharCell& cell)
{
    if (cell.code != kParagraphEndCode || cell.GetKind() != CellKind::Character)
        return LineBreakKind::None;
    if (cell.GetFlags() == CellFlag::PageBreak)
        return LineBreakKind::Page;
    return cell.GetFlags() == CellFlag::ColumnBreak ? LineBreakKind::Column : LineBreakKind::None;
}

void MarkMoved(CLine& line)
{
    line.SetY(0);
    line.MarkForLayout();
}

// Whether fewer than `limit` lines follow the line in its frame.
bool IsNearEnd(const CLine* line, int limit)
{
    for (; line && limit > 0; --limit)
        line = line->GetNext();
    return !line;
}

// A long text is laid by handing all the rest from page to page. So that this does not cost the length of the rest each
// time, the target takes over the list, and it is the few lines of the two frames that change lists.
void HandListOver(CLine& line, CFrame& source, CFrame& target)
{
    CLineList& rest = *source.GetLines();
    auto staying = std::make_unique<CLineList>();
    while (rest.GetHead() != &line)
        staying->AddTail(rest.GetHead()->Unlink());
    rest.AddTailList(target.EnsureLines());
    target.SetContent(source.ReleaseContent());
    source.SetLines(std::move(staying));
}

void DropEmptyLineList(CFrame& frame)
{
    if (!frame.GetFirstLine())
        frame.SetLines(nullptr);
}

std::optional<int> FindParagraphEnd(const CLine& line)
{
    for (int index = 0; index < line.GetCellCount(); ++index)
    {
        if (line.GetCells()[index].IsParagraphEnd())
            return index;
    }
    return std::nullopt;
}

void Unplace(CLine& line, CCaret& caret)
{
    const std::optional<int> end = FindParagraphEnd(line);
    line.SetY(kNotPlaced);
    line.MarkForLayout();
    line.SetFlag(LineFlag::ParagraphStart, BeginsParagraph(line));
    line.SetFlag(LineFlag::ParagraphEnd, end.has_value());
    if (end)
        SplitLineAt(line, *end + 1, EndsWithParagraphEnd(line) ? nullptr : line.GetNext(), &caret);
}

// The footnote's first line when it lies on the page.
CLine* FindFootnoteOnPage(const CPage& page, int number)
{
    for (const CFrame& area : page.GetPageFrames())
    {
        for (CLine* line = area.IsNoteArea() ? area.GetFirstLine() : nullptr; line; line = line->GetNext())
        {
            if (line->GetNoteNumber() == number)
                return line;
        }
    }
    return nullptr;
}

CFrame* FindOrAddNextPageBody(CTavoWordDoc& doc, const CPage& page)
{
    const CFrame* lastColumn = page.GetBodyFrames().GetTail();
    CFrame* next = lastColumn ? GetNextFlowFrame(*lastColumn) : nullptr;
    return next ? next : InsertPageAfter(doc, page.GetNumber());
}

// An empty page is wanted when the text before it ends with a page break and one more paragraph.
bool FollowsPageBreak(const CPage& page)
{
    const CLine* last = page.GetPrevPage() ? page.GetPrevPage()->GetLastLine() : nullptr;
    const CLine* before = last && EndsWithParagraphEnd(*last) ? last->GetPrev() : nullptr;
    return before && before->GetLastCell() && GetBreakKind(*before->GetLastCell()) == LineBreakKind::Page;
}

// Objects that still float on the page go to its neighbour; those of its header and footer go with it.
void DeletePage(CTavoWordDoc& doc, CPage& page)
{
    SpecialCells special;
    if (CollectSpecialCellsInFrameList(doc, page.GetPageFrames(), special))
    {
        CFrameList deletedFrames;
        DetachAnchoredFrames(doc, special.anchors, deletedFrames);
        DetachBookmarksInCells(doc, special.bookmarks);
    }

    CPage* heir = page.GetPrevPage() ? page.GetPrevPage() : page.GetNextPage();
    for (CFrame& frame : doc.GetActiveFloatingFrames())
    {
        if (frame.GetPage() == &page)
            frame.SetOwner(heir);
    }
    doc.GetActivePages().RemovePages(page.GetNumber());
}

// Removes the page of a body frame that has given its last line to a frame of another page.
bool RemoveEmptiedPage(CTavoWordDoc& doc, const CFrame& frame, const CFrame& taker)
{
    CPage* page = frame.GetPage();
    if (g_bPageOverflowActive || !frame.IsBody() || frame.GetFirstLine() || !page || page == taker.GetPage() ||
        !page->IsEmpty(EmptyPageTest::NoLines) || FollowsPageBreak(*page) || doc.GetActivePages().GetCount() <= 1)
        return false;
    DeletePage(doc, *page);
    SyncCaretFrame(doc.GetCaret());
    return true;
}
} // namespace

LineBreakKind GetLineBreakKind(const CLine& line)
{
    if (line.GetLastCell() && GetBreakKind(*line.GetLastCell()) != LineBreakKind::None)
        return GetBreakKind(*line.GetLastCell());
    for (const CCharCell& cell : line.GetCells())
    {
        if (const LineBreakKind kind = GetBreakKind(cell); kind != LineBreakKind::None)
            return kind;
    }
    return LineBreakKind::None;
}

int GetLineCapacity(const CFrame& frame)
{
    const bool endless = !frame.IsBody() || frame.HasFlag(FrameFlag::NoBottomLimit);
    return endless ? std::numeric_limits<int>::max() : std::max(GetFlowHeight(frame), 0) / kMinFontSize + 1;
}

bool MoveLinesToNextFrame(CTavoWordDoc& doc, CPage& page, CFrame& frame, CLine& line)
{
    if (!frame.IsBody() && !frame.IsTableCell())
        return false;

    if (CFrame* next = GetNextFlowFrame(frame))
    {
        MoveLinesToFrame(line, *next);
        if (frame.IsBody())
            DropEmptyLineList(frame);
        return true;
    }
    if (frame.IsBody())
        return MoveLinesToNewPage(doc, page, frame, line);
    if (frame.GetTableCell())
        frame.GetTableCell()->EndPieces();
    return true;
}

bool MoveLinesToNewPage(CTavoWordDoc& doc, CPage& page, CFrame& frame, CLine& line)
{
    if (!frame.IsBody() || g_bPageOverflowActive)
        return false;
    CFrame* target = FindOrAddNextPageBody(doc, page);
    if (!target)
    {
        UnplaceLinesFrom(doc, line);
        return false;
    }

    for (CFrame* column = page.GetBodyFrames().GetTail(); column && column != &frame; column = column->GetPrev())
    {
        if (column->IsBody() && column->GetFirstLine())
        {
            MoveLinesToFrame(*column->GetFirstLine(), *target);
            DropEmptyLineList(*column);
        }
    }
    MoveLinesToFrame(line, *target);
    DropEmptyLineList(frame);
    return true;
}

void MoveLinesToFrame(CLine& line, CFrame& target)
{
    CFrame* source = line.GetFrame();
    if (!line.GetList() || source == &target)
        return;

    // Lines beyond what the target can hold are marked when they move on from there.
    const int capacity = GetLineCapacity(target);
    int marked = 0;
    for (CLine* moved = &line; moved && marked < capacity; moved = moved->GetNext(), ++marked)
        MarkMoved(*moved);

    if (source && !IsNearEnd(&line, capacity))
        return HandListOver(line, *source, target);

    CLineList& lines = *line.GetList();
    CLineList& targetLines = target.EnsureLines();
    while (targetLines.GetHead() != &line)
        targetLines.AddHead(lines.GetTail()->Unlink());
}

bool PullLinesFromFrame(CFrame& target, CFrame& source, PassedPages passed)
{
    if (!source.GetFirstLine() || &source == &target)
        return false;

    CTavoWordDoc* doc = passed == PassedPages::Drop && target.IsBody() ? target.GetDocument() : nullptr;
    if (doc && target.GetPage() && source.GetPage())
        RemoveEmptyPagesBetween(*doc, *target.GetPage(), *source.GetPage());
    CFrame* to = &target;
    for (CLine* line = source.GetFirstLine(); line;)
    {
        CFrame* from = line->GetFrame();
        MarkMoved(*to->EnsureLines().AddTail(line->Unlink()));
        // Refilled in turn, a run of pages of one line each would pass every line on along the whole run.
        if (doc && RemoveEmptiedPage(*doc, *from, *to))
            break;
        line = from->IsBody() ? NextLineToPull(*to, *line, *from) : nullptr;
        to = from;
    }
    return true;
}

CLine* NextLineToPull(const CFrame& target, const CLine& moved, const CFrame& source)
{
    if (source.GetFirstLine() ||
        (target.GetPage() == source.GetPage() && GetLineBreakKind(moved) == LineBreakKind::Page))
        return nullptr;
    return moved.GetNextInFlow();
}

void UnplaceLinesFrom(CTavoWordDoc& doc, CLine& line)
{
    for (CLine* current = &line; current;)
    {
        if (current->GetCellCount() == 0)
        {
            RemoveEmptyLine(*std::exchange(current, current->GetNext()), &doc.GetCaret(), false);
            continue;
        }
        Unplace(*current, doc.GetCaret());
        current = current->GetNext();
    }
}

int FindFirstFootnoteRef(CTavoWordDoc& doc, const CLine& line)
{
    if (doc.GetNoteSettings().GetFootnotes().noteCount == 0)
        return 0;
    for (const CLine* current = &line; current; current = current->GetNext())
    {
        const CCharCellArray& cells = current->GetCells();
        if (const auto index = cells.FindKind(0, cells.GetCount(), CellKind::NoteMark, CellFlag::FootnoteRef))
            return cells[*index].code;
    }
    return 0;
}

int FindFootnoteRefInFrames(CTavoWordDoc& doc, const CFrame& frame, const CLine& line)
{
    int number = FindFirstFootnoteRef(doc, line);
    for (const CFrame* column = frame.GetNext(); column && number == 0; column = column->GetNext())
    {
        if (column->GetFirstLine())
            number = FindFirstFootnoteRef(doc, *column->GetFirstLine());
    }
    return number;
}

bool MoveFootnotesOfLines(CTavoWordDoc& doc, CFrame& frame, const CLine& line)
{
    CPage* page = frame.GetPage();
    if (!frame.IsBody() || !page || !page->GetNoteFrame())
        return false;
    const int number = FindFirstFootnoteRef(doc, line);
    return number > 0 && MoveFootnoteForFullFrame(doc, *page, frame, number);
}

bool MoveFootnoteForFullFrame(CTavoWordDoc& doc, CPage& page, CFrame& frame, int number)
{
    if (&frame == page.GetBodyFrames().GetTail())
        return MoveFootnoteToNextPage(doc, page, number);

    const CLine* note = FindFootnoteOnPage(page, number);
    if (!note || note->GetFrame() != GetNoteArea(frame))
        return false;
    MoveNoteToNextColumn(doc, page, frame, number);
    return !GetNoteArea(frame) || note->GetFrame() != GetNoteArea(frame);
}

bool MoveFootnoteToNextPage(CTavoWordDoc& doc, CPage& page, int number)
{
    CLine* note = FindFootnoteOnPage(page, number);
    CFrame* nextBody = note ? FindOrAddNextPageBody(doc, page) : nullptr;
    if (!nextBody)
        return false;

    CFrame& area = *note->GetFrame();
    CFrame& target = EnsureNoteArea(*nextBody);
    for (CFrame* frame = page.GetPageFrames().GetTail(); frame != &area;)
    {
        CFrame& later = *std::exchange(frame, frame->GetPrev());
        if (!later.IsNoteArea())
            continue;
        if (later.GetFirstLine())
            MoveLinesToFrame(*later.GetFirstLine(), target);
        DeleteNoteArea(later);
    }
    MoveLinesToFrame(*note, target);
    FitNoteAreaToText(area);
    return true;
}

bool RemoveEmptyPagesFrom(CTavoWordDoc& doc, int pageNumber)
{
    CPageArray& pages = doc.GetActivePages();
    if (const CPage* first = pages.GetPage(pageNumber); first && !g_bPageOverflowActive)
    {
        if (CFrame* area = first->GetNoteFrame(); area && !area->GetFirstLine())
            DeleteNoteArea(*area);
    }

    SyncCaretFrame(doc.GetCaret());
    const CPagePlacementHold hold(pages);
    const int oldCount = pages.GetCount();
    for (int number = oldCount; number >= std::max(pageNumber, 1) && pages.GetCount() > 1; --number)
    {
        CPage& page = *pages.GetPage(number);
        if (page.IsEmpty(EmptyPageTest::NoLines) && !FollowsPageBreak(page))
            DeletePage(doc, page);
    }
    return pages.GetCount() != oldCount;
}

bool RemoveEmptyPagesBetween(CTavoWordDoc& doc, const CPage& page, const CPage& later)
{
    if (g_bPageOverflowActive || later.GetPrevPage() == &page)
        return false;
    std::vector<CPage*> empty;
    for (CPage* between = page.GetNextPage(); between && between != &later; between = between->GetNextPage())
    {
        if (between->IsEmpty(EmptyPageTest::NoLines) && !FollowsPageBreak(*between))
            empty.push_back(between);
    }
    if (empty.empty())
        return false;
    const CPagePlacementHold hold(doc.GetActivePages());
    for (auto gone = empty.rbegin(); gone != empty.rend(); ++gone)
        DeletePage(doc, **gone);
    SyncCaretFrame(doc.GetCaret());
    return true;
}
