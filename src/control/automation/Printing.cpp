#include "control/TavoXCtrl.h"

#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "document/LayoutScopes.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/pages/PageSetupValues.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "layout/flow/Relayout.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/TextLocation.h"
#include "net/Paths.h"
#include "resources/ids/CommandIds.h"
#include "ui/dialogs/DlgPageNumber.h"

// What a print with extra HTML changed, so that it can be taken back when the preview ends. Places are kept as
// paragraphs of their flow, which survive relayout; they are dropped with the content that they refer to.
struct PrintRestore
{
    enum class Kind
    {
        RemoveInserted, // PrintWithHTML
        RemoveHeadAndTail,
    };

    // How the view showed the document before the print.
    struct ViewSettings
    {
        bool webLayout = false;
        int zoom = CTavoView::kDefaultZoom;
        ZoomFitMode fit = ZoomFitMode::Fixed;
    };

    // The state of the document that the saved copy stands in for.
    struct DocumentState
    {
        CString pathName;
        DocFileType fileType = DocFileType::Native;
        bool modified = false;
        CString currentFolder;
    };

    Kind kind = Kind::RemoveInserted;
    std::optional<CTextLocation> first; // the start of what was put in, or the end of the head
    std::optional<CTextLocation> last;  // the end of what was put in, or the start of the tail
    bool wasEmpty = false;
    CString copyPath;
    DocumentState document;
    ViewSettings view;
};

namespace
{
constexpr int kTwipsPerInchTimes10 = 14400;
constexpr int kMillimetresPerInchTimes10 = 254;
constexpr short kLastPaperType = 10;
constexpr short kUserPaperType = 11;
constexpr int kLastBindType = 2;
constexpr std::wstring_view kPageImageFormat = L"%s%03d.jpg";
constexpr std::wstring_view kNativeType = L"tvd";

// Rounded as MulDiv rounds; unlike MulDiv it saturates instead of giving -1 for a host's huge value.
int HostMillimetresToTwips(int millimetres)
{
    const long long twips =
        (static_cast<long long>(millimetres) * kTwipsPerInchTimes10 + kMillimetresPerInchTimes10 / 2) /
        kMillimetresPerInchTimes10;
    return static_cast<int>(std::min<long long>(twips, std::numeric_limits<int>::max()));
}

// The place of a text position as its paragraph in its flow; nothing when it has none.
std::optional<CTextLocation> LocationOf(CTavoWordDoc& document, CLine* line, int offset)
{
    CTextLocation location;
    if (!line || !location.Set(document, CTextPos(line, offset)))
        return std::nullopt;
    return location;
}

// The place of the last paragraph mark of the flow that holds `line`.
std::optional<CTextLocation> FlowEndOf(CTavoWordDoc& document, CLine* line)
{
    CLine* end = line ? line->GetFlowEnd() : nullptr;
    return end ? LocationOf(document, end, std::max(end->GetCellCount() - 1, 0)) : std::nullopt;
}

std::optional<CTextPos> Resolve(CTavoWordDoc& document, const std::optional<CTextLocation>& location)
{
    return location ? location->Resolve(document, PastEnd::Clamp) : std::nullopt;
}

bool DeleteBetween(CTavoWordDoc& document, const std::optional<CTextLocation>& from,
                   const std::optional<CTextLocation>& to)
{
    const std::optional<CTextPos> first = Resolve(document, from);
    const std::optional<CTextPos> last = Resolve(document, to);
    return first && last && document.GetCaret().DeleteRange(*first, *last);
}

// The text from the start of the document's flow to its last paragraph mark.
bool DeleteWholeFlow(CTavoWordDoc& document)
{
    CLine* first = document.GetFirstLine();
    return DeleteBetween(document, LocationOf(document, first, 0), FlowEndOf(document, first));
}

void RelayoutDocument(CTavoWordDoc& document)
{
    if (CLine* first = document.GetFirstLine())
        RelayoutRange(document, first);
}

PrintRestore::ViewSettings SaveViewSettings(CTavoXCtrl& control)
{
    PrintRestore::ViewSettings settings;
    settings.webLayout = control.GetDocument()->IsWebLayout();
    settings.zoom = control.GetZoomFactor();
    if (CCmdEngine* engine = control.GetView()->GetEngine())
        settings.fit = engine->GetViewOptions().GetZoomFit();
    return settings;
}

void RestoreViewSettings(CTavoXCtrl& control, const PrintRestore::ViewSettings& settings)
{
    control.SetIsWebMode(settings.webLayout);
    if (settings.webLayout)
        return control.SetZoomFactor(settings.zoom);
    switch (settings.fit)
    {
    case ZoomFitMode::TextWidth: return control.SetViewSize(static_cast<short>(ZoomMode::TextWidth));
    case ZoomFitMode::PageWidth: return control.SetViewSize(static_cast<short>(ZoomMode::PageWidth));
    case ZoomFitMode::WholePage: return control.SetViewSize(static_cast<short>(ZoomMode::WholePage));
    default: return control.SetZoomFactor(settings.zoom);
    }
}

void SavePrintCopy(CTavoXCtrl& control, PrintRestore& restore)
{
    const CTempFolderClaim claim = GetTempHtmlPath();
    const CString& path = claim.GetPath();
    CTavoWordDoc& document = *control.GetDocument();
    if (path.IsEmpty())
        return;
    restore.document = {.pathName = document.GetPathName(),
                        .fileType = document.GetFileType(),
                        .modified = document.IsModified(),
                        .currentFolder = CTavoWordDoc::GetWorkDirectory()};
    const CString copy = path + L"." + kNativeType;
    if (control.SaveFileDirect(copy, CString(kNativeType)))
        restore.copyPath = copy;
    if (control.GetDocument())
        control.GetDocument()->SetModifiedFlag(restore.document.modified);
}

void DeleteHeadAndTail(CTavoWordDoc& document, const PrintRestore& restore)
{
    if (restore.wasEmpty)
        return static_cast<void>(DeleteWholeFlow(document));
    // The tail first: removing it leaves the places before it as they were.
    if (restore.last)
        DeleteBetween(document, restore.last, FlowEndOf(document, document.GetFirstLine()));
    if (restore.first)
        DeleteBetween(document, LocationOf(document, document.GetFirstLine(), 0), restore.first);
}

// The copy stands in for the document: it takes back the name, the type and the modified state that it had.
void ReopenPrintCopy(CTavoWordDoc& document, const PrintRestore& restore)
{
    const bool opened = document.OpenFile(restore.copyPath, OpenMode::Quiet);
    ::DeleteFileW(restore.copyPath.c_str());
    if (!opened)
        return;
    const PrintRestore::DocumentState& state = restore.document;
    if (state.pathName.IsEmpty())
        document.ClearPathName();
    else
        document.SetPathName(state.pathName, false);
    document.SetFileType(state.fileType);
    document.SetModifiedFlag(state.modified);
    if (!state.currentFolder.IsEmpty())
        SetCurrentDirectoryW(state.currentFolder.c_str());
}
} // namespace

CString CTavoXCtrl::GetPrintRestoreCopy() const
{
    return m_printRestore ? m_printRestore->copyPath : CString();
}

// ---- Printing

bool CTavoXCtrl::PrintDocument(bool direct)
{
    const CApiCall call(*this);
    if (!call)
        return false;
    m_pView->SendMessage(WM_COMMAND, direct ? ID_FILE_PRINT_DIRECT : ID_FILE_PRINT_PREVIEW, 0);
    // A print that was cancelled, found no printer or was aborted is no success.
    return !direct || m_pView->WasLastPrintDone();
}

void CTavoXCtrl::PrintWithHTML(bool preview, const CString& fieldName, const CString& htmlSrc, bool frontPageBreak,
                               bool backPageBreak, bool delField)
{
    const CScopedValue protectUndo(g_bProtectUndo, true);
    const CApiCall call(*this);
    if (!call || fieldName.IsEmpty() || htmlSrc.IsEmpty() || m_pView->IsPreview() || IsPrintRestorePending() ||
        !MoveToField(fieldName, true, false))
        return;
    CTavoWordDoc& document = *m_pDoc;
    auto restore = std::make_shared<PrintRestore>();
    restore->kind = PrintRestore::Kind::RemoveInserted;
    restore->view = SaveViewSettings(*this);
    g_bRedrawSuspended = true;
    const CScopeGuard resumeRedraw([] { g_bRedrawSuspended = false; });

    CCaret& caret = document.GetCaret();
    CLine* paragraph = caret.GetLine() ? caret.GetLine()->GetParagraphStart() : nullptr;
    caret.MoveTo(paragraph, 0);
    restore->first = LocationOf(document, paragraph, 0);
    const std::optional<CTextLocation> endBefore = FlowEndOf(document, paragraph);
    if (!restore->first || !endBefore)
        return;

    if (frontPageBreak)
        caret.InsertPageBreak();
    if (backPageBreak)
    {
        caret.InsertPageBreak();
        caret.CharLeft();
    }
    PutHtmlSrc(htmlSrc);
    if (!m_pDoc)
        return;
    // All that came in lies in front of the field's paragraph, which has moved down by as many paragraphs.
    const std::optional<CTextPos> start = Resolve(document, restore->first);
    const std::optional<CTextLocation> endAfter = start ? FlowEndOf(document, start->line) : std::nullopt;
    if (!endAfter)
        return;
    restore->last = restore->first;
    restore->last->paragraph += endAfter->paragraph - endBefore->paragraph;

    if (document.FindAndSelectField(fieldName, FieldSelection::CaretAtStart) >= 0)
    {
        caret.CharLeft();
        if (delField)
            FieldDelete(fieldName);
    }
    m_pView->PrintOrPreview(preview);
    if (!m_pDoc || !m_pView)
        return;
    if (preview && m_pView->IsPreview())
    {
        g_bRedrawSuspended = false;
        m_pView->InvalidateDocRect();
        m_printRestore = std::move(restore);
        return;
    }
    DeleteBetween(document, restore->first, restore->last);
    RelayoutDocument(document);
    g_bRedrawSuspended = false;
    RestoreViewSettings(*this, restore->view);
    m_pView->InvalidateDocRect();
    document.GetCaret().MoveToDocStart();
}

void CTavoXCtrl::PrintWithHTML2(const CString& headHtmlSrc, const CString& tailHtmlSrc, bool preview)
{
    const CScopedValue protectUndo(g_bProtectUndo, true);
    const CApiCall call(*this);
    if (!call || (headHtmlSrc.IsEmpty() && tailHtmlSrc.IsEmpty()) || m_pView->IsPreview() || IsPrintRestorePending())
        return;
    CTavoWordDoc& document = *m_pDoc;
    auto restore = std::make_shared<PrintRestore>();
    restore->kind = PrintRestore::Kind::RemoveHeadAndTail;
    restore->view = SaveViewSettings(*this);
    if (preview)
        SavePrintCopy(*this, *restore);
    if (!m_pDoc)
        return;

    g_bRedrawSuspended = true;
    const CScopeGuard resumeRedraw([] { g_bRedrawSuspended = false; });
    MoveCaret(true);
    CLine* first = document.GetFirstLine();
    const std::optional<CTextLocation> start = LocationOf(document, first, 0);
    std::optional<CTextLocation> tailStart = FlowEndOf(document, first);
    if (!start || !tailStart)
        return;
    restore->wasEmpty = start->paragraph == tailStart->paragraph && tailStart->offset == 0;
    const int lastParagraphBefore = tailStart->paragraph;

    if (!headHtmlSrc.IsEmpty())
    {
        PutHtmlSrc(headHtmlSrc);
        if (!m_pDoc)
            return;
        // The head stands in front of what was the first paragraph.
        const std::optional<CTextLocation> end = FlowEndOf(document, document.GetFirstLine());
        if (!end)
            return;
        const int headParagraphs = end->paragraph - lastParagraphBefore;
        restore->first = start;
        restore->first->paragraph += headParagraphs;
        tailStart->paragraph += headParagraphs;
    }
    if (!tailHtmlSrc.IsEmpty())
    {
        MoveCaret(false);
        InsertCR(false, true);
        MoveCaret(false);
        PutHtmlSrc(tailHtmlSrc);
        if (!m_pDoc)
            return;
        restore->last = tailStart;
    }

    g_bRedrawSuspended = false;
    m_pView->PrintOrPreview(preview);
    if (!m_pDoc || !m_pView)
        return;
    if (preview && m_pView->IsPreview())
    {
        m_pView->InvalidateDocRect();
        m_printRestore = std::move(restore);
        return;
    }
    DeleteHeadAndTail(document, *restore);
    ::DeleteFileW(restore->copyPath.c_str());
    RelayoutDocument(document);
    RestoreViewSettings(*this, restore->view);
    m_pView->InvalidateDocRect();
    document.GetCaret().MoveToDocStart();
}

void CTavoXCtrl::RestoreAfterPrintPreview()
{
    const std::shared_ptr<PrintRestore> restore = std::exchange(m_printRestore, nullptr);
    const CApiCall call(*this);
    if (!call || !restore)
        return;
    const CScopedValue protectUndo(g_bProtectUndo, true);
    CTavoWordDoc& document = *m_pDoc;
    if (restore->kind == PrintRestore::Kind::RemoveInserted)
        DeleteBetween(document, restore->first, restore->last);
    else if (!restore->copyPath.IsEmpty())
        ReopenPrintCopy(document, *restore);
    else
        DeleteHeadAndTail(document, *restore);
    if (!m_pDoc || !m_pView)
        return;
    RelayoutDocument(*m_pDoc);
    g_bRedrawSuspended = false;
    m_pDoc->GetCaret().MoveToDocStart();
    m_pView->InvalidateDocRect();
    RestoreViewSettings(*this, restore->view);
}

// ---- Page setup

void CTavoXCtrl::SetPageMargin(short top, short bottom, short left, short right)
{
    const CApiCall call(*this);
    // A margin below 0 would put the text past the paper's edge, where it is neither shown whole nor printed: such
    // margins change nothing, as the Paper dialog takes none.
    if (!call || top < 0 || bottom < 0 || left < 0 || right < 0)
        return;
    CCmdEngine& engine = m_pDoc->GetEngine();
    PageSetupValues values = engine.GetPageSetup();
    if (values.pageNumber == 0)
        return;
    const CRect margins(HostMillimetresToTwips(left), HostMillimetresToTwips(top), HostMillimetresToTwips(right),
                        HostMillimetresToTwips(bottom));
    // Margins that leave the text no room change nothing, as the Paper dialog refuses them.
    const CSize paper = values.setup.GetSize();
    if (margins.left + margins.right >= paper.cx || margins.top + margins.bottom >= paper.cy)
        return;
    // The columns are laid out again over the new text area, keeping their gaps.
    for (CColumnSet* set : {&values.matchingColumns, &values.otherColumns})
    {
        set->SetMargins(values.setup, margins);
        set->Distribute(paper);
    }
    engine.ApplyPageSetup(values, PageSetupScope::AllPages, PageSetupTarget::BodyPages);
}

void CTavoXCtrl::SetPaperType(short paperType)
{
    if (paperType < 0 || paperType > kLastPaperType)
        return;
    const CApiCall call(*this);
    if (call)
        m_pView->ApplyPaperType(paperType);
}

void CTavoXCtrl::SetPageNumber(short position, short style, bool showTotal, int start, bool line, bool show)
{
    const CApiCall call(*this);
    if (!call)
        return;
    // The page number dialog's own rule, on a dialog that is never shown.
    CDlgPageNumber(*m_pDoc, CWindow()).ApplyPageNumber(position, style, showTotal, start, line, show);
}

void CTavoXCtrl::SetPaperLayout(short paperType, bool narrow, short bindType, int top, int bottom, int left, int right,
                                int gutter, bool whole)
{
    // A user size keeps the paper and all margins: there is nothing to apply.
    if (paperType < 0 || paperType >= kUserPaperType || bindType < 0 || bindType > kLastBindType)
        return;
    const CApiCall call(*this);
    // Margins or a gutter below 0 change nothing, for the reason SetPageMargin gives.
    if (!call || top < 0 || bottom < 0 || left < 0 || right < 0 || gutter < 0)
        return;
    CCmdEngine& engine = m_pDoc->GetEngine();
    PageSetupValues values = engine.GetPageSetup();
    CSize paper = GetPaperSize(static_cast<PaperKind>(paperType));
    if (!narrow && paper.cx < paper.cy)
        std::swap(paper.cx, paper.cy);
    const auto binding = static_cast<Bookbinding>(bindType);
    const int bound = HostMillimetresToTwips(gutter);
    const CRect margins(HostMillimetresToTwips(left), HostMillimetresToTwips(top), HostMillimetresToTwips(right),
                        HostMillimetresToTwips(bottom));
    // Margins that leave the text no room change nothing, as the Paper dialog refuses them.
    const bool boundAtTop = binding == Bookbinding::Top;
    const long long across = static_cast<long long>(margins.left) + margins.right + (boundAtTop ? 0 : bound);
    const long long down = static_cast<long long>(margins.top) + margins.bottom + (boundAtTop ? bound : 0);
    if (across >= paper.cx || down >= paper.cy)
        return;

    values.setup.paperWidth = paper.cx;
    values.setup.paperHeight = paper.cy;
    values.setup.paperKind = static_cast<PaperKind>(paperType);
    values.setup.orientation = narrow ? PaperOrientation::Portrait : PaperOrientation::Landscape;
    values.setup.gutter = bound;
    values.numbering.SetBookbinding(binding);

    CRect matching = margins; // the odd or even pages that match the numbering
    CRect other = margins;    // all other pages, and every page without facing pages
    if (binding == Bookbinding::FacingPages)
    {
        matching.right += bound;
        other.left += bound;
    }
    else if (binding == Bookbinding::Top)
    {
        matching.bottom += bound;
        other.top += bound;
    }
    else
        other.left += bound;
    // The columns of each set are laid out again over the new text area, keeping their gaps.
    values.matchingColumns.SetMargins(values.setup, matching);
    values.matchingColumns.Distribute(paper);
    values.otherColumns.SetMargins(values.setup, other);
    values.otherColumns.Distribute(paper);
    engine.ApplyPageSetup(values, whole ? PageSetupScope::AllPages : PageSetupScope::CurrentPage,
                          PageSetupTarget::BodyPages);
}

void CTavoXCtrl::SetHeaderFooter(bool add, bool header, bool footer, short scopeType, int start, int end)
{
    const CApiCall call(*this);
    // A scope that names no set of pages changes nothing, where the engine would have to guess which pages were meant.
    if (!call || scopeType < static_cast<short>(PageScope::Current) || scopeType > static_cast<short>(PageScope::Range))
        return;
    HeaderFooterRequest request;
    request.add = add;
    request.parts = {.header = header, .footer = footer};
    request.scope = static_cast<PageScope>(scopeType);
    request.firstPage = start;
    request.lastPage = end;
    // As the Header/Footer sheet would, had it been filled here: the chosen pages take the current page's distances
    // and separators. The arguments are the whole choice, so no sheet is made for them.
    if (const CPage* current = m_pDoc->GetEngine().GetCurrentPage(); add && current)
    {
        request.headerOptions = current->GetHeaderOptions();
        request.footerOptions = current->GetFooterOptions();
    }
    m_pDoc->GetEngine().SetHeaderFooter(request);
}

// ---- Page images

CString CTavoXCtrl::GetEmfPage(short page)
{
    const CApiCall call(*this);
    if (!call || page < 0 || page >= m_pDoc->GetBodyPages().GetCount())
        return {};
    // The body pages hold the text only in page layout.
    const CPageLayoutScope pageLayout(*m_pDoc);
    m_pView->SetExportRender(true);
    const CScopeGuard endRender([view = m_pView] { view->SetExportRender(false); });
    return m_pDoc->SavePageToEmf(page + 1);
}

// Writes nothing, so it answers FALSE: TRUE would tell the host that a file was saved.
bool CTavoXCtrl::SaveTiff(const CString&)
{
    return false;
}

bool CTavoXCtrl::SavePageToImageFile(int page, const CString& savePath, int zoom)
{
    const CApiCall call(*this);
    if (!call || savePath.IsEmpty())
        return false;
    const CPageLayoutScope pageLayout(*m_pDoc);
    return m_pDoc->SavePageToJpeg(page, savePath, zoom);
}

int CTavoXCtrl::SaveAllPageToImage(const CString& dirPath, const CString& prefix, int zoom)
{
    if (dirPath.IsEmpty())
        return 0;
    const CApiCall call(*this);
    if (!call || !FolderExists(dirPath))
        return 0;
    const CPageLayoutScope pageLayout(*m_pDoc);
    const CString base = dirPath + L"\\" + prefix;
    int count = 0;
    const int pages = m_pDoc->GetBodyPages().GetCount();
    for (int page = 1; page <= pages; ++page)
        if (m_pDoc->SavePageToJpeg(page, CString::Formatted(CString(kPageImageFormat), base, count + 1), zoom))
            ++count;
    return count;
}

// ---- Memos

short CTavoXCtrl::GetShowMemoType()
{
    return static_cast<short>(m_options->ShowMemoType);
}

void CTavoXCtrl::SetShowMemoType(short value)
{
    m_options->ShowMemoType = value;
    const CApiCall call(*this);
    if (call)
        m_pView->InvalidateDocRect();
}

CString CTavoXCtrl::GetMemoList()
{
    const CApiCall call(*this);
    return call ? m_pDoc->GetMemoList(MemoForm::List) : CString();
}

void CTavoXCtrl::AddMemoPage()
{
    const CApiCall call(*this);
    if (call)
        m_pDoc->AddMemoPage();
}
