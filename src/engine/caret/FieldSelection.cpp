// The caret in fields: it selects guide text, stays inside a cell's input field, and tabs from field to field.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "layout/flow/Navigation.h"
#include "model/field/FieldList.h"
#include "model/page/Page.h"

namespace
{

bool HasFieldFlag(const CCharCell* cell, CellFlags flags)
{
    return cell && cell->GetKind() == CellKind::Field && cell->GetFlags().HasAny(flags);
}

CTextPos FindRunStart(CTextPos position, CellFlags flags)
{
    while (HasFieldFlag(position.GetAdjacentCell(CellSide::Before), flags) && position.StepBack() != StepResult::None)
    {
    }
    return position;
}

CTextPos FindRunEnd(CTextPos position, CellFlags flags)
{
    for (;;)
    {
        while (HasFieldFlag(position.line->GetCellAt(position.offset), flags))
            ++position.offset;
        CLine* next = position.offset == position.line->GetCellCount() ? NextNonEmptyLine(*position.line) : nullptr;
        if (!next || !HasFieldFlag(next->GetFirstCell(), flags))
            return position;
        position = {next, 0};
    }
}

// The offset behind the protected objects at the start of the line; 0 when there are none.
int SkipProtectedAnchors(CTavoWordDoc& doc, const CLine& line)
{
    int behind = 0;
    for (int index = 0; index < line.GetCellCount() && line.GetCells()[index].IsAnchor(); ++index)
    {
        const CFrame* frame = GetAnchoredFrame(doc, line.GetCellAt(index));
        if (frame && frame->IsProtected())
            behind = index + 1;
    }
    return behind;
}

// An input field without text could be neither seen nor entered.
void FillEmptyInputField(CTavoWordDoc& doc, const CTextPos& position)
{
    const CCharCell* before = position.GetAdjacentCell(CellSide::Before);
    if (g_bReplacingFieldText || !before || !before->IsFieldStart())
        return;
    const CCharCell* after = position.GetAdjacentCell(CellSide::After);
    CFieldRecord* field = after && after->IsFieldEnd() ? doc.GetFields().FindInputField(before->code) : nullptr;
    if (field)
    {
        field->SetText(L" ");
        field->InsertText(position, true, FieldTextKind::Prompt);
    }
}

} // namespace

bool CCaret::SelectGuideText(bool doubleClick)
{
    if (!IsInsertionPoint() || !GetCurrentFrame())
        return false;

    if (const int behind = SkipProtectedAnchors(GetDocument(), *pLine); behind > nOffset)
    {
        nOffset = behind;
        Show();
    }
    if (!doubleClick)
        FillEmptyInputField(GetDocument(), GetPosition());

    const CellFlags flags = doubleClick ? CellFlag::FieldPrompt | CellFlag::FieldText : CellFlag::FieldPrompt;
    const CTextPos start = FindRunStart(GetPosition(), flags);
    const CTextPos end = FindRunEnd(GetPosition(), flags);
    if (start == end)
        return false;
    SelectRange(start, end);
    return true;
}

bool CCaret::KeepCaretInCellField()
{
    const CFrame* frame = IsInsertionPoint() ? GetCurrentFrame() : nullptr;
    if (!frame || !frame->IsTableCell() || (nOffset != 0 && nOffset != pLine->GetCellCount() - 1))
        return false;

    const bool atStart = nOffset == 0;
    const CCharCell* marker = pLine->GetCellAt(atStart ? 0 : nOffset - 1);
    if (!marker || !(atStart ? marker->IsFieldStart() : marker->IsFieldEnd()))
        return false;
    const CFieldRecord* field = GetDocument().GetFields().FindInputField(marker->code);
    if (!field || field->IsDeletable())
        return false;

    nOffset += atStart ? 1 : -1;
    Show();
    return true;
}

void CCaret::SelectAt(CLine& line, int offset, FieldSelection what)
{
    CTextPos start(&line, offset);
    if (!start.IsValid())
        return;

    CTextPos end = start;
    const FieldEdge edge = what == FieldSelection::TextAndMarkers ? FieldEdge::Outside : FieldEdge::Inside;
    if (what == FieldSelection::CaretAtStart || !end.FindFieldEnd(edge))
        end = start;
    else if (what == FieldSelection::CaretAtEnd)
        start = end;
    else if (what == FieldSelection::TextAndMarkers)
        start.StepBack();

    SelectRange(start, end);
    pEngine->ScrollToPosition(&line, offset, ScrollPlacement::Default, SettleCaret::No);
}

bool CCaret::TabToNextField()
{
    const int id = GetFieldIdAtCaret();
    CFrame* frame = GetCurrentFrame();
    if (!frame || !GetDocument().GetFields().FindInputField(id))
        return false;

    if (!frame->IsBody())
        frame = frame->GetPage() ? frame->GetPage()->GetBodyFrames().GetHead() : nullptr;
    InputFieldSearch search{.afterId = id};
    return frame && frame->FindFieldMarker(search, FieldSelection::Text);
}
