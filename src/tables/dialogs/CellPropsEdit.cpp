#include "tables/dialogs/CellPropsEdit.h"

namespace
{
constexpr CCellBorder kNoBorder(kNoColor, LineType::None, 0);

Flags<CellEdge> GetPresetEdges(BorderPreset preset)
{
    switch (preset)
    {
    case BorderPreset::All: return kAllEdges;
    case BorderPreset::Box: return kOuterEdges;
    case BorderPreset::Inside: return kInsideEdges;
    default: return {};
    }
}

CRect ConvertSides(const CRect& sides, int (*convert)(int))
{
    return CRect(convert(sides.left), convert(sides.top), convert(sides.right), convert(sides.bottom));
}
} // namespace

CCellPropsEdit::CCellPropsEdit(CCellProps& props)
    : m_props(props), m_line(props.GetSampleLine()), m_preset(props.GetPreset()),
      m_diagonals(props.diagonalsPresent ? props.diagonals.shown : Flags<Diagonal>()),
      m_margins(ConvertSides(props.margins, TwipsToMillimetres))
{
}

CCellDiagonals CCellPropsEdit::GetDiagonals() const
{
    if (m_diagonalsChanged)
        return {m_line, m_line, m_diagonals};
    return {m_props.diagonals.up, m_props.diagonals.down, m_diagonals};
}

void CCellPropsEdit::ChoosePreset(BorderPreset preset)
{
    if (preset == m_preset || (preset == BorderPreset::Inside && m_props.singleCell))
        return;
    for (const CellEdge edge : kCellEdges)
        SetBorder(edge, GetPresetEdges(preset).Has(edge));
    m_diagonals = {};
    m_diagonalsChanged = true;
    m_preset = preset;
}

void CCellPropsEdit::SetBorder(CellEdge edge, bool on)
{
    m_props.borders[edge] = on ? m_line : kNoBorder;
    m_props.states[edge] = on ? BorderState::On : BorderState::Off;
    m_whichBorders |= edge;
    m_preset = BorderPreset::Custom;
    // Any border the user chose, a preset's too, ends the untouched state: a fill chosen afterwards must not put
    // All's borders over the Box or Inside just picked.
    m_untouched = false;
}

void CCellPropsEdit::SetDiagonal(Diagonal which, bool on)
{
    m_diagonals.Set(which, on);
    m_diagonalsChanged = true;
}

template <typename Value>
void CCellPropsEdit::SetLineAttribute(Value CCellBorder::*attribute, Value value)
{
    m_line.*attribute = value;
    // A preset's line applies to the preset's borders alone: after Box, a new colour leaves the inside lines as the
    // table has them. A custom set keeps the borders the user toggled.
    const Flags<CellEdge> edges = GetPresetEdges(m_preset);
    if (!edges.IsEmpty())
        m_whichBorders = edges;
    for (const CellEdge edge : kCellEdges)
    {
        if (edges.Has(edge))
            m_props.borders[edge].*attribute = value;
    }
}

void CCellPropsEdit::SetLineType(LineType type)
{
    SetLineAttribute(&CCellBorder::type, type);
}

void CCellPropsEdit::SetLineColor(COLORREF color)
{
    SetLineAttribute(&CCellBorder::color, color);
}

void CCellPropsEdit::SetLineWidth(int width)
{
    SetLineAttribute(&CCellBorder::width, width);
}

void CCellPropsEdit::BeginFillChange()
{
    if (m_untouched)
        ChoosePreset(BorderPreset::All);
    m_fillChanged = true;
}

void CCellPropsEdit::SetFillColor(COLORREF color)
{
    BeginFillChange();
    CObjectProps& fill = m_props.fill;
    fill.fillColor = color;
    fill.fillType = fill.pattern == kNoFillPattern ? FillType::Solid : FillType::Pattern;
}

void CCellPropsEdit::SetFillPattern(int pattern)
{
    BeginFillChange();
    CObjectProps& fill = m_props.fill;
    fill.pattern = pattern;
    if (pattern != kNoFillPattern)
    {
        fill.fillType = FillType::Pattern;
        if (fill.fillBackColor == kNoColor)
            fill.fillBackColor = kWhite;
    }
    else if (fill.fillType == FillType::Pattern)
    {
        fill.fillType = FillType::Solid;
    }
}

void CCellPropsEdit::SetMargins(const CRect& millimetres)
{
    m_margins = millimetres;
    m_marginsChanged = true;
    m_untouched = false;
}

void CCellPropsEdit::Commit()
{
    m_props.whichBorders = m_whichBorders;
    if (!m_whichBorders.IsEmpty())
        m_props.attributes = kAllBorderAttributes;
    m_props.diagonals = GetDiagonals();
    m_props.diagonalsSet = m_diagonalsChanged;
    if (m_marginsChanged)
        m_props.margins = ConvertSides(m_margins, MillimetresToTwips);
    m_props.marginsSet = m_marginsChanged;
    m_props.fillSet = m_fillChanged;
}
