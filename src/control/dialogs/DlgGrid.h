#pragma once

#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/BaseDialog.h"

struct GridSettings
{
    bool display = false;
    bool snap = false;
    int spacing = 0; // millimetres
};

class CDlgGrid : public CBaseDialog
{
public:
    CDlgGrid(const GridSettings& settings, CWindow parent);

    const GridSettings& GetSettings() const { return m_settings; }

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    GridSettings m_settings;
    CUnitSpinEdit m_spacing;
};
