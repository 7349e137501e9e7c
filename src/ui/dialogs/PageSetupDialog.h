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

    // The two sets as the dialogs name them: A is the set of every page without bookbinding (the right or lower page
    // with it), B the left or upper page.
    CColumnSet& GetSetA() { return m_values.otherColumns; }
    CColumnSet& GetSetB() { return m_values.matchingColumns; }
    // Where the gutter stands while the dialog runs: inside the margin of set A that holds it, as the page keeps it,
    // or taken out of that margin for a dialog that shows it in a field of its own and adds it back on OK.
    enum class GutterShown
    {
        InMargin,
        Apart,
    };
    // Reads the current page's setup, in millimetres.
    void LoadInMillimetres(GutterShown gutterShown);
    void StoreInTwips();
    void DrawPreview(DRAWITEMSTRUCT& item);

    CTavoWordDoc& m_doc;
    PageSetupValues m_values;
    PageSetupScope m_scope = PageSetupScope::AllPages;
};
