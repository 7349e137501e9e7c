// After an edit in a cell that is split over pages, the table is joined again when its text could move up.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/LineGeometry.h"
#include "model/frame/Frame.h"
#include "tables/TableEditor.h"
#include "tables/paging/TableParts.h"

namespace
{

// The anchor line of a part that has come to stand above the top of its column; null for any other.
CLine* GetAnchorOfDisplacedPart(const CTableCell& piece)
{
    const CFrame* part = piece.GetTableFrame();
    CLine* anchor = part && part->IsInline() ? part->GetAnchorLine() : nullptr;
    const CFrame* holder = anchor ? anchor->GetFrame() : nullptr;
    return holder && holder->IsBody() && holder->GetRect().top > part->GetRect().top ? anchor : nullptr;
}

bool HoldsNoLines(const CTable& part)
{
    for (const CTableCell& cell : part.Cells())
    {
        if (cell.GetFrame().GetFirstLine())
            return false;
    }
    return true;
}

int GetRoomBelowText(const CFrame& frame)
{
    const CLine* last = frame.GetLastLine();
    if (last && !last->IsPlaced())
        return 0;
    return frame.GetHeight() - frame.GetInsets().bottom - (last ? GetLineBottom(frame, *last) : frame.GetInsets().top);
}

// A line that starts with a table can come up row by row.
int GetSmallestHeight(CTavoWordDoc& doc, const CLine& line)
{
    const CFrame* nested = GetAnchoredFrame(doc, line.GetFirstCell());
    const CTableRow* firstRow = nested && nested->GetTable() ? nested->GetTable()->GetFirstRow() : nullptr;
    const int height = line.GetAscent() + line.GetDescent() + GetLineSpacingBelow(doc, line, SpaceAfter::Omit);
    return firstRow ? std::min(height, firstRow->GetMinCellHeight()) : height;
}

bool CanTakeFrom(CTavoWordDoc& doc, const CTableCell& piece, const CTableCell& next)
{
    if (piece.GetBottom() >= piece.GetTable()->GetFrameRect().bottom && HoldsNoLines(*next.GetTable()))
        return true;
    const CLine* line = next.GetFrame().GetFirstLine();
    return line && GetSmallestHeight(doc, *line) <= GetRoomBelowText(piece.GetFrame());
}

} // namespace

void CCaret::RefitSplitCell()
{
    const CFrame* frame = GetCurrentFrame();
    CTableCell* cell = frame ? frame->GetTableCell() : nullptr;
    if (!cell || !cell->IsSplit() || !frame->GetLastLine()->IsPlaced())
        return;

    CTavoWordDoc& doc = GetDocument();
    const std::vector<CTableCell*> pieces = GetCellPieces(doc, *cell);
    for (const CTableCell* piece : pieces)
    {
        if (CLine* anchor = GetAnchorOfDisplacedPart(*piece))
        {
            RelayoutFromLine(doc, anchor);
            return;
        }
    }

    const auto canTake = [&](const CTableCell* piece, const CTableCell* next) {
        return CanTakeFrom(doc, *piece, *next);
    };
    if (std::adjacent_find(pieces.begin(), pieces.end(), canTake) == pieces.end())
        return;

    Hide();
    CTableEditor& editor = pEngine->GetTableEditor();
    editor.JoinTableParts(*pieces.front()->GetTable(), pieces.back()->GetTable());
    SyncTableEditor();
    editor.BuildGrid();
    if (CTableCell* joined = editor.GetCaretCellAnyState())
        editor.AddChangedCell(*joined);
    editor.UpdateChangedCells();
    Show();
}
