#include "editsvc/undo/records/ObjectRecords.h"

#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "editsvc/undo/ObjectPlaces.h"
#include "editsvc/undo/ReplaySteps.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/Workers.h"
#include "engine/CmdEngine.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/Cloning.h"
#include "layout/frames/FrameMoves.h"
#include "model/frame/FramePtrList.h"
#include "tables/Table.h"
#include "tables/paging/TableParts.h"

namespace
{

// The payload of objects that stay in the document: their ids are all that an undo needs.
template <class Payload>
std::unique_ptr<Payload> CaptureIds(std::span<CFrame* const> frames)
{
    auto payload = std::make_unique<Payload>();
    for (const CFrame* frame : frames)
        payload->entries.push_back({.frameId = frame->GetId()});
    return frames.empty() ? nullptr : std::move(payload);
}

template <class Payload>
std::unique_ptr<Payload> CaptureDetached(CTavoWordDoc& doc, std::vector<CFrame*> frames)
{
    auto payload = std::make_unique<Payload>();
    CObjectChange change(doc);
    return DetachObjects(doc, std::move(frames), *payload, change) ? std::move(payload) : nullptr;
}

// A copy of one part cannot stand in for a whole table.
bool IsPartOfSplitTable(CTavoWordDoc& doc, const CFrame& frame)
{
    return frame.GetTable() && (GetPrevTablePart(doc, *frame.GetTable()) || GetNextTablePart(doc, *frame.GetTable()));
}

template <class Payload>
std::unique_ptr<Payload> CaptureCopies(CTavoWordDoc& doc, std::span<CFrame* const> frames)
{
    auto payload = std::make_unique<Payload>();
    payload->entries = RecordPlaces(doc, frames);
    for (size_t index = 0; index < frames.size(); ++index)
    {
        if (IsPartOfSplitTable(doc, *frames[index]))
            return nullptr;
        payload->entries[index].frame = CloneObjectCopy(*frames[index]);
        PrepareHeldCopy(doc, *payload->entries[index].frame);
    }
    return payload;
}

void RecordPositions(CTavoWordDoc& doc, std::span<CFrame* const> frames, CUndoMoveObjects& move)
{
    move.entries = RecordPlaces(doc, frames);
    move.positions.clear();
    for (const CFrame* frame : frames)
        move.positions.push_back({frame->GetRect().TopLeft(), frame->GetOffset()});
}

std::vector<CUndoFrameId> RecordStacking(CTavoWordDoc& doc, std::span<CFrame* const> frames)
{
    std::vector<CUndoFrameId> entries;
    for (const CFrame* frame : InStackingOrder(doc, frames))
        entries.push_back({frame->GetId(), GetPreviousFrameId(*frame), frame->IsBehindText()});
    return entries;
}

CUndoGroupMembers GetMemberIds(const CFrame& group)
{
    CUndoGroupMembers members;
    for (const CFrame& member : *group.GetMembers())
        members.frameIds.push_back(member.GetId());
    return members;
}

// A new group had no id yet when it was recorded: it is the one that holds the members.
bool FindNewGroup(CTavoWordDoc& doc, CUndoUngroup& grouping)
{
    const CFrame* member = FindObject(doc, grouping.looseMembers.front().frameId);
    const CFrame* group = member && member->GetList() ? member->GetList()->GetGroup() : nullptr;
    if (group)
        grouping.entries.push_back({.frameId = group->GetId()});
    return group != nullptr;
}

// What carries the frame's line and fill; null for a frame without.
CDrawItem* GetDrawItem(const CFrame& frame)
{
    return frame.GetShape() ? frame.GetShape() : frame.GetFigure();
}

void ApplyDrawStyle(CDrawItem& item, const CUndoDrawStyle& style)
{
    item.GetLine() = *style.line;
    item.GetFill() = *style.fill;
    if (style.shadow)
        item.GetShadow() = *style.shadow;
    else
        item.RemoveShadow();
}

// Runs `swap` on each entry whose frame is still there, and selects those frames.
template <class Entry, class Swap>
bool SwapEntries(CCmdEngine& engine, CUndoEntries<Entry>& saved, Swap swap)
{
    BeginObjectReplay(engine);
    std::vector<int> ids;
    for (Entry& entry : saved.entries)
    {
        if (CFrame* frame = FindObject(engine.GetDocument(), entry.frameId))
        {
            swap(*frame, entry);
            ids.push_back(entry.frameId);
        }
    }
    engine.GetDocument().MarkModified();
    ShowObjects(engine, ids);
    return true;
}

} // namespace

// ---- The payloads

void CUndoFrameEntries::VisitFrames(const FrameVisitor& visit) const
{
    for (const CUndoFrameEntry& entry : entries)
    {
        if (entry.frame)
            visit(*entry.frame);
    }
    objects.VisitFrames(visit);
}

bool CUndoMoveObjects::Covers(const CUndoData& next) const
{
    const auto* move = dynamic_cast<const CUndoMoveObjects*>(&next);
    return move && std::ranges::equal(entries, move->entries, {}, &CUndoFrameEntry::frameId, &CUndoFrameEntry::frameId);
}

CUndoDrawStyle::CUndoDrawStyle(const CFrame& frame) : frameId(frame.GetId())
{
    const CDrawItem* item = GetDrawItem(frame);
    if (!item)
        return;
    line = std::make_unique<CLineStyle>(item->GetLine());
    fill = std::make_unique<CFillStyle>(item->GetFill());
    if (item->FindShadow())
        shadow = std::make_unique<CShadowStyle>(*item->FindShadow());
}

CUndoDrawStyle::CUndoDrawStyle(CUndoDrawStyle&&) noexcept = default;
CUndoDrawStyle& CUndoDrawStyle::operator=(CUndoDrawStyle&&) noexcept = default;
CUndoDrawStyle::~CUndoDrawStyle() = default;

// ---- Recording

std::unique_ptr<CUndoObjectSet> CUndoManager::CaptureObjectSet(CTavoWordDoc& doc, const CFramePtrList& selection)
{
    return CaptureDetached<CUndoObjectSet>(doc, selection.GetFrames());
}

std::unique_ptr<CUndoInlineObject> CUndoManager::CaptureInlineObject(CTavoWordDoc& doc, const CTextPos& anchor)
{
    const CCharCell* cell = anchor.GetCell();
    CFrame* frame = cell && cell->IsAnchor() ? cell->GetObjectFrame(doc) : nullptr;
    return frame ? CaptureDetached<CUndoInlineObject>(doc, {frame}) : nullptr;
}

std::unique_ptr<CUndoObjectSet> CUndoManager::CaptureObjectSelection(const CFramePtrList& selection)
{
    return CaptureIds<CUndoObjectSet>(selection.GetFrames());
}

std::unique_ptr<CUndoPlacedObjects> CUndoManager::CapturePlacedObject(CFrame& frame)
{
    return CaptureIds<CUndoPlacedObjects>(std::array{&frame});
}

std::unique_ptr<CUndoPlacedObjects> CUndoManager::CaptureSelectedObjects(const CFramePtrList& selection)
{
    return CaptureIds<CUndoPlacedObjects>(selection.GetFrames());
}

std::unique_ptr<CUndoMoveObjects> CUndoManager::CaptureMove(CTavoWordDoc& doc, const CFramePtrList& selection)
{
    auto move = std::make_unique<CUndoMoveObjects>();
    RecordPositions(doc, selection.GetFrames(), *move);
    return move;
}

std::unique_ptr<CUndoResizeObjects> CUndoManager::CaptureResize(CTavoWordDoc& doc, const CFramePtrList& selection)
{
    return CaptureCopies<CUndoResizeObjects>(doc, selection.GetFrames());
}

std::unique_ptr<CUndoZOrder> CUndoManager::CaptureZOrder(CTavoWordDoc& doc, const CFramePtrList& selection)
{
    auto order = std::make_unique<CUndoZOrder>();
    order->entries = RecordStacking(doc, selection.GetFrames());
    return order;
}

bool CUndoManager::RecordObjectProperties(CTavoWordDoc& doc, const CFramePtrList& selection)
{
    return !selection.IsEmpty() &&
           AddUndo(UndoAction::ObjectProperties, CaptureCopies<CUndoObjectProps>(doc, selection.GetFrames()));
}

bool CUndoManager::RecordGroup(CTavoWordDoc& doc, const CFramePtrList& members)
{
    auto grouping = std::make_unique<CUndoGroup>();
    grouping->looseMembers = RecordPlaces(doc, InStackingOrder(doc, members.GetFrames()));
    return AddUndo(UndoAction::Group, grouping->looseMembers.empty() ? nullptr : std::move(grouping));
}

bool CUndoManager::RecordUngroup(CTavoWordDoc& doc, const CFramePtrList& selection)
{
    std::vector<CFrame*> groups = InStackingOrder(doc, selection.GetFrames());
    std::erase_if(groups, [](const CFrame* frame) { return !frame->GetMembers(); });
    if (groups.empty())
        return false;

    auto grouping = std::make_unique<CUndoUngroup>();
    grouping->entries = RecordPlaces(doc, groups);
    for (size_t index = 0; index < groups.size(); ++index)
    {
        grouping->groups.push_back(GetMemberIds(*groups[index]));
        grouping->entries[index].frame = groups[index]->Clone();
        PrepareHeldCopy(doc, *grouping->entries[index].frame);
    }
    return AddUndo(UndoAction::Ungroup, std::move(grouping));
}

// ---- Workers

bool TakeObjectsOut(CCmdEngine& engine, CUndoFrameEntries& set)
{
    CTavoWordDoc& doc = engine.GetDocument();
    const std::optional<std::vector<CFrame*>> frames = FindObjects(doc, set.entries);
    if (!frames || frames->empty())
        return false;
    const bool inText = frames->front()->IsInline();
    if (inText)
        BeginTextReplay(engine);
    else
        BeginObjectReplay(engine);

    CObjectChange change(doc);
    if (!DetachObjects(doc, *frames, set, change))
        return false;
    change.Relayout();
    const std::optional<CTextLocation>& anchor = set.entries.front().anchor;
    if (const std::optional<CTextPos> pos = inText && anchor ? ResolveLocation(doc, *anchor) : std::nullopt)
        ShowRange(engine, CTextRange(*pos));
    return true;
}

bool PutObjectsBack(CCmdEngine& engine, CUndoFrameEntries& set)
{
    BeginObjectReplay(engine);
    CObjectChange change(engine.GetDocument());
    if (!ReturnObjects(engine.GetDocument(), set, change))
        return false;
    change.Relayout();
    ShowObjects(engine, set.entries);
    return true;
}

bool SwapObjectPlaces(CCmdEngine& engine, CUndoMoveObjects& move)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginObjectReplay(engine);
    const std::optional<std::vector<CFrame*>> frames = FindObjects(doc, move.entries);
    if (!frames)
        return false;

    const std::vector<CUndoFrameEntry> places = std::move(move.entries);
    const std::vector<CUndoFrameRect> positions = move.positions;
    RecordPositions(doc, *frames, move);
    CObjectChange change(doc);
    change.RemoveAnchors(*frames);
    for (size_t index = 0; index < frames->size(); ++index)
    {
        CFrame& frame = *(*frames)[index];
        const CSize distance = positions[index].topLeft - frame.GetRect().TopLeft();
        MoveFrame(doc, *GetNearestPage(doc, places[index].pageNumber), frame, distance.cx, distance.cy);
        frame.SetOffset(positions[index].offset);
    }
    if (!change.RestoreAnchors(places))
        return false;
    change.Relayout();
    ShowObjects(engine, places);
    return true;
}

bool SwapFrameCopies(CCmdEngine& engine, CUndoObjectProps& copies)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginObjectReplay(engine);
    const std::optional<std::vector<CFrame*>> frames = FindObjects(doc, copies.entries);
    if (!frames)
        return false;
    for (CFrame* frame : *frames)
        JoinIfTable(doc, *frame);

    std::vector<CUndoFrameEntry> saved = std::exchange(copies.entries, RecordPlaces(doc, *frames));
    CObjectChange change(doc);
    change.RemoveAnchors(*frames);
    for (size_t index = 0; index < saved.size(); ++index)
    {
        copies.entries[index].frame = ReplaceFrame(*(*frames)[index], std::move(saved[index].frame));
        SetOwnPage(*copies.entries[index].frame, nullptr);
    }
    if (!change.RestoreAnchors(saved))
        return false;

    doc.LinkAnchorFrames();
    for (const CUndoFrameEntry& entry : saved)
        RelayoutFrame(doc, *FindObject(doc, entry.frameId));
    change.Relayout();
    ShowObjects(engine, saved);
    return true;
}

bool DissolveGroups(CCmdEngine& engine, CUndoUngroup& grouping)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginObjectReplay(engine);
    if (grouping.entries.empty() && !FindNewGroup(doc, grouping))
        return false;
    const std::optional<std::vector<CFrame*>> groups = FindObjects(doc, grouping.entries);
    const std::optional<std::vector<CFrame*>> members = FindObjects(doc, grouping.looseMembers);
    if (!groups || !members || !std::ranges::all_of(*groups, &CFrame::GetMembers))
        return false;

    grouping.entries = RecordPlaces(doc, *groups);
    grouping.groups.clear();
    CObjectChange change(doc);
    change.RemoveAnchors(*groups);
    for (size_t index = 0; index < groups->size(); ++index)
    {
        grouping.groups.push_back(GetMemberIds(*(*groups)[index]));
        grouping.entries[index].frame = (*groups)[index]->Unlink();
        (*groups)[index]->SetOwner(nullptr, Propagate::None);
    }
    for (size_t index = 0; index < members->size(); ++index)
        InsertAbove(doc, grouping.looseMembers[index].previousFrameId, (*members)[index]->Unlink());
    if (!change.RestoreAnchors(grouping.looseMembers))
        return false;
    change.Relayout();
    ShowObjects(engine, grouping.looseMembers);
    return true;
}

bool RebuildGroups(CCmdEngine& engine, CUndoUngroup& grouping)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginObjectReplay(engine);
    std::vector<CFrame*> members;
    for (const CUndoGroupMembers& group : grouping.groups)
    {
        for (const int id : group.frameIds)
            members.push_back(FindObject(doc, id));
    }
    const std::vector<CFrame*> stacked = InStackingOrder(doc, members);
    if (stacked.size() != members.size())
        return false;

    grouping.looseMembers = RecordPlaces(doc, stacked);
    CObjectChange change(doc);
    change.RemoveAnchors(stacked);
    auto member = members.begin();
    for (size_t index = 0; index < grouping.groups.size(); ++index)
    {
        CFrame& group = *grouping.entries[index].frame;
        group.CreateContent();
        for (size_t count = grouping.groups[index].frameIds.size(); count > 0; --count)
            group.GetMembers()->AddTail((*member++)->Unlink());
    }
    if (!ReturnObjects(doc, grouping, change))
        return false;
    change.Relayout();
    ShowObjects(engine, grouping.entries);
    return true;
}

bool SwapZOrder(CCmdEngine& engine, CUndoZOrder& order)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginObjectReplay(engine);
    std::vector<int> ids;
    std::vector<CFrame*> frames;
    for (const CUndoFrameId& entry : order.entries)
    {
        ids.push_back(entry.frameId);
        frames.push_back(FindObject(doc, entry.frameId));
    }
    std::vector<CUndoFrameId> current = RecordStacking(doc, frames);
    if (current.size() != frames.size())
        return false;

    std::vector<std::unique_ptr<CFrame>> unlinked;
    for (CFrame* frame : frames)
        unlinked.push_back(frame->Unlink());
    for (size_t index = 0; index < unlinked.size(); ++index)
    {
        const CUndoFrameId& entry = order.entries[index];
        InsertAbove(doc, entry.previousFrameId, std::move(unlinked[index]))
            .SetFlag(FrameFlag::BehindText, entry.behindText);
    }
    order.entries = std::move(current);
    doc.MarkModified();
    ShowObjects(engine, ids);
    return true;
}

bool SwapDrawStyles(CCmdEngine& engine, CUndoEntries<CUndoDrawStyle>& styles)
{
    return SwapEntries(engine, styles, [](CFrame& frame, CUndoDrawStyle& saved) {
        CDrawItem* item = GetDrawItem(frame);
        if (!item || !saved.line)
            return;
        ApplyDrawStyle(*item, std::exchange(saved, CUndoDrawStyle(frame)));
        if (CShape* shape = frame.GetShape(); shape && shape->Is3D())
            shape->Resize3D(frame.GetRect());
    });
}

bool SwapRoundRatios(CCmdEngine& engine, CUndoEntries<CUndoRoundRatio>& ratios)
{
    return SwapEntries(engine, ratios, [](CFrame& frame, CUndoRoundRatio& saved) {
        if (auto* figure = dynamic_cast<CDrawRoundRect*>(frame.GetFigure()))
            figure->SetRoundRatio(std::exchange(saved.ratio, figure->GetRoundRatio()));
    });
}

bool SwapCurveFlags(CCmdEngine& engine, CUndoEntries<CUndoCurveFlag>& flags)
{
    return SwapEntries(engine, flags, [](CFrame& frame, CUndoCurveFlag& saved) {
        if (auto* figure = dynamic_cast<CDrawPoly*>(frame.GetFigure()))
            figure->SetSmoothed(std::exchange(saved.curve, figure->IsSmoothed()));
    });
}

bool SwapFlips(CCmdEngine& engine, CUndoEntries<CUndoFlip>& flips)
{
    return SwapEntries(engine, flips, [](CFrame& frame, const CUndoFlip& saved) {
        if (saved.vertical)
            frame.FlipVertical();
        else
            frame.FlipHorizontal();
    });
}
