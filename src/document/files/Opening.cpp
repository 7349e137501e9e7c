// The Open command, and the one road by which every path and address is opened.

#include "control/TavoXCtrl.h"
#include "control/attachments/AttachBar.h"
#include "control/view/TavoView.h"
#include "document/AttachFileList.h"
#include "document/ControlOptions.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "document/files/OpenDocumentDlg.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/core/NamedPaths.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/WinApp.h"
#include "model/InputBudget.h"
#include "net/Paths.h"
#include "net/Urls.h"
#include "resources/ids/DocumentIds.h"
#include "resources/ids/FrameworkIds.h"
#include "ui/bars/ToolBars.h"
#include "ui/frame/MainFrame.h"

namespace
{
constexpr std::wstring_view kHttpPrefix = L"http://";
constexpr std::wstring_view kHttpsPrefix = L"https://";

bool IsWebAddress(const CString& address)
{
    return StartsWithNoCase(address, kHttpPrefix) || StartsWithNoCase(address, kHttpsPrefix);
}

// A path on this machine, not an address of any scheme, under which there is no file.
bool NamesMissingFile(const CString& path)
{
    return path.Find(L"://") < 0 && !FileExists(path);
}

bool NamesOnlyServer(const CString& address)
{
    return IsWebAddress(address) && std::ranges::count(address, L'/') == 2;
}

// An exception from a reader, which may meet anything in a file, is a failed open like any other.
bool SucceedsWithoutException(const std::function<bool()>& read)
{
    try
    {
        return read();
    }
    catch (const CInputTooLarge& refused)
    {
        MessageBoxIfEnabled(refused.GetErrorMessage().View(), MB_OK | MB_ICONERROR);
        return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void ShowInBars(CMainFrame& frame, const CTavoWordDoc& document)
{
    frame.GetFormatBar().GetStyleCombo().FillFromDocument(document);
    frame.GetAttachBar().SetFiles(document.GetAttachments());
    frame.ShowAttachBar(!document.GetAttachments().IsEmpty());
}
} // namespace

void CTavoWordDoc::OnUpdateFileOpen(CCmdUI& command)
{
    command.Enable();
}

void CTavoWordDoc::OnFileOpen()
{
    AskAndOpenFile();
}

bool CTavoWordDoc::AskAndOpenFile()
{
    const CScopeGuard focusView([this] { FocusView(); });
    if (!SaveModified())
        return false;

    const CScopedValue busy(g_bInputBusy, true);
    const FileFilter filter = BuildOpenFilter(m_control ? m_control->GetOptions().defaultOpenFormat : CString());
    const std::optional<CString> path = COpenDocumentDlg(filter, m_mainFrame).Ask();
    bool isOpened = false;
    if (path)
    {
        if (m_view)
            m_view->UpdateWindow();
        FocusFrame();
        isOpened = OpenFile(*path);
    }
    // The forced layout holds whatever the dialog gave, a cancel included.
    ApplyForcedWebLayout(isOpened);
    return isOpened;
}

void CTavoWordDoc::ApplyForcedWebLayout(bool isJustOpened)
{
    if (!m_control || !m_control->GetOptions().IsForceWeb || IsWebLayout())
        return;
    const bool wasModified = IsModified();
    EnterWebLayout();
    // A document that was just read is as its file says, whatever its reading or the switch touched. One that stays
    // (the dialog was cancelled, or the file could not be read) keeps its state, so that edits the user has not saved
    // are still asked about when it closes.
    SetModifiedFlag(isJustOpened ? false : wasModified);
}

bool CTavoWordDoc::OpenFile(const CString& path, OpenMode mode)
{
    const DocFileType type = GetFileTypeFromPath(path);
    if (type == DocFileType::Pdf)
    {
        AfxMessageBox(IDS_UNSUPPORTED_FORMAT);
        return false;
    }
    if (IsAlreadyOpen(path, type))
    {
        FocusView();
        return true;
    }

    const CString requested = path; // the argument may be a member that the reset empties
    const CWaitCursor waitCursor;
    const CChosenPath chosen(requested.View());
    const std::unique_ptr<KeptDocument> kept = KeepForFailedOpen();
    StartOver();
    const bool isOpened = SucceedsWithoutException([&] { return ReadFile(requested, type); });
    if (!isOpened && !(kept && TakeBack(*kept)))
    {
        StartOver();
        SetPathName(LoadText(AFX_IDS_UNTITLED));
        SetModifiedFlag(false);
    }
    ApplyEditLock();
    ShowDocumentStart();
    if (isOpened)
        FinishOpen(requested, type, mode);
    return isOpened;
}

bool CTavoWordDoc::IsAlreadyOpen(const CString& path, DocFileType type) const
{
    return !IsInApiCall() && type == DocFileType::Native && !m_isFtpDocument && !IsModified() &&
           EqualsNoCase(path, GetPathName());
}

// A file that is missing, damaged or refused by the server is no reason to lose the document on screen, which may
// hold the user's unsaved work: an open reads into a reset document, so what was there is kept as a native copy
// first and read back when the open fails. Only when no copy could be made does a failed open leave an empty
// untitled document.
struct CTavoWordDoc::KeptDocument
{
    CTempFolderClaim folder; // holds the copy's folder while the copy is needed
    CString copyPath;
    CString pathName;
    DocFileType fileType{};
    bool modified = false;
    CString source;
    CString baseUrl;
    UrlService sourceService{};
    bool isSourceRemote = false;
    bool isFtpDocument = false;
    CString currentFolder;

    ~KeptDocument() { ::DeleteFileW(copyPath.c_str()); }
};

std::unique_ptr<CTavoWordDoc::KeptDocument> CTavoWordDoc::KeepForFailedOpen()
{
    auto kept = std::make_unique<KeptDocument>();
    kept->folder = GetTempHtmlPath();
    if (!kept->folder)
        return nullptr;
    kept->pathName = GetPathName();
    kept->fileType = m_fileType;
    kept->modified = IsModified();
    kept->source = m_source;
    kept->baseUrl = m_baseUrl;
    kept->sourceService = m_sourceService;
    kept->isSourceRemote = m_isSourceRemote;
    kept->isFtpDocument = m_isFtpDocument;
    kept->currentFolder = GetWorkDirectory();
    const CString copy = kept->folder.GetPath() + L".tvd";
    const bool saved = SucceedsWithoutException([&] { return OnSaveDocument(copy); });
    SetModifiedFlag(kept->modified);
    if (!saved)
    {
        ::DeleteFileW(copy.c_str());
        return nullptr;
    }
    kept->copyPath = copy;
    return kept;
}

bool CTavoWordDoc::TakeBack(const KeptDocument& kept)
{
    StartOver();
    if (!SucceedsWithoutException([&] { return ReadFile(kept.copyPath, DocFileType::Native); }))
        return false;
    if (kept.pathName.IsEmpty())
        ClearPathName();
    else
        SetPathName(kept.pathName, false);
    m_fileType = kept.fileType;
    m_source = kept.source;
    m_baseUrl = kept.baseUrl;
    m_sourceService = kept.sourceService;
    m_isSourceRemote = kept.isSourceRemote;
    m_isFtpDocument = kept.isFtpDocument;
    SetModifiedFlag(kept.modified);
    if (!kept.currentFolder.IsEmpty())
        SetCurrentDirectoryW(kept.currentFolder.c_str());
    return true;
}

void CTavoWordDoc::StartOver()
{
    LeaveViewModes();
    m_caret->Hide();
    ResetContents();
    InitDocument();
}

bool CTavoWordDoc::ReadFile(const CString& path, DocFileType type)
{
    const CScopedValue suspended(g_bRedrawSuspended, true);
    m_caret->SetMode(CaretMode::None);
    m_isSourceRemote = false;
    // A reader would only say that it could not read the file.
    if (NamesMissingFile(path))
    {
        MessageBoxIfEnabled(CString::Formatted(LoadText(IDS_FILE_MISSING), path));
        return false;
    }
    if (type != DocFileType::Native)
        return OpenByType(path, type);
    if (!OnOpenDocument(path))
        return false;
    m_source = path;
    return true;
}

void CTavoWordDoc::ApplyEditLock()
{
    if (m_control)
        SetFlag(DF_EDIT_LOCKED, !m_control->GetOptions().IsEditMode || m_control->GetOptions().IsViewerMode);
}

void CTavoWordDoc::ShowDocumentStart()
{
    m_engine->GoToPage(1);
    m_caret->MoveTo(GetFirstLine(), 0);
    m_caret->Show();
    m_engine->ScrollToCaret();
    m_engine->GetBackPositions().clear();
    m_engine->GetForwardPositions().clear();
    if (m_mainFrame)
        ShowInBars(*m_mainFrame, *this);
    if (m_view)
    {
        m_view->RefreshZoomAndScrollBars(FreshView::Yes);
        m_view->Invalidate();
    }
    FocusView();
}

// The host hears of the document last, since its handler may go on to change it or to open another.
void CTavoWordDoc::FinishOpen(const CString& path, DocFileType type, OpenMode mode)
{
    m_fileType = type;
    if (m_mainFrame && type == DocFileType::Native)
        m_mainFrame->AddRecentFile(GetFullPath(path));
    if (m_isSourceRemote)
        AdoptRemoteSource();
    else
        AdoptLocalSource(mode);
}

void CTavoWordDoc::AdoptLocalSource(OpenMode mode)
{
    SetPathName(m_source);
    SetCurrentDirectoryW(GetFolderOf(GetPathName()).c_str());
    SetModifiedFlag(false);
    if (m_control && mode == OpenMode::Notify)
        m_control->FireDocLoadComplete(GetPathName());
}

// A page from the network has no file yet: it gets a name to be saved under, and counts as modified.
void CTavoWordDoc::AdoptRemoteSource()
{
    if (m_source.Last() == L'/' || m_source.Last() == L'\\')
        m_source.Truncate(m_source.GetLength() - 1);
    CString name = GetFileNameOf(m_source);
    if (!EndsWithNoCase(m_source, L".htm") && !EndsWithNoCase(m_source, L".html"))
    {
        if (NamesOnlyServer(m_source))
        {
            name = m_source.Mid(m_source.ReverseFind(L'/') + 1);
            name.Replace(L'.', L'_');
            name.Replace(L':', L'_');
        }
        name += L".htm";
        m_source += L".htm";
    }
    SetPathName(name, false);

    if (!IsWebAddress(m_source) && m_sourceService == UrlService::Http)
        m_source.Insert(0, kHttpPrefix);
    else if (!IsWebAddress(m_source) && m_sourceService == UrlService::Https)
        m_source.Insert(0, kHttpsPrefix);
    SetModifiedFlag(false);
    MarkModified();
    if (m_control)
        m_control->FireDocLoadComplete(m_source);
}

bool CTavoWordDoc::OpenHtmlSite(const CString& address)
{
    if (!IsInApiCall() && !SaveModified())
    {
        FocusView();
        return false;
    }

    const CWaitCursor waitCursor;
    const CChosenPath chosen(address.View());
    const std::unique_ptr<KeptDocument> kept = KeepForFailedOpen();
    StartOver();
    SetFlag(DF_FROM_HTML);
    const bool isOpened = SucceedsWithoutException([&] { return OpenHtml(address); });
    const bool isTakenBack = !isOpened && kept && TakeBack(*kept);
    ShowDocumentStart();
    if (isTakenBack)
        return false;
    // Also after a failure, or the next Save would write the emptied document over the former one's file.
    SetPathName(LoadText(isOpened ? IDS_NEW_WEB_PAGE_NAME : AFX_IDS_UNTITLED), false);
    if (!isOpened)
        return false;

    MarkModified();
    if (m_control)
        m_control->FireDocLoadComplete(IsWebAddress(address) ? address : CString(kHttpPrefix) + address);
    return true;
}

CString CTavoWordDoc::GetWorkDirectory()
{
    wchar_t folder[MAX_PATH] = {};
    return GetCurrentDirectoryW(MAX_PATH, folder) < MAX_PATH ? folder : L"";
}
