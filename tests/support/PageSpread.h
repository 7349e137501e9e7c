#pragma once

#include "document/TavoWordDoc.h"
#include "layout/flow/Overflow.h"
#include "layout/page/NewPages.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

#include <memory>
#include <vector>

// Deals the body lines out over `pageCount` pages, as many on each, to be laid again: what a reader's page estimate
// leaves for the first full layout when it is too high or too low. Pages are added after the last or dropped from it.
inline void SpreadBodyLines(CTavoWordDoc& doc, int pageCount)
{
    CPageArray& pages = doc.GetActivePages();
    std::vector<std::unique_ptr<CLine>> lines;
    for (int number = 1; number <= pages.GetCount(); ++number)
    {
        for (CFrame& column : pages.GetPage(number)->GetBodyFrames())
        {
            while (CLine* line = column.GetFirstLine())
                lines.push_back(line->Unlink());
        }
    }
    while (pages.GetCount() < pageCount)
        InsertPageAfter(doc, pages.GetCount());
    RemoveEmptyPagesFrom(doc, pageCount + 1);
    const size_t count = lines.size();
    for (size_t index = 0; index < count; ++index)
    {
        CPage& page = *pages.GetPage(static_cast<int>(index * pages.GetCount() / count) + 1);
        CLine* line = page.GetBodyFrames().GetHead()->EnsureLines().AddTail(std::move(lines[index]));
        line->SetY(0);
        line->MarkForLayout();
    }
}
