#pragma once

#include "framework/window/Dialog.h"

// Posts one document file to a form handler, like CUploadFilesDlg. Its window is never shown: it carries the request.
class CUploadDocDlg : public CDialog
{
public:
    CUploadDocDlg(CWindow parent, const CString& action, const CString& hiddenInputs, const CString& name,
                  const CString& localPath);

    void SetCookie(const CString& cookie);
    // False when the request could not be made or completed, or the server answered with an error status.
    bool UploadDocument(CWindow frame, UINT codePage);

private:
    CString m_action;
    CString m_hiddenInputs;
    CString m_name;
    CString m_localPath;
    CString m_cookie;
};
