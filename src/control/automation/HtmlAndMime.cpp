#include "control/TavoXCtrl.h"

#include "control/EditorModule.h"

#include "control/attachments/AttachBar.h"
#include "control/automation/HostText.h"
#include "control/view/TavoView.h"
#include "control/view/ViewState.h"
#include "document/AttachFileList.h"
#include "document/ControlOptions.h"
#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/LayoutScopes.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TextRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/File.h"
#include "framework/core/NamedPaths.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/WinApp.h"
#include "html/HtmlState.h"
#include "html/reader/DefaultStyle.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlLoader.h"
#include "html/tree/HtmlFileWriter.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlSaveContext.h"
#include "model/field/FieldList.h"
#include "model/format/FontTable.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "net/Paths.h"
#include "net/Urls.h"
#include "net/mime/MimeParser.h"
#include "net/mime/MimeWriter.h"
#include "net/mime/TextCodecs.h"
#include "resources/ids/ModelIds.h"
#include "resources/ids/NetIds.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "ui/dialogs/HtmlSourceDlg.h"
#include "ui/frame/MainFrame.h"

#include <exdisp.h>

namespace
{
constexpr std::wstring_view kUnsafeDocumentNameChars = L"\n\t/*?\"<>|";
constexpr std::wstring_view kNativeExtension = L"tvd";
constexpr std::wstring_view kDefaultMimeDocumentName = L"noname.tvd";
constexpr int kTwipsPerPixel = 15;

CString ExportCharsetOf(const CControlOptions& options)
{
    return options.HtmlCharset.IsEmpty() ? CString(CHtmlSaveContext::kDefaultCharset) : options.HtmlCharset;
}

// The name under which GetMimeDocument sends the document.
CString MimeDocumentName(const CString& path)
{
    if (path.IsEmpty() || path.FindOneOf(kUnsafeDocumentNameChars) >= 0)
        return CString(kDefaultMimeDocumentName);
    CString name = GetFileNameOf(path);
    const int dot = name.ReverseFind(L'.');
    if (dot >= 0)
        name = name.Left(dot + 1) + kNativeExtension;
    return name.IsEmpty() ? CString(kDefaultMimeDocumentName) : name;
}

// Of the same value in the document's default paragraph format, the configured one and, at a plain caret, the caret's
// paragraph.
template <class Change>
void ChangeDefaultParagraphs(CTavoWordDoc& document, ParaMask mask, Change change)
{
    CParaFormatTable& formats = document.GetParaFormats();
    CParaFormat format = formats.GetDefault();
    change(format);
    formats.SetDefault(format);
    change(GetEditorOptions().GetDefaultParaFormat());
    CCaret& caret = document.GetCaret();
    if (!caret.IsInsertionPoint() || !caret.GetLine())
        return;
    CMaskedParaFormat masked;
    change(masked);
    masked.mask = mask;
    document.GetEngine().ApplyParaFormatToParagraph(masked, *caret.GetLine());
}
// How many cells follow a position up to the end of its flow, paragraph marks included.
int CountCellsToFlowEnd(const CTextPos& position)
{
    int count = position.line->GetCellCount() - position.offset;
    for (const CLine* line = CLineList::GetNextLine(position.line); line; line = CLineList::GetNextLine(line))
        count += line->GetCellCount();
    return count;
}

// The position that many cells before the end of the flow that holds `line`.
std::optional<CTextPos> PositionBeforeFlowEnd(CLine& line, int cells)
{
    for (CLine* current = line.GetFlowEnd(); current; current = CLineList::GetPrevLine(current))
    {
        if (cells <= current->GetCellCount())
            return CTextPos(current, current->GetCellCount() - cells);
        cells -= current->GetCellCount();
    }
    return std::nullopt;
}

// True when an attachment lies in the folder or below it.
bool ListsFileIn(const CAttachFileList& attachments, const CString& folder)
{
    const CString prefix = ToLower(folder + L"\\");
    return std::ranges::any_of(attachments,
                               [&](const CString& path) { return ToLower(path).StartsWith(prefix.View()); });
}

// A message from the host, parsed, and the folder that its parts are saved in.
struct ReceivedMessage
{
    explicit ReceivedMessage(const CString& text)
        : parser(text), root(parser.IsParsed() ? parser.GetRootPart() : nullptr),
          claim(root ? GetTempHtmlFolder() : CTempFolderClaim()), folder(claim.GetPath())
    {
    }

    bool IsUsable() const { return root && claim; }

    CMimeParser parser;
    CMimePart* root;
    CTempFolderClaim claim;
    CString folder;
};
} // namespace

// ---- Export

CTavoXCtrl::HtmlText CTavoXCtrl::GetHtmlText()
{
    if (!m_pDoc || !m_pView)
        return {};
    HtmlText result{.text = {}, .tempPath = {}, .folder = GetTempHtmlPath()};
    result.tempPath = result.folder.GetPath();
    if (result.tempPath.IsEmpty())
        return result;
    m_saveContext->exportCharset = ExportCharsetOf(*m_options);
    m_saveContext->Reset();
    const CScopedValue freshFolder(m_saveContext->freshResourceFolder, true);
    CTavoWordDoc& document = *m_pDoc;
    const CWebLayoutScope webLayout(document);
    m_pView->SetPrinting(true);
    const CScopeGuard endExport([view = m_pView] { view->SetPrinting(false); });
    document.SetBaseUrl(result.tempPath);
    CHtmlDoc tree;
    if (tree.BuildFromDocument(document, result.tempPath))
    {
        CHtmlMemFile file;
        tree.WriteHtml(file, document);
        result.text = file.GetText();
    }
    return result;
}

CString CTavoXCtrl::GetExportedHtml()
{
    HtmlText html = GetHtmlText();
    if (html.tempPath.IsEmpty())
        throw CException(DescribeUnclaimedFolder());
    return std::move(html.text);
}

CString CTavoXCtrl::GetHtmlSrc()
{
    const CApiCall call(*this);
    return call ? GetExportedHtml() : CString();
}

CString CTavoXCtrl::GetHtmlHead()
{
    const CScopedValue headOnly(m_saveContext->headOnly, true);
    return GetHtmlSrc();
}

CString CTavoXCtrl::GetHtmlBody()
{
    const CScopedValue bodyOnly(m_saveContext->bodyOnly, true);
    return GetHtmlSrc();
}

CString CTavoXCtrl::GetHTMLText()
{
    const CApiCall call(*this);
    return call ? GetExportedHtml() : CString();
}

CString CTavoXCtrl::GetHTMLLocalText()
{
    const CScopedValue localPaths(m_saveContext->picturesAsLocalPaths, true);
    return GetHTMLText();
}

void CTavoXCtrl::ViewInBrowser()
{
    const CApiCall call(*this);
    if (!call)
        return;
    const CTempFolderClaim claim = GetTempHtmlPath();
    const CString& path = claim.GetPath();
    if (path.IsEmpty())
        throw CException(DescribeUnclaimedFolder());
    m_saveContext->exportCharset = ExportCharsetOf(*m_options);
    bool written = false;
    {
        const CWebLayoutScope webLayout(*m_pDoc);
        // The page may carry a stranger's script: it opens in the Internet zone, never in the local machine's.
        written = CHtmlFileWriter::SaveHtmlFile(path, *m_pDoc, nullptr, WebMark::Internet);
    }
    if (!written)
        return;
    if (m_pWebBrowser)
    {
        CVariant newWindow(static_cast<int>(navOpenInNewWindow));
        CVariant address(path);
        m_pWebBrowser->Navigate2(&address, &newWindow, nullptr, nullptr, nullptr);
    }
    else
        OpenUrlInBrowser(path);
}

// ---- Import

void CTavoXCtrl::PutHtmlSrc(const CString& htmlSrc)
{
    const CApiCall call(*this);
    if (!call || htmlSrc.IsEmpty())
        return;
    ImportHtml(htmlSrc, m_pDoc->GetCaret().GetLine());
}

void CTavoXCtrl::ImportHtml(const CString& htmlSrc, CLine* before)
{
    CTavoWordDoc& document = *m_pDoc;
    const CWaitCursor wait;
    if (!m_options->BaseURL.IsEmpty() && !m_saveContext->picturesAsLocalPaths)
        document.SetBaseUrl(m_options->BaseURL);
    // The host's base may be a share; what the HTML names elsewhere is the HTML's.
    const CChosenPath hostBase(m_options->BaseURL.View());
    const std::unique_ptr<CHtmlDoc> tree = CHtmlLoader().ParseText(document, htmlSrc);
    if (!tree)
        return;

    const bool wasWebLayout = document.IsWebLayout();
    {
        const CScopedValue append(g_bHtmlAppend, true);
        const CScopedValue frozen(g_bScrollBarsFrozen, true);
        const CScopedValue suspended(g_bRedrawSuspended, true);
        const CWebLayoutScope webLayout(document);
        const bool wasLocked = document.IsEditLocked();
        const CScopeGuard restoreLock([&] { document.SetFlag(DF_EDIT_LOCKED, wasLocked); });
        document.SetFlag(DF_EDIT_LOCKED, false);

        CCaret& caret = document.GetCaret();
        const CScopedValue insertLine(g_pHtmlInsertLine, before);
        caret.MoveToDocEnd();
        const CLine* line = caret.GetLine();
        const bool isEmpty =
            caret.IsInsertionPoint() && line && line == document.GetFirstLine() && line->GetCellCount() == 1;
        if (isEmpty)
            g_bHtmlAppend = false;
        else
            document.GetEngine().InsertText(L"\n");
        tree->ImportIntoDocument(document);
    }
    // The new content may be wider than the page was.
    if (wasWebLayout && m_pDoc)
        document.GetEngine().FitWebPageWidth(true);

    if (!m_pDoc || !m_pView)
        return;
    m_pView->InvalidateDocRect();
    m_pView->UpdateScrollBars();
    CCaret& caret = document.GetCaret();
    if (caret.GetLine())
        document.GetEngine().ScrollToPosition(caret.GetLine(), caret.GetOffset());
}

// Answers FALSE when nothing came in: for a refused call, an empty text, or HTML that cannot be read or imported.
// TRUE for these would report a failure as success. From page layout the floating frames get their page positions
// back afterwards, as for every other visit to web layout: left relative to their paragraphs, they would jump.
bool CTavoXCtrl::InsertHtml(const CString& htmlSrc)
{
    const CApiCall call(*this);
    if (!call || htmlSrc.IsEmpty())
        return false;
    CTavoWordDoc& document = *m_pDoc;
    const CWaitCursor wait;
    const bool wasWebLayout = document.IsWebLayout();
    const CWebLayoutScope webLayout(document);
    const std::unique_ptr<CHtmlDoc> tree = CHtmlLoader().ParseText(document, htmlSrc);
    if (!tree)
        return false;

    CCaret& caret = document.GetCaret();
    CTextLocation start;
    const bool recordUndo = caret.GetLine() && start.Set(document, caret.GetPosition()) && !g_bProtectUndo;
    // The import leaves the caret where it likes; what came in ends where the text that followed the caret begins.
    const int following = caret.GetLine() ? CountCellsToFlowEnd(caret.GetPosition()) : 0;
    if (!tree->ImportIntoDocument(document))
        return false;
    if (CFrame* frame = caret.GetFrame(); frame && frame->IsTableCell() && frame->GetTableCell())
    {
        CTableEditor& tables = document.GetTableEditor();
        tables.AddChangedCell(*frame->GetTableCell());
        tables.UpdateChangedCells();
    }
    if (wasWebLayout)
        document.GetEngine().FitWebPageWidth(true);
    const std::optional<CTextPos> startPosition = start.IsSet() ? start.Resolve(document) : std::nullopt;
    const std::optional<CTextPos> end =
        startPosition ? PositionBeforeFlowEnd(*startPosition->line, following) : std::nullopt;
    // The caret follows what came in.
    if (end)
        caret.MoveTo(*end);
    m_pView->UpdateScrollBars();
    if (caret.IsInsertionPoint() && caret.GetLine())
        document.GetEngine().ScrollToPosition(caret.GetLine(), caret.GetOffset());

    auto data = std::make_unique<CUndoTextData>();
    if (recordUndo && end && data->end.Set(document, *end))
    {
        data->start = start;
        document.GetUndoManager().AddUndo(UndoAction::Paste, std::move(data));
    }
    return true;
}

void CTavoXCtrl::SetHTMLText(const CString& value)
{
    const CApiCall call(*this);
    if (!call)
        return;
    m_pDoc->SetModifiedFlag(false);
    // The page that the editor gave names its pictures relative to the folder it was written for, which the
    // document keeps as its base address; the new document must keep it too, or those pictures are lost.
    const CString baseUrl = m_pDoc->GetBaseUrl();
    const UrlService service = m_pDoc->GetSourceService();
    NewDocument();
    if (!m_pView)
        return;
    m_pDoc->RestoreBaseUrl(baseUrl, service);
    m_pView->ToggleWebLayout();
    PutHtmlSrc(value);
}

void CTavoXCtrl::SetHTMLLocalText(const CString& value)
{
    const CScopedValue localPaths(m_saveContext->picturesAsLocalPaths, true);
    SetHTMLText(value);
}

CString CTavoXCtrl::EditHtmlSrc()
{
    const CApiCall call(*this);
    if (!call)
        return {};
    const bool wasWebLayout = m_pDoc->IsWebLayout();
    CHtmlSourceDlg dialog(GetHTMLLocalText(), *this);
    if (dialog.DoModal() != IDOK || !m_pDoc)
        return {};

    // The source replaces the content only: the document keeps its name, attachments, lock and modified state.
    const CString path = m_pDoc->GetPathName();
    const CString title = m_pDoc->GetTitle();
    const CAttachFileList attachments = m_pDoc->GetAttachments();
    const bool wasLocked = m_pDoc->IsEditLocked();
    const bool wasModified = m_pDoc->IsModified();
    SetHTMLLocalText(dialog.GetText());
    if (!m_pDoc)
        return dialog.GetText();
    if (!path.IsEmpty())
        m_pDoc->SetPathName(path, false);
    else
        m_pDoc->SetTitle(title);
    m_pDoc->GetAttachments() = attachments;
    m_pDoc->SetFlag(DF_EDIT_LOCKED, wasLocked);
    m_pDoc->SetModifiedFlag(wasModified);
    if (m_pFrame && !attachments.IsEmpty())
    {
        m_pFrame->GetAttachBar().SetFiles(attachments);
        m_pFrame->ShowAttachBar(true);
    }
    SetIsWebMode(wasWebLayout);
    return dialog.GetText();
}

// ---- Settings of the reader and the writer

CString CTavoXCtrl::GetBaseURL()
{
    return m_options->BaseURL;
}

void CTavoXCtrl::SetBaseURL(const CString& value)
{
    const CString address = CString(Trimmed(value));
    std::optional<BaseUrlParts> parts = address.IsEmpty() ? std::nullopt : SplitWebBaseUrl(address);
    if (!parts)
        parts = SplitLocalBaseUrl(m_options->pageAddress);
    m_options->BaseURL = parts ? parts->folder : CString();
    const CApiCall call(*this);
    if (call && parts)
        m_pDoc->SetBaseUrl(parts->folder);
}

CString CTavoXCtrl::GetHtmlTitle()
{
    const CApiCall call(*this);
    return call ? g_strHtmlTitle : CString();
}

void CTavoXCtrl::SetHtmlTitle(const CString& value)
{
    const CApiCall call(*this);
    if (!call)
        return;
    g_strHtmlTitle = value;
    SetModifiedFlag(true);
}

CString CTavoXCtrl::GetHtmlCharset()
{
    return m_options->HtmlCharset;
}

void CTavoXCtrl::SetHtmlCharset(const CString& value)
{
    m_options->HtmlCharset = value;
}

CString CTavoXCtrl::GetCharSet()
{
    return g_strLastHtmlCharset.IsEmpty() ? CString(CHtmlSaveContext::kDefaultCharset) : g_strLastHtmlCharset;
}

CString CTavoXCtrl::GetBGImage()
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetBackgroundPath() : CString();
}

CString CTavoXCtrl::GetBGSound()
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetBackgroundSound() : CString();
}

void CTavoXCtrl::SetBGImage(const CString& fileName)
{
    const CApiCall call(*this);
    if (!call)
        return;
    const CChosenPath chosen(fileName.View());
    m_pDoc->SetBackgroundImage(fileName, kNoColor, 0);
    if (m_pView)
        m_pView->InvalidateDocRect();
}

void CTavoXCtrl::SetServiceServer(const CString& servers)
{
    if (m_pDoc)
        m_pDoc->SetServiceServers(servers);
}

void CTavoXCtrl::SetExternalJsUrl(const CString& jsUrl)
{
    m_options->externalScriptAddress = jsUrl;
}

void CTavoXCtrl::SetStyleHtmlSource(const CString& style)
{
    g_strDefaultStyleSource = style;
    const CApiCall call(*this);
    DefaultStyleSource source;
    if (!call || style.IsEmpty() || !ParseDefaultStyleSource(style, source))
        return;
    CTavoWordDoc& document = *m_pDoc;
    if (source.fontSize && source.fontName)
    {
        CString name = *source.fontName;
        const auto isName = [&](const CFontEntry& entry) { return EqualsNoCase(entry.GetFaceName(), name); };
        if (std::ranges::none_of(document.GetFonts(), isName))
            name = GetEditorOptions().GetDefaultFaceName();
        SetDefaultFont(name, static_cast<short>(*source.fontSize));
    }
    if (source.lineSpacingKind && source.lineSpacing)
        ChangeDefaultParagraphs(document, ParaFormatMask::LineSpacing | ParaFormatMask::LineSpacingKind,
                                [&](CParaFormat& format) {
                                    format.lineSpacingKind = *source.lineSpacingKind;
                                    format.lineSpacing = *source.lineSpacing;
                                });
    if (source.topMargin)
        ChangeDefaultParagraphs(document, ParaFormatMask::SpaceBefore,
                                [&](CParaFormat& format) { format.spaceBefore = *source.topMargin * kTwipsPerPixel; });
    if (source.bottomMargin)
    {
        // Two paragraphs are then separated by the larger margin.
        const int top = source.topMargin.value_or(0);
        const int after = *source.bottomMargin > top ? (*source.bottomMargin - top) * kTwipsPerPixel : 0;
        ChangeDefaultParagraphs(document, ParaFormatMask::SpaceAfter,
                                [&](CParaFormat& format) { format.spaceAfter = after; });
    }
}

// ---- MIME

CString CTavoXCtrl::GetMimeValue()
{
    const CApiCall call(*this);
    if (!call)
        return {};
    // A message without the entries that the user declined would be a failure reported as success.
    if (!ConfirmStoredAttachments() || !m_pDoc)
        return {};
    const CWaitCursor wait;
    const CScopedValue cid(m_saveContext->picturesAsCid, true);
    const CScopedValue local(m_saveContext->picturesAsLocalPaths, true);
    const CScopedValue charset(m_saveContext->exportCharset, ExportCharsetOf(*m_options));
    m_saveContext->Reset();
    CMimeWriter writer(*m_pDoc);
    if (!writer.HasFolder())
        throw CException(DescribeUnclaimedFolder());
    return writer.ComposeMessage();
}

bool CTavoXCtrl::PutMimeValue(const CString& mime)
{
    const CApiCall call(*this);
    if (!call || mime.IsEmpty())
        return false;
    KeepTemporaryFilesOfDocuments();
    const CWaitCursor wait;
    ReceivedMessage received(mime);
    KeepMessageFolder(received.folder);
    if (!received.IsUsable())
        return false;
    CMimeParser& message = received.parser;
    bool opened = false;
    {
        const CScopedValue cid(m_saveContext->picturesAsCid, true);
        if (!message.SaveParts(received.folder) || !message.WriteHtmlPart())
            return false;
        const CString currentFolder = CTavoWordDoc::GetWorkDirectory();
        const CReceivedContent fromMessage(received.folder.View());
        opened = OpenFileDirect(message.GetHtmlPartPath());
        SetCurrentDirectoryW(currentFolder.c_str());
    }
    // A mail reader shows plain text as it was sent, in lines and columns of a fixed-pitch face.
    if (opened && m_pDoc && message.IsMainText())
        m_pDoc->SetTextInFixedPitch();
    // A message whose text did not open gives the document neither its attachments nor its name: the document is
    // still the one before, which would then carry the files of a message that never came in.
    if (!opened || !m_pDoc)
        return false;

    ShowMessageAttachments(message.GetAttachmentPaths(), AttachmentMerge::Replace);
    m_pDoc->SetMessageHeader(message.GetKeptHeader());
    HoldMessageFolder(std::move(received.claim));
    // A name from the message is no place to save to: the first Save asks for one.
    CString name = ToSafeFileName(received.root->GetParameter(L"filename"));
    if (name.IsEmpty())
        name = ToSafeFileName(received.root->GetParameter(L"name"));
    m_pDoc->ClearPathName();
    if (!name.IsEmpty())
        m_pDoc->SetTitle(name);
    return true;
}

// TRUE when the message came in. Answering FALSE in every case would report each success as a failure.
bool CTavoXCtrl::AddMimeValue(const CString& mime, bool front)
{
    const CApiCall call(*this);
    if (!call || mime.IsEmpty())
        return false;
    KeepTemporaryFilesOfDocuments();
    const CWaitCursor wait;
    ReceivedMessage received(mime);
    KeepMessageFolder(received.folder);
    if (!received.IsUsable())
        return false;
    CMimeParser& message = received.parser;
    const CMimePart* root = received.root;
    const CScopedValue cid(m_saveContext->picturesAsCid, true);
    if (!message.SaveParts(received.folder))
        return false;
    // Plain text is read as a field's text part is, in its charset and as UTF-16 when it names none.
    const bool plainText = root->GetContentType() == L"text/plain";
    if (!plainText && !message.WriteHtmlPart())
        return false;
    const CString path = message.GetHtmlPartPath();
    m_pDoc->SetBaseUrl(path);
    // A page is UTF-16 behind a byte-order mark now, as is a picture's page; a part of another kind adds only its
    // attachments.
    std::optional<CString> text = plainText ? ReadHostTextPart(*root) : ReadHostTextFile(path);
    if (!text)
        return false;
    // Plain text in the fixed-pitch face, as a mail reader shows it and as an opened message shows it.
    if (plainText)
        text = L"<code>" + PlainTextToHtml(*text) + L"</code>";
    else if (root->GetContentType() != L"text/html" && !message.IsMainPicture())
        text.emplace();

    {
        CCaret& caret = m_pDoc->GetCaret();
        const CScopedValue frontFlag(g_bHtmlFront, front);
        if (front)
            caret.MoveToDocStart();
        else
            caret.MoveToDocEnd();
        const CScopedValue local(m_saveContext->picturesAsLocalPaths, true);
        const CReceivedContent fromMessage(received.folder.View());
        // As PutHtmlSrc, in front of the paragraph that holds the caret: at the end, that is the last one.
        if (!text->IsEmpty())
            ImportHtml(*text, caret.GetLine());
    }
    if (!m_pDoc)
        return false;
    ShowMessageAttachments(message.GetAttachmentPaths(), AttachmentMerge::Add);
    HoldMessageFolder(std::move(received.claim));
    return true;
}

void CTavoXCtrl::ShowMessageAttachments(const std::vector<CString>& paths, AttachmentMerge merge)
{
    CAttachFileList& attachments = m_pDoc->GetAttachments();
    if (merge == AttachmentMerge::Replace)
        attachments.RemoveAll();
    for (const CString& path : paths)
        attachments.AddFile(path);
    if (!m_pFrame)
        return;
    m_pFrame->GetAttachBar().SetFiles(attachments);
    if (!attachments.IsEmpty())
        m_pFrame->ShowAttachBar(true);
}

void CTavoXCtrl::HoldMessageFolder(CTempFolderClaim claim)
{
    // The claim's lock is what another process sees: without it, that process would empty the folder while this
    // document still sends the files along.
    const auto isListed = [this](const CString& folder) {
        return m_pDoc && ListsFileIn(m_pDoc->GetAttachments(), folder);
    };
    if (claim && isListed(claim.GetPath()))
        m_heldMessageFolders.push_back(std::move(claim));
    std::erase_if(m_heldMessageFolders, [&](const CTempFolderClaim& held) { return !isListed(held.GetPath()); });
}

CString CTavoXCtrl::MimeToHtml(const CString& mime)
{
    const CApiCall call(*this);
    if (!call || mime.IsEmpty())
        return {};
    const CWaitCursor wait;
    ReceivedMessage received(mime);
    if (received.root && !received.claim)
        throw CException(DescribeUnclaimedFolder());
    KeepMessageFolder(received.folder);
    if (!received.IsUsable())
        return {};
    const CScopedValue cid(m_saveContext->picturesAsCid, true);
    // The host gets the saved parts by their full paths.
    CString html;
    if (!received.parser.SaveParts(received.folder) || !received.parser.WriteHtmlPart(html))
        return {};
    return html;
}

CString CTavoXCtrl::GetMimeDocument()
{
    const CApiCall call(*this);
    if (!call)
        return {};
    const CTempFolderClaim claim = GetTempHtmlFolder();
    const CString& folder = claim.GetPath();
    if (folder.IsEmpty())
        return {};
    const CString currentFolder = CTavoWordDoc::GetWorkDirectory();
    const CString pathName = m_pDoc->GetPathName();
    const CString path = folder + L"\\" + MimeDocumentName(pathName);
    // The copy is no save of the document: its name and its unsaved changes stay.
    const bool wasModified = m_pDoc->IsModified();
    CString part;
    if (SaveFileDirect(path, CString(kNativeExtension)))
        part = BuildAttachmentPart(path) + L"\r\n\r\n";
    ::DeleteFileW(path.c_str());
    if (!currentFolder.IsEmpty())
        SetCurrentDirectoryW(currentFolder.c_str());
    if (m_pDoc && !pathName.IsEmpty())
        m_pDoc->SetPathName(pathName, false);
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(wasModified);
    return part;
}

bool CTavoXCtrl::PutMimeDocument(const CString& mime)
{
    const CApiCall call(*this);
    if (!call || mime.IsEmpty())
        return false;
    CMimeParser message(mime);
    CMimePart* root = message.IsParsed() && !message.IsMultipart() ? message.GetRootPart() : nullptr;
    const CTempFolderClaim claim = GetTempHtmlFolder();
    const CString& folder = claim.GetPath();
    if (!root || folder.IsEmpty())
        return false;
    const CString& type = root->GetContentType();
    if (type != L"application/tvs" && type != L"application/tvd")
        return false;
    root->MakeFilePath(folder);
    if (!root->SaveToFile())
        return false;
    const CString path = root->GetFilePath();
    const bool opened = OpenFileDirect(path);
    ::DeleteFileW(path.c_str());
    if (!opened || !m_pDoc)
        return false;
    // The copy in the temporary folder is gone: the first Save asks where the document goes.
    m_pDoc->ClearPathName();
    if (const CString name = ToSafeFileName(GetFileNameOf(path)); !name.IsEmpty())
        m_pDoc->SetTitle(name);
    return true;
}

// ---- Temporary files

void CTavoXCtrl::KeepTemporaryFilesOfDocuments()
{
    g_isTempFolderInUse = [](const CString& folder) { return IsTempFolderInUse(folder); };
}

void CTavoXCtrl::KeepMessageFolder(const CString& folder)
{
    if (folder.IsEmpty())
        return;
    std::erase_if(m_messageFolders, [&](const auto& kept) { return EqualsNoCase(kept.first, folder); });
    // Unmarked, the folder stays for its number to come round again.
    if (CString mark = MarkTempFolder(folder); !mark.IsEmpty())
        m_messageFolders.emplace_back(folder, std::move(mark));
}

// Once the control's documents are gone: a folder that another control's document still uses stays.
void CTavoXCtrl::RemoveMessageFolders()
{
    for (const auto& [folder, mark] : std::exchange(m_messageFolders, {}))
        RemoveMarkedTempFolder(folder, mark);
}

bool CTavoXCtrl::IsTempFolderInUse(const CString& folder)
{
    const CString prefix = ToLower(folder + L"\\");
    const auto isInFolder = [&](const CString& path) { return ToLower(path).StartsWith(prefix.View()); };
    for (const CTavoXCtrl* control : GetEditorModule().GetControls())
    {
        const CTavoWordDoc* document = control->GetDocument();
        if (document && std::ranges::any_of(document->GetAttachments(), isInFolder))
            return true;
        if (control->m_printRestore && isInFolder(control->GetPrintRestoreCopy()))
            return true;
    }
    return false;
}
