#include "layout/frames/FrameAnchors.h"

#include "document/FrameWalks.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/LayoutState.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/TableCell.h"

namespace
{
constexpr Flags<Propagate> kMembersAndCells = Propagate::GroupMembers | Propagate::TableCells;

// The anchors that searches have passed in one document, by frame id. Any of them may have moved or gone since.
// Every anchor passed is kept, not only the last one found, so that looking up frames one after another does not
// walk the text again from its start for each.
struct AnchorCache
{
    int documentSerial = 0;
    std::unordered_map<int, CTextPos> anchors;
};

AnchorCache g_anchorCache;

std::unordered_map<int, CTextPos>& GetKnownAnchors(const CTavoWordDoc& doc)
{
    if (std::exchange(g_anchorCache.documentSerial, doc.GetSerialNumber()) != doc.GetSerialNumber())
        ResetAnchorCache();
    return g_anchorCache.anchors;
}

bool IsAnchorOf(CTavoWordDoc& doc, const CTextPos& pos, int frameId)
{
    if (!pos.IsValid() || !CPage::IsLive(pos.line->GetPage()) || pos.line->GetDocument() != &doc)
        return false;
    const CFrame* frame = GetAnchoredFrame(doc, pos.GetCell());
    return frame && frame->GetId() == frameId;
}

// Where the frame itself, or an earlier search, last saw the anchor, if it is still there.
std::optional<CTextPos> RecallAnchor(CTavoWordDoc& doc, int frameId)
{
    if (const CFrame* frame = doc.GetActiveFloatingFrames().FindByIdDeep(frameId))
    {
        if (const CTextPos own(frame->GetAnchorLine(), frame->GetAnchorIndex()); IsAnchorOf(doc, own, frameId))
            return own;
    }
    const auto& anchors = GetKnownAnchors(doc);
    const auto known = anchors.find(frameId);
    if (known != anchors.end() && IsAnchorOf(doc, known->second, frameId))
        return known->second;
    return std::nullopt;
}

bool HasMember(const CFrame& group, int frameId)
{
    const CFrame* member = group.GetMembers() ? group.GetMembers()->FindByIdDeep(frameId) : nullptr;
    return member && member->GetId() == frameId;
}

class CAnchorSearch
{
public:
    CAnchorSearch(CTavoWordDoc& doc, int frameId) : m_doc(doc), m_frameId(frameId), m_known(GetKnownAnchors(doc)) {}

    std::optional<CTextPos> InPages(const CPageArray& pages, AnchorScopes scope)
    {
        for (const auto& page : pages)
        {
            if (const auto found = InPage(*page, scope))
                return found;
        }
        return std::nullopt;
    }

    std::optional<CTextPos> InPage(const CPage& page, AnchorScopes scope)
    {
        m_groupsAnswer = scope.Has(AnchorScope::Containers);
        std::optional<CTextPos> found;
        if (scope.Has(AnchorScope::FloatingFrames))
            found = InList(m_doc.GetActiveFloatingFrames(), page);
        if (!found && scope.Has(AnchorScope::BodyFrames))
            found = InList(page.GetBodyFrames(), page);
        if (!found && scope.HasAny(AnchorScope::PageFrames))
            found = InList(page.GetPageFrames(), page);
        return found;
    }

private:
    std::optional<CTextPos> InList(const CFrameList& frames, const CPage& page)
    {
        for (const CFrame& frame : frames)
        {
            if (const auto found = frame.GetPage() == &page ? InFrame(frame) : std::nullopt)
                return found;
        }
        return std::nullopt;
    }

    std::optional<CTextPos> InFrame(const CFrame& frame)
    {
        const CFirstVisit visit(m_visits, frame);
        if (!visit)
            return std::nullopt;
        for (const CFrame* inner : frame.GetInnerFrames(kMembersAndCells))
        {
            if (const auto found = InFrame(*inner))
                return found;
        }
        for (CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
        {
            if (const auto found = line->IsDirty() || g_bRedrawSuspended ? InLine(*line) : std::nullopt)
                return found;
        }
        return std::nullopt;
    }

    std::optional<CTextPos> InLine(CLine& line)
    {
        for (int index = 0; index < line.GetCellCount(); ++index)
        {
            const CFrame* frame = GetAnchoredFrame(m_doc, line.GetCellAt(index));
            if (!frame)
                continue;
            const CTextPos here(&line, index);
            m_known[frame->GetId()] = here;
            if (frame->GetId() == m_frameId || (m_groupsAnswer && HasMember(*frame, m_frameId)))
                return here;
            if (const auto found = InFrame(*frame))
                return m_groupsAnswer && frame->IsGroup() ? here : found;
        }
        return std::nullopt;
    }

    CTavoWordDoc& m_doc;
    int m_frameId;
    std::unordered_map<int, CTextPos>& m_known;
    bool m_groupsAnswer = false;
    FrameVisits m_visits;
};

// Of a master page only the floating frames are searched.
AnchorScopes ForMasterPages(AnchorScopes scope)
{
    return scope & AnchorScope::FloatingFrames;
}

CFrame* FindInFrame(CTavoWordDoc& doc, CFrame& frame, int frameId, CTextPos* anchor, FrameVisits& visits)
{
    if (frame.GetId() == frameId)
        return &frame;
    const CFirstVisit visit(visits, frame);
    if (!visit)
        return nullptr;
    for (CFrame* inner : frame.GetInnerFrames(kMembersAndCells))
    {
        if (CFrame* found = FindInFrame(doc, *inner, frameId, anchor, visits))
            return found;
    }
    for (CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
    {
        for (int index = 0, count = line->IsDirty() ? line->GetCellCount() : 0; index < count; ++index)
        {
            CFrame* object = GetAnchoredFrame(doc, line->GetCellAt(index));
            CFrame* found = object ? FindInFrame(doc, *object, frameId, anchor, visits) : nullptr;
            if (found && found == object && anchor)
                *anchor = CTextPos(line, index);
            if (found)
                return found;
        }
    }
    return nullptr;
}

// The first frame anchored in the placed lines that lies under the point.
CFrame* HitAnchoredFrame(CTavoWordDoc& doc, const CFrame& textFrame, CPoint point)
{
    for (const CLine* line = textFrame.GetFirstLine(); line && line->IsPlaced(); line = line->GetNext())
    {
        if (!line->HasFlag(LineFlag::HasAnchors))
            continue;
        for (const CCharCell& cell : line->GetCells())
        {
            CFrame* object = GetAnchoredFrame(doc, &cell);
            if (object && object->HitTest(point, CFrame::kDefaultHitTolerance))
                return object;
        }
    }
    return nullptr;
}

CFrame* HitInside(CTavoWordDoc& doc, const CFrame& frame, CPoint point)
{
    for (const CFrame* cell : frame.GetInnerFrames(Propagate::TableCells))
    {
        if (CFrame* object = HitAnchoredFrame(doc, *cell, point))
            return object;
    }
    return HitAnchoredFrame(doc, frame, point);
}
} // namespace

void ResetAnchorCache()
{
    if (!g_anchorCache.anchors.empty())
        std::unordered_map<int, CTextPos>().swap(g_anchorCache.anchors);
}

std::optional<CTextPos> FindFrameAnchor(CTavoWordDoc& doc, int frameId, AnchorScopes scope)
{
    const bool currentMode = scope.Has(AnchorScope::CurrentModeOnly);
    const bool masters = currentMode ? doc.IsMasterPageView() : scope.Has(AnchorScope::HeaderFooterPages);
    const bool active = currentMode ? !doc.IsMasterPageView() : scope.Has(AnchorScope::ActivePages);
    if (const auto known = RecallAnchor(doc, frameId))
    {
        const CPageArray* pages = known->line->GetPage()->GetOwner();
        if ((masters && pages == &doc.GetMasterPages()) || (active && pages == &doc.GetActivePages()))
            return known;
    }
    CAnchorSearch search(doc, frameId);
    const auto found = masters ? search.InPages(doc.GetMasterPages(), ForMasterPages(scope)) : std::nullopt;
    return found || !active ? found : search.InPages(doc.GetActivePages(), scope);
}

std::optional<CTextPos> FindAnchorCellOfFrame(CTavoWordDoc& doc, const CPage& page, int frameId, AnchorScopes scope)
{
    if (const auto known = RecallAnchor(doc, frameId))
        return known;
    return CAnchorSearch(doc, frameId).InPage(page, scope);
}

CFrame* FindAnchorHolder(CTavoWordDoc& doc, const CFrame& frame)
{
    const CFrame* anchored = frame.GetTableCell() ? frame.GetTableCell()->GetTableFrame() : &frame;
    if (!anchored || !frame.GetPage() || (anchored == &frame && !frame.IsInline()))
        return nullptr;
    const auto anchor = FindAnchorCellOfFrame(doc, *frame.GetPage(), anchored->GetId(), AnchorScope::BodyFrames);
    CFrame* holder = anchor && anchor->line->IsPlaced() ? anchor->GetFrame() : nullptr;
    return holder && holder->IsBody() ? holder : nullptr;
}

CFrame* GetAnchorTextFrame(CTavoWordDoc& doc, const CFrame& frame)
{
    if (!frame.IsInline() || !frame.GetPage())
        return nullptr;
    const auto anchor = FindAnchorCellOfFrame(doc, *frame.GetPage(), frame.GetId());
    return anchor ? anchor->GetFrame() : nullptr;
}

CFrame* LookupFrameById(CTavoWordDoc& doc, int frameId)
{
    if (CFrame* object = doc.GetActiveFloatingFrames().FindByIdDeep(frameId); object && object->GetId() == frameId)
        return object;
    for (const auto& page : doc.GetActivePages())
    {
        for (const CFrameList* frames : {&page->GetBodyFrames(), &page->GetPageFrames()})
        {
            if (CFrame* found = FindFrameByIdIn(doc, *frames, frameId))
                return found;
        }
    }
    return nullptr;
}

CFrame* FindFrameByIdIn(CTavoWordDoc& doc, const CFrameList& frames, int frameId, CTextPos* anchor)
{
    FrameVisits visits;
    for (CFrame& frame : frames)
    {
        if (CFrame* found = FindInFrame(doc, frame, frameId, anchor, visits))
            return found;
    }
    return nullptr;
}

CFrame* FindFrameAtPoint(CTavoWordDoc& doc, CFrame& textFrame, int x, int y)
{
    if (!textFrame.HasTextLines())
        return nullptr;
    CFrame* frame = &textFrame;
    for (int depth = 0; depth < kMaxFrameNesting; ++depth)
    {
        CFrame* inner = HitInside(doc, *frame, CPoint(x, y));
        if (!inner)
            break;
        frame = inner;
    }
    return frame;
}

std::unique_ptr<CFrame> DeleteAnchoredFrameAt(CTavoWordDoc& doc, CLine& line, int index)
{
    CFrame* frame = GetAnchoredFrame(doc, line.GetCellAt(index));
    if (!frame)
        return nullptr;
    line.GetCells().RemoveAt(index);
    line.MarkForLayout();
    doc.GetCaret().SetMode(CaretMode::None);
    doc.MarkModified();
    return frame->Unlink();
}

CFrame* PlaceFrameOnPage(CTavoWordDoc& doc, int pageNumber, int afterId, std::unique_ptr<CFrame>&& frame)
{
    CPage* page = GetActivePage(pageNumber, doc);
    if (!page || !frame)
        return nullptr;
    frame->SetOwner(page);
    const bool belongsToPage = frame->IsNoteArea() || frame->IsHeaderOrFooter();
    CFrameList& frames = belongsToPage ? page->GetPageFrames() : doc.GetActiveFloatingFrames();
    CFrame* placed = afterId == 0 ? frames.AddHead(std::move(frame))
                                  : frames.InsertAfter(frames.FindById(afterId), std::move(frame));
    // The frame is in the list by now, so it is handed back even when no anchor is found for it: a null answer would
    // tell the caller that the frame was not placed.
    if (!belongsToPage)
        placed->AttachAnchor();
    return placed;
}

void SkipFieldMarkerBefore(CTextPos& pos)
{
    if (!pos.IsValid())
        return;
    CLine* line = pos.offset > 0 ? pos.line : pos.line->GetPrev();
    int index = (line && line != pos.line ? line->GetCellCount() : pos.offset) - 1;
    const CCharCell* marker = line ? line->GetCellAt(index) : nullptr;
    if (!marker || !marker->IsFieldCell())
        return;
    pos = CTextPos(line, index);
    if (marker->IsFieldStart())
        return;
    for (; line; line = line->GetNextInFlow(), index = 0)
    {
        while (index < line->GetCellCount() && line->GetCells()[index].IsFieldCell())
            ++index;
        pos = CTextPos(line, index);
        if (index < line->GetCellCount())
            return;
    }
}
