#pragma once

#include "framework/window/Dialog.h"

// Posts one document file to a form handler, like CUploadFilesDlg.
class CUploadDocDlg : public CDialog
{
public:
    CUploadDocDlg(CWindow parent, const CString& action, const CString& hiddenInputs, const CString& name,
                  const CString& localPath);

    void SetCookie(const CString& cookie);
    bool UploadDocument(CWindow frame, UINT codePage);
};
