#include "layout/page/NewPages.h"

#include "document/TavoWordDoc.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameMoves.h"
#include "layout/page/HeaderFooter.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameUtilities.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"

namespace
{
constexpr int kOddMaster = 1;
constexpr int kEvenMaster = 2;

// The page whose like follows page `number`.
CPage* FindTemplatePage(CTavoWordDoc& doc, int number)
{
    CPageArray& pages = doc.GetActivePages();
    if (!pages.GetPage(number) || !doc.GetPageNumbering().HasOddAndEvenPages())
        return pages.GetPage(number);
    CPage* sameParity = number == 1 ? doc.GetMasterPages().GetPage(kEvenMaster) : pages.GetPage(number - 1);
    // Without the even master the page itself serves, so the text still gets the page it needs.
    return sameParity ? sameParity : pages.GetPage(number);
}

void MergeIntoOneBand(CColumnSet& columns, CSize paper)
{
    if (columns.GetBandCount() <= 1)
        return;
    const int gap = columns.columnGaps[columns.GetBandCount() - 1][0];
    columns.MergeBands();
    columns.Distribute(paper, std::nullopt, gap);
}

bool IsMirrorOf(const CPage& page, const CPage& master)
{
    return page.GetPaperSize() == master.GetPaperSize() &&
           page.GetColumns().leftMargin == master.GetColumns().rightMargin &&
           page.GetColumns().rightMargin == master.GetColumns().leftMargin;
}

void ShiftPageText(CTavoWordDoc& doc, CPage& page, int dx)
{
    for (CFrameList* frames : {&page.GetBodyFrames(), &page.GetPageFrames()})
    {
        OffsetFrames(*frames, dx, 0);
        for (CFrame& frame : *frames)
            OffsetFrameContent(doc, frame, dx, 0);
    }
    RefreshPageWrapList(page);
}
} // namespace

CFrame* InsertPageAfter(CTavoWordDoc& doc, int number)
{
    CPage* model = FindTemplatePage(doc, number);
    if (!model)
        return nullptr;

    CPageArray& pages = doc.GetActivePages();
    auto page = std::make_unique<CPage>(&pages);
    page->GetSetup() = model->GetSetup();
    page->GetColumns() = model->GetColumns();
    if (doc.HasFlag(DF_SINGLE_COLUMN_NEW_PAGES))
        MergeIntoOneBand(page->GetColumns(), page->GetPaperSize());
    page->SetMasterPageNumber(model->GetMasterPageNumber());
    page->ShowMasterObjects(model->ShowsMasterObjects());
    CFrame* firstColumn = CreateAndNumberBodyFrames(doc, *page);

    CPage& inserted = *pages.InsertPage(number, std::move(page));
    CopyHeaderFooter(doc, *model, inserted, HeaderFooterKind::Both);
    RemirrorPagesFrom(doc, number + 2);
    return firstColumn;
}

void RemirrorPagesFrom(CTavoWordDoc& doc, int number)
{
    if (!doc.GetPageNumbering().HasOddAndEvenPages())
        return;
    for (CPage* page = doc.GetActivePages().GetPage(number); page; page = page->GetNextPage())
    {
        const CPage* master = doc.GetMasterPages().GetPage(page->GetNumber() % 2 != 0 ? kOddMaster : kEvenMaster);
        if (!master || !IsMirrorOf(*page, *master))
            continue;
        const int dx = page->GetColumns().rightMargin - page->GetColumns().leftMargin;
        if (dx == 0)
            return;
        page->GetColumns() = master->GetColumns();
        ShiftPageText(doc, *page, dx);
    }
}

void OffsetFrames(CFrameList& frames, int dx, int dy)
{
    for (CFrame& frame : frames)
        frame.SetRect(frame.GetRect() + CSize(dx, dy));
}

void SetupPageMasters(CTavoWordDoc& doc, const CPageSetup& setup, const CPageNumbering& numbering,
                      const CColumnSet& matching, const CColumnSet& other)
{
    CPageArray& masters = doc.GetMasterPages();
    const int count = numbering.HasOddAndEvenPages() ? kEvenMaster : kOddMaster;
    while (masters.GetCount() < count)
        masters.AddPage(std::make_unique<CPage>(&masters));
    // A second master page left from an earlier odd/even setting takes the setup too, so that it never shows paper
    // the document no longer has when odd and even pages are turned on again.
    for (int number = kOddMaster; number <= masters.GetCount(); ++number)
    {
        CPage& master = *masters.GetPage(number);
        master.GetSetup() = setup;
        master.GetColumns() = numbering.MatchesParity(number) ? matching : other;
        master.GetBodyFrames().DeleteAll();
        master.CreateBodyFrames();
    }
}
