#pragma once

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "support/HostedEditor.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "tables/TableRow.h"

// An editor with a table inserted at the start of its text, the caret in the first cell.
class CTableTest : public CEditorTest
{
protected:
    CTable& InsertTable(int rows, int columns, int width = 0)
    {
        NewTableSettings& settings = tables.GetNewTableSettings();
        settings.size = {rows, columns};
        settings.widthMode = width ? TableWidthMode::Custom : TableWidthMode::Paragraph;
        settings.width = width;
        settings.tableId = tables.NewTableId();
        tables.OnInsertTable();
        CTable* table = tables.GetCurrentTable();
        EXPECT_NE(table, nullptr);
        return *table;
    }

    CTable& Table() const { return *tables.GetCurrentTable(); }
    CTableCell& Cell(int row, int column) const { return *Table().GetRowAt(row)->GetCellAt(column); }

    // The text of a cell's lines, paragraphs ended by '\n'.
    static CString CellText(const CTableCell& cell, const CTavoWordDoc& doc)
    {
        CString text;
        for (const CLine& line : cell.GetLines())
        {
            for (const CCharCell& each : line.GetCells())
            {
                if (each.IsText(doc.GetCharFormats()))
                    text += each.code;
            }
        }
        return text;
    }
    CString CellText(int row, int column) const { return CellText(Cell(row, column), doc); }

    // In every part: the cells lie inside the frame below its header room, no two overlap, and together they cover
    // it.
    static void ExpectCellsTileThePart(const CTable& part)
    {
        const CRect frame = part.GetFrameRect();
        int64_t area = 0;
        std::vector<CRect> rects;
        for (const CTableCell& cell : part.Cells())
        {
            const CRect rect = cell.GetRect();
            EXPECT_TRUE(frame.Contains(rect)) << rect.left << "," << rect.top;
            for (const CRect& other : rects)
                EXPECT_FALSE(other.Intersects(rect)) << rect.left << "," << rect.top;
            rects.push_back(rect);
            area += int64_t{rect.Width()} * rect.Height();
        }
        EXPECT_EQ(area, int64_t{frame.Width()} * (frame.Height() - part.GetHeaderSpace()));
    }

    CTavoWordDoc& doc = editor.GetDocument();
    CCmdEngine& engine = doc.GetEngine();
    CCaret& caret = doc.GetCaret();
    CTableEditor& tables = doc.GetTableEditor();
};
