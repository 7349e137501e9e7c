#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/pages/PageSetupValues.h"
#include "model/page/PageSetup.h"

namespace
{
constexpr int kLastStandardPaper = static_cast<int>(PaperKind::Crown);
} // namespace

void CTavoView::ApplyPaperType(int paperType)
{
    if (paperType < 0 || paperType > kLastStandardPaper)
        return;
    PageSetupValues values = m_pEngine->GetPageSetup();
    const auto kind = static_cast<PaperKind>(paperType);
    CSize size = GetPaperSize(kind);
    // Landscape puts the longer side across; in portrait the paper stands as the table gives it.
    if (values.setup.orientation == PaperOrientation::Landscape && size.cx < size.cy)
        size = CSize(size.cy, size.cx);
    // A paper too small for the margins would leave the text a negative area: it is refused, as the Paper dialog
    // refuses it.
    const auto leavesRoom = [size](const CColumnSet& set) {
        return set.leftMargin + set.rightMargin < size.cx && set.topMargin + set.bottomMargin < size.cy;
    };
    if (leavesRoom(values.matchingColumns) && leavesRoom(values.otherColumns))
    {
        values.setup.paperKind = kind;
        values.setup.paperWidth = size.cx;
        values.setup.paperHeight = size.cy;
        values.matchingColumns.Distribute(size);
        values.otherColumns.Distribute(size);
        m_pEngine->ApplyPageSetup(values, PageSetupScope::AllPages);
    }
    SetFocus();
}

void CTavoView::ToggleWebLayout()
{
    OnViewWebLayout();
}
