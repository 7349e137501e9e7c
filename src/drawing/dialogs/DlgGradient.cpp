#include "drawing/dialogs/DlgGradient.h"

#include "drawing/dialogs/LinePickers.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "resources/ids/DrawingIds.h"

namespace
{
constexpr int kPresetHeight = 18; // pixels

// The dark-light bar runs from black through the colour itself to white.
constexpr int kLightest = 511;
constexpr int kFirstLightened = 256;
constexpr int kShadeThumb = 32;

int ShadeToPosition(uint16_t shade)
{
    return shade & kShadeDarken ? HIBYTE(shade) : kLightest - HIBYTE(shade);
}

uint16_t PositionToShade(int position)
{
    return position < kFirstLightened ? MAKEWORD(kShadeDarken, position)
                                      : MAKEWORD(kShadeLighten, kLightest - position);
}

int GetScrolledPosition(UINT code, int position, int thumb)
{
    constexpr int kLine = 16;
    constexpr int kPage = 64;
    switch (code)
    {
    case SB_LINELEFT: return position - kLine;
    case SB_LINERIGHT: return position + kLine;
    case SB_PAGELEFT: return position - kPage;
    case SB_PAGERIGHT: return position + kPage;
    case SB_LEFT: return 0;
    case SB_RIGHT: return kLightest;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return thumb;
    default: return position;
    }
}

// Gives values that held no gradient colours and a shade that show one.
void MakeGradientVisible(CObjectProps& values)
{
    if (values.fillColor == kNoColor)
        values.fillColor = kWhite;
    if (values.fillBackColor == kNoColor)
        values.fillBackColor = kWhite;
    if (values.fillColor == kWhite && values.fillBackColor == kWhite)
        values.fillBackColor = kBlack;
    if (!(values.gradient.shade & (kShadeDarken | kShadeLighten)))
        values.gradient.shade = PositionToShade(values.fillColor != kBlack ? kFirstLightened / 2 : kLightest);
}

UINT GetMode(const CObjectProps& values)
{
    if (values.gradient.gradientType == GradientType::None)
        return IDC_GRADIENT_ONE_COLOR;
    if (values.usesPreset)
        return IDC_GRADIENT_SPECTRUM;
    return values.gradient.gradientOptions & kGradientOneColor ? IDC_GRADIENT_ONE_COLOR : IDC_GRADIENT_TWO_COLORS;
}
} // namespace

// The page sets no cursor of its own and leaves the set-cursor message to the dialog's default: answering it with
// nothing set would keep over the page whatever cursor the pointer brought from a control, such as an I-beam.
BEGIN_MESSAGE_MAP(CDlgGradient, CDlgPageBase)
    ON_COMMAND_RANGE(IDC_GRADIENT_ONE_COLOR, IDC_GRADIENT_SPECTRUM, OnMode)
    ON_COMMAND_RANGE(IDC_GRADIENT_TYPES, IDC_GRADIENT_VARIANTS, OnPickerClicked)
    ON_COMMAND_RANGE(IDC_GRADIENT_COLOR1, IDC_GRADIENT_COLOR2, OnColor)
    ON_LBN_SELCHANGE(IDC_GRADIENT_PRESETS, OnPresetChanged)
END_MESSAGE_MAP()

CDlgGradient::CDlgGradient() : CDlgPageBase(IDD_GRADIENT_PAGE), m_types(m_values), m_variants(m_values) {}

bool CDlgGradient::OnInitDialog()
{
    m_firstColor.SubclassDlgItem(IDC_GRADIENT_COLOR1, this);
    m_secondColor.SubclassDlgItem(IDC_GRADIENT_COLOR2, this);
    m_shade.SubclassDlgItem(IDC_GRADIENT_SHADE, this);
    m_shade.SetScrollInfo(
        {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, kLightest + kShadeThumb - 1, kShadeThumb, 0, 0});

    m_presets.SubclassDlgItem(IDC_GRADIENT_PRESETS, this);
    m_presets.SetItemHeight(0, kPresetHeight);
    for (int preset = 0; preset < kGradientPresetCount; ++preset)
        m_presets.SendMessage(LB_ADDSTRING, 0, preset);

    m_types.Replace(GetDlgItem(IDC_GRADIENT_TYPES));
    m_variants.Replace(GetDlgItem(IDC_GRADIENT_VARIANTS));
    return CDlgPageBase::OnInitDialog();
}

void CDlgGradient::LoadFromProps()
{
    m_values = GetProps();
    if (m_values.fillType == FillType::Gradient)
        m_values.gradient = CompleteGradient(m_values.gradient, m_values.gradientId);
    MakeGradientVisible(m_values);
    const UINT mode = GetMode(m_values);
    if (const std::optional<GradientChoice> found = CGradientVariantCtrl::FindVariant(m_values.gradient))
        Choose(*found);
    else
    {
        // A gradient that no variant draws, such as one read from another program's file or a preset of the fill
        // pop-up, stays as it is until a variant is picked: the page is also left on its way to another tab.
        m_types.SetSelection(CGradientCtrl::kNoCell);
        m_variants.SetList(0);
        m_variants.SetSelection(CGradientCtrl::kNoCell);
    }
    SetMode(mode);
}

void CDlgGradient::SaveToProps()
{
    m_values.fillType = FillType::Gradient;
    m_values.gradientId = FindGradientId(m_values.gradient);
    GetProps() = m_values;
}

void CDlgGradient::SetMode(UINT mode)
{
    const bool isOneColor = mode == IDC_GRADIENT_ONE_COLOR;
    uint32_t& options = m_values.gradient.gradientOptions;
    options = isOneColor ? options | kGradientOneColor : options & ~kGradientOneColor;
    m_values.usesPreset = mode == IDC_GRADIENT_SPECTRUM;
    // The preset list is seen only in spectrum mode, and is then set to the preset in use.
    if (m_values.usesPreset)
    {
        if (m_values.presetIndex < 0 || m_values.presetIndex >= kGradientPresetCount)
            m_values.presetIndex = 0;
        m_presets.SetCurSel(m_values.presetIndex);
    }

    CheckRadioButton(IDC_GRADIENT_ONE_COLOR, IDC_GRADIENT_SPECTRUM, mode);
    for (const int id : {IDC_GRADIENT_COLOR1_LABEL, IDC_GRADIENT_COLOR1})
        ShowDlgItem(id, !m_values.usesPreset);
    for (const int id : {IDC_GRADIENT_COLOR2_LABEL, IDC_GRADIENT_COLOR2})
        ShowDlgItem(id, mode == IDC_GRADIENT_TWO_COLORS);
    for (const int id : {IDC_GRADIENT_SHADE, IDC_GRADIENT_DARK_LABEL, IDC_GRADIENT_LIGHT_LABEL})
        ShowDlgItem(id, isOneColor);
    m_presets.SetVisible(m_values.usesPreset);
    ShowValues();
}

void CDlgGradient::Choose(GradientChoice choice)
{
    m_types.SetSelection(choice.list);
    m_variants.SetList(choice.list);
    m_variants.SelectVariant(choice.variant);
    m_variants.GetSelectedVariant().ApplyTo(m_values.gradient);
}

void CDlgGradient::ShowValues()
{
    ShowColor(m_firstColor, m_values.fillColor);
    ShowColor(m_secondColor, m_values.fillBackColor);
    m_shade.SetScrollPos(ShadeToPosition(m_values.gradient.shade));
    for (const int id : {IDC_GRADIENT_TYPES, IDC_GRADIENT_VARIANTS, IDC_GRADIENT_PREVIEW})
        GetDlgItem(id).Invalidate(false);
}

void CDlgGradient::OnMode(UINT mode)
{
    if (IsDlgButtonChecked(mode))
        SetMode(mode);
}

void CDlgGradient::OnPickerClicked()
{
    Choose({m_types.GetSelection(), m_variants.GetSelection()});
    ShowValues();
}

void CDlgGradient::OnPresetChanged()
{
    m_values.presetIndex = std::max(m_presets.GetCurSel(), 0);
    ShowValues();
}

void CDlgGradient::OnColor(UINT id)
{
    const bool isFirst = id == IDC_GRADIENT_COLOR1;
    COLORREF& color = isFirst ? m_values.fillColor : m_values.fillBackColor;
    color = PickColor(isFirst ? m_firstColor : m_secondColor, CColorPopup::NoColor::Refused).value_or(color);
    ShowValues();
}

void CDlgGradient::OnHScroll(UINT code, int position, CWindow /*bar*/)
{
    uint16_t& shade = m_values.gradient.shade;
    shade = PositionToShade(std::clamp(GetScrolledPosition(code, ShadeToPosition(shade), position), 0, kLightest));
    ShowValues();
}

void CDlgGradient::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id == IDC_GRADIENT_PRESETS)
    {
        DrawPreset(item);
    }
    else if (id == IDC_GRADIENT_PREVIEW)
    {
        CMemDC dc(item.hDC, item.rcItem);
        PaintGradientRect(dc, item.rcItem, m_values);
    }
    else
    {
        CDlgPageBase::OnDrawItem(id, item);
    }
}

void CDlgGradient::DrawPreset(const DRAWITEMSTRUCT& item) const
{
    constexpr int kLeftToRight = 90;
    CObjectProps values = m_values;
    values.gradient = {.gradientType = GradientType::Linear, .angle = kLeftToRight};
    values.presetIndex = static_cast<int>(item.itemID);
    values.usesPreset = true;

    const bool isSelected = item.itemState & ODS_SELECTED;
    const int frame = isSelected ? 2 : 1;
    CMemDC dc(item.hDC, item.rcItem, isSelected ? kSelectedGradientFrame : kWhite);
    PaintGradientRect(dc, CRect(item.rcItem).Inflated(-frame, -frame), values);
}
