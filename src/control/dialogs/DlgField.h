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
    // The language and pattern that the Date and Time dialog last kept, for all documents of the process.
    DatePatternChoice GetDatePattern() const;
    const RecordFieldValues& GetRecordField() const { return m_recordField; }

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;

private:
    void OnCategoryChange();
    void OnNameChange();
    void OnOptions();
    void FillNames();
    void ShowDescription();

    CTavoWordDoc& m_doc;
    CListBox m_categories;
    CListBox m_names;
    FieldCategory m_category = FieldCategory::PageNumber;
    int m_nameIndex = 0;
    RecordFieldValues m_recordField;

    DECLARE_MESSAGE_MAP()
};
