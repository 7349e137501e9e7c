#include "drawing/dialogs/DlgFillPage.h"

#include "drawing/ObjectProps.h"
#include "drawing/dialogs/LinePickers.h"
#include "framework/core/Flags.h"
#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "resources/ids/DrawingIds.h"
#include "ui/pickers/FillPopup.h"

namespace
{
// The labels of the two colours; empty for one that the fill does not have.
std::pair<CString, CString> GetColorLabels(FillType type)
{
    switch (type)
    {
    case FillType::Solid: return {LoadText(IDS_LABEL_COLOR), {}};
    case FillType::Pattern: return {LoadText(IDS_LABEL_PATTERN_COLOR), LoadText(IDS_LABEL_BACKGROUND_COLOR)};
    case FillType::Gradient: return {LoadText(IDS_LABEL_START_COLOR), LoadText(IDS_LABEL_END_COLOR)};
    default: return {};
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgFillPage, CDlgPageBase)
    ON_COMMAND_RANGE(IDC_FILL_TRANSPARENT, IDC_FILL_PATTERN, OnFillType)
    ON_BN_CLICKED(IDC_FILL_PATTERN_TYPE, OnPatternType)
    ON_BN_CLICKED(IDC_FILL_COLOR, OnColor)
    ON_BN_CLICKED(IDC_FILL_BACK_COLOR, OnBackColor)
END_MESSAGE_MAP()

CDlgFillPage::CDlgFillPage(FillChoices choices) : CDlgPageBase(IDD_FILL_PAGE), m_choices(choices) {}

bool CDlgFillPage::OnInitDialog()
{
    m_colorButton.SubclassDlgItem(IDC_FILL_COLOR, this);
    m_backColorButton.SubclassDlgItem(IDC_FILL_BACK_COLOR, this);
    m_patternButton.SubclassDlgItem(IDC_FILL_PATTERN_TYPE, this);
    ShowDlgItem(IDC_FILL_PATTERN, m_choices == FillChoices::All);
    return CDlgPageBase::OnInitDialog();
}

void CDlgFillPage::LoadFromProps()
{
    const CObjectProps& props = GetProps();
    const bool isGradient = props.fillType == FillType::Gradient;
    if (!isGradient)
        m_type = props.fillType;
    m_color = props.fillColor;
    m_backColor = isGradient && props.fillBackColor == kBlack ? kWhite : props.fillBackColor;
    m_pattern = props.pattern;
    ShowValues();
}

void CDlgFillPage::SaveToProps()
{
    CObjectProps& props = GetProps();
    props.fillType = m_type;
    props.fillColor = m_color;
    props.fillBackColor = m_backColor;
    props.pattern = m_pattern;
}

void CDlgFillPage::ShowValues()
{
    CheckRadioButton(IDC_FILL_TRANSPARENT, IDC_FILL_PATTERN, IDC_FILL_TRANSPARENT + ToNumber(m_type));
    ShowColor(m_colorButton, m_color);
    ShowColor(m_backColorButton, m_backColor);
    CFillPopup::PaintSample(m_patternButton.GetImage(), m_pattern, m_color);

    const auto [colorLabel, backLabel] = GetColorLabels(m_type);
    SetDlgItemText(IDC_FILL_COLOR_LABEL, colorLabel);
    SetDlgItemText(IDC_FILL_BACK_COLOR_LABEL, backLabel);
    m_colorButton.EnableWithImage(!colorLabel.IsEmpty());
    m_backColorButton.EnableWithImage(!backLabel.IsEmpty());
    m_patternButton.EnableWithImage(m_type == FillType::Pattern);
    GetDlgItem(IDC_FILL_PREVIEW).Invalidate(false);
}

void CDlgFillPage::OnFillType(UINT id)
{
    if (!IsDlgButtonChecked(id))
        return;
    m_type = static_cast<FillType>(id - IDC_FILL_TRANSPARENT);
    ShowValues();
}

void CDlgFillPage::OnPatternType()
{
    const std::optional<int> pattern = CFillPopup().TrackPopup(this, m_patternButton.GetPopupPoint());
    if (!pattern)
        return;
    m_pattern = *pattern;
    m_type = m_pattern == kNoFillPattern ? FillType::Solid : FillType::Pattern;
    if (m_type == FillType::Solid)
        GotoDlgCtrl(m_colorButton);
    ShowValues();
}

void CDlgFillPage::OnColor()
{
    m_color = PickColor(m_colorButton, CColorPopup::NoColor::Offered).value_or(m_color);
    ShowValues();
}

void CDlgFillPage::OnBackColor()
{
    m_backColor = PickColor(m_backColorButton, CColorPopup::NoColor::Offered).value_or(m_backColor);
    ShowValues();
}

void CDlgFillPage::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    if (id != IDC_FILL_PREVIEW)
    {
        CDlgPageBase::OnDrawItem(id, item);
        return;
    }
    CFillStyle fill;
    fill.SetColor(m_color);
    fill.SetBackColor(m_backColor);
    fill.SetPattern(m_pattern);
    fill.SetType(m_type);
    CMemDC dc(item.hDC, item.rcItem);
    fill.PaintRect(dc, item.rcItem);
}
