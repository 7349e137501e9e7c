#include "control/shell/TavoXPropPage.h"

#include "framework/ole/Registration.h"
#include "resources/ids/ControlIds.h"

CTavoXPropPage::CTavoXPropPage() : COlePropertyPage(IDD_PROPERTY_PAGE, IDS_PROPERTY_PAGE_CAPTION) {}

bool CTavoXPropPage::UpdateRegistry(bool add)
{
    const CString progId = L"SKRIVO2.Skrivo2PropPage.1";
    return add ? AfxOleRegisterPropertyPageClass(kClassId, progId, IDS_PROPERTY_PAGE_NAME)
               : AfxOleUnregisterClass(kClassId, progId);
}
