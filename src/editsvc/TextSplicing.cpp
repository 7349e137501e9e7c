#include "editsvc/TextSplicing.h"

#include "layout/edit/CellEdit.h"
#include "layout/flow/Navigation.h"
#include "layout/frames/FrameAnchors.h"
#include "model/frame/Frame.h"
#include "model/text/LineList.h"

namespace
{

bool HoldsParagraphEnd(const CLine& line)
{
    const CCharCell* last = line.GetLastCell();
    return last && last->IsParagraphEnd();
}

void MarkChanged(CLine& line)
{
    line.MarkForLayout();
    line.ClearFlag(LineFlag::Laid);
}

} // namespace

std::optional<CTextLocation> LocationOf(CTavoWordDoc& doc, const CTextPos& pos)
{
    CTextLocation location;
    return pos.IsValid() && location.Set(doc, pos) ? std::optional(location) : std::nullopt;
}

CTextPos BeforeNextCell(CTextPos pos)
{
    if (pos.offset < pos.line->GetCellCount())
        return pos;
    CLine* next = NextNonEmptyLine(*pos.line);
    return next ? CTextPos(next, 0) : pos;
}

std::optional<CTextPos> AdvanceByCells(CTextPos pos, int count)
{
    pos.offset += count;
    while (pos.offset > pos.line->GetCellCount())
    {
        pos.offset -= pos.line->GetCellCount();
        pos.line = pos.line->GetNextInFlow();
        if (!pos.line)
            return std::nullopt;
    }
    return pos;
}

void RepairParagraphFlags(CLine& first, const CLine& last)
{
    const CLine* previous = PrevNonEmptyLine(first);
    bool atStart = !previous || HoldsParagraphEnd(*previous);
    CLine* line = &first;
    for (bool inRange = true; line && (inRange || line->GetCellCount() == 0); line = line->GetNextInFlow())
    {
        line->SetFlag(LineFlag::ParagraphStart, atStart);
        line->SetFlag(LineFlag::ParagraphEnd, HoldsParagraphEnd(*line));
        MarkChanged(*line);
        if (line->GetCellCount() > 0)
            atStart = line->EndsParagraph();
        inRange = inRange && line != &last;
    }
    if (line && line->StartsParagraph() != atStart)
    {
        line->SetFlag(LineFlag::ParagraphStart, atStart);
        MarkChanged(*line);
    }
}

CTextRange SpliceLinesIn(const CTextPos& pos, CLineList& lines)
{
    CLine& first = *lines.GetHead();
    CLine& last = *lines.GetTail();
    for (CLine& line : lines)
        line.SetNoteNumber(pos.line->GetNoteNumber());
    pos.line->GetList()->SplitLineAndInsert(pos.line, pos.offset, lines);

    CLine* after = last.GetNextInFlow();
    RepairParagraphFlags(pos.offset > 0 ? *pos.line : first, after && !HoldsParagraphEnd(last) ? *after : last);
    if (after)
        MarkChanged(*after);
    return {CTextPos(&first, 0), CTextPos(&last, last.GetCellCount())};
}

void InsertCellsAt(const CTextPos& pos, std::span<const CCharCell> cells)
{
    pos.line->GetCells().InsertAt(pos.offset, cells);
    MarkChanged(*pos.line);
}

std::optional<CCharCellArray> TakeCellsAt(const CTextPos& pos, int count)
{
    const std::optional<CTextPos> end = AdvanceByCells(pos, count);
    CCharCellArray cells;
    if (!end || (count > 0 && !CutCells(*pos.line, pos.offset, count, cells)))
        return std::nullopt;
    RepairParagraphFlags(*pos.line, *end->line);
    return cells;
}

void LinkAnchors(CTavoWordDoc& doc, CLine& first, const CLine& last)
{
    for (CLine* line = &first; line; line = line == &last ? nullptr : line->GetNextInFlow())
    {
        for (int index = 0; index < line->GetCellCount(); ++index)
        {
            const CCharCell& cell = line->GetCells()[index];
            if (CFrame* frame = cell.IsAnchor() ? cell.GetObjectFrame(doc) : nullptr)
            {
                frame->SetAnchor(line, index);
                line->SetFlag(LineFlag::HasAnchors);
            }
        }
    }
    ResetAnchorCache();
}

void SetOwnPage(CFrame& frame, CPage* page)
{
    frame.SetOwner(page, Propagate::None);
    for (CFrame* inner : frame.GetInnerFrames(Propagate::GroupMembers | Propagate::TableCells))
        SetOwnPage(*inner, page);
}
