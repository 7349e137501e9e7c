#pragma once

#include "framework/window/Dialog.h"

class CLocalFileList;
class COleControl;

// Posts files to a form handler as multipart/form-data, with the hidden inputs ("name=value,...") as form fields.
// Its window is never shown: it carries the request.
class CUploadFilesDlg : public CDialog
{
public:
    CUploadFilesDlg(CWindow parent, const CString& action, const CString& hiddenInputs, const CLocalFileList& files);

    // Sent as the "Cookie: " header.
    void SetCookie(const CString& cookie);
    // Form fields as "name=value" items, in place of the hidden inputs, which are then not cut at commas.
    void SetFormItems(std::vector<CString> items) { m_items = std::move(items); }
    // False when a request failed. `dominoNames` names the file fields as a Domino form expects them.
    bool UploadFiles(COleControl& owner, bool dominoNames, bool severalPerRequest, UINT codePage);

private:
    CString m_action;
    CString m_hiddenInputs;
    std::optional<std::vector<CString>> m_items;
    const CLocalFileList& m_files;
    CString m_cookie;
};
