#pragma once

#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/BaseDialog.h"

// Edits the four inner margins of cells, in whole millimetres.
class CCellMarginsDlg : public CBaseDialog
{
public:
    explicit CCellMarginsDlg(const CRect& margins, CWindow parent = nullptr);

    const CRect& GetMargins() const { return m_margins; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void OnMarginChanged(NMHDR& notification);
    std::array<CUnitSpinEdit*, 4> GetEdits() { return {&m_left, &m_top, &m_right, &m_bottom}; }

    CRect m_margins;
    CUnitSpinEdit m_left;
    CUnitSpinEdit m_top;
    CUnitSpinEdit m_right;
    CUnitSpinEdit m_bottom;
    bool m_followsEdits = false;

    DECLARE_MESSAGE_MAP()
};
