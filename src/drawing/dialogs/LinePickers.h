#pragma once

#include "ui/controls/ColorButton.h"
#include "ui/pickers/ColorPopup.h"

class CObjectProps;

// Drops the palette below a button; nothing when no colour is chosen.
std::optional<COLORREF> PickColor(const CColorButton& button, CColorPopup::NoColor noColor);
void ShowColor(CColorButton& button, COLORREF color);
void ShowGridCell(CColorButton& button, const BitmapGrid& grid, int cell);

// The six buttons of a dialog that choose a line and its arrowheads, IDC_LINE_START_ARROW to IDC_LINE_COLOR.
class CLinePickers
{
public:
    void Attach(CWindow dialog);
    void Show(const CObjectProps& values);
    // Drops the picker of a button, and shows the values with what was chosen.
    void Pick(UINT buttonId, CObjectProps& values);

private:
    CColorButton m_startArrow;
    CColorButton m_endArrow;
    CColorButton m_arrowSize;
    CColorButton m_width;
    CColorButton m_type;
    CColorButton m_color;
};
