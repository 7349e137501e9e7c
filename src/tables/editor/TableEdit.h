#pragma once

#include "tables/TableEditor.h"

class CUndoTableStructure;
enum class UndoAction;

// Maps the page coordinate of a cell's side to its new place. It must never put two sides out of order.
using EdgeMap = std::function<int(int)>;

// One change to the rows, cells or sizes of the current table, which is one part meanwhile. Joining the parts deletes
// the later pieces of cut cells, so hold cells by their first pieces.
class CTableEdit
{
public:
    // For a change that cannot be undone.
    explicit CTableEdit(CTableEditor& editor);
    ~CTableEdit();
    template <class Data>
    CTableEdit(CTableEditor& editor, UndoAction action, std::unique_ptr<Data> (*capture)(CCmdEngine&))
        : CTableEdit(editor, action, Capture(capture))
    {
    }

    CTavoWordDoc& GetDocument() const { return m_doc; }
    CTable& GetTable() const { return m_table; }

    // An empty cell that looks like the model, linked in at its place.
    CTableCell& AddCell(const CTableCell& model, const CRect& rect);
    // Takes the cell out of the table with what is anchored in it. The caret is lost.
    void RemoveCell(CTableCell& cell);
    // Puts the text of a cell that is about to be removed behind another's. An empty paragraph on either side goes.
    void AppendText(CTableCell& target, CTableCell& source);
    // Call it before text leaves or enters the cell in any other way.
    void SaveText(const CTableCell& cell);

    // A cell whose size changes is measured again at the end.
    void PlaceCell(CTableCell& cell, const CRect& rect);
    // Moves the sides of all cells and of the frame. A cell that is left without width or height is removed.
    void MapColumnLines(const EdgeMap& map);
    void MapRowLines(const EdgeMap& map);

    // Lays the table out, records the change and marks the document modified.
    void Commit();

private:
    using Capture = std::function<std::unique_ptr<CUndoTableStructure>(CCmdEngine&)>;

    CTableEdit(CTableEditor& editor, UndoAction action, const Capture& capture);
    void MapRects(const std::function<CRect(const CRect&)>& map);

    CTableEditor& m_editor;
    CTavoWordDoc& m_doc;
    CTable& m_table;
    std::optional<UndoAction> m_action;
    std::unique_ptr<CUndoTableStructure> m_undo; // also when nothing is recorded: it disposes of removed cells
};

// Replaces the text of all pieces of a cell. What was anchored in the old text is deleted.
void SetCellLines(CTavoWordDoc& doc, CTableCell& cell, CLineList& lines);
// Lines of the model's paragraph format that hold the cells, one for each paragraph.
void AppendParagraphs(CLineList& lines, const CLine& model, std::span<const CCharCell> cells);

// The most columns that fit the paragraph of the line, none narrower than the minimum.
int GetMaxTableColumns(const CTavoWordDoc& doc, const CLine& line);
