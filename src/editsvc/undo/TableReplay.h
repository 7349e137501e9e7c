#pragma once

#include "editsvc/undo/records/TableRecords.h"

class CCmdEngine;
class CTable;
class CTableEditor;

// The steps that the captures and the workers of the table records share.

// What is selected in the editor's current table.
TableSelectionState CaptureTableSelection(CCmdEngine& engine);

// A new payload for the current table and its selection; null without a current table.
template <class Payload>
std::unique_ptr<Payload> CaptureCurrentTable(CCmdEngine& engine, int tableId)
{
    if (tableId < 0)
        return nullptr;
    auto payload = std::make_unique<Payload>();
    payload->tableId = tableId;
    payload->selection = CaptureTableSelection(engine);
    return payload;
}

// The geometry that the table would have if its parts were joined.
TableGeometry CaptureCellGeometry(CTavoWordDoc& doc, CTable& part);
// Rebuilds the rows of a table that is in one part from its own cells and the `spare` ones, which afterwards hold the
// cells that the geometry lacks. The cells whose size changes join the editor's changed cells. False, with nothing
// changed, when a cell is missing.
bool RestoreCellGeometry(CTableEditor& editor, CTable& table, const TableGeometry& geometry,
                         std::vector<std::unique_ptr<CTableCell>>& spare);

// Makes the table with this id the current one, in one part; null when there is none.
CTable* JoinTableById(CTableEditor& editor, int tableId);

// The frame of one replay of a table record: it finds and joins the table, and in the end lays it out and selects what
// the payload says, while the payload learns what was selected before.
class CTableReplay
{
public:
    CTableReplay(CCmdEngine& engine, CUndoTableData& payload);

    // Null when the document no longer has the table.
    CTable* GetTable() const { return m_table; }
    CTableEditor& GetEditor() const { return m_editor; }
    // Null when the table has no such cell.
    CTableCell* FindCell(int key) const;
    void Finish();

private:
    void Select(const TableSelectionState& selection);

    CCmdEngine& m_engine;
    CTableEditor& m_editor;
    CUndoTableData& m_payload;
    TableSelectionState m_selectionBefore;
    CTable* m_table = nullptr;
    std::unordered_map<int, CTableCell*> m_cellsByKey;
};
