#include "model/util/Messages.h"

#include "framework/core/Module.h"
#include "framework/window/WinApp.h"
#include "framework/window/Wnd.h"
#include "resources/ids/ModelIds.h"

void ShowValueMessage(const CWnd* owner, UINT stringId, int value)
{
    const CString text = CString::FromInt(value) + LoadText(stringId);
    ShowMessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, LoadText(IDS_VALUE_MESSAGE_CAPTION).c_str(),
                   MB_ICONINFORMATION);
}

void SetDlgItemTextFromResource(CWnd& dialog, int controlId, UINT stringId)
{
    dialog.SetDlgItemText(controlId, LoadText(stringId));
}
