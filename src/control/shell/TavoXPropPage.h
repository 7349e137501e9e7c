#pragma once

#include "control/ClassIds.h"
#include "framework/ole/Guid.h"
#include "framework/ole/OlePropertyPage.h"

// The page that design tools show for the control. It edits no property.
class CTavoXPropPage : public COlePropertyPage
{
public:
    static constexpr CLSID kClassId = MakeGuid(SKRIVO2_PROPERTY_PAGE_ID);

    CTavoXPropPage();

    static bool UpdateRegistry(bool add);
};
