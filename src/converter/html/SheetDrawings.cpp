#include "converter/html/SheetDrawings.h"

#include "converter/html/VmlShape.h"
#include "converter/shapes/AutoShapeObject.h"
#include "converter/shapes/ShapeDrawing.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"

namespace
{
// A callout reaches beyond its box, and an arc may not fill it.
CRect MeasureOutline(const CShapeGeometry& geometry, CSize size)
{
    const CRect box(CPoint(), size);
    CClientDC screen;
    const CScopedDCState state(screen);
    if (!screen.BeginPath())
        return box;
    for (const CShapeSubPath& path : geometry.GetSubPaths())
        DrawShapePath(screen, path, box);
    screen.EndPath();
    return GetPathBounds(screen).value_or(box);
}

CRect ToPixels(const ShapeRect& rect, CSize size)
{
    const auto scaled = [](int side, double value) { return ToCoordinate(side * 0.001 * value); };
    return {scaled(size.cx, rect.left), scaled(size.cy, rect.top), scaled(size.cx, rect.right),
            scaled(size.cy, rect.bottom)};
}
} // namespace

CSheetDrawings::CSheetDrawings(const CWorkbook& workbook, CSheet& sheet, int sheetIndex)
    : m_workbook(workbook), m_sheetIndex(sheetIndex)
{
    if (sheet.GetDrawingObjects().empty())
        return;
    m_metrics.emplace(sheet.GetRowInfo(), sheet.GetColumnInfo());
    // The sheet keeps every group, those inside groups too, in the order they were read, so a group is given its
    // place by its parent before it places its own members.
    for (const auto& group : sheet.GetGroups())
        LayoutGroup(*group);
    for (int index = 0; const auto& object : sheet.GetDrawingObjects())
        Place(*object, index++);
}

// The members together fill the group's box.
void CSheetDrawings::LayoutGroup(const CDrawingObject& group)
{
    ShapeRect extent{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const CDrawingObject* member : group.GetMembers())
    {
        const CRect child = member->GetPlacement().childAnchor.Normalized();
        extent = {std::min<double>(extent.left, child.left), std::min<double>(extent.top, child.top),
                  std::max<double>(extent.right, child.right), std::max<double>(extent.bottom, child.bottom)};
    }
    const CRect box = m_metrics->AnchorToSheetRect(group.GetAnchor());
    const auto place = [&](CPoint point) {
        return CPoint(
            box.left + RoundToInt((point.x - extent.left) * box.Width() / std::max(extent.right - extent.left, 1.0)),
            box.top + RoundToInt((point.y - extent.top) * box.Height() / std::max(extent.bottom - extent.top, 1.0)));
    };
    for (CDrawingObject* member : group.GetMembers())
    {
        const CRect& child = member->GetPlacement().childAnchor;
        member->SetAnchor(
            m_metrics->RectToAnchor(CRect(place(child.TopLeft()), place(child.BottomRight())).Normalized()));
    }
}

void CSheetDrawings::Place(const CDrawingObject& object, int index)
{
    const CClientAnchor& anchor = object.GetAnchor();
    m_usedCells.push_back(
        {std::min(anchor.top.index, anchor.bottom.index), anchor.bottom.index, anchor.left.index, anchor.right.index});
    const auto* shape = dynamic_cast<const CAutoShapeObject*>(&object);
    if (!shape || shape->GetShapeType() == ShapeType::Chart)
        return;

    const CRect box = m_metrics->AnchorToSheetRect(anchor);
    const CShapeGeometry geometry = shape->BuildGeometry(box.Size());
    const CRect bounds = MeasureOutline(geometry, box.Size());
    const CClientAnchor drawn = m_metrics->RectToAnchor(bounds + box.TopLeft());
    const int row = drawn.top.index, column = drawn.left.index;
    m_usedCells.push_back({row, row, column, column});
    m_waiting.emplace(std::pair(row, column), Placed{shape, index, m_metrics->AnchorToSheetRect(drawn),
                                                     ToPixels(geometry.GetTextRect(), box.Size()) - bounds.TopLeft()});
}

void CSheetDrawings::WriteObjectsIn(CHtmlOutput& out, const CCellRect& cells)
{
    std::vector<Placed> found;
    for (auto next = m_waiting.lower_bound({cells.firstRow, cells.firstColumn});
         next != m_waiting.end() && next->first <= std::pair(cells.lastRow, cells.lastColumn);)
    {
        const int column = next->first.second;
        if (column < cells.firstColumn || column > cells.lastColumn)
            ++next;
        else
            found.push_back(m_waiting.extract(next++).mapped());
    }
    std::ranges::sort(found, {}, &Placed::index);
    for (const Placed& placed : found)
        WriteVmlShape(out, m_workbook, *placed.shape,
                      {m_sheetIndex, placed.index,
                       placed.rect - m_metrics->GetCellOrigin(cells.firstRow, cells.firstColumn), placed.textRect});
}
