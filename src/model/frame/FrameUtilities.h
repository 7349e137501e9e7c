#pragma once

#include "framework/core/Geometry.h"
#include "model/format/CharFormat.h"

class CFrame;
class CPage;
class CTavoWordDoc;

// The mask without the attributes in which some text of the frame, or of the selection, differs from the reference.
CharMask NarrowMaskOverFrame(CTavoWordDoc& document, const CFrame& frame, const CCharFormat& reference, CharMask mask);
CharMask NarrowMaskOverSelection(CTavoWordDoc& document, const CCharFormat& reference, CharMask mask);

// Changes every cell of a text frame. The caller lays it out again.
void ApplyCharFormatToFrame(CTavoWordDoc& document, CFrame& frame, const CCharFormat& format, CharMask mask,
                            FormatStep step = FormatStep::None);

// Lets a note area, a header or a footer grow or shrink to its text after an edit.
void FitHeaderFooterNoteFrame(CTavoWordDoc& document, CFrame& frame);

// CPage::CreateBodyFrames, and new ids for all body frames of the page.
CFrame* CreateAndNumberBodyFrames(CTavoWordDoc& document, CPage& page);

// The area to repaint around an object with these margins that has been, or is, in both rectangles.
CRect UnionAndInflateRect(const CRect& rect, const std::optional<CRect>& other, const CRect& margins);
