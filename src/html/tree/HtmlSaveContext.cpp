#include "html/tree/HtmlSaveContext.h"

#include "control/TavoXCtrl.h"
#include "document/TavoWordDoc.h"
#include "net/Paths.h"

// Each save starts with an empty list: an entry kept from an earlier one could name a file in the folder of another
// page (after Save As). The pictures of an earlier save of the same page are found again by their names and bytes.
void CHtmlSaveContext::Reset()
{
    writtenFiles.RemoveAll();
    ownFolder = {};
    baseName = MakeRandomName();
    writtenFiles.SetBaseName(baseName);
}

CHtmlSaveContext& GetHtmlSaveContext(const CTavoWordDoc& document)
{
    // A document outside a control exports with the defaults.
    static CHtmlSaveContext detached;
    return document.GetControl() ? document.GetControl()->GetSaveContext() : detached;
}
