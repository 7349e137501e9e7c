#pragma once

#include "converter/workbook/ClientAnchor.h"

class CAutoShapeObject;
class CDrawingObject;
class CHtmlOutput;
class CSheet;
class CWorkbook;

// Places a sheet's drawing objects, and writes each into the table cell in which its top-left corner lies.
class CSheetDrawings
{
public:
    // Anchors the members of the sheet's groups. The index, which counts hidden sheets too, goes into the shapes' ids.
    CSheetDrawings(const CWorkbook& workbook, CSheet& sheet, int sheetIndex);

    // What each object needs the table to reach, the charts included.
    const std::vector<CCellRect>& GetUsedCells() const { return m_usedCells; }
    // For a table cell that covers these cells.
    void WriteObjectsIn(CHtmlOutput& out, const CCellRect& cells);

private:
    struct Placed
    {
        const CAutoShapeObject* shape;
        int index;      // among the sheet's objects
        CRect rect;     // of the outline, in the sheet's pixels
        CRect textRect; // from that rectangle's corner
    };

    void LayoutGroup(const CDrawingObject& group);
    void Place(const CDrawingObject& object, int index);

    const CWorkbook& m_workbook;
    int m_sheetIndex;
    std::optional<CSheetMetrics> m_metrics; // only for a sheet that has objects
    std::vector<CCellRect> m_usedCells;
    std::multimap<std::pair<int, int>, Placed> m_waiting; // by row and column
};
