// The list itself, and the commands that change which frames it holds.

#include "model/frame/FramePtrList.h"

#include "document/TavoWordDoc.h"
#include "drawing/ObjectProps.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "editsvc/undo/UndoManager.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/Cloning.h"
#include "layout/measure/Coordinates.h"
#include "model/field/FieldList.h"
#include "model/frame/FrameList.h"

namespace
{
// A group made with this z-order, as an imported page gives it to objects behind the text, keeps none of its own.
constexpr int kUnstackedZIndex = -1;

void ApplyToFrame(CFrame& frame, const CObjectProps& properties, const CObjectProps* oldProperties,
                  CFramePtrList& selection)
{
    if (frame.GetMembers())
    {
        for (CFrame& member : *frame.GetMembers())
            ApplyToFrame(member, properties, oldProperties, selection);
    }
    else if (std::unique_ptr<CFrame> replacement = properties.ApplyToFrame(frame, oldProperties))
    {
        ReplaceFrame(frame, std::move(replacement), &selection);
    }
}

void AnchorWhereItStands(CFrame& frame)
{
    frame.AttachAnchor();
    frame.UpdateAnchorOffset();
}

// Returns the members, which now stand where the group stood.
std::vector<CFrame*> DissolveGroup(CFrame& group)
{
    const std::vector<CFrame*> members = group.GetInnerFrames(Propagate::GroupMembers);
    for (CFrame* member : members)
        AnchorWhereItStands(*group.GetList()->InsertBefore(&group, member->Unlink()));
    group.DetachAnchor();
    CFrameList::RemoveAndDelete(group);
    return members;
}
} // namespace

std::optional<int> CFramePtrList::IndexOf(const CFrame* frame) const
{
    const auto found = std::ranges::find(m_frames, frame);
    return found != m_frames.end() ? std::optional(static_cast<int>(found - m_frames.begin())) : std::nullopt;
}

void CFramePtrList::InsertAt(int index, CFrame* frame)
{
    if (frame)
        m_frames.insert(m_frames.begin() + std::clamp(index, 0, GetCount()), frame);
}

void CFramePtrList::AppendAll(const CFramePtrList& other)
{
    for (int index = 0, count = other.GetCount(); index < count; ++index)
        AddTail(other.GetAt(index));
}

void CFramePtrList::Replace(const CFrame* oldFrame, CFrame* newFrame)
{
    std::ranges::replace(m_frames, oldFrame, newFrame);
}

void CFramePtrList::Remove(const CFrame* frame)
{
    std::erase(m_frames, frame);
}

void CFramePtrList::DetachAnchors()
{
    for (CFrame* frame : m_frames)
        frame->DetachAnchor();
}

std::vector<std::unique_ptr<CFrame>> CFramePtrList::UnlinkFrames()
{
    std::vector<std::unique_ptr<CFrame>> frames;
    for (CFrame* frame : m_frames)
    {
        if (frame->GetList())
            frames.push_back(frame->Unlink());
    }
    return frames;
}

CRect CFramePtrList::GetBoundingRect(OuterRectMode mode) const
{
    CRect bounds = IsEmpty() ? CRect() : GetHeadFrame()->GetRect();
    for (const CFrame* frame : m_frames)
        bounds = UnionRectValues(bounds, frame->GetOuterRect(mode));
    return bounds;
}

CFrame* CFramePtrList::FindFrameOfType(CFrameType type) const
{
    const auto found = std::ranges::find(m_frames, type, &CFrame::GetType);
    return found != m_frames.end() ? *found : nullptr;
}

bool CFramePtrList::HasContentOfType(CFrameType type) const
{
    return std::ranges::any_of(m_frames, [=](const CFrame* frame) { return frame->Is(type) && frame->HasContent(); });
}

int CFramePtrList::CountPictures() const
{
    return static_cast<int>(std::ranges::count_if(m_frames, &CFrame::IsPicture));
}

CObjectProps CFramePtrList::GetProperties() const
{
    CFrame* frame = GetHeadFrame();
    while (frame && frame->GetMembers())
        frame = frame->GetMembers()->GetHead();
    CObjectProps properties;
    if (frame)
        properties.ReadFromFrame(*frame);
    return properties;
}

CRect CFramePtrList::ApplyProperties(const CObjectProps& properties, const CObjectProps* oldProperties)
{
    const CRect before = GetBoundingRect(OuterRectMode::Redraw);
    for (int index = 0; index < GetCount(); ++index)
        ApplyToFrame(*m_frames[index], properties, oldProperties, *this);
    return UnionRectValues(before, GetBoundingRect(OuterRectMode::Redraw));
}

void CFramePtrList::CopyFramesTo(CTavoWordDoc& document, CFrameList& target, CClipboardData& fragment) const
{
    for (const CFrame* frame : m_frames)
    {
        target.AddTail(CloneFrame(document, *frame, &fragment));
        const CField* link = document.GetFields().FindHyperlink(frame->GetHyperlinkId());
        if (link && fragment.fields && !fragment.fields->FindById(link->GetId()))
            fragment.fields->AddKeepingId(link->Clone());
    }
}

bool CFramePtrList::GroupFrames(CTavoWordDoc& document, int zOrder)
{
    if (GetCount() < 2 || GetHeadFrame()->IsTableCell() || !GetTailFrame()->GetList())
        return false;
    if (!g_bProtectUndo)
        document.GetUndoManager().RecordGroup(document, *this);

    CFrame& group = *BuildGroup(document, zOrder);
    // Only the members lose their anchors: listed frames of other lists stay out of the group, and without their
    // anchors they would float with nothing to hold them in the text.
    for (CFrame& member : *group.GetMembers())
    {
        member.DetachAnchor();
        member.SetAnchor(nullptr);
    }
    m_frames = {&group};
    group.SetPositionBase(PositionBase::Paragraph);
    AnchorWhereItStands(group);
    return true;
}

CFrame* CFramePtrList::BuildGroup(CTavoWordDoc& document, int zOrder)
{
    CFrame* last = GetTailFrame();
    if (GetCount() < 2 || !last->GetList())
        return nullptr;

    CFrameList& siblings = *last->GetList();
    CFrame* group = siblings.InsertBefore(last, std::make_unique<CFrame>(CFrameType::Group, document.NewFrameId()));
    group->SetOwner(last->GetPage(), Propagate::None);
    if (zOrder != kUnstackedZIndex)
        group->SetZOrder(zOrder);
    group->CreateContent();

    const std::unordered_set<const CFrame*> listed(m_frames.begin(), m_frames.end());
    for (CFrame& frame : siblings)
    {
        if (listed.contains(&frame))
            group->GetMembers()->AddByZOrder(frame.Unlink(), frame.GetZOrder());
    }
    group->SetRect(group->GetMembers()->GetFramesRect());
    return group;
}

bool CFramePtrList::Ungroup(CTavoWordDoc& document)
{
    if (IsEmpty() || GetHeadFrame()->IsInline())
        return false;
    if (!g_bProtectUndo)
        document.GetUndoManager().RecordUngroup(document, *this);

    CPage* page = GetHeadFrame()->GetPage();
    if (UngroupFrames() == UngroupResult::WrapChanged && page)
    {
        RebuildPageWrapList(*page);
        RelayoutPage(document, *page);
    }
    return true;
}

UngroupResult CFramePtrList::UngroupFrames()
{
    UngroupResult result = IsEmpty() ? UngroupResult::NothingListed : UngroupResult::Done;
    std::unordered_set<const CFrame*> seen;
    for (CFrame* frame : std::exchange(m_frames, {}))
    {
        if (!seen.insert(frame).second)
            continue;
        if (!frame->IsGroup() || !frame->GetList())
        {
            AddTail(frame);
            continue;
        }
        if (frame->GetWrapMode() != WrapMode::None)
            result = UngroupResult::WrapChanged;
        for (CFrame* member : DissolveGroup(*frame))
            AddTail(member);
    }
    return result;
}
