#include "framework/docview/Document.h"

#include "framework/core/Archive.h"
#include "framework/core/Module.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/FrameWnd.h"
#include "framework/docview/View.h"
#include "framework/window/WinApp.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/FrameworkIds.h"

namespace
{
// Runs a file operation and reports its failure.
bool RunReported(CDocument& document, const CString& path, CDocument::FileOperation operation,
                 const std::function<void()>& run)
{
    try
    {
        const CWaitCursor waitCursor;
        run();
        return true;
    }
    catch (const CException& error)
    {
        document.ReportSaveLoadException(path, error, operation);
    }
    catch (const std::bad_alloc&)
    {
        document.ReportSaveLoadException(path, CException(LoadText(AFX_IDS_MEMORY_EXCEPTION)), operation);
    }
    catch (const std::exception&)
    {
        document.ReportSaveLoadException(path, CException(), operation);
    }
    return false;
}

bool IsWritableFile(const CString& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}
} // namespace

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    for (CView* view : m_views)
        view->m_document = nullptr;
}

void CDocument::SetPathName(const CString& path, bool addToRecentFiles)
{
    if (path.IsEmpty())
        return ClearPathName();
    m_pathName = GetFullPath(path);
    SetTitle(GetFileNameOf(m_pathName));
    if (addToRecentFiles)
        AfxGetApp().AddToRecentFileList(m_pathName);
}

void CDocument::ClearPathName()
{
    m_pathName.Empty();
    SetTitle(m_template ? m_template->GetDefaultTitle() : LoadText(AFX_IDS_UNTITLED));
}

void CDocument::AddView(CView& view)
{
    m_views.push_back(&view);
    view.m_document = this;
}

void CDocument::RemoveView(CView& view)
{
    std::erase(m_views, &view);
    view.m_document = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, const CUpdateHint& hint)
{
    // By index, since a view may leave while it is being updated.
    for (size_t index = 0; index < m_views.size(); ++index)
    {
        if (m_views[index] != sender)
            m_views[index]->OnUpdate(sender, hint);
    }
}

bool CDocument::OnCmdMsg(RoutedMessage& message)
{
    return CCmdTarget::OnCmdMsg(message) || (m_template && m_template->OnCmdMsg(message));
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    ClearPathName();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const CString& path)
{
    bool contentsLost = false;
    const bool opened = RunReported(*this, path, FileOperation::Open, [&] {
        CFile file(path, FileMode::Read);
        contentsLost = true;
        DeleteContents();
        CArchive archive(file, CArchive::Mode::Load);
        if (file.GetLength() > 0)
            Serialize(archive);
    });
    if (contentsLost && !opened)
        DeleteContents();
    if (contentsLost)
        SetModifiedFlag(false);
    return opened;
}

bool CDocument::OnSaveDocument(const CString& path)
{
    return RunReported(*this, path, FileOperation::Save, [&] {
        CReplacementFile file(path);
        CArchive archive(file, CArchive::Mode::Store);
        Serialize(archive);
        file.Commit();
        SetModifiedFlag(false);
    });
}

void CDocument::OnCloseDocument()
{
    while (!m_views.empty())
    {
        CView& view = *m_views.back();
        if (CFrameWnd* frame = view.GetParentFrame())
            frame->DestroyWindow();
        RemoveView(view);
    }
    DeleteContents();
}

void CDocument::ReportSaveLoadException(const CString& path, const CException& error, FileOperation operation)
{
    if (!dynamic_cast<const CUserException*>(&error))
        AfxMessageBox(DescribeFailure(path, error, operation), MB_OK | MB_ICONEXCLAMATION);
}

CString CDocument::DescribeFailure(const CString& path, const CException& error, FileOperation operation)
{
    const UINT summary = operation == FileOperation::Open ? AFX_IDP_FAILED_TO_OPEN_DOC : AFX_IDP_FAILED_TO_SAVE_DOC;
    const CString& reason = error.GetErrorMessage();
    return LoadText(summary) + L"\n" + (reason.IsEmpty() ? path : reason);
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    const CString name = m_title.IsEmpty() ? LoadText(AFX_IDS_UNTITLED) : m_title;
    const int answer = AfxMessageBox(CString::Formatted(LoadText(AFX_IDP_ASK_TO_SAVE), name), MB_YESNOCANCEL);
    return answer == IDYES ? DoFileSave() : answer == IDNO;
}

bool CDocument::DoFileSave()
{
    return DoSave(IsWritableFile(m_pathName) ? m_pathName : CString());
}

bool CDocument::DoSave(const CString& path, bool replace)
{
    const std::optional<CString> target = path.IsEmpty() ? AskForSavePath() : path;
    const bool wasModified = IsModified();
    if (!target || !OnSaveDocument(*target))
        return false;
    if (replace)
        SetPathName(*target);
    else
        SetModifiedFlag(wasModified);
    return true;
}

std::optional<CString> CDocument::AskForSavePath() const
{
    using DocString = CDocTemplate::DocString;
    const CString extension = m_template ? m_template->GetDocString(DocString::FilterExt) : CString();
    CString filter = LoadText(AFX_IDS_ALLFILTER) + L"|*.*||";
    if (!extension.IsEmpty())
        filter = m_template->GetDocString(DocString::FilterName) + L"|*" + extension + L"|" + filter;
    CFileDialog dialog(CFileDialog::Mode::Save, extension.Mid(1), m_pathName.IsEmpty() ? m_title : m_pathName,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.GetPathName();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave({});
}
