#pragma once

#include "tables/CellPos.h"

class CTableCell;
class CTableEditor;

// A cell selection in a form that outlives the cells, for undo.
class CCellSelectionRecord
{
public:
    // A run of cells in one row.
    struct Entry
    {
        int row = 0; // counted over all parts of the table
        int firstCell = 0;
        int cellCount = 0;
    };

    // Records the selected cells; false when there are none.
    bool Capture(const CTableEditor& editor);
    // Records them together with the cells that touch them, whose facing borders change with theirs.
    bool CaptureRect(const CTableEditor& editor);
    void Reset();

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // The piece keys of the same cells, each cell once. Unlike the entries they hold wherever the table breaks.
    const std::vector<int>& GetCellKeys() const { return m_cellKeys; }
    bool IsEmpty() const { return m_entries.empty(); }
    // Whether the editor was in cell-selection mode.
    bool WasCellSelectionMode() const { return m_cellSelectionMode; }

private:
    bool CaptureCells(const CTableEditor& editor, const std::unordered_set<const CTableCell*>& cells);
    void Add(const CTableCell& cell, CCellPos position);

    std::vector<Entry> m_entries;
    std::vector<int> m_cellKeys;
    bool m_cellSelectionMode = false;
};
