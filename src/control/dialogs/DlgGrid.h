#pragma once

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

private:
    GridSettings m_settings;
};
