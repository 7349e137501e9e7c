#pragma once

#include "framework/window/Dialog.h"

// The base of the editor's dialogs, and of the pages that they place inside themselves.
class CBaseDialog : public CDialog
{
public:
    using CDialog::CDialog;

protected:
    // OK first lets the focused control commit its value. In a page, both pass the command on to the dialog around it.
    void OnOK() override;
    void OnCancel() override;
};

// Takes the focus from the control that has it, so that the control commits what was typed into it.
void ReleaseFocus();

// Repaints the preview of a dialog, the owner-drawn button IDC_PREVIEW.
void InvalidatePreviewCtrl(CWindow dialog);
