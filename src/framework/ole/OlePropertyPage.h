#pragma once

#include "framework/ole/ComObject.h"
#include "framework/window/Dialog.h"

// A page of a control's property sheet, made from a child dialog template. Applying it runs its data exchange.
class COlePropertyPage : public CDialog
{
public:
    COlePropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_captionId(captionId) {}

    // For a ServedClass.
    template <class Page>
    static CComPtr<IUnknown> CreateInstance(IUnknown* outer)
    {
        if (outer)
            throw COleException(CLASS_E_NOAGGREGATION);
        return Expose(std::make_unique<Page>());
    }

protected:
    // The keys that end a dialog belong to the sheet.
    void OnOK() override {}
    void OnCancel() override {}

private:
    class CComPage;

    static CComPtr<IUnknown> Expose(std::unique_ptr<COlePropertyPage> page);

    UINT m_captionId;
};
