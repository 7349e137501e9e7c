#include "editsvc/undo/records/DetachedObjects.h"

#include "document/TavoWordDoc.h"
#include "editsvc/TextSplicing.h"
#include "editsvc/undo/ObjectPlaces.h"
#include "layout/edit/SpecialCells.h"
#include "layout/flow/TextWrap.h"
#include "model/page/Page.h"

CCharCellArray CDetachedObjects::TakeFromLines(CTavoWordDoc& doc, std::span<const CLineList* const> texts)
{
    SpecialCells cells;
    for (const CLineList* lines : texts)
        CollectSpecialCellsInLines(doc, *lines, cells);
    return Take(doc, cells);
}

void CDetachedObjects::TakeFromFrames(CTavoWordDoc& doc, std::span<const CFrame* const> frames)
{
    SpecialCells cells;
    for (const CFrame* frame : frames)
        CollectSpecialCellsInFrame(doc, *frame, cells);
    Take(doc, cells);
}

CCharCellArray CDetachedObjects::Take(CTavoWordDoc& doc, const SpecialCells& cells)
{
    std::vector<CFrame*> frames;
    for (const CCharCell& anchor : cells.anchors)
    {
        if (CFrame* frame = anchor.GetObjectFrame(doc))
            frames.push_back(frame);
    }
    // From the top down, so that each frame still has the one below it.
    frames = InStackingOrder(doc, frames);
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
    {
        HeldFrame held{.previousFrameId = GetPreviousFrameId(**frame), .pageNumber = GetPageNumber(**frame)};
        if (CPage* page = (*frame)->GetPage())
            RemovePageWrapFrame(*page, **frame);
        held.frame = (*frame)->Unlink();
        SetOwnPage(*held.frame, nullptr);
        m_frames.push_back(std::move(held));
    }

    CCharCellArray markers = cells.bookmarks;
    for (std::unique_ptr<CBookmark>& bookmark : DetachBookmarksInCells(doc, markers))
        m_bookmarks.push_back(std::move(bookmark));
    return markers;
}

void CDetachedObjects::ReturnTo(CTavoWordDoc& doc)
{
    std::set<CPage*> wrappedPages;
    for (auto held = m_frames.rbegin(); held != m_frames.rend(); ++held)
    {
        CPage* page = GetNearestPage(doc, held->pageNumber);
        CFrame& frame = InsertAbove(doc, held->previousFrameId, std::move(held->frame));
        SetOwnPage(frame, page);
        if (page && frame.IsFloating() && frame.GetWrapMode() != WrapMode::None)
            wrappedPages.insert(page);
    }
    m_frames.clear();
    for (CPage* page : wrappedPages)
        RebuildPageWrapList(*page);

    for (std::unique_ptr<CBookmark>& bookmark : m_bookmarks)
        doc.GetBookmarks().Append(std::move(bookmark));
    m_bookmarks.clear();
}

void CDetachedObjects::VisitFrames(const FrameVisitor& visit) const
{
    for (const HeldFrame& held : m_frames)
        visit(*held.frame);
}
