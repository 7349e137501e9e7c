#include "model/text/TextPos.h"

#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/edit/CellEdit.h"
#include "layout/flow/Navigation.h"
#include "layout/frames/FrameAnchors.h"
#include "model/frame/Frame.h"
#include "model/text/LineList.h"
#include "tables/TableCell.h"

namespace
{
struct Step
{
    StepResult result = StepResult::None;
    CTextPos place = {};
};

Step NextPlace(const CTextPos& from)
{
    CLine& line = *from.line;
    const int offset = from.offset + (from.offset + 1 == line.GetCellCount() && line.EndsParagraph());
    if (offset < line.GetCellCount())
        return {StepResult::WithinLine, {&line, offset + 1}};
    CLine* next = line.GetNextInFlow();
    if (!next || next->GetCellCount() == 0)
        return {};
    if (next->StartsParagraph())
        return {StepResult::OtherParagraph, {next, 0}};
    return {StepResult::OtherLine, {next, 1}};
}

Step PreviousPlace(const CTextPos& from)
{
    if (from.offset > 0)
        return {StepResult::WithinLine, {from.line, from.offset - 1}};
    CLine* previous = from.line->GetPrevInFlow();
    if (!previous || previous->GetCellCount() == 0)
        return {};
    return {previous->EndsParagraph() ? StepResult::OtherParagraph : StepResult::OtherLine,
            {previous, previous->GetCellCount() - 1}};
}

CFrame* GetFrameAnchoredAt(const CTextPos& position, int offset)
{
    const CCharCell* cell = position.line->GetCellAt(offset);
    CTavoWordDoc* document = cell && cell->IsAnchor() ? position.GetDocument() : nullptr;
    return document ? cell->GetObjectFrame(*document) : nullptr;
}

StepResult NoteFrameChange(StepResult result, const CTextPos& from, const CTextPos& to)
{
    const CFrame* frame = to.line->GetFrame();
    if (!frame || frame->IsBody() || frame == from.line->GetFrame())
        return result;
    return frame->GetPage() == from.line->GetPage() ? StepResult::OtherFrame : StepResult::OtherPage;
}

// The frame whose anchor stands for this text frame.
CFrame& GetAnchoredHolder(CFrame& frame)
{
    CFrame* table = frame.GetTableCell() ? frame.GetTableCell()->GetTableFrame() : nullptr;
    return table ? *table : frame;
}

bool LeaveFrameForward(CTextPos& position, CFrame& frame)
{
    const CFrame* next = GetNextTextFrame(frame);
    if (CLine* line = next ? GetFirstLineOfFrame(*next) : nullptr)
        return position.Set(line, 0);
    if (!position.MoveToFrameAnchor(GetAnchoredHolder(frame)))
        return false;
    ++position.offset;
    return true;
}

bool LeaveFrameBackward(CTextPos& position, CFrame& frame)
{
    if (const CFrame* previous = GetPrevTextFrame(frame))
    {
        CLine* line = GetLastLineOfFrame(*previous);
        return line && position.Set(line, 0) && position.MoveToLineEnd();
    }
    CTavoWordDoc* document = position.GetDocument();
    return position.MoveToFrameAnchor(GetAnchoredHolder(frame)) || (document && position.MoveToDocEnd(*document));
}

bool Matches(const CCharCell& cell, const CellQuery& query)
{
    const CellKind kind = cell.GetKind();
    const CellFlags flags = cell.GetFlags();
    const bool isExact = query.kind.value_or(kind) == kind && query.flags.value_or(flags) == flags;
    const bool sharesFlag = query.kind == kind && query.flags && flags.HasAny(*query.flags);
    const bool needsText = query.code && !query.kind && !query.flags;
    return (isExact || sharesFlag) && query.code.value_or(cell.code) == cell.code && (!needsText || cell.IsText());
}

bool Differs(const CCharCell& cell, const CellQuery& query, CellSide side)
{
    const bool differsInAll = query.kind != cell.GetKind() && query.flags != cell.GetFlags();
    const bool isOtherFieldCell = side == CellSide::After && query.kind == CellKind::Field && query.flags &&
                                  !cell.GetFlags().HasAny(*query.flags);
    return (differsInAll || isOtherFieldCell) && query.code != cell.code;
}

StepResult StepTowards(CTextPos& position, CellSide side, StepMode mode)
{
    return side == CellSide::After ? position.StepForward(mode) : position.StepBack(mode);
}

bool Find(CTextPos& position, const CellQuery& query, CellSide side)
{
    // Frames that anchor each other would keep the walk going for ever.
    std::set<std::pair<const CLine*, int>> arrivals;
    for (CTextPos walker = position; walker.IsValid();)
    {
        const CCharCell* cell = walker.GetAdjacentCell(side);
        if (cell && (query.negate ? Differs(*cell, query, side) : Matches(*cell, query)))
        {
            if (side == CellSide::After && !walker.GetCell())
                walker.Set(walker.line->GetNextInFlow(), 0);
            position = walker;
            return true;
        }
        const StepResult step = StepTowards(walker, side, StepMode::IntoObjects);
        if (step == StepResult::None ||
            (step >= StepResult::OtherFrame && !arrivals.emplace(walker.line, walker.offset).second))
            break;
    }
    return false;
}

// Walks to the marker that closes, on that side, the field in which the position stands.
bool WalkToMarker(CTextPos& position, CellSide side, FieldEdge edge)
{
    const CellFlag closing = side == CellSide::After ? CellFlag::FieldEnd : CellFlag::FieldStart;
    const CellFlag opening = side == CellSide::After ? CellFlag::FieldStart : CellFlag::FieldEnd;
    int depth = 0;
    for (bool isFirst = true;; isFirst = false)
    {
        const CCharCell* cell = position.GetAdjacentCell(side);
        if (cell && cell->Is(CellKind::Field, closing) && depth-- == 0)
            break;
        if (cell && cell->Is(CellKind::Field, opening) && !isFirst)
            ++depth;
        if (StepTowards(position, side, StepMode::InFlow) == StepResult::None)
            return false;
    }
    if (edge == FieldEdge::Outside)
        StepTowards(position, side, StepMode::InFlow);
    return true;
}
} // namespace

bool CTextPos::Set(CLine* inLine, int atOffset)
{
    *this = {inLine, atOffset};
    return line != nullptr;
}

bool CTextPos::IsValid() const
{
    return CLine::IsLive(line) && offset >= 0 && offset <= line->GetCellCount();
}

CTavoWordDoc* CTextPos::GetDocument() const
{
    return IsValid() ? line->GetDocument() : nullptr;
}

CFrame* CTextPos::GetFrame() const
{
    return IsValid() ? line->GetFrame() : nullptr;
}

CCharCell* CTextPos::GetCell() const
{
    return IsValid() ? line->GetCellAt(offset) : nullptr;
}

CCharCell* CTextPos::GetAdjacentCell(CellSide side) const
{
    if (!IsValid())
        return nullptr;
    const bool isAfter = side == CellSide::After;
    if (CCharCell* cell = line->GetCellAt(isAfter ? offset : offset - 1))
        return cell;
    CLine* neighbour = isAfter ? line->GetNextInFlow() : line->GetPrevInFlow();
    if (!neighbour)
        return nullptr;
    return isAfter ? neighbour->GetFirstCell() : neighbour->GetLastCell();
}

bool CTextPos::IsSamePlace(const CTextPos& other) const
{
    const auto adjoins = [](const CTextPos& end, const CTextPos& start) {
        return start.offset == 0 && start.line && end.IsValid() && end.offset == end.line->GetCellCount() &&
               end.line->GetNextInFlow() == start.line;
    };
    return *this == other || adjoins(*this, other) || adjoins(other, *this);
}

bool CTextPos::MoveToDocStart(CTavoWordDoc& document)
{
    CLine* first = GetFirstDocLine(document);
    return first && Set(first, 0);
}

bool CTextPos::MoveToDocEnd(CTavoWordDoc& document)
{
    CLine* last = GetLastDocLine(document);
    return last && Set(last, std::max(last->GetCellCount() - last->EndsParagraph(), 0));
}

bool CTextPos::MoveToLineEnd()
{
    return IsValid() && Set(line, std::max(line->GetCellCount() - !line->GetNextInFlow(), 0));
}

bool CTextPos::MoveToParagraphStart()
{
    return IsValid() && Set(line->GetParagraphStart(), 0);
}

bool CTextPos::MoveToParagraphEnd()
{
    if (!IsValid())
        return false;
    CLine* last = line->GetParagraphEnd();
    return Set(last, std::max(last->GetCellCount() - 1, 0));
}

bool CTextPos::MoveToFrameStart(CFrame* frame)
{
    frame = frame ? frame : GetFrame();
    return frame && frame->GetFirstLine() && Set(frame->GetFirstLine(), 0);
}

bool CTextPos::MoveToFrameEnd(CFrame* frame)
{
    frame = frame ? frame : GetFrame();
    return frame && frame->GetLastLine() && Set(frame->GetLastLine(), 0) && MoveToLineEnd();
}

bool CTextPos::MoveToWordEnd()
{
    for (const CCharCell* cell; (cell = GetAdjacentCell(CellSide::After)) && !cell->IsWordBreak();)
    {
        if (StepForward() == StepResult::None)
            break;
    }
    return IsValid();
}

bool CTextPos::MoveToFrameAnchor(CFrame& frame)
{
    CTavoWordDoc* document = frame.GetDocument();
    if (frame.IsBody() || frame.IsTableCell() || !frame.GetPage() || !document)
        return false;
    const std::optional<CTextPos> anchor = FindAnchorCellOfFrame(*document, *frame.GetPage(), frame.GetId());
    return anchor && Set(anchor->line, anchor->offset);
}

StepResult CTextPos::StepForward(StepMode mode)
{
    if (!IsValid())
        return StepResult::None;
    Step step = NextPlace(*this);
    if (step.result == StepResult::None)
    {
        CFrame* frame = mode == StepMode::IntoObjects ? line->GetFrame() : nullptr;
        const bool left = frame && !frame->IsBody() && LeaveFrameForward(*this, *frame);
        return left ? StepResult::OtherFrame : StepResult::None;
    }
    if (mode == StepMode::IntoObjects)
    {
        const CFrame* object = GetFrameAnchoredAt(step.place, step.place.offset - 1);
        if (CLine* first = object && object != line->GetFrame() ? GetFirstLineOfFrame(*object) : nullptr)
            step = {StepResult::OtherFrame, {first, 0}};
        step.result = NoteFrameChange(step.result, *this, step.place);
    }
    *this = step.place;
    return step.result;
}

StepResult CTextPos::StepBack(StepMode mode)
{
    if (!IsValid())
        return StepResult::None;
    Step step = PreviousPlace(*this);
    if (step.result == StepResult::None)
    {
        CFrame* frame = mode == StepMode::IntoObjects ? line->GetFrame() : nullptr;
        const bool left = frame && !frame->IsBody() && LeaveFrameBackward(*this, *frame);
        return left ? StepResult::OtherFrame : StepResult::None;
    }
    if (mode == StepMode::IntoObjects)
    {
        const CFrame* object = GetFrameAnchoredAt(step.place, step.place.offset);
        if (CLine* last = object && object != line->GetFrame() ? GetLastLineOfFrame(*object) : nullptr)
        {
            step = {StepResult::OtherFrame, {last, 0}};
            step.place.MoveToLineEnd();
        }
        step.result = NoteFrameChange(step.result, *this, step.place);
    }
    *this = step.place;
    return step.result;
}

bool CTextPos::FindForward(const CellQuery& query)
{
    return Find(*this, query, CellSide::After);
}

bool CTextPos::FindBackward(const CellQuery& query)
{
    return Find(*this, query, CellSide::Before);
}

bool CTextPos::FindFieldStart(FieldEdge edge)
{
    const CCharCell* before = GetAdjacentCell(CellSide::Before);
    if (!before || !before->IsFieldCell())
        return false;
    const CCharCell* after = GetAdjacentCell(CellSide::After);
    if (before->IsFieldEnd() && after && !after->IsFieldCell())
        return false;
    return WalkToMarker(*this, CellSide::Before, edge);
}

bool CTextPos::FindFieldEnd(FieldEdge edge)
{
    const CCharCell* after = GetAdjacentCell(CellSide::After);
    return after && after->IsFieldCell() && WalkToMarker(*this, CellSide::After, edge);
}

int CTextPos::GetEnclosingFieldId(CellSide side)
{
    const bool found = side == CellSide::Before ? FindFieldStart(FieldEdge::Inside) : FindFieldEnd(FieldEdge::Inside);
    return found ? GetAdjacentCell(side)->code : 0;
}

bool CTextPos::InsertCell(CCharCell cell, bool withUndo)
{
    CTavoWordDoc* document = GetDocument();
    if (document)
        ::InsertCell(*document, *line, offset, cell, withUndo);
    return document != nullptr;
}

bool CTextPos::DeleteCell(bool withUndo)
{
    CTavoWordDoc* document = GetDocument();
    return document && DeleteCellsWithUndo(*document, *line, offset, 1, DeleteDirection::Forward, withUndo);
}

void CTextPos::MoveCaretHere(CCaret& caret) const
{
    if (!IsValid())
        return;
    if (caret.IsSelection())
        caret.InvertSelection();
    caret.SetMode(CaretMode::Caret);
    caret.MoveTo(*this, kKeepCaretMode);
    caret.GetEngine().ScrollToPosition(line, offset);
}
