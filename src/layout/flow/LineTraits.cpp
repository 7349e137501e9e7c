#include "layout/flow/LineTraits.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "layout/flow/Navigation.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "tables/TableCell.h"

const CParaFormat& GetParaFormat(const CTavoWordDoc& doc, const CLine& line)
{
    return doc.GetParaFormats().GetAt(line.GetParaFormatIndex());
}

bool IsHardBreak(const CCharCell& cell)
{
    return (cell.code == kParagraphEndCode || cell.code == kLineBreakCode) && cell.IsText();
}

bool IsSpace(const CCharCell& cell)
{
    return cell.code == kSpaceCode && cell.IsText();
}

bool IsHorizontalRule(const CCharCell& cell)
{
    return cell.code == kHorizontalRuleCode && cell.IsText();
}

bool EndsWithParagraphEnd(const CLine& line)
{
    const CCharCell* last = line.GetLastCell();
    return last && last->IsParagraphEnd();
}

bool EndsWithHardBreak(const CLine& line)
{
    const CCharCell* last = line.GetLastCell();
    return last && IsHardBreak(*last);
}

bool BeginsParagraph(const CLine& line)
{
    const CLine* previous = PrevNonEmptyLine(line);
    return !previous || EndsWithParagraphEnd(*previous);
}

CFrame* GetAnchoredFrame(CTavoWordDoc& doc, const CCharCell* cell)
{
    return cell && cell->GetKind(doc.GetCharFormats()) == CellKind::Anchor ? cell->GetObjectFrame(doc) : nullptr;
}

CFrame* GetInlineTable(CTavoWordDoc& doc, const CCharCell* cell)
{
    CFrame* frame = GetAnchoredFrame(doc, cell);
    return frame && frame->IsTable() && frame->IsInline() ? frame : nullptr;
}

bool IsContinuedCell(const CFrame& frame)
{
    return frame.IsTableCell() && frame.GetTableCell() && frame.GetTableCell()->IsContinued();
}

int ComputeSpacing(int width, int percent)
{
    return percent == 0 ? 0 : SaturateTo<int>(static_cast<double>(width) * percent * 0.01 + 0.5);
}

void ForEachAnchoredFrame(CTavoWordDoc& doc, const CLine& line, const std::function<void(CFrame&, int)>& visit)
{
    for (int index = 0; index < line.GetCellCount(); ++index)
    {
        if (CFrame* frame = GetAnchoredFrame(doc, line.GetCellAt(index)))
            visit(*frame, index);
    }
}
