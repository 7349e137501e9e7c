#include "drawing/dialogs/DlgLineFillPage.h"

#include "framework/core/Flags.h"
#include "resources/ids/DrawingIds.h"
#include "ui/pickers/BitmapMenu.h"
#include "ui/pickers/FillPopup.h"

namespace
{
constexpr BitmapGrid kShadowGrid{IDB_SHADOW_DIRECTIONS, 1, 5};
} // namespace

BEGIN_MESSAGE_MAP(CDlgLineFillPage, CDlgPageBase)
    ON_COMMAND_RANGE(IDC_LINE_START_ARROW, IDC_LINE_COLOR, OnLinePicker)
    ON_BN_CLICKED(IDC_OBJECT_FILL_COLOR, OnFillColor)
    ON_BN_CLICKED(IDC_OBJECT_PATTERN, OnPattern)
    ON_BN_CLICKED(IDC_OBJECT_SHADOW_COLOR, OnShadowColor)
    ON_BN_CLICKED(IDC_OBJECT_SHADOW_TYPE, OnShadowType)
END_MESSAGE_MAP()

CDlgLineFillPage::CDlgLineFillPage() : CDlgPageBase(IDD_LINE_FILL_PAGE) {}

bool CDlgLineFillPage::OnInitDialog()
{
    m_linePickers.Attach(this);
    m_fillColor.SubclassDlgItem(IDC_OBJECT_FILL_COLOR, this);
    m_pattern.SubclassDlgItem(IDC_OBJECT_PATTERN, this);
    m_shadowColor.SubclassDlgItem(IDC_OBJECT_SHADOW_COLOR, this);
    m_shadowType.SubclassDlgItem(IDC_OBJECT_SHADOW_TYPE, this);
    LoadFromProps();
    return CDlgPageBase::OnInitDialog();
}

void CDlgLineFillPage::LoadFromProps()
{
    m_values = GetProps();
    m_linePickers.Show(m_values);
    ShowFillAndShadow();
    for (CColorButton* button : {&m_fillColor, &m_pattern, &m_shadowColor, &m_shadowType})
        button->EnableWithImage(!m_values.isLineObject);
}

// What the object cannot take is disabled, and so is still as it was loaded.
void CDlgLineFillPage::SaveToProps()
{
    GetProps() = m_values;
}

void CDlgLineFillPage::ShowFillAndShadow()
{
    ShowColor(m_fillColor, m_values.fillType == FillType::None ? kNoColor : m_values.fillColor);
    CFillPopup::PaintSample(m_pattern.GetImage(), m_values);
    m_pattern.Invalidate(false);
    ShowColor(m_shadowColor, m_values.shadowColor);
    ShowGridCell(m_shadowType, kShadowGrid, ToNumber(m_values.shadowDirection));
}

void CDlgLineFillPage::OnLinePicker(UINT id)
{
    m_linePickers.Pick(id, m_values);
}

void CDlgLineFillPage::OnFillColor()
{
    const std::optional<COLORREF> color = PickColor(m_fillColor, CColorPopup::NoColor::Offered);
    if (!color)
        return;
    m_values.fillColor = *color;
    if (m_values.fillType == FillType::None)
        m_values.fillType = FillType::Solid;
    ShowFillAndShadow();
}

void CDlgLineFillPage::OnPattern()
{
    CFillPopup popup(&m_values);
    const std::optional<int> pattern = popup.TrackPopup(this, m_pattern.GetPopupPoint());
    if (!pattern)
        return;
    if (!popup.UsedFillDialog())
    {
        m_values.fillType = *pattern == kNoFillPattern ? FillType::Solid : FillType::Pattern;
        if (m_values.fillBackColor == kNoColor || *pattern > 0)
            m_values.fillBackColor = kWhite;
    }
    ShowFillAndShadow();
}

void CDlgLineFillPage::OnShadowColor()
{
    m_values.shadowColor = PickColor(m_shadowColor, CColorPopup::NoColor::Offered).value_or(m_values.shadowColor);
    ShowFillAndShadow();
}

void CDlgLineFillPage::OnShadowType()
{
    if (const std::optional<int> cell = m_shadowType.PickFromGrid(kShadowGrid))
        m_values.shadowDirection = static_cast<ShadowDirection>(*cell);
    ShowFillAndShadow();
}
