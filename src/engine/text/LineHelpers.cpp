#include "engine/text/LineHelpers.h"

#include "document/TavoWordDoc.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/LineGeometry.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"

bool IsEndMark(const CCharCell* cell)
{
    return cell && (cell->IsParagraphEnd() || cell->IsLineBreak());
}

int GetLastCaretOffset(const CLine& line)
{
    return line.GetCellCount() - (IsEndMark(line.GetLastCell()) ? 1 : 0);
}

CTextPos BeforeLastCell(CLine& line)
{
    return {&line, std::max(line.GetCellCount() - 1, 0)};
}

CTextPos GetWholeLineEnd(CLine& line)
{
    // The note texts behind the body text are a flow of their own.
    const CLine* next = line.GetNextInFlow();
    const bool endsFlow = !next || (line.GetNoteNumber() == 0 && next->GetNoteNumber() != 0);
    return endsFlow ? BeforeLastCell(line) : CTextPos(&line, line.GetCellCount());
}

int GetFieldIdAt(CTextPos position)
{
    const CCharCell* before = position.GetAdjacentCell(CellSide::Before);
    if (!before || !before->IsFieldCell())
        return 0;
    if (!before->IsFieldEnd())
        return position.GetEnclosingFieldId(CellSide::Before);

    // Behind a field, only an outer field can enclose the position.
    const CCharCell* after = position.GetAdjacentCell(CellSide::After);
    return after && after->IsFieldCell() && !after->IsFieldStart() ? position.GetEnclosingFieldId(CellSide::After) : 0;
}

bool HasWordBreakBefore(const CLine& line, int offset)
{
    const std::span<const CCharCell> cells = line.GetCells().GetRange(0, offset);
    return std::any_of(cells.begin(), cells.end(), [](const CCharCell& cell) { return cell.IsWordBreak(); });
}

bool MayRejoinPreviousLine(CTavoWordDoc& doc, const CLine& line)
{
    const CParaFormat& format = doc.GetParaFormats().GetAt(line.GetParaFormatIndex());
    return doc.HasFlag(DF_HANGING_PUNCTUATION) ||
           format.flags.HasAny(ParaFlag::KeepEnglishWords | ParaFlag::KeepKoreanWords);
}

int GetMarkerFoot(const CTavoWordDoc& doc, const CLine& line)
{
    return line.GetY() + (doc.HasFlag(DF_FROM_HWP) ? 0 : GetLineSpacingBelow(doc, line, SpaceAfter::Omit) / 2);
}

bool EnsureCellPositions(CTavoWordDoc& doc, CLine& line)
{
    if (line.IsPlaced() && line.NeedsLayout())
        ReflowLines(doc, line);
    return line.IsPlaced() && line.HasValidPositions();
}

int FindNearestBoundary(const CLine& line, int x, BoundaryTie tie)
{
    const int last = GetLastCaretOffset(line);
    int right = 0;
    while (right < last && line.GetCellPosition(right) <= x)
        ++right;
    if (right == 0 || line.GetCellPosition(right) <= x)
        return right;

    const int toLeft = x - line.GetCellPosition(right - 1);
    const int toRight = line.GetCellPosition(right) - x;
    return toLeft < toRight || (toLeft == toRight && tie == BoundaryTie::Left) ? right - 1 : right;
}

int GetLineLength(const CFrame& frame)
{
    return frame.IsVertical() ? frame.GetHeight() : frame.GetWidth();
}
