#pragma once

#include <functional>

class CFrame;
class CTavoWordDoc;

// The widths that a text frame's content can be laid in, in twips and with the frame's insets.
struct ContentWidths
{
    int minimum = 0; // of the widest part that cannot be broken
    int maximum = 0; // of the longest line when nothing wraps
    int insets = 0;  // left + right, at least 15
};

// How narrow and how wide an inline table in the text can be laid, outer widths in twips. A table that can still be
// fitted to the room it gets (as a nested table of a page is) need not count as wide as it stands.
struct TableWidthRange
{
    int minimum = 0;
    int maximum = 0;
};
using TableWidthsOf = std::function<TableWidthRange(const CFrame& table)>;

// Minimum and maximum are 0 for a frame without lines. With `fillersAsEmpty`, a paragraph that holds nothing but one
// no-break space (how HTML writes an empty paragraph) measures as an empty one. Without `tableWidths` an inline table
// counts as wide as it is.
ContentWidths MeasureContentWidths(CTavoWordDoc& doc, const CFrame& frame, bool fillersAsEmpty = false,
                                   const TableWidthsOf& tableWidths = {});
