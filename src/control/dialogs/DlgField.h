#pragma once

#include "control/dialogs/DlgRecordField.h"
#include "framework/window/Controls.h"
#include "model/format/CharFormat.h"

enum class FieldCategory
{
    PageNumber,
    DateTime,
    Record,
};

// The pattern that the user last chose for dates, as an index into GetDatePatterns.
struct DatePatternChoice
{
    DateClass language = DateClass::Korean;
    int pattern = 0;
};

// Asks which field to insert.
class CDlgField : public CDialog
{
public:
    // The names of FieldCategory::DateTime.
    static constexpr int kCurrentDateName = 0;
    static constexpr int kAutomaticDateName = 1;

    CDlgField(CTavoWordDoc& doc, CWindow parent);

    FieldCategory GetCategory() const { return m_category; }
    int GetNameIndex() const { return m_nameIndex; }
    DatePatternChoice GetDatePattern() const;
    const RecordFieldValues& GetRecordField() const { return m_recordField; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnCategoryChange();
    void OnNameChange();
    void OnOptions();
    void ReadControls();
    void ShowDescription();

    CTavoWordDoc& m_doc;
    FieldCategory m_category = FieldCategory::PageNumber;
    int m_nameIndex = 0;
    RecordFieldValues m_recordField;
    CListBox m_categories;
    CListBox m_names;
};
