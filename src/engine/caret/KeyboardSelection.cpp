// Shift with a navigation key.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/geometry/ScopedViewDC.h"
#include "engine/text/LineHelpers.h"
#include "layout/edit/Words.h"
#include "layout/flow/Navigation.h"
#include "layout/frames/SplitTables.h"

namespace
{

CTextPos GetEndOfFrameText(const CLine& line)
{
    return GetWholeLineEnd(*line.GetList()->GetTail());
}

CTextPos GetPageUpTarget(const CTextPos& from)
{
    const CTextPos start(from.line->GetList()->GetHead(), 0);
    const CLine* previous = from == start ? from.line->GetPrevInFlow() : nullptr;
    return previous ? CTextPos(previous->GetList()->GetHead(), 0) : start;
}

CTextPos GetPageDownTarget(const CTextPos& from)
{
    const CTextPos end = GetEndOfFrameText(*from.line);
    const CLine* next = from == end ? from.line->GetNextInFlow() : nullptr;
    return next ? GetEndOfFrameText(*next) : end;
}

CTextPos GetLineEndTarget(CLine& line)
{
    return line.EndsParagraph() ? BeforeLastCell(line) : GetWholeLineEnd(line);
}

// Nothing for the keys that the caret's own moves serve.
std::optional<CTextPos> GetJumpTarget(const CTextPos& from, UINT key, bool ctrl)
{
    CTextPos word = from;
    switch (key)
    {
    case VK_PRIOR: return GetPageUpTarget(from);
    case VK_NEXT: return GetPageDownTarget(from);
    case VK_HOME: return CTextPos(ctrl ? from.line->GetFlowStart() : from.line, 0);
    case VK_END: return ctrl ? BeforeLastCell(*from.line->GetFlowEnd()) : GetLineEndTarget(*from.line);
    case VK_LEFT: return ctrl ? std::optional(MoveToWordStart(word) ? word : from) : std::nullopt;
    case VK_RIGHT: return ctrl ? std::optional(MoveToWordEnd(word) ? word : from) : std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

void CCaret::ExtendSelection(UINT key, bool ctrl)
{
    if (!IsInText() || !GetCurrentFrame())
        return;

    TakeMovingEnd();
    const CTextPos oldEnd = GetPosition();
    MoveSelectionEnd(key, ctrl);
    ClampSelectionToNotes();
    LeaveSplitTable();

    const CTextPos newEnd = GetPosition();
    if (const CScopedViewDC dc{*pEngine})
        pEngine->InvertTextRange(*dc, oldEnd, newEnd);
    SettleSelection();
    if (newEnd != oldEnd)
    {
        PickFormatAtCaret();
        pEngine->ScrollToPosition(newEnd.line, newEnd.offset);
    }
}

void CCaret::TakeMovingEnd()
{
    if (IsInsertionPoint() || bBlockSelect)
    {
        HideSelection();
        bBlockSelect = false;
        SetAnchorPosition(pLine, nOffset);
    }
    else if (g_bSelectionReversed)
    {
        std::swap(pLine, pAnchorLine);
        std::swap(nOffset, nAnchorOffset);
    }
}

void CCaret::SettleSelection()
{
    g_bSelectionReversed = NormalizePositionOrder(pAnchorLine, nAnchorOffset, pLine, nOffset);
    nMode = GetAnchor() == GetPosition() ? CaretMode::Caret : CaretMode::Selection;
    RecordFrame(pLine->GetFrame());
    Show();
}

void CCaret::MoveSelectionEnd(UINT key, bool ctrl)
{
    if (const std::optional<CTextPos> target = GetJumpTarget(GetPosition(), key, ctrl))
    {
        g_nStickyX.reset();
        SetPosition(target->line, std::min(target->offset, GetWholeLineEnd(*target->line).offset));
        return;
    }

    switch (ToHorizontalKey(key))
    {
    case VK_LEFT: return CharLeft(false);
    case VK_RIGHT: return CharRight(false);
    case VK_UP: return LineUp(false);
    case VK_DOWN: return LineDown(false);
    default: return;
    }
}

void CCaret::LeaveSplitTable()
{
    CTavoWordDoc& doc = GetDocument();
    if (pLine->GetTableContinuation().IsEmpty() || !IsBetweenAnchorCells(doc, *pLine, nOffset))
        return;
    const bool forward = IsAnchorFirst();
    if (CLine* line = forward ? SkipFlaggedLines(doc, *pLine) : SkipSplitTableAnchorsBack(doc, *pLine))
        SetPosition(line, forward ? 1 : 0);
}
