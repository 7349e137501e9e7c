#include "model/frame/FrameList.h"

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "layout/measure/Coordinates.h"
#include "model/page/Page.h"
#include "model/record/RecordArchive.h"
#include "model/text/LineList.h"
#include "model/util/LiveSet.h"

namespace
{
bool IsInLayer(const CFrame& frame, FrameLayer layer)
{
    return layer == FrameLayer::All || frame.IsBehindText() == (layer == FrameLayer::BehindText);
}

// The one page of web layout is so long that what is scrolled out of sight is not worth drawing.
bool IsOutOfSight(const CPage& page, const CFrame& frame)
{
    const CTavoWordDoc* document = page.GetDocument();
    const CTavoView* view = document ? document->GetView() : nullptr;
    return view && document->IsWebLayout() && !view->IsPrinting() && !view->IsExportRender() &&
           document->GetEngine().GetRectVisibility(page, frame.GetRect()) != RectVisibility::Visible;
}

// The frames of each list on each page, in the list's order, while no frame comes, goes or changes its page: a page
// is drawn from its own frames, not from all of the document's, which would make each keystroke cost more as a
// document gains tables and pictures.
class CFramesByPage
{
public:
    std::span<CFrame* const> Find(const CFrameList& frames, const CPage& page)
    {
        if (m_placementChanges != CFrame::GetPlacementChangeCount())
            m_lists.clear();
        m_placementChanges = CFrame::GetPlacementChangeCount();
        const auto [list, isNew] = m_lists.try_emplace(&frames);
        if (isNew)
        {
            for (CFrame* frame = frames.GetHead(); frame; frame = frame->GetNext())
                list->second[frame->GetPage()].push_back(frame);
        }
        const auto found = list->second.find(&page);
        return found != list->second.end() ? std::span<CFrame* const>(found->second) : std::span<CFrame* const>();
    }

private:
    std::uint64_t m_placementChanges = 0;
    std::unordered_map<const CFrameList*, std::unordered_map<const CPage*, std::vector<CFrame*>>> m_lists;
};
} // namespace

CImportOrder::CImportOrder(std::vector<std::int32_t> keys) : m_keys(std::move(keys))
{
    for (int index = 0; index < GetCount(); ++index)
        m_first.try_emplace(m_keys[static_cast<size_t>(index)], index);
}

std::optional<int> CImportOrder::Find(std::int32_t key) const
{
    const auto found = m_first.find(key);
    return found == m_first.end() ? std::nullopt : std::optional(found->second);
}

CFrame* CFrameList::InsertByImportOrder(std::unique_ptr<CFrame> frame, const CImportOrder& order)
{
    const std::optional<int> own = order.Find(frame->GetImportKey());
    const int place = own.value_or(0);
    const std::optional<std::int32_t> previous =
        own && place > 0 ? std::optional(order.GetKey(place - 1)) : std::nullopt;
    const std::optional<std::int32_t> next =
        own && place + 1 < order.GetCount() ? std::optional(order.GetKey(place + 1)) : std::nullopt;
    // One walk finds the neighbours, and the listed frames of the earliest objects before the frame's place and from
    // it on; the first frame of an object is the one that counts.
    CFrame* earlier = nullptr;
    CFrame* later = nullptr;
    int earlierIndex = place;
    int laterIndex = order.GetCount();
    for (CFrame& listed : *this)
    {
        const std::int32_t key = listed.GetImportKey();
        if (key == previous)
            return InsertAfter(&listed, std::move(frame));
        if (key == next)
            return InsertBefore(&listed, std::move(frame));
        const std::optional<int> index = order.Find(key);
        if (index && *index < earlierIndex)
        {
            earlier = &listed;
            earlierIndex = *index;
        }
        else if (index && *index >= place && *index < laterIndex)
        {
            later = &listed;
            laterIndex = *index;
        }
    }
    if (earlier)
        return InsertAfter(earlier, std::move(frame));
    return later ? InsertBefore(later, std::move(frame)) : AddTail(std::move(frame));
}

CFrame* CFrameList::InsertBefore(CFrame* before, std::unique_ptr<CFrame> frame)
{
    return before ? before->m_list->Link(before->m_prev, std::move(frame)) : Link(nullptr, std::move(frame));
}

CFrame* CFrameList::InsertAfter(CFrame* after, std::unique_ptr<CFrame> frame)
{
    return after ? after->m_list->Link(after, std::move(frame)) : Link(m_tail, std::move(frame));
}

CFrame* CFrameList::Link(CFrame* prev, std::unique_ptr<CFrame> owned)
{
    if (!owned)
        return nullptr;
    owned->SetList(this);
    CFrame* frame = owned.release();
    frame->m_prev = prev;
    frame->m_next = std::exchange(prev ? prev->m_next : m_head, frame);
    (frame->m_next ? frame->m_next->m_prev : m_tail) = frame;
    ++m_count;
    CFrame::NotePlacementChange();
    if (frame->GetFirstLine())
        CLineList::NoteFlowChange();
    return frame;
}

std::unique_ptr<CFrame> CFrameList::Unlink(CFrame& frame)
{
    CFrameList* list = frame.m_list;
    if (!list)
        return nullptr;
    (frame.m_prev ? frame.m_prev->m_next : list->m_head) = frame.m_next;
    (frame.m_next ? frame.m_next->m_prev : list->m_tail) = frame.m_prev;
    frame.m_prev = frame.m_next = nullptr;
    frame.SetList(nullptr);
    --list->m_count;
    CFrame::NotePlacementChange();
    if (frame.GetFirstLine())
        CLineList::NoteFlowChange();
    return std::unique_ptr<CFrame>(&frame);
}

CFrame* CFrameList::AddByZOrder(std::unique_ptr<CFrame> frame, int zOrder)
{
    if (frame && zOrder != kNoZOrder)
    {
        frame->SetZOrder(zOrder);
        for (CFrame& other : *this)
        {
            if (other.GetZOrder() > zOrder)
                return InsertBefore(&other, std::move(frame));
        }
    }
    return AddTail(std::move(frame));
}

void CFrameList::PrependList(CFrameList& other)
{
    while (&other != this && other.m_tail)
        AddHead(other.m_tail->Unlink());
}

void CFrameList::AppendList(CFrameList& other)
{
    while (&other != this && other.m_head)
        AddTail(other.m_head->Unlink());
}

void CFrameList::ReplaceWithList(CFrameList& other)
{
    if (&other != this)
        DeleteAll();
    AppendList(other);
}

void CFrameList::DeleteAll()
{
    while (m_head)
        RemoveAndDelete(*m_head);
}

CFrame* CFrameList::FindById(int id) const
{
    std::vector<CFrame*> matches = CFrame::FindLinkedFrames(ToAnchorId(id));
    std::erase_if(matches, [&](const CFrame* frame) { return frame->m_list != this || frame->GetId() != id; });
    if (matches.size() <= 1)
        return matches.empty() ? nullptr : matches.front();
    return &*std::ranges::find(*this, id, &CFrame::GetId);
}

// The index does not know which of several frames with one id comes first.
CFrame* CFrameList::FindByIdDeep(int id) const
{
    std::vector<CFrame*> matches = CFrame::FindLinkedFrames(ToAnchorId(id));
    std::erase_if(matches, [&](const CFrame* frame) { return !ContainsDeep(*frame); });
    if (matches.size() <= 1)
        return matches.empty() ? nullptr : matches.front();
    return WalkToAnchorId(ToAnchorId(id));
}

bool CFrameList::ContainsDeep(const CFrame& frame) const
{
    const CFrameList* list = frame.m_list;
    while (list && list != this)
        list = list->m_group ? list->m_group->m_list : nullptr;
    return list == this;
}

CFrame* CFrameList::WalkToAnchorId(std::uint16_t anchorId) const
{
    for (CFrame& frame : *this)
    {
        if (ToAnchorId(frame.GetId()) == anchorId)
            return &frame;
        if (CFrame* member = frame.GetMembers() ? frame.GetMembers()->WalkToAnchorId(anchorId) : nullptr)
            return member;
    }
    return nullptr;
}

CFrame* CFrameList::FindByType(CFrameType type) const
{
    const auto found = std::ranges::find(*this, type, &CFrame::GetType);
    return found != end() ? &*found : nullptr;
}

bool CFrameList::HasFrameOfClass(FrameClass frameClass) const
{
    return std::ranges::any_of(*this, [=](const CFrame& frame) {
        if (frame.GetMembers())
            return frame.GetMembers()->HasFrameOfClass(frameClass);
        return frameClass == FrameClass::Figure ? frame.IsFigure() : frame.HasTextLines() || frame.IsTable();
    });
}

void CFrameList::SetOwner(CPage* page, Flags<Propagate> propagate)
{
    for (CFrame& frame : *this)
        frame.SetOwner(page, propagate);
}

void CFrameList::ResolveOwnerPages(const CPageArray& pages)
{
    for (CFrame& frame : *this)
        frame.ResolveOwnerPage(pages);
}

CRect CFrameList::GetOuterRect(OuterRectMode mode) const
{
    std::optional<CRect> bounds;
    for (const CFrame& frame : *this)
    {
        const CRect rect = frame.GetOuterRect(mode);
        bounds = UnionRectValues(bounds.value_or(rect), rect);
    }
    return bounds.value_or(CRect());
}

void CFrameList::Draw(CDC& dc, const CDrawContext& context, FrameLayer layer)
{
    for (CFrame* frame = m_head; frame; frame = frame->m_next)
    {
        if (IsInLayer(*frame, layer))
            frame->Draw(dc, context);
    }
}

void CFrameList::Serialize(CRecordArchive& archive)
{
    const int count = archive.ExchangeCount(RecordTag::FrameList, m_count).value_or(0);
    if (archive.IsStoring())
    {
        for (CFrame& frame : *this)
            frame.SerializeRecord(archive);
        return;
    }
    for (int index = 0; index < count; ++index)
        AddTail(CFrame::ReadFrame(archive));
}

namespace
{
// Anchor cells hold this many bits of an id, so later ids repeat the earlier ones there.
constexpr int kLastFreshFrameId = UINT16_MAX;

// The anchor ids of every frame that exists: of the documents, and of the undo records that keep removed frames.
std::unordered_set<std::uint16_t> CollectHeldAnchorIds()
{
    std::unordered_set<std::uint16_t> held;
    for (const CFrame* frame : GetLiveSet<CFrame>())
        held.insert(ToAnchorId(frame->GetId()));
    return held;
}
} // namespace

int GetNextFrameId(int lastId, const CFrameList& floatingFrames, const CFrameList& masterFloatingFrames)
{
    int id = std::max(lastId, 0);
    std::optional<std::unordered_set<std::uint16_t>> held;
    for (int tries = 0; tries <= UINT16_MAX; ++tries)
    {
        id = id % INT_MAX + 1;
        if (ToAnchorId(id) == 0 || floatingFrames.FindByIdDeep(id) || masterFloatingFrames.FindByIdDeep(id))
            continue;
        if (id > kLastFreshFrameId)
        {
            if (!held)
                held = CollectHeldAnchorIds();
            if (held->contains(ToAnchorId(id)))
                continue;
        }
        break;
    }
    return id;
}

void DrawPageFloatingFrames(CFrameList& frames, CDC& dc, const CPage& page, const CDrawContext& context,
                            FrameLayer layer)
{
    const auto draw = [&](CFrame& frame) {
        if (frame.GetPage() == &page && frame.IsFloating() && IsInLayer(frame, layer) && !IsOutOfSight(page, frame))
            frame.Draw(dc, context);
    };
    // Drawing a frame lays out its text, which may move frames: once anything has moved, the walk goes on through
    // the list as it then stands, from the frame drawn last.
    static CFramesByPage framesByPage;
    const std::span<CFrame* const> found = framesByPage.Find(frames, page);
    const std::vector<CFrame*> onPage(found.begin(), found.end());
    const std::uint64_t placement = CFrame::GetPlacementChangeCount();
    for (CFrame* frame : onPage)
    {
        draw(*frame);
        if (CFrame::GetPlacementChangeCount() != placement)
        {
            for (CFrame* next = frame->GetNext(); next; next = next->GetNext())
                draw(*next);
            return;
        }
    }
}
