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
    void DoDataExchange(CDataExchange& exchange) override;
    bool OnInitDialog() override;

private:
    CTavoWordDoc& m_doc;
    RecordFieldValues m_values;
};
