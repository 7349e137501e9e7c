// Setting, reading and showing a range.

#include "model/text/TextRange.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/geometry/ScopedViewDC.h"
#include "layout/flow/Relayout.h"
#include "model/text/Line.h"

void CTextRange::SetFromCaret(const CCaret& caret)
{
    if (caret.IsInText())
        SetBoth(caret.GetSelectionStart(), caret.GetPosition());
    else
        Clear();
}

bool CTextRange::CollapseToDocStart(CTavoWordDoc& document)
{
    const bool moved = end.MoveToDocStart(document);
    start = end;
    return moved;
}

RangeState CTextRange::GetState() const
{
    if (!IsValid())
        return RangeState::Invalid;
    return start.IsSamePlace(end) ? RangeState::Empty : RangeState::Filled;
}

CTavoWordDoc* CTextRange::GetDocument() const
{
    CTavoWordDoc* document = end.GetDocument();
    return document ? document : start.GetDocument();
}

bool CTextRange::IsInFrame(const CFrame& frame) const
{
    return start.GetFrame() == &frame && end.GetFrame() == &frame;
}

StepResult CTextRange::StepEnd(RangeEnd which, StepMode mode)
{
    const StepResult result = (which == RangeEnd::Start ? start : end).StepForward(mode);
    if (which == RangeEnd::Both)
        start = end;
    return result;
}

StepResult CTextRange::StepStartBack(RangeEnd which, StepMode mode)
{
    const StepResult result = (which == RangeEnd::End && GetState() != RangeState::Empty ? end : start).StepBack(mode);
    if (which == RangeEnd::Both)
        end = start;
    return result;
}

bool CTextRange::ExtendToWordStart(WordBreaks breaks)
{
    for (const CCharCell* cell; (cell = start.GetAdjacentCell(CellSide::Before)) && !cell->IsWordBreak(breaks);)
        start.StepBack();
    return start.IsValid();
}

bool CTextRange::SelectField(FieldEdge edge)
{
    if (!start.FindFieldStart(edge))
        return false;
    end = start;
    return end.FindFieldEnd(edge);
}

bool CTextRange::SelectWord()
{
    return ExtendToWordStart() && end.MoveToWordEnd();
}

bool CTextRange::SelectParagraph()
{
    return start.MoveToParagraphStart() && end.MoveToParagraphEnd();
}

bool CTextRange::SelectFrame(CFrame* frame)
{
    frame = frame ? frame : start.GetFrame();
    return frame && start.MoveToFrameStart(frame) && end.MoveToFrameEnd(frame);
}

bool CTextRange::SelectAll(CTavoWordDoc& document)
{
    return start.MoveToDocStart(document) && end.MoveToDocEnd(document);
}

void CTextRange::ForEachCell(StepMode mode, const std::function<bool(const CTextPos&, CCharCell&)>& visit) const
{
    // Frames that anchor each other would keep the walk going for ever.
    std::set<std::pair<const CLine*, int>> arrivals;
    for (CTextPos position = start; IsValid() && !position.IsSamePlace(end);)
    {
        CCharCell* cell = position.line->GetCellAt(position.offset);
        if (CLine* next = cell ? nullptr : position.line->GetNextInFlow())
        {
            position.Set(next, 0);
            continue;
        }
        if (cell && !visit(position, *cell))
            return;
        const StepResult step = position.StepForward(mode);
        if (step == StepResult::None)
        {
            if (!cell || !position.line->GetNextInFlow())
                return;
            ++position.offset; // a line without cells follows
        }
        if (step >= StepResult::OtherFrame && !arrivals.emplace(position.line, position.offset).second)
            return;
    }
}

int CTextRange::CountChars(CellCount count, StepMode mode) const
{
    int total = 0;
    ForEachCell(mode, [&](const CTextPos&, const CCharCell& cell) {
        total += count == CellCount::All || cell.IsText();
        return total <= kMaxCountedCells;
    });
    return total <= kMaxCountedCells ? total : 0;
}

CString CTextRange::GetText(int maxLength, wchar_t markerCode, StepMode mode) const
{
    CString text;
    ForEachCell(mode, [&](const CTextPos&, const CCharCell& cell) {
        if (text.GetLength() < maxLength && (cell.IsText() || markerCode != 0))
            text += cell.IsText() ? cell.code : markerCode;
        return text.GetLength() < maxLength;
    });
    return text;
}

bool CTextRange::HasNoLowercase() const
{
    // Any lower-case letter of the first 256 codes counts, so that "éCOLE" is taken as written in mixed case.
    constexpr wchar_t kCountedCodes = 256;
    const auto isLowercase = [](wchar_t code) { return code < kCountedCodes && IsCharLowerW(code); };
    return GetState() == RangeState::Filled && std::ranges::none_of(GetText(), isLowercase);
}

void CTextRange::ApplyToCaret(CCaret& caret) const
{
    const RangeState state = GetState();
    if (state == RangeState::Invalid)
        return;
    caret.SetBlockSelect(false);
    if (state == RangeState::Filled)
        caret.SetAnchor(start.line, start.offset);
    caret.MoveTo(end, state == RangeState::Filled ? CaretMode::Selection : CaretMode::Caret);
}

void CTextRange::SelectAndShow(CCmdEngine& engine)
{
    if (!IsValid())
        return;
    CCaret& caret = engine.GetCaret();
    ApplyToCaret(caret);
    RelayoutEditedLines(engine.GetDocument(), start.line, end.line);
    SetFromCaret(caret);
    if (caret.IsSelection())
        caret.InvertSelection();
    caret.SetMode(CaretMode::Caret);
    caret.Show();
    engine.ScrollToCaret();
}

bool CTextRange::InvertHighlight(CCmdEngine& engine) const
{
    const CScopedViewDC dc(engine);
    if (!dc || !IsValid())
        return false;
    engine.InvertTextRange(*dc, start, end);
    return true;
}
