#pragma once

#include "framework/window/Dialog.h"

class CObjectProps;

// Which fills the Fill dialog offers.
enum class FillChoices
{
    All,
    SolidAndPicture, // for tables and their cells
};

// Edits the fill of the caller's properties, which the caller applies after OK.
class CDlgFill : public CDialog
{
public:
    CDlgFill(CObjectProps& props, FillChoices choices, CWindow parent = nullptr);
    ~CDlgFill() override;

private:
    CObjectProps& m_props;
    FillChoices m_choices;
};
