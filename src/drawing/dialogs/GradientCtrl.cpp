#include "drawing/dialogs/GradientCtrl.h"

#include "drawing/ObjectProps.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"

namespace
{
using enum GradientType;

constexpr GradientEntry Centred(GradientType type, int angle, int focus = 0)
{
    return {type, angle, 50, 50, focus};
}

// Where a type does not use the angle, that only tells its variants apart.
// clang-format off
constexpr GradientEntry kVariants[kGradientListCount][kMaxGradientVariants] = {
    {Centred(LinearByFocus, 90, 100), Centred(LinearByFocus, 90), Centred(LinearByFocus, 0, 100),
     Centred(LinearByFocus, 0)},
    {Centred(LinearByFocus, 90, 50), Centred(LinearByFocus, 90, -50), Centred(LinearByFocus, 0, -50),
     Centred(LinearByFocus, 0, 50)},
    {{Rectangular, 135, 50, 50, 100, {0.5, 0.5, 0.5, 0.5}}, {Rectangular, 135, 50, 50, 0, {0.5, 0.5, 0.5, 0.5}}},
    {Centred(RadialReversed, 0), Centred(Radial, 0)},
    {Centred(LinearByFocus, 45, 100), Centred(LinearByFocus, 135), Centred(LinearByFocus, 135, 100),
     Centred(LinearByFocus, 45)},
    {Centred(LinearByFocus, 45, -50), Centred(LinearByFocus, 135, -50), Centred(LinearByFocus, 45, 50),
     Centred(LinearByFocus, 135, 50)},
    {{RectangularReversed, 135, 0, 0, 100}, {RectangularReversed, 135, 100, 0, 100, {1, 0, 1, 0}},
     {RectangularReversed, 135, 0, 100, 100, {0, 1, 0, 1}}, {RectangularReversed, 135, 100, 100, 100, {1, 1, 1, 1}}},
    {{Rectangular, 1, 0, 0}, {Rectangular, 2, 100, 0}, {Rectangular, 3, 0, 100}, {Rectangular, 4, 100, 100}},
    {{RadialReversed, 5, 25, 25}, {RadialReversed, 6, 75, 25}, {RadialReversed, 7, 25, 75},
     {RadialReversed, 8, 75, 75}},
    {{Radial, 9, 25, 25}, {Radial, 10, 75, 25}, {Radial, 11, 25, 75}, {Radial, 12, 75, 75}},
    {Centred(Sweep, 0), Centred(Sweep, 90), Centred(Sweep, 180), Centred(Sweep, 270)},
    {Centred(Sweep, 45), Centred(Sweep, 135), Centred(Sweep, 225), Centred(Sweep, 315)},
};
// clang-format on
} // namespace

void GradientEntry::ApplyTo(GradientParams& gradient) const
{
    gradient.gradientType = type;
    gradient.angle = angle;
    gradient.focusX = focusX;
    gradient.focusY = focusY;
    gradient.focus = focus;
    gradient.focusParams = focusParams;
}

std::span<const GradientEntry> GetGradientVariants(int list)
{
    const auto& variants = kVariants[IsValidIndex(kVariants, list) ? list : 0];
    return {variants, std::ranges::find(variants, None, &GradientEntry::type)};
}

namespace
{
// The type picker stands the kinds in rows of this many.
constexpr int kGradientTypeColumns = 3;

std::vector<GradientEntry> GetVariantList(int list)
{
    const std::span<const GradientEntry> variants = GetGradientVariants(list);
    return {variants.begin(), variants.end()};
}

std::vector<GradientEntry> GetGradientTypes()
{
    std::vector<GradientEntry> types;
    for (int list = 0; list < kGradientListCount; ++list)
        types.push_back(GetGradientVariants(list).front());
    return types;
}
} // namespace

std::optional<GradientChoice> CGradientVariantCtrl::FindVariant(const GradientParams& gradient)
{
    const GradientEntry wanted{gradient.gradientType, gradient.angle, gradient.focusX,
                               gradient.focusY,       gradient.focus, gradient.focusParams};
    for (int list = 0; list < kGradientListCount; ++list)
    {
        const std::span<const GradientEntry> variants = GetGradientVariants(list);
        if (const auto found = std::ranges::find(variants, wanted); found != variants.end())
            return GradientChoice{list, static_cast<int>(found - variants.begin())};
    }
    return std::nullopt;
}

void PaintGradientRect(CDC& dc, const CRect& rect, const CObjectProps& values)
{
    CFillStyle fill;
    ApplyFillProps(values, fill);
    SetFillPreset(fill, values.presetIndex);
    fill.SetUsesStops(values.usesPreset);
    fill.PaintGradient(dc, rect);
}

CGradientTypeCtrl::CGradientTypeCtrl(const CObjectProps& values)
    : CGradientCtrl(values, kGradientTypeColumns, kGradientListCount, GetGradientTypes())
{
}

CGradientVariantCtrl::CGradientVariantCtrl(const CObjectProps& values)
    : CGradientCtrl(values, kMaxGradientVariants, kMaxGradientVariants, GetVariantList(0))
{
    SetSelection(0);
}

void CGradientVariantCtrl::SetList(int list)
{
    if (list == m_list || list < 0 || list >= kGradientListCount)
        return;
    m_list = list;
    SetItems(GetVariantList(list));
    if (!IsValidIndex(GetItems(), GetSelection()))
        SetSelection(0);
}

void CGradientCtrl::Replace(CWindow placeholder)
{
    CreateEx(WS_EX_CLIENTEDGE, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, placeholder.GetRectInParent(),
             placeholder.GetParent(), placeholder.GetDlgCtrlID());
    ::DestroyWindow(placeholder);
}

void CGradientCtrl::SetItems(std::vector<GradientEntry> entries)
{
    m_entries = std::move(entries);
    Invalidate(false);
}

void CGradientCtrl::SetSelection(int cell)
{
    m_selection = cell;
    Invalidate(false);
}

// The cells are square, and their grid is centred.
CRect CGradientCtrl::GetCellRect(int cell) const
{
    constexpr int kMargin = 3;
    const CRect area = GetClientRect().Inflated(-kMargin, -kMargin);
    const int rows = (m_cellCount + m_columns - 1) / m_columns;
    const int side = std::min(area.Width() / m_columns, area.Height() / rows);
    const CSize toGrid((area.Width() - m_columns * side) / 2, (area.Height() - rows * side) / 2);
    return {area.TopLeft() + toGrid + CSize(cell % m_columns * side, cell / m_columns * side), CSize(side, side)};
}

void CGradientCtrl::OnPaint()
{
    CPaintDC window(*this);
    CMemDC dc(window, GetClientRect());
    for (int cell = 0; cell < CountOf(m_entries); ++cell)
        DrawCell(dc, cell);
}

void CGradientCtrl::DrawCell(CDC& dc, int cell) const
{
    constexpr int kGap = 2;
    constexpr COLORREF kPlainFrame = RGB(167, 166, 170);

    CObjectProps values = m_values;
    m_entries[cell].ApplyTo(values.gradient);
    const CRect rect = GetCellRect(cell).Inflated(-kGap, -kGap);
    PaintGradientRect(dc, rect, values);
    dc.FrameRect(rect, CBrush(cell == m_selection ? kSelectedGradientFrame : kPlainFrame));
}

void CGradientCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    for (int cell = 0; cell < CountOf(m_entries); ++cell)
    {
        if (GetCellRect(cell).PtInRect(point))
            SetSelection(cell);
    }
    GetParent().SendMessage(WM_COMMAND, GetDlgCtrlID(), GetSafeHwnd());
    CWnd::OnLButtonDown(flags, point);
}
