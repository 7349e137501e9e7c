// Adding and removing the header and footer frames of a range of pages.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoAction.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/MarkRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/Cloning.h"
#include "layout/notes/NoteAreas.h"
#include "layout/page/HeaderFooter.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"

namespace
{
constexpr int kSetAsideZOrder = -99999;

HeaderFooterKind KindOf(HeaderFooterParts parts)
{
    return parts.header && parts.footer ? HeaderFooterKind::Both
           : parts.header               ? HeaderFooterKind::Header
                                        : HeaderFooterKind::Footer;
}

// Only with odd and even page numbering does the parity choose pages.
bool TouchesPage(const CTavoWordDoc& doc, int number, ParityFilter parity)
{
    if (parity == ParityFilter::Any || !doc.GetPageNumbering().HasOddAndEvenPages())
        return true;
    return (number % 2 != 0) == (parity == ParityFilter::Odd);
}

// The band that the frame keeps its depth in, with the options' distance from the paper's edge.
CRect PlaceFromOptions(const CPage& page, const CFrame& frame, HeaderFooterKind kind, const CHDFTOptions& options)
{
    const CRect rect = frame.GetRect();
    const int edge = options.edgeDistance;
    if (page.GetColumns().IsVertical())
    {
        const int left = kind == HeaderFooterKind::Header ? page.GetPaperWidth() - edge - rect.Width() : edge;
        return CRect(left, rect.top, left + rect.Width(), rect.bottom);
    }
    const int top = kind == HeaderFooterKind::Header ? edge : page.GetPaperHeight() - edge - rect.Height();
    return CRect(rect.left, top, rect.right, top + rect.Height());
}

// The distance from the paper's edge before the text, and the body distance with the separator after it.
CRect MarginsFromOptions(const CPage& page, HeaderFooterKind kind, const CHDFTOptions& options)
{
    const int gap = options.bodyDistance +
                    (options.useSeparator ? options.separator.GetLine().GetWidth() + options.lineDistance : 0);
    const int before = kind == HeaderFooterKind::Header ? options.edgeDistance : gap;
    const int after = kind == HeaderFooterKind::Header ? gap : options.edgeDistance;
    return page.GetColumns().IsVertical() ? CRect(after, 0, before, 0) : CRect(0, before, 0, after);
}

CFrame* FitOrCreate(CPage& page, HeaderFooterKind kind)
{
    const CHDFTOptions& options = kind == HeaderFooterKind::Header ? page.GetHeaderOptions() : page.GetFooterOptions();
    CFrame* frame = GetHeaderOrFooterFrame(page, kind);
    if (!frame)
        return AddHeaderFooterFrame(page, kind);
    frame->SetRect(PlaceFromOptions(page, *frame, kind, options));
    frame->SetMargins(MarginsFromOptions(page, kind, options));
    return frame;
}

bool IsCaretIn(CCaret& caret, CFrameType type, const std::vector<int>& pages)
{
    const CFrame* frame = caret.IsActive() ? caret.GetFrame() : nullptr;
    const CPage* page = frame && frame->Is(type) ? frame->GetPage() : nullptr;
    return page && std::ranges::find(pages, page->GetNumber()) != pages.end();
}
} // namespace

bool CCmdEngine::SetHeaderFooter(const HeaderFooterRequest& request)
{
    if (!pDoc || (!request.parts.header && !request.parts.footer))
        return false;
    CTavoWordDoc& doc = *pDoc;
    CPageArray& pages = doc.GetActivePages();
    const int pageCount = pages.GetCount();
    CPage* current = GetCurrentPage();

    int first = 1;
    int last = pageCount;
    if (request.scope == PageScope::Current)
    {
        if (!current)
            return false;
        first = last = current->GetNumber();
    }
    else if (request.scope == PageScope::Range)
    {
        if (request.firstPage < 1 || request.lastPage < request.firstPage || request.firstPage > pageCount)
            return false;
        first = request.firstPage;
        last = std::min(request.lastPage, pageCount);
    }
    if (last < first)
        return false;

    const HeaderFooterParts parts = request.parts;
    const HeaderFooterKind kind = KindOf(parts);
    std::vector<int> touched;
    for (int number = first; number <= last; ++number)
    {
        if (TouchesPage(doc, number, request.parity))
            touched.push_back(number);
    }

    // The current page's own header and footer survive their removal below, to be fitted anew.
    std::vector<std::unique_ptr<CFrame>> setAside;
    const bool currentInRange = current && std::ranges::find(touched, current->GetNumber()) != touched.end();
    if (request.add && currentInRange)
    {
        for (const HeaderFooterKind each : {HeaderFooterKind::Header, HeaderFooterKind::Footer})
        {
            const bool wanted = each == HeaderFooterKind::Header ? parts.header : parts.footer;
            if (const CFrame* frame = wanted ? GetHeaderOrFooterFrame(*current, each) : nullptr)
                setAside.push_back(CloneFrame(doc, *frame));
        }
    }

    CCaret& caret = GetCaret();
    if (!request.add && ((parts.header && IsCaretIn(caret, CFrameType::Header, touched)) ||
                         (parts.footer && IsCaretIn(caret, CFrameType::Footer, touched))))
        caret.Deactivate();

    const HeaderFooterRange range{.firstPage = first, .lastPage = last, .parts = parts, .parity = request.parity};
    if (!g_bProtectUndo)
    {
        // Taking the record detaches the frames and lays the note areas anew.
        GetUndoManager().AddUndo(UndoAction::HeaderFooter, CUndoManager::CaptureHeaderFooter(doc, range));
    }
    else
    {
        for (const int number : touched)
            DeleteHeaderFooterFrames(doc, number, number, kind, doc.GetPageNumbering().MatchesParity(number));
    }

    if (!request.add)
    {
        for (int number = first; number <= last; ++number)
            RelayoutPage(doc, *pages.GetPage(number));
        if (pView && (IsPageVisible(first) || IsPageVisible(last)))
            pView->Invalidate();
        doc.MarkModified();
        return true;
    }

    for (std::unique_ptr<CFrame>& frame : setAside)
    {
        frame->SetZOrder(kSetAsideZOrder);
        frame->SetOwner(current);
        current->GetPageFrames().AddTail(std::move(frame));
    }
    CPage& firstPage = *pages.GetPage(first);
    if (parts.header && request.headerOptions)
        firstPage.GetHeaderOptions() = *request.headerOptions;
    if (parts.footer && request.footerOptions)
        firstPage.GetFooterOptions() = *request.footerOptions;
    const bool setUp = SetupHeaderFooterFrames(firstPage, parts);
    for (int number = setUp ? first + 1 : first; number <= last && number <= pages.GetCount(); ++number)
        ApplyHeaderFooterToPage(number, firstPage, parts, request.parity);

    CPage* fromPage = &firstPage;
    while (fromPage && fromPage->GetNumber() <= last && !fromPage->GetFirstLine())
        fromPage = fromPage->GetNextPage();
    if (fromPage && fromPage->GetFirstLine())
    {
        const CScopedValue running(g_bRelayoutRunning, g_bRelayoutRunning || last > first);
        RelayoutRange(doc, fromPage->GetFirstLine(), pages.GetPage(last)->GetLastLine());
    }
    if (pView && (IsPageVisible(first) || IsPageVisible(last)))
        pView->Invalidate();
    doc.MarkModified();
    return true;
}

bool CCmdEngine::SetupHeaderFooterFrames(CPage& page, HeaderFooterParts parts)
{
    CFrame* header = parts.header ? FitOrCreate(page, HeaderFooterKind::Header) : nullptr;
    CFrame* footer = parts.footer ? FitOrCreate(page, HeaderFooterKind::Footer) : nullptr;
    if ((parts.header && !header) || (parts.footer && !footer))
        return false;
    if (footer)
    {
        const CRect rect = footer->GetRect();
        const CRect margins = footer->GetMargins();
        LayoutNoteFrames(page, page.GetColumns().IsVertical() ? rect.right + margins.right : rect.top - margins.top);
    }

    if (!IsTextMode() && pView)
        pView->EnterTextMode(ShowCaretMode::No);
    CCaret& caret = GetCaret();
    RebuildPageWrapList(page);
    RelayoutPage(*pDoc, page);
    caret.SetToFrame(header ? header : footer);
    ScrollToCaret();
    caret.Show();
    pDoc->MarkModified();
    pDoc->UpdateAllViews(nullptr);
    return true;
}

bool CCmdEngine::ApplyHeaderFooterToPage(int pageNumber, CPage& source, HeaderFooterParts parts, ParityFilter parity)
{
    CPage* page = source.GetOwner() ? source.GetOwner()->GetPage(pageNumber) : nullptr;
    if (!page || !TouchesPage(*pDoc, pageNumber, parity))
        return false;
    const HeaderFooterKind kind = KindOf(parts);
    if (page != &source && &pDoc->GetActivePages() == source.GetOwner())
    {
        // What the source lacks, the page loses as well.
        DeleteHeaderFooterFrames(*pDoc, pageNumber, pageNumber, kind,
                                 pDoc->GetPageNumbering().MatchesParity(pageNumber));
    }
    if (!CopyHeaderFooterToPage(*pDoc, pageNumber, source, kind))
        return false;
    FitHeaderFooterToTextArea(*pDoc, *page, kind);
    return true;
}
