#pragma once

// A frame in or beside the text is tied to it by an anchor cell whose code is the frame's id.

#include "framework/core/Flags.h"
#include "model/text/TextPos.h"

class CFrame;
class CFrameList;
class CLine;
class CPage;
class CTavoWordDoc;

// Where an anchor is looked for.
enum class AnchorScope
{
    Containers = 0x1,     // a group answers for its members with its own anchor
    BodyFrames = 0x2,     // the page's columns
    FloatingFrames = 0x4, // the floating frames of the page
    PageFrames = 0x38,    // its header, footer and note areas
    ActivePages = 0x200,  // the pages of the current mode
    HeaderFooterPages = 0x400,
    CurrentModeOnly = 0x800,

    WholePage = 511,
    WholeDocument = 2047,
};
DECLARE_FLAGS(AnchorScope);
using AnchorScopes = Flags<AnchorScope>;

// The anchor cell of a frame, on any page or on one.
std::optional<CTextPos> FindFrameAnchor(CTavoWordDoc& doc, int frameId,
                                        AnchorScopes scope = AnchorScope::WholeDocument);
std::optional<CTextPos> FindAnchorCellOfFrame(CTavoWordDoc& doc, const CPage& page, int frameId,
                                              AnchorScopes scope = AnchorScope::WholePage);
// Forgets the anchors that the searches remember.
void ResetAnchorCache();

// The anchor of a frame: where the frame remembers it, else on its own page, else anywhere.
std::optional<CTextPos> LocateAnchor(CTavoWordDoc& doc, const CFrame& frame);
// Locates the anchor of an inline frame and stores line and index in the frame.
bool UpdateFrameAnchor(CTavoWordDoc& doc, CFrame& frame);

// The anchor in the body text that finally holds a frame, through any cells and boxes around it.
struct BodyAnchor
{
    CFrame* bodyFrame = nullptr;
    CTextPos pos;
};
std::optional<BodyAnchor> GetBodyAnchor(const CFrame& frame);

// The page body whose text holds the anchor of an inline frame or of a cell's table.
CFrame* FindAnchorHolder(CTavoWordDoc& doc, const CFrame& frame);
// The text frame, of any kind, that holds the anchor of an inline frame.
CFrame* GetAnchorTextFrame(CTavoWordDoc& doc, const CFrame& frame);

// The frame with an id anywhere in the pages.
CFrame* LookupFrameById(CTavoWordDoc& doc, int frameId);
// The frame with an id in or under a list. `anchor` is set when it was found through its anchor cell.
CFrame* FindFrameByIdIn(CTavoWordDoc& doc, const CFrameList& frames, int frameId, CTextPos* anchor = nullptr);

// The innermost frame anchored in a text frame that lies under a point, else the text frame; null for other frames.
CFrame* FindFrameAtPoint(CTavoWordDoc& doc, CFrame& textFrame, int x, int y);

// Removes an anchor cell and hands its frame over to the caller. Null when there is no such anchor.
std::unique_ptr<CFrame> DeleteAnchoredFrameAt(CTavoWordDoc& doc, CLine& line, int index);

// Puts a frame back on a page, after the frame `afterId` of its list (0: first), and anchors it again.
// Returns it, or null when there is no such page; the frame then stays with the caller, so that an undo that finds
// its page gone loses nothing.
CFrame* PlaceFrameOnPage(CTavoWordDoc& doc, int pageNumber, int afterId, std::unique_ptr<CFrame>&& frame);

// Moves a position that stands just after a field cell out of the field.
void SkipFieldMarkerBefore(CTextPos& pos);
