// The element tree is written beside this list; until it is there, the link gives this function its stand-in.
#if __has_include("html/tree/HtmlElement.h")
#include "control/TavoXCtrl.h"
#include "document/TavoWordDoc.h"
#include "html/tree/HtmlElement.h"
#include "net/download/DownloadList.h"

int CDownloadList::CollectAndDownload(CTavoWordDoc& document, CHtmlElement& root)
{
    RemoveAll();
    root.CollectResourceUrls(&document, this);
    CTavoXCtrl* control = document.GetControl();
    DownloadAll(control ? &control->GetControllingUnknown() : nullptr);
    return GetCount();
}
#endif
