#pragma once

class CFrame;
class CTavoWordDoc;

// The widths that a text frame's content can be laid in, in twips and with the frame's insets.
struct ContentWidths
{
    int minimum = 0; // of the widest part that cannot be broken
    int maximum = 0; // of the longest line when nothing wraps
    int insets = 0;  // left + right, at least 15
};

// Minimum and maximum are 0 for a frame without lines. With `fillersAsEmpty`, a paragraph that holds nothing but one
// no-break space (how HTML writes an empty paragraph) measures as an empty one.
ContentWidths MeasureContentWidths(CTavoWordDoc& doc, const CFrame& frame, bool fillersAsEmpty = false);
