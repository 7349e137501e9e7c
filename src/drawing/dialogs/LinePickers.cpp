#include "drawing/dialogs/LinePickers.h"

#include "drawing/ObjectProps.h"
#include "framework/core/Flags.h"
#include "resources/ids/DrawingIds.h"
#include "ui/pickers/BitmapMenu.h"

namespace
{
constexpr BitmapGrid kStartArrowGrid{IDB_START_ARROWS, 1, kArrowTypeCount};
constexpr BitmapGrid kEndArrowGrid{IDB_END_ARROWS, 1, kArrowTypeCount};
constexpr BitmapGrid kArrowSizeGrid{IDB_ARROW_SIZES, 3, 3};

// The first cell stands for the value `first`.
template <class Value>
void PickCell(const CColorButton& button, const BitmapGrid& grid, Value& value, Value first = {})
{
    if (const std::optional<int> cell = button.PickFromGrid(grid))
        value = static_cast<Value>(static_cast<int>(first) + *cell);
}
} // namespace

std::optional<COLORREF> PickColor(const CColorButton& button, CColorPopup::NoColor noColor)
{
    return CColorPopup(noColor).TrackPopup(button.GetParent(), button.GetPopupPoint());
}

void ShowColor(CColorButton& button, COLORREF color)
{
    CColorPopup::PaintColorSample(button.GetImage(), color);
    button.Invalidate(false);
}

void ShowGridCell(CColorButton& button, const BitmapGrid& grid, int cell)
{
    PaintBitmapCell(button.GetImage(), std::clamp(cell, 0, grid.columns * grid.rows - 1), grid);
    button.Invalidate(false);
}

void CLinePickers::Attach(CWindow dialog)
{
    m_startArrow.SubclassDlgItem(IDC_LINE_START_ARROW, dialog);
    m_endArrow.SubclassDlgItem(IDC_LINE_END_ARROW, dialog);
    m_arrowSize.SubclassDlgItem(IDC_LINE_ARROW_SIZE, dialog);
    m_width.SubclassDlgItem(IDC_LINE_WIDTH, dialog);
    m_type.SubclassDlgItem(IDC_LINE_TYPE, dialog);
    m_color.SubclassDlgItem(IDC_LINE_COLOR, dialog);
}

void CLinePickers::Show(const CObjectProps& values)
{
    ShowGridCell(m_startArrow, kStartArrowGrid, ToNumber(values.startArrow));
    ShowGridCell(m_endArrow, kEndArrowGrid, ToNumber(values.endArrow));
    ShowGridCell(m_arrowSize, kArrowSizeGrid, values.arrowSize);
    ShowGridCell(m_width, kLineWidthGrid, GetLineWidthIndex(std::min(values.lineWidth, kLineWidths.back())));
    ShowGridCell(m_type, kLineTypeGrid, ToNumber(values.lineType) - ToNumber(LineType::Solid));
    ShowColor(m_color, values.lineColor);

    for (CColorButton* button : {&m_width, &m_type})
        button->EnableWithImage(values.lineColor != kNoColor);
    for (CColorButton* button : {&m_startArrow, &m_endArrow, &m_arrowSize})
        button->EnableWithImage(!values.takesNoArrows);
}

void CLinePickers::Pick(UINT buttonId, CObjectProps& values)
{
    switch (buttonId)
    {
    case IDC_LINE_START_ARROW: PickCell(m_startArrow, kStartArrowGrid, values.startArrow); break;
    case IDC_LINE_END_ARROW: PickCell(m_endArrow, kEndArrowGrid, values.endArrow); break;
    case IDC_LINE_ARROW_SIZE: PickCell(m_arrowSize, kArrowSizeGrid, values.arrowSize); break;
    case IDC_LINE_WIDTH:
        if (const std::optional<int> cell = m_width.PickFromGrid(kLineWidthGrid))
            values.lineWidth = kLineWidths.at(*cell);
        break;
    case IDC_LINE_TYPE: PickCell(m_type, kLineTypeGrid, values.lineType, LineType::Solid); break;
    case IDC_LINE_COLOR:
        values.lineColor = PickColor(m_color, CColorPopup::NoColor::Offered).value_or(values.lineColor);
        break;
    }
    Show(values);
}
