#pragma once

#include "drawing/ObjectProps.h"
#include "drawing/dialogs/DlgPageBase.h"
#include "drawing/dialogs/GradientCtrl.h"
#include "ui/controls/ColorButton.h"

// The page of the Fill dialog for gradients of one colour, of two, or of a preset spectrum.
class CDlgGradient : public CDlgPageBase
{
public:
    CDlgGradient();

    void LoadFromProps() override;
    void SaveToProps() override;

protected:
    bool OnInitDialog() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;
    void OnHScroll(UINT code, int position, CWindow bar) override;

private:
    // The mode is the id of its radio button.
    void SetMode(UINT mode);
    void Choose(GradientChoice choice);
    void ShowValues();
    void DrawPreset(const DRAWITEMSTRUCT& item) const;
    void OnMode(UINT mode);
    void OnPickerClicked();
    void OnPresetChanged();
    void OnColor(UINT id);

    CObjectProps m_values;
    CGradientTypeCtrl m_types;
    CGradientVariantCtrl m_variants;
    CListBox m_presets;
    CScrollBar m_shade;
    CColorButton m_firstColor;
    CColorButton m_secondColor;

    DECLARE_MESSAGE_MAP()
};
