// What text lies under a point.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/SplitTables.h"
#include "layout/measure/LineGeometry.h"
#include "model/page/Page.h"
#include "model/text/ListNumberCells.h"
#include "tables/Table.h"

namespace
{

struct LineHit
{
    CLine* line = nullptr;
    bool underPoint = false; // else the point lies below the placed lines
};

// `across` counts from the frame's edge in the direction in which its lines follow one another.
LineHit FindLineAt(CTavoWordDoc& doc, const CFrame& frame, int across)
{
    CLine* previous = nullptr;
    bool relaid = false;
    for (CLine* line = frame.GetFirstLine(); line && line->IsPlaced();)
    {
        if (line->NeedsLayout() && !std::exchange(relaid, true))
        {
            RelayoutFromLine(doc, line);
            if (!CLine::IsLive(previous) || previous->GetFrame() != &frame)
                previous = nullptr;
            line = previous ? previous->GetNext() : frame.GetFirstLine();
            continue;
        }
        if (line->HasValidPositions())
        {
            if (!line->GetNext() || across <= line->GetY() + GetLineSpacingBelow(doc, *line))
                return {line, true};
            relaid = false;
        }
        previous = std::exchange(line, line->GetNext());
    }
    return {previous, false};
}

std::optional<CTextPos> LeaveSplitTable(CTavoWordDoc& doc, const CTextPos& position)
{
    const bool forward = position.offset > 0;
    CLine* line = forward ? SkipFlaggedLines(doc, *position.line) : SkipSplitTableAnchorsBack(doc, *position.line);
    return line ? std::optional(CTextPos(line, forward ? 1 : 0)) : std::nullopt;
}

// Finds the innermost text frame under a page point.
struct TextFrameSearch
{
    CTavoWordDoc& doc;
    const CFrame& leftOut;
    CPoint point;
    bool skipTables;

    CFrame* InList(const CFrameList& frames) const
    {
        for (CFrame* frame = frames.GetTail(); frame; frame = frame->GetPrev())
        {
            if (CFrame* found = InFrame(*frame, 0))
                return found;
        }
        return nullptr;
    }

    CFrame* InFrame(CFrame& frame, int depth) const
    {
        const bool searchable = frame.HasTextLines() || (frame.GetTable() && !skipTables);
        if (!searchable || &frame == &leftOut || depth > kMaxFrameNesting || !frame.HitTest(point, 0))
            return nullptr;
        if (frame.GetTable())
            return InTable(*frame.GetTable(), depth);
        CFrame* inner = InAnchoredFrames(frame, depth);
        return inner ? inner : &frame;
    }

    CFrame* InTable(const CTable& table, int depth) const
    {
        for (CTableCell& cell : table.Cells())
        {
            if (CFrame* found = InFrame(cell.GetFrame(), depth + 1))
                return found;
        }
        return nullptr;
    }

    CFrame* InAnchoredFrames(const CFrame& frame, int depth) const
    {
        for (const CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
        {
            if (!line->IsPlaced() || !line->HasFlag(LineFlag::HasAnchors))
                continue;
            for (const CCharCell& cell : line->GetCells())
            {
                CFrame* anchored = GetAnchoredFrame(doc, &cell);
                if (CFrame* found = anchored ? InFrame(*anchored, depth + 1) : nullptr)
                    return found;
            }
        }
        return nullptr;
    }
};

} // namespace

std::optional<CTextPos> CCmdEngine::PositionFromPoint(CFrame& frame, CPoint client, bool leaveSplitObject)
{
    const CPoint point = ClientToFramePoint(frame, client);
    const int along = frame.IsVertical() ? point.y : point.x;
    const LineHit hit = FindLineAt(*pDoc, frame, frame.IsVertical() ? frame.GetWidth() - point.x : point.y);
    if (!hit.line || (hit.underPoint && hit.line->GetCellCount() == 0))
        return std::nullopt;

    CLine& line = *hit.line;
    const bool inLine = hit.underPoint && along < GetLineLength(frame);
    CTextPos position(&line, inLine ? FindNearestBoundary(line, along, BoundaryTie::Right) : GetLastCaretOffset(line));
    if (IsBetweenAnchorCells(*pDoc, line, position.offset))
        return leaveSplitObject ? LeaveSplitTable(*pDoc, position) : std::nullopt;
    if (IsInsideListNumber(line, position.offset))
        SkipListNumberCells(position);
    return position;
}

CFrame* CCmdEngine::TextFrameAtPagePoint(CPage& page, const CFrame& leftOut, CPoint point, bool skipTables)
{
    const TextFrameSearch search{*pDoc, leftOut, point, skipTables};
    CFrame* found = skipTables ? nullptr : search.InList(page.GetPageFrames());
    if (!found)
        found = search.InList(page.GetBodyFrames());
    return found ? found : page.GetBodyFrames().GetHead();
}

bool CCmdEngine::IsPointInSelection(CPoint client)
{
    return bReshape == ObjectSubMode::None && IsTextMode() && pCaret->IsSelection() &&
           LineUnderPointInRange(client, pCaret->GetAnchor(), pCaret->GetPosition());
}

CLine* CCmdEngine::LineUnderPointInRange(CPoint client, const CTextPos& first, const CTextPos& last)
{
    if (first == last)
        return nullptr;

    CLine* found = nullptr;
    ForEachVisibleSegment(first, last, pCaret->IsBlockSelect(), [&](CLine& line, const CRect& segment) {
        if (PageToClientRect(*line.GetPage(), segment).PtInRect(client))
            found = &line;
        return !found;
    });
    return found;
}
