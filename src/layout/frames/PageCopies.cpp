#include "layout/frames/Cloning.h"

#include "model/page/PageArray.h"

std::unique_ptr<CPage> ClonePage(const CPage& page)
{
    auto copy = std::make_unique<CPage>();
    copy->GetSetup() = page.GetSetup();
    copy->GetColumns() = page.GetColumns();
    copy->GetBodyFrames().AppendList(*CopyFrameList(page.GetBodyFrames()));
    copy->GetPageFrames().AppendList(*CopyFrameList(page.GetPageFrames()));

    // The objects anchored in the copied text are still the source's own.
    const Flags<Propagate> ownContent = Propagate::TableCells | Propagate::GroupMembers;
    copy->GetBodyFrames().SetOwner(copy.get(), ownContent);
    copy->GetPageFrames().SetOwner(copy.get(), ownContent);
    return copy;
}

std::unique_ptr<CPageArray> ClonePageArray(const CPageArray& pages)
{
    auto copy = std::make_unique<CPageArray>();
    copy->DeleteAllPages();
    for (const auto& page : pages)
        copy->AddPage(ClonePage(*page));
    return copy;
}
