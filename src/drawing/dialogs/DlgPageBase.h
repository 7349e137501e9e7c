#pragma once

#include "ui/dialogs/BaseDialog.h"

class CObjectProps;

// A page of a sheet that edits an object's properties. The values belong to the sheet's caller.
class CDlgPageBase : public CBaseDialog
{
public:
    using CBaseDialog::CBaseDialog;

    // Before the page is created.
    void SetProps(CObjectProps& props) { m_props = &props; }
    // When the page is shown; and when it is left, or the sheet closes with OK.
    virtual void LoadFromProps() = 0;
    virtual void SaveToProps() = 0;

protected:
    CObjectProps& GetProps() const { return *m_props; }

private:
    CObjectProps* m_props = nullptr;
};
