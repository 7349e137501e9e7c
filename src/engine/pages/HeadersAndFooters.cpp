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

std::vector<HeaderFooterKind> WantedKinds(HeaderFooterParts parts)
{
    std::vector<HeaderFooterKind> kinds;
    if (parts.header)
        kinds.push_back(HeaderFooterKind::Header);
    if (parts.footer)
        kinds.push_back(HeaderFooterKind::Footer);
    return kinds;
}

// Without laying the page's text again.
bool FitFrames(CPage& page, HeaderFooterParts parts)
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
    RebuildPageWrapList(page);
    return true;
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

    if (touched.empty())
        return false;
    const bool currentInRange = current && std::ranges::find(touched, current->GetNumber()) != touched.end();

    // Every chosen page keeps the header and footer it has: they come back after their removal below.
    std::vector<std::pair<CPage*, std::unique_ptr<CFrame>>> kept;
    if (request.add)
    {
        for (const int number : touched)
        {
            CPage& page = *pages.GetPage(number);
            for (const HeaderFooterKind each : WantedKinds(parts))
            {
                if (const CFrame* frame = GetHeaderOrFooterFrame(page, each))
                    kept.emplace_back(&page, CloneFrame(doc, *frame));
            }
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

    for (auto& [page, frame] : kept)
    {
        frame->SetZOrder(kSetAsideZOrder);
        frame->SetOwner(page);
        page->GetPageFrames().AddTail(std::move(frame));
    }
    CPage& firstPage = *pages.GetPage(first);
    const CHDFTOptions headerOptions = request.headerOptions.value_or(firstPage.GetHeaderOptions());
    const CHDFTOptions footerOptions = request.footerOptions.value_or(firstPage.GetFooterOptions());
    CPage& caretPage = *pages.GetPage(touched.front());
    CFrame* caretFrame = nullptr;
    for (const HeaderFooterKind each : WantedKinds(parts))
    {
        const HeaderFooterParts only{.header = each == HeaderFooterKind::Header,
                                     .footer = each == HeaderFooterKind::Footer};
        for (const int number : touched)
        {
            CPage& page = *pages.GetPage(number);
            (each == HeaderFooterKind::Header ? page.GetHeaderOptions() : page.GetFooterOptions()) =
                each == HeaderFooterKind::Header ? headerOptions : footerOptions;
        }
        // The pages without one copy the first page's, else the current page's, else the first in the range.
        std::vector<CPage*> sources{&caretPage};
        if (currentInRange)
            sources.push_back(current);
        for (const int number : touched)
            sources.push_back(pages.GetPage(number));
        const auto found =
            std::ranges::find_if(sources, [each](CPage* page) { return GetHeaderOrFooterFrame(*page, each); });
        CPage* source = found != sources.end() ? *found : nullptr;
        const bool made = !source;
        if (made)
            source = &caretPage;
        if (!SetupHeaderFooterFrames(*source, only))
            return false;
        for (const int number : touched)
        {
            CPage& page = *pages.GetPage(number);
            if (&page == source)
                continue;
            if (GetHeaderOrFooterFrame(page, each))
                FitFrames(page, only);
            else
            {
                ApplyHeaderFooterToPage(number, *source, only, request.parity);
                if (&page == &caretPage)
                    caretFrame = GetHeaderOrFooterFrame(page, each);
            }
        }
        if (made && !caretFrame)
            caretFrame = GetHeaderOrFooterFrame(caretPage, each);
    }
    if (!caretFrame)
        caretFrame =
            GetHeaderOrFooterFrame(caretPage, parts.header ? HeaderFooterKind::Header : HeaderFooterKind::Footer);

    CPage* fromPage = &firstPage;
    while (fromPage && fromPage->GetNumber() <= last && !fromPage->GetFirstLine())
        fromPage = fromPage->GetNextPage();
    if (fromPage && fromPage->GetFirstLine())
    {
        const CScopedValue running(g_bRelayoutRunning, g_bRelayoutRunning || last > first);
        RelayoutRange(doc, fromPage->GetFirstLine(), pages.GetPage(last)->GetLastLine());
    }
    if (caretFrame)
        PutCaretInto(*caretFrame);
    if (pView && (IsPageVisible(first) || IsPageVisible(last)))
        pView->Invalidate();
    doc.MarkModified();
    return true;
}

bool CCmdEngine::SetupHeaderFooterFrames(CPage& page, HeaderFooterParts parts)
{
    if (!FitFrames(page, parts))
        return false;
    RelayoutPage(*pDoc, page);
    pDoc->MarkModified();
    return true;
}

void CCmdEngine::PutCaretInto(CFrame& frame)
{
    if (!IsTextMode() && pView)
        pView->EnterTextMode(ShowCaretMode::No);
    CCaret& caret = GetCaret();
    caret.SetToFrame(&frame);
    ScrollToCaret();
    caret.Show();
    pDoc->UpdateAllViews(nullptr);
}

bool CCmdEngine::LeaveHeaderFooter()
{
    const CCaret& caret = GetCaret();
    const CFrame* frame = caret.IsActive() && caret.IsInsertionPoint() ? caret.GetFrame() : nullptr;
    // The pages of the header and footer editing mode have no body text of their own to go to.
    if (!frame || !frame->IsHeaderOrFooter() || frame->GetPageArrayKind() == PageArrayKind::Master)
        return false;
    CPage* page = frame->GetPage();
    CFrame* body = page ? page->GetBodyFrames().GetHead() : nullptr;
    if (!body || !body->HasTextLines() || !body->GetFirstLine())
        return false;
    PutCaretInto(*body);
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
