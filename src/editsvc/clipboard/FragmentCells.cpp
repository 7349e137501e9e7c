#include "editsvc/clipboard/FragmentCells.h"

#include "document/TavoWordDoc.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "model/field/FieldList.h"
#include "model/frame/FrameList.h"

void MakeSpace(CTavoWordDoc& doc, CCharCell& cell)
{
    cell = MakeCharCell(doc.GetCharFormats(), kSpaceCode, cell.formatIndex, CellKind::Character);
}

AnchoredFrameIndex IndexAnchoredFrames(const CClipboardData& fragment)
{
    AnchoredFrameIndex index;
    if (fragment.anchoredFrames)
    {
        for (CFrame& frame : *fragment.anchoredFrames)
            index.try_emplace(ToAnchorId(frame.GetId()), &frame);
    }
    return index;
}

FragmentFieldIndex::FragmentFieldIndex(const CClipboardData& fragment)
{
    if (!fragment.fields)
        return;
    for (const std::unique_ptr<CField>& field : *fragment.fields)
    {
        const auto* link = dynamic_cast<const CFieldHyper*>(field.get());
        if (link && link->GetFrameId() != 0)
            onFrames.try_emplace(link->GetFrameId(), link);
        else if (field->GetId() != 0)
            inText.try_emplace(field->GetId(), field.get());
    }
}
