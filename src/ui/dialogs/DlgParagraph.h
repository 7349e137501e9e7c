#pragma once

#include "model/format/ParaFormat.h"
#include "ui/dialogs/BaseDialog.h"

// Edits a paragraph format whose lengths are points (see CParaFormat::FromTwips). Its mask names the attributes that
// are known, and after OK those that are to be applied.
class CDlgParagraph : public CBaseDialog
{
public:
    CDlgParagraph(const CMaskedParaFormat& format, CWindow parent);

    const CMaskedParaFormat& GetFormat() const { return m_format; }

private:
    CMaskedParaFormat m_format;
};
