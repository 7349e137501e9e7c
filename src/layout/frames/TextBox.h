#pragma once

#include "framework/core/Geometry.h"

class CFrame;
class CPage;
class CTavoWordDoc;

// A new text box with one empty paragraph and the document's defaults; it is in no list yet.
std::unique_ptr<CFrame> CreateTextBoxFrame(CTavoWordDoc& doc, CPage& page, const CRect& rect);

// Gives a text frame without text one empty paragraph. With `pageBreak`, that of a page body is a page break.
void EnsureFrameText(CTavoWordDoc& doc, CFrame& frame, bool pageBreak = false);

// The height in twips that the frame's text needs; the frame is not changed.
// A first line that is not placed gives 0, or with `includeUnplaced` its own height.
int FitFrameToContent(CTavoWordDoc& doc, const CFrame& frame, bool includeUnplaced = false);
