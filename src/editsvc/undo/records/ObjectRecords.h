#pragma once

#include "editsvc/undo/records/DetachedObjects.h"
#include "model/text/TextLocation.h"

class CFillStyle;
class CLineStyle;
class CShadowStyle;

// A frame's place in the stacking order.
struct CUndoFrameId
{
    int frameId = 0;
    int previousFrameId = 0; // of the frame below it; 0 for the lowest
    bool behindText = false;
};

// A frame's place in the document, and the frame itself (or a copy of it) while the document lacks it.
struct CUndoFrameEntry
{
    int frameId = 0;
    int previousFrameId = 0;
    int pageNumber = 0;
    std::optional<CTextLocation> anchor; // of its anchor cell
    CCharCell anchorCell;
    std::unique_ptr<CFrame> frame;
};

// The base of the payloads that are a list of frame entries.
struct CUndoFrameEntries : CUndoData
{
    void VisitFrames(const FrameVisitor& visit) const override;

    std::vector<CUndoFrameEntry> entries;
    CDetachedObjects objects; // what the text of the frames holds while they are out of the document
};

// Floating objects that were deleted or pasted.
struct CUndoObjectSet : CUndoFrameEntries
{
};

// An object in the text that was deleted.
struct CUndoInlineObject : CUndoFrameEntries
{
};

// New objects.
struct CUndoPlacedObjects : CUndoFrameEntries
{
};

// Copies of objects from before a change of their properties.
struct CUndoObjectProps : CUndoFrameEntries
{
};

// Copies of objects from before a change of their size, which also bends their content.
struct CUndoResizeObjects : CUndoObjectProps
{
};

// Where a moved frame was.
struct CUndoFrameRect
{
    CPoint topLeft;
    CPoint offset; // from its position base
};

struct CUndoMoveObjects : CUndoData
{
    bool Covers(const CUndoData& next) const override;

    std::vector<CUndoFrameEntry> entries;
    std::vector<CUndoFrameRect> positions; // one for each entry
};

// The members of one group.
struct CUndoGroupMembers
{
    std::vector<int> frameIds;
};

// Groups that were dissolved. The entries tell where the groups stand while they exist, and hold their empty frames
// while they do not.
struct CUndoUngroup : CUndoFrameEntries
{
    std::vector<CUndoGroupMembers> groups;     // one for each entry
    std::vector<CUndoFrameEntry> looseMembers; // where the members stand without their groups
};

// The same with one group.
struct CUndoGroup : CUndoUngroup
{
};

struct CUndoZOrder : CUndoData
{
    std::vector<CUndoFrameId> entries; // from the lowest frame up
};

// One entry for each frame that a drawing command changes. Add each before its frame changes.
template <class Entry>
struct CUndoEntries : CUndoData
{
    std::vector<Entry> entries;
};

// The line, fill and shadow of an object.
struct CUndoDrawStyle
{
    // A text frame must have its outline shape by now.
    explicit CUndoDrawStyle(const CFrame& frame);
    CUndoDrawStyle(CUndoDrawStyle&&) noexcept;
    CUndoDrawStyle& operator=(CUndoDrawStyle&&) noexcept;
    ~CUndoDrawStyle();

    int frameId = 0;
    std::unique_ptr<CLineStyle> line;
    std::unique_ptr<CFillStyle> fill;
    std::unique_ptr<CShadowStyle> shadow;
};

struct CUndoRoundRatio
{
    int frameId = 0;
    int ratio = 0;
};

struct CUndoCurveFlag
{
    int frameId = 0;
    bool curve = false;
};

struct CUndoFlip
{
    int frameId = 0;
    bool vertical = false;
};
