// The document's life: construction, the content of a new document, and its state.

#include "document/TavoWordDoc.h"

#include "control/EditorModule.h"
#include "control/TavoXCtrl.h"
#include "control/attachments/AttachBar.h"
#include "control/view/TavoView.h"
#include "document/AttachFileList.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/sections/FieldIndex.h"
#include "drawing/DrawDefaults.h"
#include "editsvc/lists/ListDefArray.h"
#include "editsvc/search/TextSearch.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "imaging/store/PictureStore.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/TextBox.h"
#include "model/CurrentDocument.h"
#include "model/DocBody.h"
#include "model/frame/FramePtrList.h"
#include "model/frame/FrameUtilities.h"
#include "net/Urls.h"
#include "net/download/DownloadList.h"
#include "resources/ids/CommandIds.h"
#include "tables/TableEditor.h"
#include "ui/dialogs/DlgGoTo.h"
#include "ui/dialogs/DlgSymbol.h"
#include "ui/frame/MainFrame.h"

namespace
{
template <typename Member, typename... Arguments>
Member& MakeOnFirstUse(std::unique_ptr<Member>& member, Arguments&&... arguments)
{
    if (!member)
        member = std::make_unique<Member>(std::forward<Arguments>(arguments)...);
    return *member;
}

void SetUpPage(CTavoWordDoc& document, CPage& page, const CPageSetup& setup, const CColumnSet& columns)
{
    page.GetSetup() = setup;
    page.GetColumns() = columns;
    CreateAndNumberBodyFrames(document, page);
}
} // namespace

BEGIN_MESSAGE_MAP(CTavoWordDoc, CDocument)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateFileOpen)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// Automation is not enabled on the document: the control carries the whole automation interface, and the document
// has no members of its own that a host could call.
CTavoWordDoc::CTavoWordDoc() : m_control(GetEditorModule().GetCreatingControl())
{
    CScopeGuard forgetOnFailure([this, previous = g_pCurrentDoc] { g_pCurrentDoc = previous; });
    CreateMembers();
    m_moduleLock.emplace();
    g_pCurrentDoc = this;
    GetEditorOptions().ReadProfile();
    InitDocument();
    if (m_control)
        m_control->SetDocument(this);
    forgetOnFailure.Dismiss();
}

CTavoWordDoc::CTavoWordDoc(const CString& masterSource) : m_masterSource(masterSource)
{
    if (g_pCurrentDoc)
    {
        m_mainFrame = g_pCurrentDoc->m_mainFrame;
        m_control = g_pCurrentDoc->m_control;
    }
    CreateMembers();
    const CScopedValue current(g_pCurrentDoc, this);
    InitDocument();
    SetFlag(DF_TEMPORARY);
}

CTavoWordDoc::~CTavoWordDoc()
{
    if (!HasFlag(DF_TEMPORARY))
        GetEditorOptions().WriteProfile();
    if (g_pCurrentDoc == this)
        g_pCurrentDoc = nullptr;

    // What points into the content goes before the content, and the content before the editors that it reports to.
    m_view = nullptr;
    m_engine->SetView(nullptr);
    m_symbolDialog.reset();
    m_goToDialog.reset();
    m_textSearch.reset();
    m_fieldIndex.reset();
    DeleteFramesAndHistory();
    for (CPageArray* pages : {m_masterPages.get(), m_bodyPages.get(), m_webPages.get()})
        pages->DeleteAllPages();
}

void CTavoWordDoc::CreateMembers()
{
    m_pictures = std::make_unique<CPictureStore>();
    m_summary = std::make_unique<CDocSummary>();
    m_pageNumbering = std::make_unique<CPageNumbering>();
    m_noteSettings = std::make_unique<CNoteSettings>();
    m_fonts = std::make_unique<CFontTable>();
    m_paraFormats = std::make_unique<CParaFormatTable>();
    m_charFormats = std::make_unique<CCharFormatTable>();
    m_styles = std::make_unique<CStyleSheet>();
    m_fields = std::make_unique<CFieldList>();
    m_drawDefaults = std::make_unique<CDrawDefaults>();
    m_listDefs = std::make_unique<CListDefArray>();
    m_attachments = std::make_unique<CAttachFileList>();
    m_masterFloatingFrames = std::make_unique<CFrameList>();
    m_floatingFrames = std::make_unique<CFrameList>();
    m_selectedFrames = std::make_unique<CFramePtrList>();
    m_undoManager = std::make_unique<CUndoManager>();
    m_caret = std::make_unique<CCaret>();
    m_engine = std::make_unique<CCmdEngine>();
    m_tableEditor = std::make_unique<CTableEditor>(*this);
    m_masterPages = std::make_unique<CPageArray>(this);
    m_bodyPages = std::make_unique<CPageArray>(this);
    m_webPages = std::make_unique<CPageArray>(this);
    AttachEngine();
}

void CTavoWordDoc::AttachEngine()
{
    m_engine->Attach(*this);
    m_engine->SetView(m_view);
    m_caret->SetEngine(*m_engine);
}

void CTavoWordDoc::InitDocument()
{
    m_masterPages->ClearHeaderFooterPages();
    m_webPages->ClearHeaderFooterPages();
    SetHeader({});
    m_pendingPage = 0;
    m_backgroundPath.Empty();
    m_backgroundSound.Empty();
    m_fileType = DocFileType::Native;
    m_isFtpDocument = false;
    m_isFtpSaveAs = false;
    m_sourceService = UrlService::Other;
    m_serialNumber = ++GetEditorState().lastDocumentSerial;
    if (m_control)
    {
        const CControlOptions& properties = m_control->GetOptions();
        SetFlag(DF_EDIT_LOCKED, properties.IsHoldEdit && !properties.IsEditMode);
        SetCustomerCode(properties.Company);
    }
    m_summary->Reset();
    PrepareNewContent();
}

void CTavoWordDoc::PrepareNewContent()
{
    if (m_bodyPages->IsEmpty() || m_masterPages->IsEmpty() || m_webPages->IsEmpty())
        return;

    const CEditorOptions& options = GetEditorOptions();
    *m_listDefs = options.GetDefaultListDefs();
    m_engine->ResetViewState();
    AttachEngine();
    *m_pageNumbering = options.GetDefaultPageNumbering();
    m_charFormats->SetDefault(options.GetDefaultCharFormat());
    m_paraFormats->SetDefault(options.GetDefaultParaFormat());
    SetFlag(DF_PUNCTUATION_RULES, options.lineBreaking.punctuationRules);
    SetFlag(DF_HANGING_PUNCTUATION, options.lineBreaking.hangingPunctuation);
    PreparePages();

    const CPage& page = *m_bodyPages->GetPage(1);
    CFrame& firstColumn = *page.GetBodyFrames().GetHead();
    EnsureFrameText(*this, firstColumn);
    m_engine->SetToolMode(ToolMode::Text);
    m_caret->SetToFrame(&firstColumn);
    m_engine->SetExtent(page.GetPaperSize() + CSize(2 * kPageBorder, 2 * kPageBorder));
    ResetAnchorCache();
    m_baseUrl.Empty();
    SetModifiedFlag(false);
}

void CTavoWordDoc::PreparePages()
{
    const CEditorOptions& options = GetEditorOptions();
    const CPageSetup& paper = options.GetDefaultPageSetup();
    const CColumnSet& columns = options.GetDefaultColumnSet();
    const bool startsMirrored = m_pageNumbering->GetParity() == PageParity::Odd;
    const CColumnSet& firstColumns = startsMirrored ? options.GetAlternateColumnSet() : columns;
    const CColumnSet& secondColumns = startsMirrored ? columns : options.GetAlternateColumnSet();

    SetUpPage(*this, *m_bodyPages->GetPage(1), paper, firstColumns);
    const bool isTwoSided = m_pageNumbering->HasOddAndEvenPages();
    SetUpPage(*this, *m_masterPages->GetPage(1), paper, isTwoSided ? firstColumns : columns);
    if (isTwoSided)
        SetUpPage(*this, *m_masterPages->InsertPageAt(2, std::make_unique<CPage>()), paper, secondColumns);

    CPageSetup webPaper = paper;
    webPaper.paperHeight = kWebPageHeight;
    CColumnSet webColumns = columns;
    webColumns.SetMargins(webPaper, {kWebPageMargin, kWebPageMargin, kWebPageMargin, kWebPageMargin});
    SetUpPage(*this, *m_webPages->GetPage(1), webPaper, webColumns);
}

void CTavoWordDoc::ResetContents()
{
    if (m_view)
        m_view->RenderPendingClipboardFormats();
    DeleteFramesAndHistory();
    for (CPageArray* pages : {m_masterPages.get(), m_bodyPages.get(), m_webPages.get()})
    {
        CPageArray fresh;
        pages->TakePagesFrom(fresh);
    }
    m_pageNumbering->Reset();
    m_noteSettings->Reset();
    m_fonts->Reset();
    m_paraFormats->Reset();
    m_charFormats->Reset();
    m_styles->Reset();
    m_fields->RemoveAll();
    m_drawDefaults->Reset();
    m_listDefs->Reset();
    m_backgroundTile.Reset();
    m_pictures->RemoveAll();
    m_attachments->RemoveAll();
    m_messageHeader.Empty();
}

void CTavoWordDoc::DeleteFramesAndHistory()
{
    m_caret->Reset();
    m_selectedFrames->RemoveAll();
    m_tableEditor->Reset();
    m_undoManager->ClearUndo();
    m_framesById.clear();
    m_masterFloatingFrames->DeleteAll();
    m_floatingFrames->DeleteAll();
}

DocHeader CTavoWordDoc::GetHeader() const
{
    return {m_flags,         m_textBoxMargins,      m_pendingPage,    m_lastFrameId,
            m_reservedBytes, m_backgroundPictureId, m_backgroundColor};
}

// Whether the document is a temporary one is its own matter, whatever a file says.
void CTavoWordDoc::SetHeader(const DocHeader& header)
{
    const bool isTemporary = HasFlag(DF_TEMPORARY);
    m_flags = header.flags;
    SetFlag(DF_TEMPORARY, isTemporary);
    m_textBoxMargins = header.textBoxMargins;
    m_pendingPage = header.pendingPage;
    m_lastFrameId = header.lastFrameId;
    m_reservedBytes = header.reservedBytes;
    m_backgroundPictureId = header.backgroundPictureId;
    m_backgroundColor = header.backgroundColor;
    m_backgroundTile.Reset();
}

bool CTavoWordDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    LeaveViewModes();
    if (m_mainFrame)
    {
        m_mainFrame->GetAttachBar().SetFiles({});
        m_mainFrame->ShowAttachBar(false);
    }
    if (m_view && m_control)
        m_control->SetFocus();
    if (m_customerCode == CustomerCode::Edition7)
        m_engine->UpdateScrollExtent();
    if (m_control)
        m_control->FireOnNewDocument();
    return true;
}

void CTavoWordDoc::LeaveViewModes()
{
    if (!m_view)
        return;
    if (m_view->IsPreview() && m_mainFrame)
        m_mainFrame->TogglePreviewBars();
    m_view->SetPreview(false);
    m_view->SetMagnifier(false);
    if (m_control)
        m_control->DropPrintRestore();
}

bool CTavoWordDoc::MarkModified(bool modified)
{
    if (m_control && m_control->IsHostChange())
        return true;
    if (modified)
        SetFlag(DF_USER_MODIFIED);
    SetModifiedFlag(modified);
    return false;
}

bool CTavoWordDoc::IsInApiCall() const
{
    return m_control && m_control->IsInApiCall();
}

CMainStatusBar* CTavoWordDoc::GetStatusBar() const
{
    return m_mainFrame && m_mainFrame->IsWindow() ? &m_mainFrame->GetStatusBar() : nullptr;
}

void CTavoWordDoc::FocusView() const
{
    if (m_view && m_view->IsWindow())
        m_view->SetFocus();
}

void CTavoWordDoc::FocusFrame() const
{
    if (m_mainFrame && m_mainFrame->IsWindow())
        m_mainFrame->SetFocus();
}

CBookmarkList& CTavoWordDoc::GetBookmarks() const
{
    return m_noteSettings->GetBookmarks();
}

CPageArray& CTavoWordDoc::GetActivePages() const
{
    if (IsWebLayout())
        return *m_webPages;
    return IsMasterPageView() ? *m_masterPages : *m_bodyPages;
}

int CTavoWordDoc::NewFrameId()
{
    return m_lastFrameId = GetNextFrameId(m_lastFrameId, *m_floatingFrames, *m_masterFloatingFrames);
}

CFrameList& CTavoWordDoc::GetActiveFloatingFrames() const
{
    return IsMasterPageView() ? *m_masterFloatingFrames : *m_floatingFrames;
}

CLine* CTavoWordDoc::GetFirstLine() const
{
    for (const auto& page : GetActivePages())
    {
        if (CLine* line = page->GetFirstLine())
            return line;
    }
    return nullptr;
}

bool CTavoWordDoc::HasSpecialContent() const
{
    const bool hasNotes = m_noteSettings->GetFootnotes().noteCount > 0 || m_noteSettings->GetEndnotes().noteCount > 0;
    // The first field is a placeholder.
    return hasNotes || !GetBookmarks().IsEmpty() || !m_floatingFrames->IsEmpty() || m_fields->GetCount() > 1 ||
           m_listDefs->GetSize() > 0;
}

CDownloadList& CTavoWordDoc::GetDownloadList()
{
    return MakeOnFirstUse(m_downloadList);
}

CTextSearch& CTavoWordDoc::GetTextSearch()
{
    return MakeOnFirstUse(m_textSearch, *this);
}

CFieldIndex& CTavoWordDoc::GetFieldIndex()
{
    return MakeOnFirstUse(m_fieldIndex);
}

CDlgGoTo& CTavoWordDoc::GetGoToDialog()
{
    return MakeOnFirstUse(m_goToDialog, *this);
}

CDlgSymbol& CTavoWordDoc::GetSymbolDialog()
{
    return MakeOnFirstUse(m_symbolDialog, *this, m_view);
}

void CTavoWordDoc::OnHelp()
{
    if (const CString& address = GetEditorOptions().product.helpAddress; !address.IsEmpty())
        OpenUrlInBrowser(address);
}

bool CTavoWordDoc::TakeCancelRequest()
{
    return m_mainFrame && m_mainFrame->TakeCancelRequest();
}
