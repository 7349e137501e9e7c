#pragma once

#include "model/format/ParaFormat.h"
#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/BaseDialog.h"

// Edits a paragraph format whose lengths are points (see CParaFormat::FromTwips). Its mask names the attributes that
// are known, and after OK those that are to be applied.
class CDlgParagraph : public CBaseDialog
{
public:
    CDlgParagraph(const CMaskedParaFormat& format, CWindow parent);

    const CMaskedParaFormat& GetFormat() const { return m_format; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

    DECLARE_MESSAGE_MAP()

private:
    void FillControls();
    void Collect();
    void SetSpacingField(LineSpacingKind kind);
    void OnAlignment();
    void OnSpecial();
    void OnSpacingKind();
    void OnValueChanged(NMHDR& notification);
    void OnKoreanWords();
    void OnEnglishWords();
    void OnTabs();
    void RefreshPreview() const;

    CMaskedParaFormat m_format;
    CUnitSpinEdit m_first;
    CUnitSpinEdit m_wordSpacing;
    CUnitSpinEdit m_left;
    CUnitSpinEdit m_right;
    CUnitSpinEdit m_before;
    CUnitSpinEdit m_after;
    CUnitSpinEdit m_spacing;
    CComboBox m_spacingKind;
    CComboBox m_special;
    CComboBox m_alignment;
    bool m_initialized = false;
};
