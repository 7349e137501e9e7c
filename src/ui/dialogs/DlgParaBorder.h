#pragma once

#include "engine/format/ParaBorder.h"
#include "framework/gdi/GdiObject.h"
#include "ui/controls/ColorButton.h"
#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/BaseDialog.h"

// Edits the border, the fill and the shadow of paragraphs, with a preview. OK gives the whole block.
class CDlgParaBorder : public CBaseDialog
{
public:
    static constexpr int kSettingCount = 10;
    static constexpr int kMaxShadowTwips = 800;

    CDlgParaBorder(const ParaBorder& border, CWindow parent);
    ~CDlgParaBorder() override;

    const ParaBorder& GetBorder() const { return m_border; }
    // The sides that each setting button stands for, in the order of the buttons.
    static Flags<BorderSide> GetSettingSides(int index);

protected:
    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    void PaintButtons();
    void EnableLineButtons();
    void OnLineType();
    void OnLineWidth();
    void OnBorderColor();
    void OnFillColor();
    void OnPattern();
    void OnShadeColor();
    LRESULT OnShadeSizeCommitted();
    void DrawPreview(CDC& dc, const CRect& item) const;

    CUnitSpinEdit m_shadeSize;
    CColorButton m_shadeColor;
    CColorButton m_fillColor;
    CColorButton m_lineWidth;
    CColorButton m_lineType;
    CColorButton m_borderColor;
    CColorButton m_pattern;
    ParaBorder m_border;
    bool m_initialized = false;
    std::array<CBitmap, kSettingCount> m_settingImages;

    DECLARE_MESSAGE_MAP()
};
