#include "layout/edit/SpecialCells.h"

#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/text/LineList.h"
#include "tables/Table.h"

namespace
{
// Visits each frame once, so that anchors which name one another in a circle do no harm.
class CSpecialCellCollector
{
public:
    CSpecialCellCollector(CTavoWordDoc& doc, SpecialCells& cells) : m_doc(doc), m_cells(cells) {}

    bool FoundAny() const
    {
        return !m_cells.bookmarks.IsEmpty() || !m_cells.notes.IsEmpty() || !m_cells.anchors.IsEmpty();
    }

    void VisitFrames(const CFrameList& frames, int depth = 0)
    {
        for (const CFrame& frame : frames)
            VisitFrame(frame, depth);
    }

    void VisitFrame(const CFrame& frame, int depth = 0)
    {
        if (depth > kMaxFrameNesting || !m_visited.insert(&frame).second)
            return;
        if (const CFrameList* members = frame.GetMembers())
        {
            VisitFrames(*members, depth + 1);
        }
        else if (const CLineList* lines = frame.GetLines())
        {
            VisitLines(*lines, depth + 1);
        }
        else if (const CTable* table = frame.GetTable())
        {
            for (const CTableCell& cell : table->Cells())
                VisitFrame(cell.GetFrame(), depth + 1);
        }
    }

    void VisitLines(const CLineList& lines, int depth = 0)
    {
        for (const CLine& line : lines)
        {
            for (const CCharCell& cell : line.GetCells())
                VisitCell(cell, depth);
        }
    }

private:
    void VisitCell(const CCharCell& cell, int depth)
    {
        const CellKind kind = cell.GetKind();
        if (kind == CellKind::Anchor)
        {
            m_cells.anchors.AppendCell(cell);
            if (const CFrame* frame = cell.GetObjectFrame(m_doc))
                VisitFrame(*frame, depth);
        }
        else if (kind == CellKind::Bookmark && !cell.GetFlags().IsEmpty())
        {
            m_cells.bookmarks.AppendCell(cell);
        }
        else if (kind == CellKind::NoteMark && cell.GetFlags().HasAny(CellFlag::FootnoteRef | CellFlag::EndnoteRef))
        {
            m_cells.notes.AppendCell(cell);
        }
    }

    CTavoWordDoc& m_doc;
    SpecialCells& m_cells;
    std::unordered_set<const CFrame*> m_visited;
};
} // namespace

bool CollectSpecialCells(CTavoWordDoc& doc, const CFramePtrList& frames, SpecialCells& cells)
{
    CSpecialCellCollector collector(doc, cells);
    for (const CFrame* frame : frames)
        collector.VisitFrame(*frame);
    return collector.FoundAny();
}

bool CollectSpecialCellsInFrameList(CTavoWordDoc& doc, const CFrameList& frames, SpecialCells& cells)
{
    CSpecialCellCollector collector(doc, cells);
    collector.VisitFrames(frames);
    return collector.FoundAny();
}

bool CollectSpecialCellsInFrame(CTavoWordDoc& doc, const CFrame& frame, SpecialCells& cells)
{
    CSpecialCellCollector collector(doc, cells);
    collector.VisitFrame(frame);
    return collector.FoundAny();
}

bool CollectSpecialCellsInLines(CTavoWordDoc& doc, const CLineList& lines, SpecialCells& cells)
{
    CSpecialCellCollector collector(doc, cells);
    collector.VisitLines(lines);
    return collector.FoundAny();
}
