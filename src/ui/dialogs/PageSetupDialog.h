#pragma once

#include "engine/EngineTypes.h"
#include "engine/pages/PageSetupValues.h"
#include "ui/dialogs/BaseDialog.h"

class CTavoWordDoc;

// What the Paper and the Columns dialog share: both start from the setup of the current page.
class CPageSetupDialog : public CBaseDialog
{
public:
    // After OK, in twips.
    const PageSetupValues& GetValues() const { return m_values; }
    PageSetupScope GetScope() const { return m_scope; }

protected:
    CPageSetupDialog(UINT templateId, CTavoWordDoc& doc, CWindow parent);

private:
    PageSetupValues m_values;
    PageSetupScope m_scope = PageSetupScope::AllPages;
};
