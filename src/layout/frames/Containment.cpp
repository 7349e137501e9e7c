#include "layout/frames/Containment.h"

#include "layout/flow/LineTraits.h"
#include "layout/frames/FrameVisit.h"
#include "model/page/Page.h"
#include "model/text/LineList.h"
#include "tables/Table.h"

bool IsLineInPage(CTavoWordDoc& doc, const CPage& page, const CLine& line)
{
    return IsLineInFrameList(doc, page.GetBodyFrames(), line) || IsLineInFrameList(doc, page.GetPageFrames(), line);
}

bool IsLineInFrameList(CTavoWordDoc& doc, const CFrameList& frames, const CLine& line)
{
    for (const CFrame& frame : frames)
    {
        if (IsLineInFrame(doc, frame, line))
            return true;
    }
    return false;
}

bool IsLineInFrame(CTavoWordDoc& doc, const CFrame& frame, const CLine& line)
{
    static CFrameVisit::Path path;
    const CFrameVisit visit(path, frame);
    if (!visit)
        return false;

    if (const CFrameList* members = frame.GetMembers())
        return IsLineInFrameList(doc, *members, line);
    if (!frame.GetTable())
        return IsLineInTextFrame(doc, frame, line);
    for (const CTableCell& cell : frame.GetTable()->Cells())
    {
        if (IsLineInFrame(doc, cell.GetFrame(), line))
            return true;
    }
    return false;
}

// The line is only compared, never read: the caller may hold one that has been deleted.
bool IsLineInTextFrame(CTavoWordDoc& doc, const CFrame& frame, const CLine& line)
{
    bool found = false;
    for (const CLine* own = frame.GetFirstLine(); own && !found; own = own->GetNext())
    {
        found = own == &line;
        if (!found && own->IsDirty())
            ForEachAnchoredFrame(doc, *own, [&](CFrame& inner, int) { found |= IsLineInFrame(doc, inner, line); });
    }
    return found;
}
