#pragma once

#include "drawing/dialogs/DlgFill.h"
#include "drawing/dialogs/DlgPageBase.h"
#include "drawing/style/FillStyle.h"
#include "ui/controls/ColorButton.h"

// The page of the Fill dialog for no fill, a solid fill or a pattern.
class CDlgFillPage : public CDlgPageBase
{
public:
    explicit CDlgFillPage(FillChoices choices);

    void LoadFromProps() override;
    void SaveToProps() override;

protected:
    bool OnInitDialog() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    void ShowValues();
    void OnFillType(UINT id);
    void OnPatternType();
    void OnColor();
    void OnBackColor();

    FillChoices m_choices;
    FillType m_type = FillType::None;
    COLORREF m_color = kNoColor;
    COLORREF m_backColor = kNoColor;
    int m_pattern = kNoFillPattern;
    CColorButton m_colorButton;
    CColorButton m_backColorButton;
    CColorButton m_patternButton;

    DECLARE_MESSAGE_MAP()
};
