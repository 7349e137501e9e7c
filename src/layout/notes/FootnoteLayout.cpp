#include "layout/notes/FootnoteLayout.h"

#include "document/TavoWordDoc.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/edit/HeldPositions.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/FrameMoves.h"
#include "layout/measure/Coordinates.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "layout/notes/NoteAreas.h"
#include "layout/page/NewPages.h"
#include "model/page/NoteSettings.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"

namespace
{
// The column that a note area serves.
CFrame* GetColumnOf(const CFrame& area)
{
    return area.GetPage() ? area.GetPage()->GetBodyFrames().FindById(area.GetLinkedId()) : nullptr;
}

// Makes the area `depth` deep, keeping its foot where it is.
void SetAreaDepth(CFrame& area, int depth)
{
    const int foot = GetFlowHeight(area);
    area.SetRect(GetFlowBand(area, foot - depth, foot));
}

void RepaintArea(const CFrame& area, const CRect& oldRect)
{
    CPage* page = area.GetPage();
    if (!page || !page->GetDocument())
        return;
    CRect rect = UnionRectValues(oldRect, area.GetRect());
    rect.InflateRect(area.GetMargins());
    InvalidatePageRect(*page->GetDocument(), *page, rect.Inflated(kRedrawMargin, kRedrawMargin));
}

// Ends the area with `last`, whose lines and objects go down to its foot.
void AlignAreaToFoot(CFrame& area, const CLine& last)
{
    const int oldDepth = GetFlowHeight(area);
    SetAreaDepth(area, last.IsPlaced() ? GetLineBottom(area, last) : oldDepth);
    const CSize offset = FlowOffsetToPage(area, oldDepth - GetFlowHeight(area));
    if (CTavoWordDoc* doc = area.GetDocument())
        OffsetFrameContent(*doc, area, offset.cx, offset.cy);
}

// Lays the footnote texts for one line of a column, and sends on what does not belong or fit there.
class CFootnoteFlow
{
public:
    // The references from `firstNote` to `lastNote` stand in the line, or in a table or text box that it holds.
    CFootnoteFlow(CTavoWordDoc& doc, CLine& line, int firstNote, int lastNote)
        : m_doc(doc), m_line(line), m_column(*line.GetFrame()), m_firstNote(firstNote), m_lastNote(lastNote)
    {
    }

    bool Run()
    {
        TakeFromEarlierAreas();
        if (!EnsureText())
            return false;

        CFrame* column = &m_column;
        CLine* rest = LayArea(m_column, GetLineBottom(m_column, m_line));
        while (rest)
        {
            CFrame* next = FindOrAddNextColumn(*column);
            if (!next)
                return false;
            rest = SendOn(*rest, *next);
            column = next;
        }
        RemoveEmptyAreasAfter(*column);
        return true;
    }

private:
    int GetSeparatorSpace() const
    {
        const CNoteOptions& options = m_doc.GetNoteSettings().GetFootnotes();
        return options.bodyDistance + (options.useSeparator ? options.separator.GetLine().GetWidth() : 0);
    }

    // The texts of references that have come here from an earlier column follow them.
    void TakeFromEarlierAreas()
    {
        CFrame& area = EnsureNoteArea(m_column);
        for (CFrame* earlier = GetPrevFlowFrame(area); earlier; earlier = GetPrevFlowFrame(area))
        {
            CLine* first = earlier->GetFirstLine();
            while (first && first->GetNoteNumber() < m_firstNote)
                first = first->GetNext();
            if (!first && earlier->GetFirstLine())
                return;
            if (first)
                MoveLinesToFrame(*first, area);
            FitNoteAreaToText(*earlier);
        }
    }

    // An area without text takes the first line of the next one. False, and the area goes, when there is no such text.
    bool EnsureText()
    {
        CFrame& area = EnsureNoteArea(m_column);
        m_laterArea = GetNextFlowFrame(area);
        while (m_laterArea && !m_laterArea->GetFirstLine())
            m_laterArea = GetNextFlowFrame(*m_laterArea);
        m_laterLine = m_laterArea ? m_laterArea->GetFirstLine() : nullptr;

        if (area.GetFirstLine() || (m_laterArea && PullLinesFromFrame(area, *m_laterArea)))
            return true;
        DeleteNoteArea(area);
        return false;
    }

    // Lays the column's area in the room below `textBottom`. Returns its first line that must go on.
    CLine* LayArea(CFrame& column, int textBottom)
    {
        CFrame& area = EnsureNoteArea(column);
        const CRect oldRect = area.GetRect();
        const int room = PageToFlow(column, oldRect).bottom - textBottom - GetSeparatorSpace();
        CLine* last = room > 0 ? LayLines(area, room) : nullptr;

        // A column to which notes have overflowed keeps one line at least, or they would run on for ever.
        if (!last && &column != &m_column)
            last = area.GetFirstLine();
        if (last)
            AlignAreaToFoot(area, *last);
        else
            area.SetRect(oldRect);

        RefreshPageWrapList(*column.GetPage());
        RepaintArea(area, oldRect);
        if (area.GetRect() != oldRect || !last)
            MarkTextThrough(&column);
        return last ? last->GetNext() : area.GetFirstLine();
    }

    // Returns the last line that fits and belongs here.
    CLine* LayLines(CFrame& area, int room)
    {
        SetAreaDepth(area, room);
        for (CLine* line = area.GetFirstLine(); line && line->GetNoteNumber() <= m_lastNote; line = line->GetNext())
            line->MarkForLayout();
        ReflowFromLine(m_doc, area.GetFirstLine());

        CLine* last = nullptr;
        for (CLine* line = area.GetFirstLine(); line && line->IsPlaced() && line->GetNoteNumber() <= m_lastNote;
             line = line->GetNext())
            last = line;
        return last;
    }

    CFrame* FindOrAddNextColumn(const CFrame& column)
    {
        CFrame* next = GetNextFlowFrame(column);
        return next ? next : InsertPageAfter(m_doc, column.GetPage()->GetNumber());
    }

    // Returns the first line that must go further still.
    CLine* SendOn(CLine& first, CFrame& column)
    {
        CFrame& source = *first.GetFrame();
        CFrame& area = EnsureNoteArea(column);
        MoveLinesToFrame(first, area);
        if (!source.GetFirstLine())
            DeleteNoteArea(source);
        MarkTextThrough(&column);
        if (first.GetNoteNumber() <= m_lastNote)
            return LayArea(column, GetHeaderIntrusion(*column.GetPage(), column));

        // The texts of later references wait here, taking no room, until those are laid.
        SetAreaDepth(area, 0);
        RefreshPageWrapList(*column.GetPage());
        return nullptr;
    }

    void RemoveEmptyAreasAfter(const CFrame& column)
    {
        if (!m_laterLine || !CFrame::IsLive(m_laterArea) || m_laterArea->GetFirstLine() == m_laterLine)
            return;
        const int pageNumber = m_laterArea->GetPage()->GetNumber();
        MarkTextThrough(GetColumnOf(*m_laterArea));
        RepaintArea(*m_laterArea, m_laterArea->GetRect());
        if (const CFrame* own = GetNoteArea(column); own && GetNextFlowFrame(*own))
            RemoveEmptyNoteFrames(*GetNextFlowFrame(*own));
        RemoveEmptyPagesFrom(m_doc, pageNumber);
    }

    // The body text after the line, to the end of a column whose room has changed, must be laid again.
    void MarkTextThrough(const CFrame* last)
    {
        for (const CFrame* column = &m_column; column && last; column = GetNextFlowFrame(*column))
        {
            CLine* line = column == &m_column ? m_line.GetNext() : column->GetFirstLine();
            for (int count = GetLineCapacity(*column); line && count > 0; line = line->GetNext(), --count)
                line->MarkForLayout();
            if (column == last)
                return LowerPendingPage(*column->GetPage());
        }
    }

    void LowerPendingPage(const CPage& page)
    {
        if (m_doc.GetPendingPage() > page.GetNumber())
            m_doc.SetPendingPage(page.GetNumber());
    }

    CTavoWordDoc& m_doc;
    CLine& m_line;
    CFrame& m_column;
    int m_firstNote;
    int m_lastNote;
    // The next area that had text at the start, and its first line then.
    CFrame* m_laterArea = nullptr;
    const CLine* m_laterLine = nullptr;
};
} // namespace

bool PageOverflow(CTavoWordDoc& doc, CFrame& frame, CLine& line, int lastNote)
{
    // Web layout has one page that grows with its text: there is no page foot for a note area to grow up from
    // and no next page to carry notes to, so nothing is laid there.
    if (!frame.GetPage() || doc.IsWebLayout() || g_bPageOverflowActive)
        return true;
    // The texts of references in a table cell or text box go below the body line that holds it.
    CLine* bodyLine = &line;
    if (!frame.IsBody())
    {
        const std::optional<BodyAnchor> anchor = GetBodyAnchor(frame);
        if (!anchor || !anchor->pos.line || !anchor->pos.line->GetFrame() || !anchor->pos.line->GetFrame()->IsBody())
            return true;
        bodyLine = anchor->pos.line;
    }
    // A line that ends at the page's top edge has no foot below it to lay notes at.
    const CFrame& column = *bodyLine->GetFrame();
    const int bottom = GetLineBottom(column, *bodyLine);
    if ((column.IsVertical() ? column.GetRect().right - bottom : column.GetRect().top + bottom) == 0)
        return false;
    const CScopedValue active(g_bPageOverflowActive, true);
    doc.GetNoteSettings().SetPlacedNoteLimit(lastNote);
    const CScopeGuard clearLimit([&doc] { doc.GetNoteSettings().SetPlacedNoteLimit(0); });
    const CScopedValue pageNumber(g_nLayoutPageNumber, g_nLayoutPageNumber);
    return CFootnoteFlow(doc, *bodyLine, line.GetCells().CountFootnoteRefs().firstNumber, lastNote).Run();
}

bool IsNoteLineWanted(const CLine& line)
{
    const CTavoWordDoc* doc = g_bPageOverflowActive ? line.GetDocument() : nullptr;
    return doc && line.GetNoteNumber() <= doc->GetNoteSettings().GetPlacedNoteLimit();
}

CFrame& EnsureNoteArea(CFrame& bodyFrame)
{
    if (CFrame* area = GetNoteArea(bodyFrame))
        return *area;

    CPage& page = *bodyFrame.GetPage();
    std::unique_ptr<CFrame> created = CreateLinkedFrame(bodyFrame, ComputeNoteAreaRect(bodyFrame, true));
    CFrame* earlier = FindLinkedNoteFrame(bodyFrame);
    CFrame* area = earlier ? page.GetPageFrames().InsertAfter(earlier, std::move(created))
                           : page.GetPageFrames().AddHead(std::move(created));
    RefreshPageWrapList(page);
    return *area;
}

CFrame* GetNoteArea(const CFrame& bodyFrame)
{
    return bodyFrame.GetPage() ? bodyFrame.GetPage()->FindNoteFrame(bodyFrame.GetLinkedId()) : nullptr;
}

void DeleteNoteArea(CFrame& noteArea)
{
    RepaintArea(noteArea, noteArea.GetRect());
    if (CFrame* column = GetColumnOf(noteArea))
        column->SetLinkedId(0);
    CPage* page = noteArea.GetPage();
    if (page && page->GetDocument())
        SyncCaretFrame(page->GetDocument()->GetCaret());
    CFrameList::RemoveAndDelete(noteArea);
    if (page)
        RefreshPageWrapList(*page);
}

void FitNoteAreaToText(CFrame& noteArea)
{
    if (!noteArea.GetLastLine())
        return DeleteNoteArea(noteArea);
    const CRect oldRect = noteArea.GetRect();
    AlignAreaToFoot(noteArea, *noteArea.GetLastLine());
    RepaintArea(noteArea, oldRect);
    if (noteArea.GetPage())
        RefreshPageWrapList(*noteArea.GetPage());
}

CLine* InsertNoteText(CFrame& noteArea, int number)
{
    std::unique_ptr<CLine> line = CreateNoteLine(noteArea, number);
    CLine* after = FindNoteInsertPoint(noteArea, number - 1);
    return after ? InsertNoteLineAfter(after, std::move(line)) : AddNoteLineHead(&noteArea, std::move(line));
}

CLine* AddNoteLineHead(CFrame* noteArea, std::unique_ptr<CLine> line)
{
    return noteArea && line ? noteArea->EnsureLines().AddHead(std::move(line)) : nullptr;
}

CLine* AddNoteLineTail(CFrame* noteArea, std::unique_ptr<CLine> line)
{
    return noteArea && line ? noteArea->EnsureLines().AddTail(std::move(line)) : nullptr;
}

CLine* InsertNoteLineAfter(CLine* after, std::unique_ptr<CLine> line)
{
    return after && after->GetList() && line ? after->GetList()->InsertAfter(after, std::move(line)) : nullptr;
}

CLine* FindNoteInsertPoint(const CFrame& noteArea, int previousNumber)
{
    CLine* line = noteArea.GetFirstLine();
    if (!line || previousNumber < line->GetNoteNumber())
        return nullptr;
    while (line && line->GetNoteNumber() < previousNumber)
        line = NextNoteGroup(*line);
    if (!line || line->GetNoteNumber() != previousNumber)
        return noteArea.GetLastLine();
    const CLine* nextNote = NextNoteGroup(*line);
    return nextNote ? nextNote->GetPrevInFlow() : line->GetFlowEnd();
}

CLine* NextNoteGroup(const CLine& line)
{
    CLine* next = line.GetNextInFlow();
    while (next && next->GetNoteNumber() == line.GetNoteNumber())
        next = next->GetNextInFlow();
    return next;
}
