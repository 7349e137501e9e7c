#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/pages/PageSetupValues.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/notes/NoteAreas.h"
#include "layout/page/HeaderFooter.h"
#include "layout/page/NewPages.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "model/text/LineList.h"
#include "tables/Table.h"
#include "tables/TableFrames.h"
#include "tables/paging/TableParts.h"

namespace
{
// The set of the other parity, made from one page's set: its margins change sides.
CColumnSet MirrorColumnSet(const CColumnSet& source, const CPageNumbering& numbering)
{
    CColumnSet mirrored = source;
    if (numbering.GetBookbinding() == Bookbinding::FacingPages)
        std::swap(mirrored.leftMargin, mirrored.rightMargin);
    else
        std::swap(mirrored.topMargin, mirrored.bottomMargin);
    return mirrored;
}

// The column of the text that holds a table; none for a table in a cell, a text box or a header.
const CFrame* ColumnOfTable(CTavoWordDoc& doc, CFrame& tableFrame)
{
    const CFrame* holder = FindTableFrameAnchor(doc, tableFrame).GetFrame();
    return holder && holder->IsBody() ? holder : nullptr;
}

// The tables in the text, by their first parts, that are no wider than their columns.
std::vector<CFrame*> FindFittingTables(CTavoWordDoc& doc)
{
    std::vector<CFrame*> fitting;
    for (CFrame& frame : doc.GetActiveFloatingFrames())
    {
        const CTable* table = frame.GetTable();
        if (!table || !frame.IsInline() || GetPrevTablePart(doc, *table))
            continue;
        if (const CFrame* column = ColumnOfTable(doc, frame);
            column && table->GetFrameRect().Width() <= column->GetWidth())
            fitting.push_back(&frame);
    }
    return fitting;
}

// A table that fitted its column still fits it when the columns become narrower: more columns or wider margins
// must not leave it reaching over the next column or off the page. One that was wider before stays as it is.
bool NarrowTablesToColumns(CTavoWordDoc& doc, std::span<CFrame* const> tables)
{
    bool narrowed = false;
    for (CFrame* frame : tables)
    {
        if (!CFrame::IsLive(frame) || !frame->GetTable())
            continue;
        const CFrame* column = ColumnOfTable(doc, *frame);
        if (column && frame->GetTable()->GetFrameRect().Width() > column->GetWidth())
        {
            NarrowTable(doc, *frame, column->GetWidth());
            narrowed = true;
        }
    }
    return narrowed;
}

const CColumnSet* ColumnsOf(const CPage* page)
{
    return page ? &page->GetColumns() : nullptr;
}
} // namespace

PageSetupValues CCmdEngine::GetPageSetup()
{
    const CEditorOptions& options = GetEditorOptions();
    PageSetupValues values{options.GetDefaultPageSetup(), options.GetDefaultPageNumbering(),
                           options.GetDefaultColumnSet(), options.GetDefaultColumnSet()};
    CPage* page = GetCurrentPage();
    if (!page)
        return values;

    const CPageNumbering& numbering = GetDocument().GetPageNumbering();
    values.numbering = numbering;
    values.setup = page->GetSetup();
    values.pageNumber = page->GetNumber();
    if (!numbering.HasOddAndEvenPages())
    {
        values.matchingColumns = values.otherColumns = page->GetColumns();
    }
    else if (numbering.MatchesParity(page->GetNumber()))
    {
        values.matchingColumns = page->GetColumns();
        const CColumnSet* other = ColumnsOf(page->GetNextPage());
        other = other ? other : ColumnsOf(page->GetPrevPage());
        values.otherColumns = other ? *other : MirrorColumnSet(values.matchingColumns, numbering);
    }
    else
    {
        values.otherColumns = page->GetColumns();
        const CColumnSet* matching = ColumnsOf(page->GetPrevPage());
        matching = matching ? matching : ColumnsOf(page->GetNextPage());
        values.matchingColumns = matching ? *matching : MirrorColumnSet(values.otherColumns, numbering);
    }
    values.matchingColumns.otherParity = false;
    values.otherColumns.otherParity = true;
    return values;
}

void CCmdEngine::ApplyPageSetup(const PageSetupValues& values, PageSetupScope scope, PageSetupTarget target)
{
    CTavoWordDoc& doc = GetDocument();
    CPageArray& pages = target == PageSetupTarget::BodyPages ? doc.GetBodyPages() : doc.GetActivePages();
    CPage* current = target == PageSetupTarget::BodyPages ? pages.GetPage(1) : GetCurrentPage();
    if (!current)
        return;

    CCaret& caret = GetCaret();
    const bool showsCaret = caret.IsInsertionPoint();
    if (showsCaret)
        caret.Hide();
    doc.GetPageNumbering() = values.numbering;
    const std::vector<CFrame*> fittingTables = FindFittingTables(doc);

    CPage* first = current;
    CPage* last = current;
    if (scope == PageSetupScope::AllPages)
    {
        if (&pages != &doc.GetMasterPages())
        {
            SetupPageMasters(doc, values.setup, values.numbering, values.matchingColumns, values.otherColumns);
        }
        for (const std::unique_ptr<CPage>& page : pages)
            ApplyPageSetupToPage(*page, values);
        LayoutPagePositions(pages, 1);
        first = pages.GetPage(1);
        last = pages.GetLastPage();
    }
    else
    {
        const int from = current->GetNumber();
        const int to = scope == PageSetupScope::FromCurrentPage ? pages.GetCount() : from;
        for (int number = from; number <= to; ++number)
        {
            if (CPage* page = pages.GetPage(number))
            {
                ApplyPageSetupToPage(*page, values);
                last = page;
            }
        }
        LayoutPagePositions(pages, from);
    }

    UpdateScrollExtent();
    const int firstNumber = first->GetNumber();
    if (CLine* firstLine = first->GetFirstLine())
    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutRange(doc, firstLine, last->GetLastLine());
    }
    // Laid out once, the tables stand in their new columns; a narrowed one changes the text after it.
    if (CPage* from = pages.GetPage(firstNumber);
        from && from->GetFirstLine() && NarrowTablesToColumns(doc, fittingTables))
    {
        const CScopedValue running(g_bRelayoutRunning, true);
        RelayoutRange(doc, from->GetFirstLine(), pages.GetLastPage()->GetLastLine());
    }
    doc.UpdateAllViews(nullptr);
    doc.MarkModified();
    if (showsCaret)
        caret.Show();
    if (CTavoView* view = GetView())
        view->RefreshZoomAndScrollBars();
}

void CCmdEngine::ApplyPageSetupToPage(CPage& page, const PageSetupValues& values)
{
    page.GetSetup() = values.setup;
    const bool matches = values.numbering.MatchesParity(page.GetNumber());
    page.GetColumns() = matches ? values.matchingColumns : values.otherColumns;
    RebuildPageBodyFrames(page);
}

void CCmdEngine::RebuildPageBodyFrames(CPage& page)
{
    CTavoWordDoc& doc = GetDocument();
    CFrameList& bodyFrames = page.GetBodyFrames();
    if (doc.IsMasterPageView())
    {
        bodyFrames.DeleteAll();
        page.CreateBodyFrames();
        return;
    }
    if (page.GetColumns().GetBandCount() == 0 && bodyFrames.IsEmpty())
    {
        ClearSelection();
        return;
    }
    // Frames deleted for want of columns would take their text along: the page gets one column instead.
    if (page.GetColumns().GetBandCount() == 0)
    {
        CColumnSet& columns = page.GetColumns();
        columns.SetColumns(page.GetPaperSize(), 0, 1, 0);
        columns.Distribute(page.GetPaperSize());
        columns.NumberColumns();
    }

    if (!bodyFrames.IsEmpty())
    {
        std::vector<int> ids;
        CFrameList oldFrames;
        for (const CFrame& frame : bodyFrames)
            ids.push_back(frame.GetId());
        oldFrames.AppendList(bodyFrames);
        CFrame* firstNew = page.CreateBodyFrames();
        size_t next = 0;
        for (CFrame& frame : bodyFrames)
            frame.SetId(next < ids.size() ? ids[next++] : doc.NewFrameId());

        // All text goes to the first new column, from which layout spreads it.
        auto lines = std::make_unique<CLineList>();
        for (CFrame& frame : oldFrames)
        {
            if (CLineList* old = frame.GetLines())
                lines->AddTailList(*old);
        }
        if (firstNew)
            firstNew->SetLines(std::move(lines));
        oldFrames.DeleteAll();
    }
    else
    {
        for (CFrame* frame = page.CreateBodyFrames(); frame; frame = nullptr)
        {
            for (CFrame& each : bodyFrames)
                each.SetId(doc.NewFrameId());
            frame->SetLines(std::make_unique<CLineList>());
        }
    }
    for (CFrame& frame : bodyFrames)
    {
        if (CLineList* lines = frame.GetLines())
        {
            for (CLine* line = lines->GetHead(); line; line = line->GetNext())
                line->MarkForLayout();
        }
    }

    FitHeaderFooterToTextArea(doc, page, HeaderFooterKind::Both);
    MergeNoteAreas(page);
    RebuildPageWrapList(page);
}
