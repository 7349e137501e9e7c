#include "control/TavoXCtrl.h"

#include "control/attachments/AttachBar.h"
#include "control/automation/HostText.h"
#include "control/view/TavoView.h"
#include "document/AttachFileList.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/NamedPaths.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/WinApp.h"
#include "html/tree/HtmlSaveContext.h"
#include "html/writer/HtmlPictureFiles.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/util/Charset.h"
#include "net/LocalFileList.h"
#include "net/Paths.h"
#include "net/smtp/SmtpSocket.h"
#include "net/upload/UploadDocDlg.h"
#include "net/upload/UploadFilesDlg.h"
#include "resources/ids/NetIds.h"
#include "ui/frame/MainFrame.h"

#include <exdisp.h>
#include <mshtml.h>

namespace
{
constexpr int kWholeList = -1;
constexpr int kNoIndex = -1;
constexpr int64_t kLargestReportedSize = 0x7FFFFFFF;
constexpr int kSizeTooLarge = -1;
constexpr std::wstring_view kHttpPrefix = L"http://";

// The size of an attached file; 0 for an address and for a file that has gone.
int64_t AttachmentSize(const CString& entry)
{
    if (StartsWithNoCase(entry, kHttpPrefix))
        return 0;
    CFileFind find(entry);
    return find.Next() && !find.IsDirectory() ? static_cast<int64_t>(find.GetLength()) : 0;
}

bool IsPlainFile(const CString& path)
{
    CFileFind find(path);
    return !path.IsEmpty() && find.Next() && !find.IsDirectory();
}
} // namespace

// ---- The document's attachments

CString CTavoXCtrl::GetAttachFiles()
{
    const CApiCall call(*this);
    if (!call)
        return {};
    const CAttachFileList& attachments = m_pDoc->GetAttachments();
    return JoinBracketedNames({attachments.begin(), attachments.end()});
}

int CTavoXCtrl::GetAttachFilesCount()
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetAttachments().GetCount() : 0;
}

CString CTavoXCtrl::GetAttachFile(int index)
{
    const CApiCall call(*this);
    if (!call)
        return {};
    const CAttachFileList& attachments = m_pDoc->GetAttachments();
    if (index == kWholeList)
        return JoinBracketedNames({attachments.begin(), attachments.end()});
    return index >= 0 && index < attachments.GetCount() ? attachments.GetAt(index) : CString();
}

void CTavoXCtrl::AddAttachFiles(const CString& fileNameStrings)
{
    const CApiCall call(*this);
    if (!call)
        return;
    CAttachFileList& attachments = m_pDoc->GetAttachments();
    const int before = attachments.GetCount();
    for (const CString& name : SplitBracketedNames(fileNameStrings))
    {
        const CChosenPath chosen(name.View());
        attachments.AddFile(name);
    }
    ShowAddedAttachments(before);
}

int CTavoXCtrl::AddAttachFile(const CString& pathUrl)
{
    const CApiCall call(*this);
    if (!call)
        return kNoIndex;
    CAttachFileList& attachments = m_pDoc->GetAttachments();
    const int before = attachments.GetCount();
    const CChosenPath chosen(Trimmed(pathUrl));
    const int index = attachments.AddFile(CString(Trimmed(pathUrl)));
    ShowAddedAttachments(before);
    return index;
}

void CTavoXCtrl::ShowAddedAttachments(int firstNew)
{
    const CAttachFileList& attachments = m_pDoc->GetAttachments();
    if (!m_pFrame || attachments.GetCount() <= firstNew)
        return;
    for (int index = firstNew; index < attachments.GetCount(); ++index)
        m_pFrame->GetAttachBar().AddFile(attachments.GetAt(index));
    m_pFrame->ShowAttachBar(true);
}

void CTavoXCtrl::DeleteAttachFiles(const CString& paths)
{
    const CApiCall call(*this);
    if (!call)
        return;
    CAttachFileList& attachments = m_pDoc->GetAttachments();
    const int before = attachments.GetCount();
    if (paths.IsEmpty())
        attachments.RemoveAll();
    for (const CString& name : SplitBracketedNames(paths))
    {
        if (const int entry = attachments.Find(name); entry >= 0)
            attachments.RemoveAt(entry);
    }
    if (attachments.GetCount() < before)
        ShowRemainingAttachments();
}

int CTavoXCtrl::DeleteAttachFile(int index)
{
    const CApiCall call(*this);
    if (!call)
        return kNoIndex;
    CAttachFileList& attachments = m_pDoc->GetAttachments();
    const int before = attachments.GetCount();
    if (index == kWholeList)
        attachments.RemoveAll();
    else if (index >= 0 && index < before)
        attachments.RemoveAt(index);
    if (attachments.GetCount() == before)
        return kNoIndex;
    ShowRemainingAttachments();
    return index;
}

void CTavoXCtrl::ShowRemainingAttachments()
{
    if (!m_pFrame)
        return;
    const CAttachFileList& attachments = m_pDoc->GetAttachments();
    m_pFrame->GetAttachBar().SetFiles(attachments);
    if (attachments.IsEmpty())
        m_pFrame->ShowAttachBar(false);
}

int CTavoXCtrl::GetAttachFileSize(int index)
{
    const CApiCall call(*this);
    if (!call)
        return 0;
    const CAttachFileList& attachments = m_pDoc->GetAttachments();
    int64_t total = 0;
    if (index == kWholeList)
        for (const CString& entry : attachments)
            total += AttachmentSize(entry);
    else if (index >= 0 && index < attachments.GetCount())
        total = AttachmentSize(attachments.GetAt(index));
    return total >= kLargestReportedSize ? kSizeTooLarge : static_cast<int>(total);
}

// ---- Properties

CString CTavoXCtrl::GetLocalUploadPath()
{
    return m_saveContext->localUploadPath;
}

void CTavoXCtrl::SetLocalUploadPath(const CString& value)
{
    m_saveContext->localUploadPath = value;
}

CString CTavoXCtrl::GetMovieUploadPath()
{
    return m_saveContext->movieUploadPath;
}

void CTavoXCtrl::SetMovieUploadPath(const CString& value)
{
    m_saveContext->movieUploadPath = value;
}

bool CTavoXCtrl::GetIsShowAttach()
{
    return m_options->IsShowAttach;
}

void CTavoXCtrl::SetIsShowAttach(bool value)
{
    m_options->IsShowAttach = value;
    if (m_pFrame)
        m_pFrame->ShowAttachBar(value);
}

// ---- The pictures of the last export

CString CTavoXCtrl::GetLocalImagePaths()
{
    const CApiCall call(*this);
    if (!call)
        return {};
    std::vector<CString> sources;
    std::unordered_set<int> listedPictures;
    // Only the files that an export would take: a host that uploads what it is told would otherwise open a share,
    // or the user's file that a stored document names.
    for (const CFrame& frame : m_pDoc->GetFloatingFrames())
    {
        if (!TakesPictureFromSource(frame) || !listedPictures.insert(frame.AsPicture()->GetPictureId()).second)
            continue;
        sources.push_back(frame.GetPictureSource());
    }
    return JoinBracketedNames(sources);
}

CString CTavoXCtrl::GetUploadImageName(int index)
{
    const CLocalFileEntry* entry = m_saveContext->writtenFiles.GetAt(index);
    return entry ? entry->name : CString();
}

int CTavoXCtrl::GetUploadImageCount()
{
    return m_saveContext->writtenFiles.GetCount();
}

CString CTavoXCtrl::GetUploadImageLocalPath(int index)
{
    const CLocalFileEntry* entry = m_saveContext->writtenFiles.GetAt(index);
    return entry ? entry->localPath : CString();
}

// ---- Uploads

UINT CTavoXCtrl::GetUploadCodePage() const
{
    const UINT codePage = m_options->pageCharset.IsEmpty() ? 0 : CharsetToCodePage(m_options->pageCharset);
    return codePage ? codePage : kCodePageKorean;
}

// Only one edition sends the page's cookie along.
CString CTavoXCtrl::GetUploadCookie() const
{
    if (!m_pWebBrowser || !m_pDoc || m_pDoc->GetCustomerCode() != CustomerCode::Edition11)
        return {};
    CComPtr<IDispatch> document;
    if (FAILED(m_pWebBrowser->get_Document(document.Receive())))
        return {};
    const auto page = CComPtr<IHTMLDocument2>::Query(document.Get());
    CBstr cookie;
    return page && SUCCEEDED(page->get_cookie(cookie.Receive())) ? CString(cookie.View()) : CString();
}

bool CTavoXCtrl::RunFilesUpload(const CString& action, const CString& hiddenInputs, const CLocalFileList& files,
                                bool severalPerRequest)
{
    CUploadFilesDlg upload(*this, action, hiddenInputs, files);
    if (const CString cookie = GetUploadCookie(); !cookie.IsEmpty())
        upload.SetCookie(cookie);
    return upload.UploadFiles(*this, false, severalPerRequest, GetUploadCodePage());
}

// The three uploads answer FALSE for a refused call, and then leave the focus alone: nothing was uploaded, and TRUE
// would tell the page that its files are on the server.
bool CTavoXCtrl::UploadImageDomino(const CString& action, const CString& key)
{
    bool uploaded = true;
    {
        const CApiCall call(*this);
        if (!call)
            return false;
        if (m_saveContext->writtenFiles.GetCount() > 0)
        {
            // The form's four fields; the key may hold commas. A Domino form gets no cookie.
            CUploadFilesDlg upload(*this, action, CString(), m_saveContext->writtenFiles);
            upload.SetFormItems({L"__Click=0", L"TavoKey=" + key, L"username=", L"CreateDate="});
            uploaded = upload.UploadFiles(*this, true, true, GetUploadCodePage());
        }
        SetLocalUploadPath({});
        SetMovieUploadPath({});
    }
    SetFocus();
    return uploaded;
}

bool CTavoXCtrl::UploadLocalImage(const CString& action, const CString& hiddenInputs, bool multi)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    bool uploaded = true;
    if (m_saveContext->writtenFiles.GetCount() > 0)
        uploaded = RunFilesUpload(action, hiddenInputs, m_saveContext->writtenFiles, multi);
    SetLocalUploadPath({});
    SetMovieUploadPath({});
    SetFocus();
    return uploaded;
}

bool CTavoXCtrl::UploadLocalDocument(const CString& action, const CString& hiddenInputs, const CString& name,
                                     const CString& format)
{
    bool uploaded = false;
    {
        const CApiCall call(*this);
        // The name comes from the page: it names a file in our own folder and nowhere else.
        const CString safeName = call ? ToSafeFileName(name) : CString();
        const CTempFolderClaim folder = safeName.IsEmpty() ? CTempFolderClaim() : GetTempHtmlFolder();
        if (!folder)
            return false;
        const CString copy = folder.GetPath() + L"\\" + safeName;
        CCaret& caret = m_pDoc->GetCaret();
        caret.SavePosition();
        if (!SaveFileDirect(copy, format))
        {
            if (m_pDoc)
                m_pDoc->GetCaret().RestorePosition();
            return false;
        }
        CUploadDocDlg upload(*this, action, hiddenInputs, safeName, copy);
        if (const CString cookie = GetUploadCookie(); !cookie.IsEmpty())
            upload.SetCookie(cookie);
        uploaded = upload.UploadDocument(m_pFrame ? CWindow(*m_pFrame) : CWindow(*this), GetUploadCodePage());
    }
    SetFocus();
    return uploaded;
}

bool CTavoXCtrl::UploadLocalFile(const CString& filePath, const CString& action, const CString& hiddenInputs)
{
    if (!m_pDoc || !IsPlainFile(filePath))
        return false;
    CLocalFileList files;
    // The one file goes in the form for several files, which names it in its own part only: the one-by-one form
    // would also send its full local path in a field of its own for some editions.
    const bool uploaded =
        files.AddFile(filePath, filePath, false) >= 0 && RunFilesUpload(action, hiddenInputs, files, true);
    files.RemoveAll();
    SetFocus();
    return uploaded;
}

int CTavoXCtrl::UploadAttachFile(const CString& action, const CString& hiddenInputs, bool multi)
{
    const CApiCall call(*this);
    if (!call)
        return 0;
    if (!ConfirmStoredAttachments())
        return 0;
    CLocalFileList files;
    for (const CString& entry : m_pDoc->GetAttachments())
        if (IsPlainFile(entry))
            files.AddFile(entry, entry, true);
    const int count = files.GetCount();
    const bool uploaded = count > 0 && RunFilesUpload(action, hiddenInputs, files, multi);
    SetFocus();
    return uploaded ? count : 0;
}

// ---- Entries that came with an opened file

bool CTavoXCtrl::ConfirmStoredAttachments()
{
    CAttachFileList& attachments = m_pDoc->GetAttachments();
    const std::vector<CString> waiting = attachments.GetUnconfirmed();
    if (waiting.empty())
        return true;
    // A host that silenced the boxes cannot have the user choose: the entries stay unsent.
    if (!GetEditorState().enableMsgBox)
        return false;
    constexpr size_t kMostListed = 20;
    CString list;
    for (size_t index = 0; index < waiting.size() && index < kMostListed; ++index)
        list += waiting[index] + L"\n";
    if (waiting.size() > kMostListed)
        list += L"...\n";
    const CString question = CString::Formatted(LoadText(IDS_STORED_ATTACHMENTS_QUESTION), list.c_str());
    if (MessageBox(question, LoadText(IDS_STORED_ATTACHMENTS_CAPTION).c_str(), MB_ICONWARNING | MB_YESNO) != IDYES)
        return false;
    if (m_pDoc)
        m_pDoc->GetAttachments().ConfirmAll();
    return m_pDoc != nullptr;
}

// ---- Mail

// Answers whether the server accepted the message: FALSE in every case would report each sent message as lost.
bool CTavoXCtrl::SendMail(const CString& smtpServer, uint16_t hostPort, const CString& userName,
                          const CString& password, const CString& from, const CString& to, const CString& cc,
                          const CString& bcc, const CString& subject, const CString& data)
{
    // The client pumps messages while it waits, so a page may call again meanwhile.
    if (m_bSendingMail)
        return false;
    const CApiCall call(*this);
    if (!call)
        return false;
    const CScopedValue sending(m_bSendingMail, true);
    const CWindow view = *m_pView;
    view.SetCapture();
    const CScopeGuard release([] { ::ReleaseCapture(); });
    const CWaitCursor wait;

    CSmtpSocket client;
    client.SetServer(smtpServer, userName, password, hostPort);
    client.AllowPlainLogin(GetEditorOptions().mail.allowPlainLogin);
    client.SetMessage(from, to, cc, bcc, subject, data);
    return client.Send();
}
