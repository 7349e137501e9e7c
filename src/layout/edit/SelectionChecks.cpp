#include "layout/edit/SelectionChecks.h"

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/flow/LineTraits.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"

namespace
{
// Calls visit(cell) for the selected cells of the lines that may hold fields or objects.
template <typename Visit>
void VisitSelectedMarkers(const CCaret& caret, Visit visit)
{
    caret.ForEachSelectedSpan([&](CLine& line, CellSpan span) {
        if (line.HasFlag(LineFlag::HasFields | LineFlag::HasAnchors | LineFlag::NeedsLayout))
        {
            for (const CCharCell& cell : line.GetCells().GetRange(span.first, span.end))
                visit(cell);
        }
        return true;
    });
}

int GetNestingChange(const CCharCell& cell)
{
    return cell.IsFieldEnd() ? -1 : cell.IsFieldStart() ? 1 : 0;
}

bool IsGuarded(CTavoWordDoc& doc, const CCharCell& cell)
{
    if (const CFrame* frame = GetAnchoredFrame(doc, &cell))
        return frame->IsProtected();
    if (!cell.IsFieldStart() || !cell.GetFlags().Has(CellFlag::InputField))
        return false;
    const CFieldRecord* field = doc.GetFields().FindInputField(cell.code);
    return field && (field->IsProtected() || !field->IsDeletable());
}
} // namespace

bool IsSelectionFieldBalanced(CCaret& caret)
{
    int nesting = 0;
    if (caret.IsSelection() && caret.IsBlockSelect())
        VisitSelectedMarkers(caret, [&](const CCharCell& cell) { nesting += GetNestingChange(cell); });
    return nesting == 0;
}

bool IsSelectionEditable(CTavoWordDoc& doc, const CCaret& caret)
{
    if (!caret.IsSelection())
        return true;
    int nesting = 0;
    bool guarded = false;
    VisitSelectedMarkers(caret, [&](const CCharCell& cell) {
        nesting += GetNestingChange(cell);
        guarded = guarded || IsGuarded(doc, cell);
    });
    return nesting == 0 && (!guarded || doc.IsInApiCall());
}
