#include "layout/flow/Navigation.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameAnchors.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/paging/TableParts.h"

namespace
{
enum class Way
{
    Forward,
    Back,
};

CFrame* Sibling(const CFrame& frame, Way way)
{
    return way == Way::Forward ? frame.GetNext() : frame.GetPrev();
}

CPage* Neighbour(const CPage& page, Way way)
{
    return way == Way::Forward ? page.GetNextPage() : page.GetPrevPage();
}

// The frame at which a walk enters a list.
CFrame* Entry(const CFrameList& frames, Way way)
{
    return way == Way::Forward ? frames.GetHead() : frames.GetTail();
}

CFrame* FindOfType(CFrame* frame, CFrameType type, Way way)
{
    while (frame && !frame->Is(type))
        frame = Sibling(*frame, way);
    return frame;
}

// The first answer of `find` for the pages after or before the frame's own.
template <typename Find>
CFrame* FindOnOtherPages(const CFrame& frame, Way way, Find find)
{
    for (const CPage* page = frame.GetPage(); page && (page = Neighbour(*page, way));)
    {
        if (CFrame* found = find(*page))
            return found;
    }
    return nullptr;
}

CFrame* GetBodyFlowFrame(const CFrame& frame, Way way)
{
    if (CFrame* column = FindOfType(Sibling(frame, way), CFrameType::Body, way))
        return column;
    return FindOnOtherPages(frame, way, [way](const CPage& page) {
        CFrame* column = FindOfType(Entry(page.GetBodyFrames(), way), CFrameType::Body, way);
        while (way == Way::Back && column && !column->GetLines())
            column = FindOfType(column->GetPrev(), CFrameType::Body, way);
        return column;
    });
}

CFrame* GetNoteFlowFrame(const CFrame& frame, Way way)
{
    if (CFrame* area = FindOfType(Sibling(frame, way), CFrameType::NoteArea, way))
        return area;
    return FindOnOtherPages(frame, way, [way](const CPage& page) {
        return FindOfType(Entry(page.GetPageFrames(), way), CFrameType::NoteArea, way);
    });
}

CFrame* GetHeaderFooterFlowFrame(const CFrame& frame, Way way)
{
    const CFrameType earlier = way == Way::Forward ? CFrameType::Header : CFrameType::Footer;
    const CFrameType later = way == Way::Forward ? CFrameType::Footer : CFrameType::Header;
    if (frame.Is(earlier) && frame.GetPage())
    {
        if (CFrame* other = frame.GetPage()->GetPageFrames().FindByType(later))
            return other;
    }
    return FindOnOtherPages(frame, way, [&](const CPage& page) {
        CFrame* found = page.GetPageFrames().FindByType(earlier);
        return found ? found : page.GetPageFrames().FindByType(later);
    });
}

CFrame* GetCellFlowFrame(const CFrame& frame, Way way)
{
    const CTableCell* cell = frame.GetTableCell();
    if (!cell || !(way == Way::Forward ? cell->IsContinued() : cell->IsContinuation()))
        return nullptr;
    CTavoWordDoc* doc = frame.GetDocument();
    if (!doc)
        return nullptr;

    AttachFrameToPage(*doc, cell->GetFrame());
    const CTableCell* piece = way == Way::Forward ? GetNextCellPiece(*doc, *cell) : GetPrevCellPiece(*doc, *cell);
    if (!piece)
        return nullptr;
    AttachFrameToPage(*doc, piece->GetFrame());
    return &piece->GetFrame();
}

CFrame* GetFlowFrame(const CFrame& frame, Way way, bool headerFooterFlow)
{
    if (frame.IsBody())
        return GetBodyFlowFrame(frame, way);
    if (frame.IsTableCell())
        return GetCellFlowFrame(frame, way);
    if (frame.IsNoteArea())
        return GetNoteFlowFrame(frame, way);
    return headerFooterFlow && frame.IsHeaderOrFooter() ? GetHeaderFooterFlowFrame(frame, way) : nullptr;
}

CFrame* FrameOfCell(const CTableCell* cell)
{
    return cell ? &cell->GetFrame() : nullptr;
}

// The first or last member of a group, or cell of a table.
CFrame* GetInnerFrame(const CFrame& frame, Way way)
{
    if (const CFrameList* members = frame.GetMembers())
        return Entry(*members, way);
    const CTable* table = frame.GetTable();
    return table ? FrameOfCell(way == Way::Forward ? table->GetFirstCell() : table->GetLastCell()) : nullptr;
}

CFrame* GetAdjacentCellFrame(const CTableCell& cell, Way way)
{
    if (way == Way::Forward)
        return FrameOfCell(cell.GetNextInTable());
    if (cell.GetPrev())
        return FrameOfCell(cell.GetPrev());
    for (const CTableRow* row = cell.GetRow(); row && (row = row->GetPrev());)
    {
        if (!row->IsEmpty())
            return FrameOfCell(row->GetLastCell());
    }
    return cell.GetTableFrame() ? cell.GetTableFrame()->GetPrev() : nullptr;
}

// The order of the document's floating frames is their stacking, not that of reading.
bool IsInFloatingList(const CFrame& frame)
{
    const CTavoWordDoc* doc = frame.GetDocument();
    return doc && (frame.GetList() == &doc->GetFloatingFrames() || frame.GetList() == &doc->GetMasterFloatingFrames());
}

CFrame* GetFrameInOrder(const CFrame& frame, Way way)
{
    if (CFrame* inner = GetInnerFrame(frame, way))
        return inner;
    if (frame.IsTableCell())
        return frame.GetTableCell() ? GetAdjacentCellFrame(*frame.GetTableCell(), way) : nullptr;
    if (IsInFloatingList(frame))
        return nullptr;

    for (const CFrame* level = &frame; level; level = level->GetList() ? level->GetList()->GetGroup() : nullptr)
    {
        if (CFrame* sibling = Sibling(*level, way))
            return sibling;
    }
    if (!frame.IsBody())
        return nullptr;
    return FindOnOtherPages(frame, way, [way](const CPage& page) { return Entry(page.GetBodyFrames(), way); });
}

bool HoldsRunningText(const CFrame& frame)
{
    return frame.IsBody() || frame.IsTextBox() || frame.IsTableCell();
}

CFrame* GetTextFrame(const CFrame& frame, Way way)
{
    CFrame* found = GetFrameInOrder(frame, way);
    while (found && !HoldsRunningText(*found))
        found = GetFrameInOrder(*found, way);
    return found;
}

CLine* GetEdgeLineOfFrame(const CFrame& frame, Way way)
{
    if (HoldsRunningText(frame))
        return way == Way::Forward ? frame.GetFirstLine() : frame.GetLastLine();

    // A group answers the edge line of its first (last) member that holds one, and never a line outside it.
    for (const CFrame* inner = GetInnerFrame(frame, way); inner; inner = Sibling(*inner, way))
    {
        if (CLine* line = GetEdgeLineOfFrame(*inner, way))
            return line;
    }
    return nullptr;
}

// Walks away from `a` both ways at once, so that the cost is the distance between the lines.
bool ComesLaterInList(const CLine& a, const CLine& b)
{
    const CLine* before = a.GetPrev();
    for (const CLine* after = a.GetNext(); before && after != &b; before = before->GetPrev())
    {
        if (before == &b || !after)
            return true;
        after = after->GetNext();
    }
    return false;
}

bool ComesLater(const CLine& a, const CLine& b)
{
    const CFrame* frameA = a.GetFrame();
    const CFrame* frameB = b.GetFrame();
    if (!frameA || !frameB)
        return false;
    if (frameA == frameB)
    {
        // A line that waits for layout has no height of its own yet, so when either line is unplaced the two
        // are taken in list order, which is their order in the text; placement alone could put a line before
        // the one it follows.
        const bool placed = a.HasValidPositions() && b.HasValidPositions() && a.IsPlaced() && b.IsPlaced();
        return placed && a.GetY() != b.GetY() ? a.GetY() > b.GetY() : ComesLaterInList(a, b);
    }

    if (!frameA->GetPage() || !frameB->GetPage())
        return false;
    if (frameA->GetPage()->GetNumber() != frameB->GetPage()->GetNumber())
        return frameA->GetPage()->GetNumber() > frameB->GetPage()->GetNumber();
    while (frameB && frameB != frameA)
        frameB = frameB->GetNext();
    return frameB != nullptr;
}

bool LacksLayout(const CLine& line)
{
    return !line.HasValidPositions() || line.GetY() == 0 || CountOf(line.GetCellPositions()) <= line.GetCellCount();
}

// Lays the lines of a column or note area, but not the text that this pushes out of it.
void LayOutFlowFrame(CTavoWordDoc& doc, CFrame& frame, CLine* line)
{
    for (; line && line->IsPlaced(); line = line->GetNext())
    {
        if (!LacksLayout(*line))
            continue;
        if (line->GetCellCount() == 0)
        {
            RelayoutRange(doc, line, frame.GetLastLine());
            return;
        }
        const ReflowCode code = ReflowLines(doc, *line, {.mayDefer = false});
        if (CLine* next = line->GetNextInFlow(); next && (code == ReflowCode::Continue || code == ReflowCode::Stable))
            next->MarkForLayout();
        if (!line->IsPlaced() || line->GetFrame() != &frame)
            return;
    }
}

bool IsOfKind(const CFrame& frame, ObjectKind kind)
{
    switch (kind)
    {
    case ObjectKind::Picture: return frame.IsPicture();
    case ObjectKind::TextBox: return frame.IsTextBox();
    case ObjectKind::Drawing: return frame.IsFigure() || frame.GetShapeType() > 0;
    case ObjectKind::Table: return frame.IsTable();
    }
    return false;
}
} // namespace

CFrame* GetNextFlowFrame(const CFrame& frame, bool headerFooterFlow)
{
    return GetFlowFrame(frame, Way::Forward, headerFooterFlow);
}

CFrame* GetPrevFlowFrame(const CFrame& frame, bool headerFooterFlow)
{
    return GetFlowFrame(frame, Way::Back, headerFooterFlow);
}

CFrame* GetNextSiblingFrame(const CFrame& frame)
{
    return frame.GetNext();
}

CFrame* GetPrevSiblingFrame(const CFrame& frame)
{
    return frame.GetPrev();
}

CFrame* GetNextFrameInOrder(const CFrame& frame)
{
    return GetFrameInOrder(frame, Way::Forward);
}

CFrame* GetPrevFrameInOrder(const CFrame& frame)
{
    return GetFrameInOrder(frame, Way::Back);
}

CFrame* GetNextTextFrame(const CFrame& frame)
{
    return GetTextFrame(frame, Way::Forward);
}

CFrame* GetPrevTextFrame(const CFrame& frame)
{
    return GetTextFrame(frame, Way::Back);
}

CLine* GetFirstLineOfFrame(const CFrame& frame)
{
    return GetEdgeLineOfFrame(frame, Way::Forward);
}

CLine* GetLastLineOfFrame(const CFrame& frame)
{
    return GetEdgeLineOfFrame(frame, Way::Back);
}

CPage* GetActivePage(int number, CTavoWordDoc& doc)
{
    return doc.GetActivePages().GetPage(number);
}

CLine* GetFirstDocLine(CTavoWordDoc& doc)
{
    for (const auto& page : doc.GetActivePages())
    {
        if (CLine* line = page->GetFirstLine())
            return line;
    }
    return nullptr;
}

CLine* GetLastDocLine(CTavoWordDoc& doc)
{
    for (const CPage* page = doc.GetActivePages().GetLastPage(); page; page = page->GetPrevPage())
    {
        if (CLine* line = page->GetLastLine())
            return line;
    }
    return nullptr;
}

CFrame* GetLastBodyFrame(CTavoWordDoc& doc)
{
    for (const CPage* page = doc.GetActivePages().GetLastPage(); page; page = page->GetPrevPage())
    {
        if (CFrame* frame = page->GetBodyFrames().GetTail())
            return frame;
    }
    return nullptr;
}

CLine* NextNonEmptyLine(const CLine& line)
{
    CLine* next = line.GetNextInFlow();
    while (next && next->GetCellCount() == 0)
        next = next->GetNextInFlow();
    return next;
}

CLine* PrevNonEmptyLine(const CLine& line)
{
    CLine* previous = line.GetPrevInFlow();
    while (previous && previous->GetCellCount() == 0)
        previous = previous->GetPrevInFlow();
    return previous;
}

int GetLineNumber(const CLine& line)
{
    const CFrame* frame = line.GetFrame();
    const std::optional<int> inFrame = frame ? line.GetList()->FindLineNumber(&line) : std::nullopt;
    if (!inFrame)
        return -1;
    if (!frame->IsBody())
        return *inFrame;
    if (!line.GetDocument())
        return 0;

    int number = *inFrame;
    while ((frame = GetPrevFlowFrame(*frame)))
        number += frame->GetLines() ? frame->GetLines()->GetCount() : 0;
    return number;
}

bool IsPositionInOrder(const CLine* lineA, int offsetA, const CLine* lineB, int offsetB)
{
    if (!lineA || !lineB)
        return true;
    return lineA == lineB ? offsetA <= offsetB : !ComesLater(*lineA, *lineB);
}

bool NormalizePositionOrder(CLine*& lineA, int& offsetA, CLine*& lineB, int& offsetB)
{
    if (IsPositionInOrder(lineA, offsetA, lineB, offsetB))
        return false;
    std::swap(lineA, lineB);
    std::swap(offsetA, offsetB);
    return true;
}

bool NormalizePositionOrder(CTextPos& a, CTextPos& b)
{
    return NormalizePositionOrder(a.line, a.offset, b.line, b.offset);
}

void OrderLines(CLine*& a, CLine*& b)
{
    if (!IsPositionInOrder(a, 0, b, 0))
        std::swap(a, b);
}

CPage* AttachFrameToPage(CTavoWordDoc& doc, CFrame& frame)
{
    if (frame.GetPage())
        return frame.GetPage();

    CPage* page = nullptr;
    if (const CTableCell* cell = frame.GetTableCell(); cell && cell->GetTableFrame())
    {
        page = AttachFrameToPage(doc, *cell->GetTableFrame());
    }
    else if (frame.IsInline())
    {
        if (const std::optional<CTextPos> anchor = FindFrameAnchor(doc, frame.GetId()))
            page = anchor->line->GetPage();
    }
    if (page)
        frame.SetOwner(page);
    return page;
}

bool EnsureFrameLaidOut(CTavoWordDoc& doc, CFrame& frame)
{
    CLine* line = frame.GetFirstLine();
    if (line && !line->IsPlaced())
        return false;
    while (line && line->IsPlaced() && !LacksLayout(*line))
        line = line->GetNext();
    if (!line || !line->IsPlaced())
        return true;
    if (!frame.GetPage())
        return false;

    if (frame.IsBody() || frame.IsNoteArea())
        LayOutFlowFrame(doc, frame, line);
    else
        RelayoutRange(doc, line);
    return true;
}

std::vector<CFrame*> CollectPageFrames(CTavoWordDoc& doc, ObjectKind kind)
{
    std::vector<CFrame*> frames;
    for (CFrame& frame : doc.GetActiveFloatingFrames())
    {
        if (IsOfKind(frame, kind) && frame.GetPage() && frame.GetPage()->GetOwner() == &doc.GetActivePages())
            frames.push_back(&frame);
    }
    const auto place = [](const CFrame* frame) {
        return std::tuple(frame->GetPage()->GetNumber(), frame->GetRect().bottom, frame->GetRect().left);
    };
    std::stable_sort(frames.begin(), frames.end(), [&](CFrame* a, CFrame* b) { return place(a) < place(b); });
    return frames;
}
