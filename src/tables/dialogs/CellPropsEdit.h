#pragma once

#include "tables/CellProps.h"

// The choices made in the Cell Properties dialog, and what each does to the properties being edited.
class CCellPropsEdit
{
public:
    explicit CCellPropsEdit(CCellProps& props);

    const CCellProps& GetProps() const { return m_props; }
    // The line that borders get when they are switched on.
    const CCellBorder& GetLine() const { return m_line; }
    // The diagonals as they would be applied.
    CCellDiagonals GetDiagonals() const;
    // Whole millimetres.
    const CRect& GetMargins() const { return m_margins; }

    void ChoosePreset(BorderPreset preset);
    void SetBorder(CellEdge edge, bool on);
    void SetDiagonal(Diagonal which, bool on);
    // The borders of the present preset follow the line.
    void SetLineType(LineType type);
    void SetLineColor(COLORREF color);
    void SetLineWidth(int width);
    void SetFillColor(COLORREF color);
    void SetFillPattern(int pattern);
    void SetMargins(const CRect& millimetres);

    // Marks in the properties what is to be applied.
    void Commit();

private:
    template <typename Value>
    void SetLineAttribute(Value CCellBorder::*attribute, Value value);
    void BeginFillChange();

    CCellProps& m_props;
    CCellBorder m_line;
    BorderPreset m_preset;
    Flags<CellEdge> m_whichBorders;
    Flags<Diagonal> m_diagonals;
    CRect m_margins;
    bool m_untouched = true; // no preset, border or margin was chosen yet
    bool m_diagonalsChanged = false;
    bool m_marginsChanged = false;
    bool m_fillChanged = false;
};
