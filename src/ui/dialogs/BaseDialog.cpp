#include "ui/dialogs/BaseDialog.h"

#include "resources/ids/PickerIds.h"

namespace
{

// False for a dialog that is not a page. A page lies in a control of its dialog, or in that dialog itself.
bool PassToSurroundingDialog(CWindow page, UINT commandId)
{
    if (!(page.GetStyle() & WS_CHILD))
        return false;
    const CWindow parent = page.GetParent();
    (parent.GetStyle() & WS_CHILD ? parent.GetParent() : parent).PostMessage(WM_COMMAND, commandId);
    return true;
}

} // namespace

void CBaseDialog::OnOK()
{
    ReleaseFocus();
    if (!PassToSurroundingDialog(this, IDOK))
        CDialog::OnOK();
}

void CBaseDialog::OnCancel()
{
    if (!PassToSurroundingDialog(this, IDCANCEL))
        CDialog::OnCancel();
}

void ReleaseFocus()
{
    if (GetFocus())
        SetFocus(nullptr);
}

void InvalidatePreviewCtrl(CWindow dialog)
{
    dialog.GetDlgItem(IDC_PREVIEW).Invalidate(false);
}
