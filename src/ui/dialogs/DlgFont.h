#pragma once

#include "model/format/CharFormat.h"
#include "ui/controls/ColorButton.h"
#include "ui/controls/UnitSpinEdit.h"
#include "ui/dialogs/BaseDialog.h"

class CTavoWordDoc;

// Edits a character format. Its mask names the attributes that are known, and after OK those that are to be applied.
class CDlgFont : public CBaseDialog
{
public:
    CDlgFont(CTavoWordDoc& doc, const CMaskedCharFormat& format, CWindow parent);

    const CMaskedCharFormat& GetFormat() const { return m_format; }
    // For formats without spacing, such as page numbers: Expand and Char. spacing are disabled.
    void DisableSpacing() { m_noSpacing = true; }

    static constexpr int kLargestSize = 1638; // points; a size is held in twentieths of a point

    // Draws a character format as this dialog's preview shows it, into an owner-drawn item of another dialog.
    static void DrawPreview(CTavoWordDoc& doc, const CCharFormat& format, const DRAWITEMSTRUCT& item);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    void FillControls();
    void Collect();
    void RefreshPreview() const;
    void OnFace();
    void OnLatinFace();
    void OnSizeChosen();
    void OnSizeEdited();
    void OnSizeLeft();
    void OnExpandChosen();
    void OnExpandEdited();
    void OnExpandLeft();
    void OnSpacingChanged(NMHDR& notification);
    void OnTextColor();
    void OnBackColor();
    // The check boxes never return to the third state, and the two scripts exclude each other.
    void OnCheckBox(int id);
    void SetSize(int points);
    void SetWidth(int percent);
    void PaintPreview(const DRAWITEMSTRUCT& item);
    void DrawSample(CDC& dc, const CRect& box);

    CTavoWordDoc& m_doc;
    CMaskedCharFormat m_format;
    CUnitSpinEdit m_spacing;
    CColorButton m_textColor;
    CColorButton m_backColor;
    CComboBox m_face;
    CComboBox m_latinFace;
    CComboBox m_size;
    CComboBox m_expand;
    bool m_noSpacing = false;
    bool m_initialized = false;
    // Typed texts are taken only when the user typed them, so that a field left empty changes nothing.
    bool m_sizeEdited = false;
    bool m_expandEdited = false;
};
