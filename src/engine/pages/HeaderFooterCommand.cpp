// The Header/Footer command: the user's choice in the sheet, applied as the automation applies its arguments.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "ui/dialogs/DlgHDFTSheet.h"

namespace
{
HeaderFooterRequest ToRequest(const HeaderFooterChoice& choice, bool add)
{
    HeaderFooterRequest request;
    request.add = add;
    request.parts = choice.parts;
    request.scope = PageScope::Range;
    request.firstPage = choice.firstPage;
    request.lastPage = choice.lastPage;
    request.parity = choice.parity;
    if (add)
    {
        request.headerOptions = choice.header;
        request.footerOptions = choice.footer;
    }
    return request;
}
} // namespace

bool CCmdEngine::HeaderFooterCommand()
{
    CDlgHDFTSheet sheet(GetDocument(), pView ? CWindow(pView->GetSafeHwnd()) : CWindow());
    const INT_PTR result = sheet.DoModal();
    if (result != IDOK && result != CDlgHDFTSheet::kResultDelete)
        return false;
    const HeaderFooterChoice choice = sheet.GetChoice();
    if (!choice.parts.header && !choice.parts.footer)
        return false;
    return SetHeaderFooter(ToRequest(choice, result == IDOK));
}
