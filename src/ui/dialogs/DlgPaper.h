#pragma once

#include "framework/window/Controls.h"
#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/PageSetupDialog.h"

// Paper size, orientation, binding and margins.
class CDlgPaper : public CPageSetupDialog
{
public:
    CDlgPaper(CTavoWordDoc& doc, CWindow parent);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

    DECLARE_MESSAGE_MAP()

private:
    void OnPaperKind();
    void OnOrientation();
    void OnBinding();
    void OnValueChanged(NMHDR& notification);
    void Collect();
    // The field whose value leaves the text no room, or 0.
    int FindOverflowingMargin() const;
    void RefreshPreview() const;

    CComboBox m_applyTo;
    CComboBox m_kind;
    CUnitSpinEdit m_width;
    CUnitSpinEdit m_height;
    CUnitSpinEdit m_top;
    CUnitSpinEdit m_bottom;
    CUnitSpinEdit m_left;
    CUnitSpinEdit m_right;
    CUnitSpinEdit m_gutter;
    bool m_initialized = false;
};
