// Stacking, aligning and sizing the selected frames.

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/ObjectRecords.h"
#include "framework/core/Numeric.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameMoves.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"

namespace
{
bool Touches(const CRect& a, const CRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// True when that was a change.
bool SetBehindText(CFrame& frame, bool behind)
{
    const bool changes = frame.IsBehindText() != behind;
    frame.SetFlag(FrameFlag::BehindText, behind);
    return changes;
}

// A neighbour that is selected too, or lies on another page, is not passed.
bool StepForward(CFrame& frame, const CFrame* nextSelected, const CPage* page)
{
    const CFrame* neighbour = frame.GetNext();
    if (!neighbour)
        return SetBehindText(frame, false);
    if (neighbour == nextSelected || neighbour->GetPage() != page)
        return false;
    CFrame* passed = CFramePtrList::FindOverlapAbove(frame);
    if (passed && passed != &frame)
        passed->GetList()->InsertAfter(passed, frame.Unlink());
    return passed != nullptr;
}

bool StepBackward(CFrame& frame, const CFrame* previousSelected, const CPage* page)
{
    const CFrame* neighbour = frame.GetPrev();
    if (!neighbour)
        return SetBehindText(frame, true);
    if (neighbour == previousSelected || neighbour->GetPage() != page)
        return false;
    CFrame* passed = CFramePtrList::FindOverlapBelow(frame);
    if (passed && passed != &frame)
        passed->GetList()->InsertBefore(passed, frame.Unlink());
    return passed != nullptr;
}

// Makes the change one undo step, when `restack` says that there was one.
bool Restack(CTavoWordDoc& document, const CFramePtrList& frames, UndoAction action,
             const std::function<bool()>& restack)
{
    if (frames.IsEmpty() || !std::ranges::all_of(frames, &CFrame::GetList))
        return false;
    std::unique_ptr<CUndoZOrder> before = g_bProtectUndo ? nullptr : CUndoManager::CaptureZOrder(document, frames);
    if (!restack())
        return false;
    if (!g_bProtectUndo)
        document.GetUndoManager().AddUndo(action, std::move(before));
    InvalidateFrames(document, frames);
    document.MarkModified();
    return true;
}

// A stretch along one axis.
struct Extent
{
    int start = 0;
    int end = 0;

    int Length() const { return end - start; }
};

// Lets one rule serve both directions.
struct Axis
{
    bool isHorizontal;

    Extent Of(const CRect& rect) const
    {
        return isHorizontal ? Extent{rect.left, rect.right} : Extent{rect.top, rect.bottom};
    }
    Extent Of(const CFrame* frame) const { return Of(frame->GetRect()); }
};

constexpr Axis kAcross{true};
constexpr Axis kDown{false};

struct Aligner
{
    CTavoWordDoc& document;
    CPage& page;
    Axis axis;

    void MoveStartTo(CFrame* frame, int start) const
    {
        const int distance = start - axis.Of(frame).start;
        MoveFrame(document, page, *frame, axis.isHorizontal ? distance : 0, axis.isHorizontal ? 0 : distance);
    }

    void Distribute(std::vector<CFrame*> frames, Extent room) const
    {
        if (frames.size() < 2)
            return;
        for (auto first = frames.begin(); first != frames.end(); ++first)
        {
            for (auto other = first + 1; other != frames.end(); ++other)
            {
                if (axis.Of(*other).start < axis.Of(*first).start)
                    std::iter_swap(first, other);
            }
        }
        int free = room.Length();
        for (const CFrame* frame : frames)
            free -= axis.Of(frame).Length();
        const int gap = free / (CountOf(frames) - 1);
        for (int start = room.start; CFrame * frame : frames)
        {
            MoveStartTo(frame, start);
            start = axis.Of(frame).end + gap;
        }
    }

    // A frame on its own goes to a margin, or to the middle of the paper.
    Extent GetRoomOfLoneFrame(AlignMode mode) const
    {
        CRect room(CPoint(), page.GetPaperSize());
        if (mode != AlignMode::Center)
            room.DeflateRect(page.GetColumns().GetMargins());
        return axis.Of(room);
    }

    void Align(const CFramePtrList& frames, AlignMode mode, const CRect& reference) const
    {
        if (mode == AlignMode::None)
            return;
        if (mode == AlignMode::Distribute)
            return Distribute(frames.GetFrames(), axis.Of(reference));

        const Extent room = frames.GetCount() == 1 ? GetRoomOfLoneFrame(mode) : axis.Of(reference);
        for (CFrame* frame : frames)
        {
            const int length = axis.Of(frame).Length();
            MoveStartTo(frame, mode == AlignMode::Near  ? room.start
                               : mode == AlignMode::Far ? room.end - length
                                                        : room.start + room.Length() / 2 - length / 2);
        }
    }
};

int GetLeastLength(const CFramePtrList& frames, Axis axis)
{
    int least = INT_MAX;
    for (const CFrame* frame : frames)
        least = std::min(least, axis.Of(frame).Length());
    return least;
}

int GetGreatestLength(const CFramePtrList& frames, Axis axis)
{
    int greatest = 0;
    for (const CFrame* frame : frames)
        greatest = std::max(greatest, axis.Of(frame).Length());
    return greatest;
}

// None when the frames keep theirs. Frames without extent along the axis, such as lines, do not count.
std::optional<int> GetCommonLength(const CFramePtrList& frames, Axis axis, SizeRequest request)
{
    if (request.mode == SizeMode::Keep)
        return std::nullopt;
    int common = request.mode == SizeMode::Set ? request.length : 0;
    for (const CFrame* frame : frames)
    {
        const int length = axis.Of(frame).Length();
        if (length > 0 && request.mode == SizeMode::Smallest)
            common = common > 0 ? std::min(common, length) : length;
        else if (request.mode == SizeMode::Largest)
            common = std::max(common, length);
    }
    return std::max(common, 1);
}
} // namespace

CFrame* CFramePtrList::FindOverlapAbove(CFrame& frame)
{
    for (CFrame* candidate = frame.GetNext(); candidate; candidate = candidate->GetNext())
    {
        if (!candidate->IsBehindText() && SetBehindText(frame, false))
            return candidate->GetPrev();
        if (Touches(candidate->GetRect(), frame.GetRect()))
            return candidate;
    }
    return nullptr;
}

CFrame* CFramePtrList::FindOverlapBelow(CFrame& frame)
{
    for (CFrame* candidate = frame.GetPrev(); candidate; candidate = candidate->GetPrev())
    {
        if (candidate->IsBehindText() && SetBehindText(frame, true))
            return candidate->GetNext();
        if (Touches(candidate->GetRect(), frame.GetRect()))
            return candidate;
    }
    return nullptr;
}

bool CFramePtrList::BringForward(CTavoWordDoc& document)
{
    return Restack(document, *this, UndoAction::BringForward, [this] {
        bool changed = false;
        for (int index = 0; index < GetCount(); ++index)
            changed |= StepForward(*GetAt(index), GetAt(index + 1), GetHeadFrame()->GetPage());
        return changed;
    });
}

bool CFramePtrList::SendBackward(CTavoWordDoc& document)
{
    return Restack(document, *this, UndoAction::SendBackward, [this] {
        bool changed = false;
        for (int index = GetCount() - 1; index >= 0; --index)
            changed |= StepBackward(*GetAt(index), GetAt(index - 1), GetHeadFrame()->GetPage());
        return changed;
    });
}

bool CFramePtrList::BringToFront(CTavoWordDoc& document)
{
    return Restack(document, *this, UndoAction::BringToFront, [this] {
        for (CFrame* frame : m_frames)
        {
            CFrameList& list = *frame->GetList();
            SetBehindText(*list.AddTail(frame->Unlink()), false);
        }
        return true;
    });
}

bool CFramePtrList::SendToBack(CTavoWordDoc& document)
{
    return Restack(document, *this, UndoAction::SendToBack, [this] {
        for (CFrame* frame : m_frames)
        {
            CFrameList& list = *frame->GetList();
            SetBehindText(*list.AddHead(frame->Unlink()), true);
        }
        return true;
    });
}

bool CFramePtrList::AlignFrames(CTavoWordDoc& document, AlignMode horizontal, AlignMode vertical, bool toPaper)
{
    CPage* page = IsEmpty() ? nullptr : GetHeadFrame()->GetPage();
    if (!page || GetHeadFrame()->IsInline() || (horizontal == AlignMode::None && vertical == AlignMode::None))
        return false;

    const CRect reference = toPaper ? CRect(CPoint(), page->GetPaperSize()) : GetBoundingRect();
    Aligner{document, *page, kAcross}.Align(*this, horizontal, reference);
    Aligner{document, *page, kDown}.Align(*this, vertical, reference);
    for (CFrame* frame : m_frames)
    {
        if (frame->IsInline())
            continue;
        frame->DetachAnchor();
        frame->AttachAnchor();
        frame->UpdateAnchorOffset();
    }
    RelayoutWrappedText(document);
    document.MarkModified();
    return true;
}

int CFramePtrList::GetMinWidth() const
{
    return GetLeastLength(*this, kAcross);
}

int CFramePtrList::GetMaxWidth() const
{
    return GetGreatestLength(*this, kAcross);
}

int CFramePtrList::GetMinHeight() const
{
    return GetLeastLength(*this, kDown);
}

int CFramePtrList::GetMaxHeight() const
{
    return GetGreatestLength(*this, kDown);
}

bool CFramePtrList::ResizeFrames(CTavoWordDoc& document, SizeRequest width, SizeRequest height)
{
    const std::optional<int> newWidth = GetCommonLength(*this, kAcross, width);
    const std::optional<int> newHeight = GetCommonLength(*this, kDown, height);
    CPage* page = IsEmpty() ? nullptr : GetHeadFrame()->GetPage();
    if (!page || GetHeadFrame()->IsTableCell() || (!newWidth && !newHeight))
        return false;

    InvalidateFrames(document, *this);
    for (CFrame* frame : m_frames)
    {
        const CSize size(newWidth.value_or(frame->GetWidth()), newHeight.value_or(frame->GetHeight()));
        SetFrameRect(document, *page, *frame, CRect(frame->GetRect().TopLeft(), size).Normalized());
    }
    InvalidateFrames(document, *this);
    if (GetHeadFrame()->IsInline())
        RelayoutAnchorOfFrame(document, *GetHeadFrame());
    else
        RelayoutWrappedText(document);
    document.MarkModified();
    return true;
}
