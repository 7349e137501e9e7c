#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/Object.h"
#include "model/frame/FrameType.h"

class CClipboardData;
class CCmdEngine;
class CFrame;
class CFrameList;
class CObjectProps;
class CTavoWordDoc;
struct CFramePlacement;

// Along one axis: Near is left or top.
enum class AlignMode
{
    None,
    Near,
    Center,
    Far,
    Distribute,
};

enum class SizeMode
{
    Keep,
    Smallest,
    Largest,
    Set,
};

// What ResizeFrames does to the width or the height.
struct SizeRequest
{
    SizeMode mode = SizeMode::Keep;
    int length = 0; // twips, for SizeMode::Set
};

// The commands of ArrangeFrames, and what their value is.
enum class ArrangeKind
{
    Flip = 1,
    Mirror,
    ToggleCurve,
    Arrows,   // 0 none, 1 start, 2 end, 3 both
    LineType, // a LineType
    LineWidth,
    FillColor,
    LineColor,
    RoundRatio,
};

enum class UngroupResult
{
    NothingListed,
    Done,
    WrapChanged, // a dissolved group had text flowing around it
};

// Some frames of any lists, which it does not own: above all the selection, with the commands that work on that.
// A frame must leave the list before it is deleted. The commands return whether they changed anything.
class CFramePtrList : public CObject
{
public:
    bool IsEmpty() const { return m_frames.empty(); }
    int GetCount() const { return static_cast<int>(m_frames.size()); }
    // Null outside the list.
    CFrame* GetAt(int index) const { return index >= 0 && index < GetCount() ? m_frames[index] : nullptr; }
    CFrame* GetHeadFrame() const { return GetAt(0); }
    CFrame* GetTailFrame() const { return GetAt(GetCount() - 1); }
    const std::vector<CFrame*>& GetFrames() const { return m_frames; }
    auto begin() const { return m_frames.begin(); }
    auto end() const { return m_frames.end(); }
    std::optional<int> IndexOf(const CFrame* frame) const;
    bool Contains(const CFrame* frame) const { return IndexOf(frame).has_value(); }

    // A null frame is ignored. A frame may be listed twice.
    void InsertAt(int index, CFrame* frame);
    void AddHead(CFrame* frame) { InsertAt(0, frame); }
    void AddTail(CFrame* frame) { InsertAt(GetCount(), frame); }
    void AppendAll(const CFramePtrList& other);
    void Replace(const CFrame* oldFrame, CFrame* newFrame);
    void Remove(const CFrame* frame);
    void RemoveAll() { m_frames.clear(); }
    // Takes the anchor cells of all frames out of the text.
    void DetachAnchors();
    // Takes the frames out of their lists and hands them over; they stay listed here.
    std::vector<std::unique_ptr<CFrame>> UnlinkFrames();

    // ---- Queries

    // Empty for an empty list.
    CRect GetBoundingRect(OuterRectMode mode = OuterRectMode::Plain) const;
    // The first frame of that type.
    CFrame* FindFrameOfType(CFrameType type) const;
    bool HasFrameOfType(CFrameType type) const { return FindFrameOfType(type) != nullptr; }
    bool HasContentOfType(CFrameType type) const;
    bool HasGroup() const { return HasFrameOfType(CFrameType::Group); }
    bool HasTextBox() const { return HasFrameOfType(CFrameType::TextBox); }
    int CountPictures() const;
    bool HasWrappingFrame() const;
    bool HasProtectedFrame() const;
    int GetMinWidth() const;
    int GetMaxWidth() const;
    int GetMinHeight() const;
    int GetMaxHeight() const;

    // ---- Line and fill, and copying

    // Those of the first frame, or of the first member of a group.
    CObjectProps GetProperties() const;
    // Frames may be replaced. Returns the area to redraw.
    CRect ApplyProperties(const CObjectProps& properties, const CObjectProps* oldProperties);
    // Appends clones to the target, and their hyperlinks to the fragment's fields.
    void CopyFramesTo(CTavoWordDoc& document, CFrameList& target, CClipboardData& fragment) const;

    // ---- Grouping

    // With undo. Afterwards the list holds the group alone, anchored to its paragraph.
    bool GroupFrames(CTavoWordDoc& document, int zOrder = kNoZOrder);
    // Only makes the group, of the frames that share a list with the last one; null for fewer than two listed.
    CFrame* BuildGroup(CTavoWordDoc& document, int zOrder = kNoZOrder);
    // With undo and relayout.
    bool Ungroup(CTavoWordDoc& document);
    // Only dissolves the listed groups; their members take their place here.
    UngroupResult UngroupFrames();

    // ---- Stacking, aligning and sizing

    bool BringForward(CTavoWordDoc& document);
    bool SendBackward(CTavoWordDoc& document);
    bool BringToFront(CTavoWordDoc& document);
    bool SendToBack(CTavoWordDoc& document);
    // The frame that this one has to pass to move by one step; it may change its layer on the way.
    static CFrame* FindOverlapAbove(CFrame& frame);
    static CFrame* FindOverlapBelow(CFrame& frame);
    bool AlignFrames(CTavoWordDoc& document, AlignMode horizontal, AlignMode vertical, bool toPaper);
    bool ResizeFrames(CTavoWordDoc& document, SizeRequest width, SizeRequest height);

    // ---- Other changes

    // Goes to the selected table cells, when there are any.
    bool ArrangeFrames(CTavoWordDoc& document, ArrangeKind kind, int value = 0);
    // Gives the text boxes the shape of an insert-autoshape command.
    bool SetTextBoxShape(CCmdEngine& engine, UINT commandId);
    // Without a selection these read and set the document's defaults for new objects.
    CFramePlacement GetObjectProperties(CTavoWordDoc& document) const;
    void ApplyObjectProperties(CTavoWordDoc& document, const CFramePlacement& placement);

private:
    // Lays the first frame's page out again when text flows around any of the frames.
    void RelayoutWrappedText(CTavoWordDoc& document) const;

    std::vector<CFrame*> m_frames;
};
