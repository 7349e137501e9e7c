#include "net/upload/UploadFilesDlg.h"

#include "control/TavoXCtrl.h"
#include "document/TavoWordDoc.h"
#include "net/LocalFileList.h"
#include "net/upload/FormPost.h"
#include "resources/ids/NetIds.h"

namespace
{
// The file field that a Domino form expects of its body.
constexpr std::wstring_view kDominoFileField = L"%%File44fd46b13f60c09549256bc200254870.$Body.0.386";
constexpr std::wstring_view kFileNameField = L"filename";

CustomerCode EditionOf(COleControl& owner)
{
    const auto* control = dynamic_cast<const CTavoXCtrl*>(&owner);
    const CTavoWordDoc* document = control ? control->GetDocument() : nullptr;
    return document ? document->GetCustomerCode() : CustomerCode::None;
}

// These editions name each file in a field of its own when they go one by one.
bool NamesEachFile(CustomerCode edition)
{
    return edition == CustomerCode::Edition3 || edition == CustomerCode::Edition8 || edition == CustomerCode::Edition11;
}

FormPost::FilePart MakeFilePart(const CString& boundary, const CString& field, const CLocalFileEntry& entry)
{
    return {FormPost::BuildFilePartHeader(boundary, field, entry.localPath, entry.contentType), entry.localPath};
}
} // namespace

CUploadFilesDlg::CUploadFilesDlg(CWindow parent, const CString& action, const CString& hiddenInputs,
                                 const CLocalFileList& files)
    : CDialog(IDD_UPLOAD_FILES, parent), m_action(action), m_hiddenInputs(hiddenInputs), m_files(files)
{
}

void CUploadFilesDlg::SetCookie(const CString& cookie)
{
    m_cookie = cookie;
}

bool CUploadFilesDlg::UploadFiles(COleControl& owner, bool dominoNames, bool severalPerRequest, UINT codePage)
{
    const CustomerCode edition = EditionOf(owner);
    const std::vector<CString> items = m_items ? *m_items : FormPost::CutItems(m_hiddenInputs.View(), edition);
    try
    {
        FormPost::CFormConnection connection(codePage, m_cookie);
        if (!connection.Open(m_action))
            return false;
        if (severalPerRequest)
        {
            const CString boundary = FormPost::DrawBoundary();
            const CString field(dominoNames ? kDominoFileField : FormPost::kDefaultFileField);
            const FormPost::FormText text = FormPost::BuildFormText(items, boundary, field);
            std::vector<FormPost::FilePart> parts;
            for (const CLocalFileEntry& entry : m_files)
                parts.push_back(MakeFilePart(boundary, text.fileField, entry));
            return connection.Post(boundary, text.before, parts, text.after);
        }
        // Every file must open before the first one goes.
        if (!std::ranges::all_of(m_files,
                                 [](const CLocalFileEntry& entry) { return FormPost::CanRead(entry.localPath); }))
            return false;
        for (const CLocalFileEntry& entry : m_files)
        {
            const CString boundary = FormPost::DrawBoundary();
            std::vector<std::pair<CString, CString>> extra;
            if (NamesEachFile(edition))
                extra.emplace_back(CString(kFileNameField), entry.localPath);
            const FormPost::FormText text =
                FormPost::BuildFormText(items, boundary, CString(FormPost::kDefaultFileField), extra);
            if (!connection.Post(boundary, text.before, {MakeFilePart(boundary, text.fileField, entry)}, text.after))
                return false;
        }
        return true;
    }
    catch (const CInternetException& failure)
    {
        FormPost::ReportFailure(failure);
        return false;
    }
}
