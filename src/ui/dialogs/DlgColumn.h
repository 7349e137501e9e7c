#pragma once

#include "framework/gdi/GdiObject.h"
#include "framework/window/Controls.h"
#include "ui/controls/ColorButton.h"
#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/PageSetupDialog.h"

// The number, widths and order of the text columns, and the line between them.
class CDlgColumn : public CPageSetupDialog
{
public:
    CDlgColumn(CTavoWordDoc& doc, CWindow parent);

    static constexpr int kMostColumns = 14;
    static constexpr int kVisibleColumns = 3;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnVScroll(UINT code, int position, CWindow bar) override;

    DECLARE_MESSAGE_MAP()

private:
    void Refresh(int editedId = 0);
    void OnCount();
    void OnPreset(int preset);
    void OnValueChanged(NMHDR& notification);
    void OnEqual();
    void OnOrder(ColumnDirection order);
    void OnLineType();
    void OnLineWidth();
    void OnLineColor();
    void LayOutEqual(int count);
    void JoinThirds(CColumnSet& set, bool wideRight) const;
    void CheckMatchingPreset(int count);
    void CheckPreset(int preset);
    void PaintLineButtons();
    int GetTextWidth() const;

    CUnitSpinEdit m_widths[kVisibleColumns];
    CUnitSpinEdit m_gaps[kVisibleColumns];
    CColorButton m_lineType;
    CColorButton m_lineWidth;
    CColorButton m_lineColor;
    CComboBox m_applyTo;
    CBitmap m_presetPictures[5];
    int m_count = 1;
    int m_scroll = 0;
    int m_scrolledCount = 0; // a new count shows its first columns
    bool m_initialized = false;
    bool m_refreshing = false;
    bool m_applyingPreset = false;
};
