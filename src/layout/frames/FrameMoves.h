#pragma once

// Moving and resizing frames together with what they hold. All in page twips.

#include "framework/core/Geometry.h"

class CFrame;
class CFrameList;
class CPage;
class CTavoWordDoc;

// Puts the frame's top-left corner at a point of a page, and with `invalidate` repaints both places.
void MoveFrameTo(CTavoWordDoc& doc, CPage& page, CFrame& frame, int left, int top, bool invalidate);
// Moves a frame and everything in it, handing it to `page`.
void MoveFrame(CTavoWordDoc& doc, CPage& page, CFrame& frame, int dx, int dy);
void MoveGroupMembers(CTavoWordDoc& doc, CPage& page, CFrameList& members, int dx, int dy);

// Moves the objects anchored in a text frame's lines, and with `shiftLines` the lines within the frame too.
void OffsetFrameContent(CTavoWordDoc& doc, CFrame& frame, int dx, int dy, bool shiftLines = false);

// Puts a floating frame that is positioned from its paragraph where its anchor line says.
void RepositionParagraphFrame(CTavoWordDoc& doc, CPage& page, CFrame& frame);

// Gives a frame a new rectangle: text is laid again, groups and tables are scaled.
void SetFrameRect(CTavoWordDoc& doc, CPage& page, CFrame& frame, const CRect& rect);
void ScaleGroupToRect(CTavoWordDoc& doc, CPage& page, CFrame& group, const CRect& rect);

// Whether text wraps around the frame or, for a group, around any member.
bool HasWrapMode(const CFrame& frame);
