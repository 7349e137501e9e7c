#pragma once

#include "drawing/ObjectProps.h"
#include "drawing/dialogs/DlgPageBase.h"
#include "drawing/dialogs/LinePickers.h"

// The page of the Modify Frames sheet for line, arrowheads, fill and shadow.
class CDlgLineFillPage : public CDlgPageBase
{
public:
    CDlgLineFillPage();

    void LoadFromProps() override;
    void SaveToProps() override;

protected:
    bool OnInitDialog() override;

private:
    void ShowFillAndShadow();
    void OnLinePicker(UINT id);
    void OnFillColor();
    void OnPattern();
    void OnShadowColor();
    void OnShadowType();

    CObjectProps m_values;
    CLinePickers m_linePickers;
    CColorButton m_fillColor;
    CColorButton m_pattern;
    CColorButton m_shadowColor;
    CColorButton m_shadowType;

    DECLARE_MESSAGE_MAP()
};
