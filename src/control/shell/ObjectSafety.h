#pragma once

#include "framework/ole/ComObject.h"

#include <objsafe.h>

class COleControl;

// Tells a browser whether a page may script and initialise the control without asking the user. The control reads,
// writes and sends local files for its host, so only pages of the local machine, the intranet and trusted sites may.
class CObjectSafety final : public CComPart<IObjectSafety>
{
public:
    explicit CObjectSafety(COleControl& control);

    STDMETHODIMP GetInterfaceSafetyOptions(REFIID id, DWORD* supported, DWORD* enabled) override;
    STDMETHODIMP SetInterfaceSafetyOptions(REFIID id, DWORD mask, DWORD enabled) override;

private:
    bool HasInterface(REFIID id) const;
    bool IsPageTrusted() const;

    COleControl& m_control;
};
