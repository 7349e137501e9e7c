#include "net/upload/UploadDocDlg.h"

#include "control/TavoXCtrl.h"
#include "document/TavoWordDoc.h"
#include "net/Paths.h"
#include "net/upload/FormPost.h"
#include "resources/ids/NetIds.h"

namespace
{
// The edition of the control that asks, which decides how the hidden inputs are cut.
CustomerCode EditionOf(CWindow window)
{
    const CTavoXCtrl* control = CWnd::FromHandleAs<CTavoXCtrl>(window);
    const CTavoWordDoc* document = control ? control->GetDocument() : nullptr;
    return document ? document->GetCustomerCode() : CustomerCode::None;
}
} // namespace

CUploadDocDlg::CUploadDocDlg(CWindow parent, const CString& action, const CString& hiddenInputs, const CString& name,
                             const CString& localPath)
    : CDialog(IDD_UPLOAD_DOCUMENT, parent), m_action(action), m_hiddenInputs(hiddenInputs), m_name(name),
      m_localPath(localPath)
{
}

void CUploadDocDlg::SetCookie(const CString& cookie)
{
    m_cookie = cookie;
}

bool CUploadDocDlg::UploadDocument(CWindow /*frame*/, UINT codePage)
{
    const std::vector<CString> items = FormPost::CutItems(m_hiddenInputs.View(), EditionOf(GetRequestedParent()));
    try
    {
        FormPost::CFormConnection connection(codePage, m_cookie);
        if (!connection.Open(m_action))
            return false;
        const CString boundary = FormPost::DrawBoundary();
        const FormPost::FormText text = FormPost::BuildFormText(items, boundary, CString(FormPost::kDefaultFileField));
        const FormPost::FilePart file{
            FormPost::BuildFilePartHeader(boundary, text.fileField, m_name, GetMimeType(m_localPath)), m_localPath};
        return connection.Post(boundary, text.before, {file}, text.after);
    }
    catch (const CInternetException& failure)
    {
        FormPost::ReportFailure(failure);
        return false;
    }
}
