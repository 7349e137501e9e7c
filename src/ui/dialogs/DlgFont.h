#pragma once

#include "model/format/CharFormat.h"
#include "ui/dialogs/BaseDialog.h"

class CTavoWordDoc;

// Edits a character format. Its mask names the attributes that are known, and after OK those that are to be applied.
class CDlgFont : public CBaseDialog
{
public:
    CDlgFont(CTavoWordDoc& doc, const CMaskedCharFormat& format, CWindow parent);

    const CMaskedCharFormat& GetFormat() const { return m_format; }

private:
    CTavoWordDoc& m_doc;
    CMaskedCharFormat m_format;
};
