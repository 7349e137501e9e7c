#include "layout/edit/LineEdit.h"

#include "layout/edit/HeldPositions.h"
#include "layout/flow/Overflow.h"
#include "layout/notes/FootnoteLayout.h"
#include "model/frame/Frame.h"
#include "model/text/LineList.h"

namespace
{
void MarkCellsMoved(CLine& line)
{
    line.MarkForLayout();
    line.ClearFlag(LineFlag::Laid);
}

CLine* InsertContinuationLine(CLine& line)
{
    auto continuation = std::make_unique<CLine>();
    continuation->SetParaFormatIndex(line.GetParaFormatIndex());
    continuation->SetStyleId(line.GetStyleId());
    continuation->SetNoteNumber(line.GetNoteNumber());
    continuation->SetListItemNumber(line.GetListItemNumber());
    continuation->SetListDefNumber(line.GetListDefNumber());
    continuation->SetOwnListLevel(line.GetListLevel());
    continuation->SetFlag(LineFlag::Inherited, line.HasFlag(LineFlag::Inherited));
    return line.GetList()->InsertAfter(&line, std::move(continuation));
}

bool MayPullLine(const CFrame& frame, const CLine& next)
{
    if (frame.IsNoteArea())
        return IsNoteLineWanted(next);
    return frame.IsBody() || frame.IsTableCell();
}
} // namespace

CLine* SplitLineAt(CLine& line, int index, CLine* receiver, CCaret* caret)
{
    if (index < 0 || index >= line.GetCellCount() || receiver == &line || (!receiver && !line.GetList()))
        return nullptr;
    const bool isNewLine = !receiver;
    if (isNewLine)
        receiver = InsertContinuationLine(line);

    const int moved = line.GetCellCount() - index;
    line.GetCells().MoveTailToFront(index, receiver->GetCells());
    MarkCellsMoved(line);
    MarkCellsMoved(*receiver);
    // A paragraph end that moves to a new line takes its flag along at once: the new line may be laid only later, and
    // until then a walk to the end of the paragraph would run on into the next one.
    if (isNewLine && line.EndsParagraph())
    {
        const auto holdsEnd = [](const CLine& each) {
            return std::ranges::any_of(each.GetCells(), [](const CCharCell& cell) { return cell.IsParagraphEnd(); });
        };
        receiver->SetFlag(LineFlag::ParagraphEnd, holdsEnd(*receiver));
        line.SetFlag(LineFlag::ParagraphEnd, holdsEnd(line));
    }

    MoveHeldPositions(caret, [&](CTextPos pos) {
        if (pos.line == receiver)
            return CTextPos(receiver, pos.offset + moved);
        return pos.line == &line && pos.offset >= index ? CTextPos(receiver, pos.offset - index) : pos;
    });
    return receiver;
}

CLine* MoveLeadingCells(CLine& line, int count, CLine& target, CCaret* caret)
{
    if (count <= 0 || count > line.GetCellCount() || &target == &line)
        return nullptr;

    const int oldCount = target.GetCellCount();
    target.GetCells().AppendRange(line.GetCells(), 0, count);
    line.GetCells().RemoveAt(0, count);
    MarkCellsMoved(line);
    MarkCellsMoved(target);

    MoveHeldPositions(caret, [&](CTextPos pos) {
        if (pos.line != &line)
            return pos;
        return pos.offset > count ? CTextPos(&line, pos.offset - count) : CTextPos(&target, oldCount + pos.offset);
    });
    return &target;
}

bool RemoveEmptyLine(CLine& line, CCaret* caret, bool pull)
{
    CFrame* frame = line.GetFrame();
    if (line.GetCellCount() > 0 || !frame)
        return false;

    CLine* next = line.GetNextInFlow();
    CLine* previous = line.GetPrevInFlow();
    const CTextPos refuge =
        next || !previous ? CTextPos(next, 0) : CTextPos(previous, std::max(previous->GetCellCount() - 1, 0));
    MoveHeldPositions(caret, [&](CTextPos pos) { return pos.line == &line ? refuge : pos; });

    if (pull && next && !line.GetNext() && MayPullLine(*frame, *next))
        PullLinesFromFrame(*frame, *next->GetFrame());
    line.UnlinkAndDelete();
    return true;
}
