#include "model/text/CellWalk.h"

#include "document/FrameWalks.h"
#include "document/TavoWordDoc.h"
#include "layout/flow/Navigation.h"

namespace
{
// Both steps return false once the visitor has ended the walk.
struct CellWalk
{
    CTavoWordDoc& document;
    CellKind kind;
    LineFlag lineFlag;
    const CellVisitor& visit;
    FrameVisits visits = {};

    bool ThroughFlow(CLine* first)
    {
        for (CLine* line = first; line; line = line->GetNextInFlow())
        {
            if (!line->HasFlag(lineFlag) && !line->IsDirty())
                continue;
            for (int index = 0; index < line->GetCellCount(); ++index)
            {
                const CCharCell cell = line->GetCells()[index];
                const CellKind cellKind = cell.GetKind(document.GetCharFormats());
                if (cellKind == kind && !visit({line, index}, cell))
                    return false;
                if (cellKind == CellKind::Anchor && !ThroughObject(cell.GetObjectFrame(document)))
                    return false;
            }
        }
        return true;
    }

    bool ThroughObject(const CFrame* frame)
    {
        if (!frame)
            return true;
        const CFirstVisit step(visits, *frame);
        const bool wasWalkedWithEarlierPiece = frame->IsTableCell() && GetPrevFlowFrame(*frame);
        if (!step || wasWalkedWithEarlierPiece)
            return true;
        return ThroughFlow(frame->GetFirstLine()) &&
               std::ranges::all_of(frame->GetInnerFrames(Propagate::TableCells),
                                   [this](const CFrame* cell) { return ThroughObject(cell); });
    }
};
} // namespace

void WalkCellsOfKind(CTavoWordDoc& document, CLine* first, CellKind kind, LineFlag lineFlag, const CellVisitor& visit)
{
    CellWalk{document, kind, lineFlag, visit}.ThroughFlow(first);
}
