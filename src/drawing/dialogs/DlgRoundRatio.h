#pragma once

#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/BaseDialog.h"

// Asks for the corner diameter of rounded rectangles, in percent of the shorter side.
class CDlgRoundRatio : public CBaseDialog
{
public:
    explicit CDlgRoundRatio(int ratio, CWindow parent = nullptr);

    int GetRatio() const { return m_ratio; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CUnitSpinEdit m_edit;
    int m_ratio;
};
