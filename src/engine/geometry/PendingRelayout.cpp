// Resumes the relayout that the layout put off at a page boundary.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/Pagination.h"
#include "layout/flow/Relayout.h"
#include "layout/notes/Notes.h"
#include "model/UpdateHints.h"
#include "model/page/NoteSettings.h"
#include "model/page/PageArray.h"

namespace
{

constexpr int kNoStopPage = INT_MAX;

// Returns the first line beyond the stop page; null when the text ended first.
CLine* ReflowThroughPage(CTavoWordDoc& doc, CLine* line, int stopPage)
{
    const CScopedValue running(g_bRelayoutRunning, true);
    while (line)
    {
        const CPage* page = line->GetPage();
        if (page && page->GetNumber() > stopPage)
            break;

        if (line->GetCellCount() == 0)
        {
            CLine* next = line->GetNextInFlow();
            RemoveEmptyLine(*line, &doc.GetCaret(), true);
            line = next;
        }
        else
        {
            ReflowLines(doc, *line);
            line = line->GetNextInFlow();
        }
    }
    return line;
}

void DeferFrom(CTavoWordDoc& doc, CLine& line)
{
    const CPage& page = *line.GetPage();
    doc.SetPendingPage(page.GetNumber());
    ForEachLine(page.GetFirstLine(), &line, [](CLine& waiting) { waiting.MarkForLayout(); });
}

void RenumberRelaidFootnotes(CTavoWordDoc& doc, CLine& start, const CLine* end)
{
    const CNoteOptions& footnotes = doc.GetNoteSettings().GetFootnotes();
    if (&start == end || !start.GetFrame()->IsBody() || g_bPageOverflowActive)
        return;
    if (footnotes.noteCount <= 0 || footnotes.position != NotePosition::Continuous)
        return;

    const CPage* endPage = end ? end->GetPage() : nullptr;
    RenumberFootnotes(start, endPage ? endPage->GetLastLine() : nullptr, 0, 0);
}

CLine* GetFirstLineOfPage(const CPageArray& pages, int number)
{
    const CPage* page = pages.GetPage(number);
    return page ? page->GetFirstLine() : nullptr;
}

} // namespace

bool CCmdEngine::RelayoutPendingPages(int stopPage)
{
    if (!pDoc)
        return false;

    CPageArray& pages = pDoc->GetActivePages();
    const int pendingPage = pDoc->GetPendingPage();
    const int oldCount = pages.GetCount();
    CLine* first = GetFirstLineOfPage(pages, pendingPage);
    if (!first)
        return false;

    CLine* end = ReflowThroughPage(*pDoc, first, stopPage <= 0 || stopPage == oldCount ? kNoStopPage : stopPage);
    if (end)
        DeferFrom(*pDoc, *end);
    else
        pDoc->SetPendingPage(0);

    // The reflow may have removed the first line or moved it on.
    if (CLine* start = GetFirstLineOfPage(pages, pendingPage))
    {
        if (!pDoc->IsWebLayout())
            end = Paginate(*pDoc, start, end);
        RenumberRelaidFootnotes(*pDoc, *start, end);
    }

    if (pages.GetCount() != oldCount)
        pDoc->UpdateAllViews(nullptr, CPageArrayHint(pages));
    return true;
}
