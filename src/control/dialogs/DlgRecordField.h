#pragma once

#include "framework/window/Dialog.h"

class CTavoWordDoc;

struct RecordFieldValues
{
    CString name;
    CString initialText;
    bool protect = false;
    bool showBackground = true;
};

// The name and the options of an input field.
class CDlgRecordField : public CDialog
{
public:
    CDlgRecordField(CTavoWordDoc& doc, RecordFieldValues values, CWindow parent);

    const RecordFieldValues& GetValues() const { return m_values; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CTavoWordDoc& m_doc;
    RecordFieldValues m_values;
};

// The names that the control's record-field names file offers, one a line; none when it cannot be read.
std::vector<CString> ReadRecordFieldNames(CTavoWordDoc& doc);
