#include "drawing/dialogs/MarginPages.h"

#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "model/frame/FramePlacement.h"
#include "resources/ids/DrawingIds.h"

namespace
{
// In the order of the edits.
constexpr std::array kSides = {&RECT::top, &RECT::bottom, &RECT::left, &RECT::right};
} // namespace

BEGIN_MESSAGE_MAP(CMarginsPageBase, CBaseDialog)
    ON_NOTIFY_RANGE(NM_RETURN, IDC_OBJECT_MARGIN_TOP, IDC_OBJECT_MARGIN_RIGHT, OnMarginChanged)
END_MESSAGE_MAP()

bool CMarginsPageBase::OnInitDialog()
{
    for (int side = 0; side < CountOf(kSides); ++side)
    {
        m_edits[side].SubclassDlgItem(IDC_OBJECT_MARGIN_TOP + side, this);
        m_edits[side].SetRange(0, kMaxPlacementLength);
        m_edits[side].SetValue(m_margins.*kSides[side]);
    }
    const auto equalsTop = [this](LONG RECT::*side) { return m_margins.*side == m_margins.top; };
    CheckDlgButton(IDC_OBJECT_MARGINS_EQUAL, std::ranges::all_of(kSides, equalsTop));
    m_shownAtFirst = GetShownMargins();
    m_isFilling = false;
    return CBaseDialog::OnInitDialog();
}

CRect CMarginsPageBase::GetShownMargins() const
{
    CRect shown;
    for (size_t side = 0; side < kSides.size(); ++side)
        shown.*kSides[side] = static_cast<int>(m_edits[side].GetValue());
    return shown;
}

// Each side is compared with what its edit showed at first, not with the stored margin: an edit holds 0 to 500, and a
// wider margin read from a file would otherwise be cut to 500 by an OK that never touched it.
bool CMarginsPageBase::StoreMargins()
{
    const CRect shown = GetShownMargins();
    bool changed = false;
    for (LONG RECT::*side : kSides)
    {
        if (shown.*side != m_shownAtFirst.*side)
        {
            m_margins.*side = shown.*side;
            changed = true;
        }
    }
    return changed;
}

void CMarginsPageBase::OnMarginChanged(NMHDR& header)
{
    if (m_isFilling || !IsDlgButtonChecked(IDC_OBJECT_MARGINS_EQUAL))
        return;
    const CScopedValue filling(m_isFilling, true);
    const CUnitSpinEdit& changed = m_edits[header.idFrom - IDC_OBJECT_MARGIN_TOP];
    for (CUnitSpinEdit& edit : m_edits)
    {
        if (&edit != &changed)
            edit.SetValue(changed.GetValue()); // which drops a fraction: the copies are whole numbers
    }
}

CDlgOuterMarginsPage::CDlgOuterMarginsPage(CFramePlacement& placement)
    : CMarginsPageBase(IDD_OUTER_MARGINS_PAGE, placement.wrapMargins), m_placement(placement)
{
}

void CDlgOuterMarginsPage::Apply()
{
    if (StoreMargins())
        m_placement.changes.Set(PlacementChange::WrapMargins);
}

CObjectMarginPage::CObjectMarginPage(CFramePlacement& placement)
    : CMarginsPageBase(IDD_OBJECT_MARGIN_PAGE, placement.textMargins), m_placement(placement)
{
}

bool CObjectMarginPage::OnInitDialog()
{
    m_alignment.SubclassDlgItem(IDC_OBJECT_VERTICAL_ALIGN, this);
    for (const UINT name : {IDS_VERTICAL_ALIGN_TOP, IDS_VERTICAL_ALIGN_CENTER, IDS_VERTICAL_ALIGN_BOTTOM})
        m_alignment.AddString(LoadText(name));
    m_alignment.SetCurSel(ToNumber(m_placement.verticalAlign));
    return CMarginsPageBase::OnInitDialog();
}

void CObjectMarginPage::StoreValues()
{
    if (StoreMargins())
        m_placement.changes.Set(PlacementChange::TextMargins);
    const int chosen = m_alignment.GetCurSel();
    if (chosen != CB_ERR && chosen != ToNumber(m_placement.verticalAlign))
    {
        m_placement.verticalAlign = static_cast<VerticalAlign>(chosen);
        m_placement.changes.Set(PlacementChange::VerticalAlign);
    }
}
