#pragma once

#include "framework/core/String.h"
#include "layout/measure/Fonts.h"

class CDC;
class CDrawContext;
class CTavoWordDoc;
struct CCharCell;
struct CCharFormat;

// Which editing marks the frame that is being drawn shows; none on paper, in a preview or in an exported picture.
inline bool showParagraphMarks = false;
inline bool showSpaces = false;

// False while the document is printed, previewed or exported.
bool IsOnScreen(const CTavoWordDoc& doc);

// Black hyperlinks are shown in this colour, and so are breaks and the ends of fields.
constexpr COLORREF kLinkBlue = RGB(0, 0, 255);

// The longest text that one cell is drawn as.
constexpr int kMaxRunText = 256;

// How one cell is drawn.
struct RunAttributes
{
    FontChoice font; // its size is in device pixels, at least 2
    DWORD codePages = 0;
    COLORREF textColour = 0;
    COLORREF backgroundColour = 0;
    CString text;
};

// The font and colours that drawing last selected into the device context.
inline RunAttributes lastRunAttributes;
// Makes the next cell select its font and colours anew.
void ResetLastRun();

// None when the cell shows nothing.
std::optional<RunAttributes> BuildRunAttributes(const CDrawContext& context, const CCharCell& cell,
                                                const CCharFormat& format, bool vertical);

// The three strokes that show the anchor of a floating object, or a field's start or end, while spaces are shown.
void DrawAnchorMark(CDC& dc, int x, int y, bool horizontalStrokes);
void DrawFieldMark(CDC& dc, const CCharCell& cell, int x, int y, bool horizontalStrokes);
