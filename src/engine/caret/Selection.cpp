// Building a text selection as a whole, and reading it.

#include "control/view/TavoView.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "layout/flow/Navigation.h"
#include "layout/frames/SplitTables.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"

namespace
{

constexpr std::wstring_view kNewLine = L"\r\n";

bool IsNoteText(const CLine* line)
{
    return line && line->GetNoteNumber() != 0;
}

CTextPos FindByLineNumber(CLine& first, int number, int offset)
{
    CLine* line = &first;
    for (; number > 0 && line->GetNextInFlow(); --number)
        line = line->GetNextInFlow();
    return {line, std::clamp(offset, 0, GetWholeLineEnd(*line).offset)};
}

void AppendPlainText(CString& text, std::span<const CCharCell> cells)
{
    for (const CCharCell& cell : cells)
    {
        if (IsEndMark(&cell))
            text += kNewLine;
        else if (cell.IsText())
            text += cell.code;
        else if (cell.IsAnchor())
            text += kSpaceCode;
    }
}

// The paragraph end that closes a line of a block, in the format of the text before it.
CCharCell MakeBlockLineEnd(CCharFormatTable& formats, const CLine& source, CellSpan span)
{
    const CCharCell* model = source.GetCellAt(span.end > span.first ? span.end - 1 : 0);
    return MakeCharCell(formats, kParagraphEndCode, model ? model->formatIndex : 0, CellKind::Character);
}

bool HindersDrag(CTavoWordDoc& doc, const CCharCell& cell)
{
    const CFrame* frame = GetAnchoredFrame(doc, &cell);
    if (frame && frame->IsProtected())
        return true;
    return !g_bPastingHtml && (cell.IsFieldCell() || (frame && frame->HasFlag(FrameFlag::Hyperlink)));
}

} // namespace

void CCaret::SelectRange(const CTextPos& start, const CTextPos& end)
{
    HideSelection();
    bBlockSelect = bMarginSelect = false;
    CTextPos first = start;
    CTextPos last = end;
    g_bSelectionReversed = NormalizePositionOrder(first, last);
    SetAnchor(first.line, first.offset);
    MoveTo(last, first == last ? CaretMode::Caret : CaretMode::Selection);
    ShowSelection();
}

void CCaret::OrderSelection()
{
    if (IsSelection())
        NormalizePositionOrder(pAnchorLine, nAnchorOffset, pLine, nOffset);
}

void CCaret::ClampSelectionToNotes()
{
    if (!pLine || !pAnchorLine || IsNoteText(pAnchorLine) == IsNoteText(pLine))
        return;

    CLine* line = pAnchorLine;
    if (IsNoteText(line))
    {
        while (IsNoteText(line->GetPrevInFlow()))
            line = line->GetPrevInFlow();
        SetPosition(line, 0);
    }
    else
    {
        while (line->GetNextInFlow() && !IsNoteText(line->GetNextInFlow()))
            line = line->GetNextInFlow();
        SetPosition(BeforeLastCell(*line));
    }
}

void CCaret::SelectFlow()
{
    if (!IsInText() || !GetCurrentFrame())
        return;

    HideSelection();
    nMode = CaretMode::None;
    SetAnchorPosition(pLine->GetFlowStart(), 0);
    SetPosition(BeforeLastCell(*pLine->GetFlowEnd()));
    ClampSelectionToNotes();
    SelectRange(GetAnchor(), GetPosition());
}

bool CCaret::SetAnchorToLine(CFrame& frame, int lineIndex, int offset)
{
    CLine* line = frame.GetLines() && lineIndex >= 0 ? frame.GetLines()->GetLineByNumber(lineIndex + 1) : nullptr;
    return line && SetAnchor(line, std::clamp(offset, 0, line->GetCellCount()));
}

void CCaret::ExtendMarginSelection(CDC& dc)
{
    if (!bMarginSelect || !IsSelection())
        return;

    CTextPos anchor = GetAnchor();
    if (IsAnchorFirst())
    {
        SetPosition(GetWholeLineEnd(*pLine));
        LeaveSplitTable();
        anchor.offset = 0;
    }
    else
    {
        nOffset = 0;
        if (anchor.offset == 0)
            anchor = GetWholeLineEnd(*anchor.line);
    }
    pEngine->InvertTextRange(dc, GetAnchor(), anchor);
    nAnchorOffset = anchor.offset;
}

std::optional<CellSpan> CCaret::GetColumnRange(CLine* line) const
{
    if (!line || !line->GetFrame() || !EnsureCellPositions(GetDocument(), *line) || line->GetCellCount() == 0)
        return std::nullopt;

    const auto toOffset = [&](int edge) {
        if (edge < 0)
            return 0;
        if (edge >= GetLineLength(*line->GetFrame()))
            return GetLastCaretOffset(*line);
        return FindNearestBoundary(*line, edge, BoundaryTie::Left);
    };
    return CellSpan{toOffset(std::min(nBlockLeft, nBlockRight)), toOffset(std::max(nBlockLeft, nBlockRight))};
}

CellSpan CCaret::GetSelectedSpan(CLine& line) const
{
    if (bBlockSelect)
        return GetColumnRange(&line).value_or(CellSpan{});
    const int end = &line == pLine ? std::min(nOffset, line.GetCellCount()) : line.GetCellCount();
    return {&line == pAnchorLine ? std::min(nAnchorOffset, end) : 0, end};
}

void CCaret::ForEachSelectedSpan(const std::function<bool(CLine&, CellSpan)>& visit) const
{
    if (!IsSelection())
        return;
    for (CLine* line = pAnchorLine; line; line = line == pLine ? nullptr : line->GetNextInFlow())
    {
        const bool endsBeforeLine = line == pLine && line != pAnchorLine && nOffset == 0 && !bBlockSelect;
        if (endsBeforeLine || !visit(*line, GetSelectedSpan(*line)))
            return;
    }
}

bool CCaret::AnySelectedCell(const std::function<bool(const CCharCell&)>& matches) const
{
    bool found = false;
    ForEachSelectedSpan([&](CLine& line, CellSpan span) {
        const std::span<const CCharCell> cells = line.GetCells().GetRange(span.first, span.end);
        found = std::any_of(cells.begin(), cells.end(), matches);
        return !found;
    });
    return found;
}

CString CCaret::GetSelectedText() const
{
    CString text;
    ForEachSelectedSpan([&](CLine& line, CellSpan span) {
        AppendPlainText(text, line.GetCells().GetRange(span.first, span.end));
        if (bBlockSelect)
            text += kNewLine;
        return true;
    });
    return text;
}

void CCaret::CopySelectedLines(CLineList& target) const
{
    ForEachSelectedSpan([&](CLine& line, CellSpan span) {
        if (span.first == span.end && !bBlockSelect)
            return true;

        CLine& copy = *target.AddTail(line.CloneWithoutCells());
        copy.GetCells().AppendRange(line.GetCells(), span.first, span.end);
        if (bBlockSelect)
            copy.GetCells().AppendCell(MakeBlockLineEnd(pEngine->GetCharFormats(), line, span));
        copy.ClearFlag(LineFlag::ParagraphStart);
        copy.SetFlag(LineFlag::ParagraphEnd, copy.GetLastCell()->IsParagraphEnd());
        return true;
    });
}

bool CCaret::CanDragSelection() const
{
    if (IsSelection())
        return !AnySelectedCell([&](const CCharCell& cell) { return HindersDrag(GetDocument(), cell); });
    const CFrame* frame = pEngine->GetSelFrames().GetHeadFrame();
    return !frame || !frame->HasFlag(FrameFlag::Hyperlink);
}

bool CCmdEngine::SelectByLineNumbers(int firstLine, int firstOffset, int lastLine, int lastOffset)
{
    CLine* top = pDoc->GetFirstLine();
    if (!top)
        return false;

    CTextPos start = FindByLineNumber(*top, firstLine, firstOffset);
    CTextPos end = FindByLineNumber(*top, lastLine, lastOffset);
    // A selection may end behind a paragraph end, but an insertion point never stands there.
    if (start == end)
        start.offset = end.offset = std::min(end.offset, GetLastCaretOffset(*end.line));
    if (pView)
        pView->EnterTextMode(ShowCaretMode::No);
    pCaret->SelectRange(start, end);
    return true;
}
