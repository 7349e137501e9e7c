#pragma once

#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/BaseDialog.h"

struct CFramePlacement;

// The largest size, margin or offset that the pages of the Modify Frames sheet take, in millimetres.
constexpr int kMaxPlacementLength = 500;

// A page with four margins in millimetres, which can be kept equal.
class CMarginsPageBase : public CBaseDialog
{
protected:
    CMarginsPageBase(UINT templateId, CRect& margins) : CBaseDialog(templateId), m_margins(margins) {}

    bool OnInitDialog() override;
    // Returns whether any margin has changed.
    bool StoreMargins();

private:
    CRect GetShownMargins() const;
    void OnMarginChanged(NMHDR& header);

    CRect& m_margins;
    CRect m_shownAtFirst;
    std::array<CUnitSpinEdit, 4> m_edits; // top, bottom, left, right
    bool m_isFilling = true;

    DECLARE_MESSAGE_MAP()
};

// The distances between the selected objects and the text around them.
class CDlgOuterMarginsPage : public CMarginsPageBase
{
public:
    explicit CDlgOuterMarginsPage(CFramePlacement& placement);

    void Apply();

private:
    CFramePlacement& m_placement;
};

// The inner margins and the vertical alignment of a text box.
class CObjectMarginPage : public CMarginsPageBase
{
public:
    explicit CObjectMarginPage(CFramePlacement& placement);

    void StoreValues();

protected:
    bool OnInitDialog() override;

private:
    CFramePlacement& m_placement;
    CComboBox m_alignment;
};
