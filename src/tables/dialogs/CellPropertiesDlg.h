#pragma once

#include "framework/window/Dialog.h"
#include "tables/dialogs/CellPropsEdit.h"
#include "ui/controls/ColorButton.h"

// Edits the caller's cell properties in place; the caller applies them after OK and discards them otherwise.
class CCellPropertiesDlg : public CDialog
{
public:
    explicit CCellPropertiesDlg(CCellProps& props, CWindow parent = nullptr);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    void OnPreset(UINT id);
    void OnToggle(UINT id);
    void OnLineType();
    void OnLineColor();
    void OnLineWidth();
    void OnFillColor();
    void OnFillPattern();
    void OnMargins();

    void SetButtonPicture(int id, UINT bitmapId);
    void ShowChoices();

    CCellPropsEdit m_edit;
    CColorButton m_lineType;
    CColorButton m_lineColor;
    CColorButton m_lineWidth;
    CColorButton m_fillColor;
    CColorButton m_fillPattern;
    std::vector<CBitmap> m_pictures;

    DECLARE_MESSAGE_MAP()
};
