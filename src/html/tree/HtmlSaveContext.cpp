#include "html/tree/HtmlSaveContext.h"

#include "control/TavoXCtrl.h"
#include "document/TavoWordDoc.h"
#include "net/Paths.h"

void CHtmlSaveContext::Reset()
{
    writtenFiles.RemoveAll();
    baseName = MakeRandomName();
    writtenFiles.SetBaseName(baseName);
}

CHtmlSaveContext& GetHtmlSaveContext(const CTavoWordDoc& document)
{
    // A document outside a control exports with the defaults.
    static CHtmlSaveContext detached;
    return document.GetControl() ? document.GetControl()->GetSaveContext() : detached;
}
