#pragma once

#include "framework/window/Controls.h"
#include "framework/window/Dialog.h"
#include "model/format/StyleSheet.h"

class CTavoWordDoc;

// Lists the document's styles, describes the selected one and lets the user make, change, delete and apply styles.
// The lists carry each style's id, so that the ids after a deletion still name the right style.
class CDlgStyle : public CDialog
{
public:
    CDlgStyle(CTavoWordDoc& document, int initialStyleId, CWindow parent);

    // After IDOK ("Apply"): the style to apply; 0 for none.
    int GetSelectedId() const { return m_selectedId; }
    // Whether the style sheet was changed, so that the style box is to be filled again.
    bool HasChanged() const { return m_changed; }

    // What the description shows of a style, one text for each label from "Font:" to "After:".
    static std::vector<CString> Describe(const CTavoWordDoc& document, const CStyle& style);

protected:
    bool OnInitDialog() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT& item) override;

private:
    void FillList();
    void SelectId(int id);
    void ShowSelected();
    void OnSelectionChange();
    void OnNew();
    void OnModify();
    void OnDelete();

    int m_selectedId;
    bool m_changed = false;
    CTavoWordDoc& m_document;
    CStyleSheet& m_sheet;
    CStyle m_working;
    CListBox m_list;

    DECLARE_MESSAGE_MAP()
};

// Edits the name, the kind, the based-on and the following style and the formats of one style.
class CDlgModifyStyle : public CDialog
{
public:
    enum class Mode
    {
        New,
        Modify,
    };

    CDlgModifyStyle(CTavoWordDoc& document, CStyle& style, Mode mode, CWindow parent);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillStyleCombo(CComboBox& combo, int selectedId, bool withOwnStyle) const;
    static int GetSelectedId(const CComboBox& combo);
    void OnTypeChange();
    void OnParagraph();
    void OnFont();

    CComboBox m_next;
    CComboBox m_basedOn;
    CComboBox m_type;
    Mode m_mode;
    CStyle& m_style;
    CStyleSheet& m_sheet;
    CTavoWordDoc& m_document;

    DECLARE_MESSAGE_MAP()
};
