#pragma once

#include "model/text/Line.h"

class CClipboardData;
class CField;
class CFieldHyper;
class CTavoWordDoc;

// Steps that the building, checking, binding and rendering of a fragment share.

// Keeps the cells for which `keep`, which may change them, is true. A line that is left without cells is deleted.
template <class Keep>
void FilterCells(CLine& line, Keep keep)
{
    CCharCellArray& cells = line.GetCells();
    int kept = 0;
    for (CCharCell& cell : cells)
    {
        if (keep(cell))
            cells[kept++] = cell;
    }
    cells.SetSize(kept);
    line.MarkForLayout();
    if (kept == 0)
        line.UnlinkAndDelete();
}

// For a marker or an anchor, in the formats of `doc`, that has lost what it stood for.
void MakeSpace(CTavoWordDoc& doc, CCharCell& cell);

// The anchored frames of a fragment, by the codes of their anchor cells.
using AnchoredFrameIndex = std::unordered_map<wchar_t, CFrame*>;
AnchoredFrameIndex IndexAnchoredFrames(const CClipboardData& fragment);

// The fields of a fragment: those of its text by their ids, and the hyperlinks of its frames by the frames' ids.
struct FragmentFieldIndex
{
    explicit FragmentFieldIndex(const CClipboardData& fragment);

    std::unordered_map<int, const CField*> inText;
    std::unordered_map<int, const CFieldHyper*> onFrames;
};
