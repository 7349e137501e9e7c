#pragma once

#include "framework/window/PropertySheet.h"
#include "model/page/NoteSettings.h"
#include "ui/controls/UnitSpinEdit.h"

class CTavoWordDoc;

// The numbering and the separator of the footnotes or of the endnotes. Lengths are shown in whole millimetres.
class CDlgNoteOptPage : public CPropertyPage
{
public:
    CDlgNoteOptPage(UINT templateId, const CNoteOptions& options);

    // After OK: the options in twips.
    const CNoteOptions& GetOptions() const { return m_options; }
    bool IsSeparatorChanged() const { return m_separatorChanged; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnKillActive() override;

private:
    void ReadLengths();
    void UpdateLineControls();
    void OnLineAttribute();

    std::array<CUnitSpinEdit, 3> m_edits; // from the body, from the line, length
    CComboBox m_format;
    CNoteOptions m_options;
    int m_superscript;
    int m_position;
    bool m_separatorChanged = false;

    DECLARE_MESSAGE_MAP()
};

class CDlgFootnoteOpt : public CDlgNoteOptPage
{
public:
    explicit CDlgFootnoteOpt(const CNoteOptions& options);
};

class CDlgEndnoteOpt : public CDlgNoteOptPage
{
public:
    explicit CDlgEndnoteOpt(const CNoteOptions& options);
};

// The footnote and endnote options of a document.
class CDlgNoteSheet : public CPropertySheet
{
public:
    CDlgNoteSheet(const CNoteSettings& settings, CWindow parent);

    CDlgFootnoteOpt& GetFootnotePage() { return m_footnotes; }
    CDlgEndnoteOpt& GetEndnotePage() { return m_endnotes; }

private:
    CDlgFootnoteOpt m_footnotes;
    CDlgEndnoteOpt m_endnotes;
};

// What the Footnote Style command changed of one kind of notes.
struct NoteOptionChanges
{
    bool layout = false;    // the distances or the separator's width or presence
    bool numbering = false; // the texts, the format, the position, the start or superscript
};
NoteOptionChanges CompareNoteOptions(const CNoteOptions& before, const CNoteOptions& after);

// The Footnote Style command: runs the sheet, stores the options and lays out again what they changed.
void EditNoteOptions(CTavoWordDoc& document, CWindow parent);
