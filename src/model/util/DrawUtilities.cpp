#include "model/util/DrawUtilities.h"

#include "document/EditorState.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "layout/render/DrawContext.h"
#include "model/font/SystemFontList.h"

namespace
{
constexpr int kFullTurn = 360;
constexpr double kDegreesPerRadian = 57.29577951308;
// Stored figures were turned with this value of pi.
constexpr double kRadiansPerDegree = 3.14159 / 180;

// An underline stroke is this fraction of the font's height, and at least one pixel.
constexpr int kFontPixelsPerStroke = 16;

// The pattern of a shape along its line, in strokes: drawn, then left open. A line without gaps has no pattern.
struct UnderlinePattern
{
    int drawn = 0;
    int open = 0;
    int lines = 1;
};

UnderlinePattern GetUnderlinePattern(UnderlineShape shape)
{
    switch (shape)
    {
    case UnderlineShape::Dashed: return {.drawn = 4, .open = 3};
    case UnderlineShape::Dotted: return {.drawn = 1, .open = 2};
    case UnderlineShape::Double: return {.lines = 2};
    case UnderlineShape::Triple: return {.lines = 3};
    case UnderlineShape::Solid: break;
    }
    return {};
}
} // namespace

void DrawUnderline(CDC& dc, CPoint start, int length, bool vertical, UnderlineShape shape, int fontPixels,
                   COLORREF color)
{
    if (length <= 0)
        return;
    const UnderlinePattern pattern = GetUnderlinePattern(shape);
    if (pattern.open == 0 && pattern.lines == 1)
        return DrawPenLine(dc, start, vertical ? start + CSize(0, length) : start + CSize(length, 0), 1, color);
    const int stroke = std::max(fontPixels / kFontPixelsPerStroke, 1);
    const auto fill = [&](int from, int to, int across) {
        if (vertical)
            dc.FillSolidRect(start.x + across, from, stroke, to - from, color);
        else
            dc.FillSolidRect(from, start.y + across, to - from, stroke, color);
    };
    const int first = vertical ? start.y : start.x;
    const int end = first + length;
    // One stroke open between the lines of a compound shape.
    for (int line = 0; line < pattern.lines; ++line)
    {
        const int across = 2 * stroke * line;
        if (pattern.open == 0)
        {
            fill(first, end, across);
            continue;
        }
        const int pitch = (pattern.drawn + pattern.open) * stroke;
        const int phase = ((first % pitch) + pitch) % pitch;
        for (int dash = first - phase; dash < end; dash += pitch)
            if (const int from = std::max(dash, first), to = std::min(dash + pattern.drawn * stroke, end); from < to)
                fill(from, to, across);
    }
}

void DrawPenLine(CDC& dc, CPoint from, CPoint to, int width, COLORREF color)
{
    const CScopedPen pen(dc, PS_SOLID, width, color);
    dc.DrawLine(from, to);
}

void DrawHollowRect(CDC& dc, const CRect& rect)
{
    const CScopedSelect brush(dc, ::GetStockObject(HOLLOW_BRUSH));
    dc.Rectangle(rect);
}

void FillRectNoBorder(CDC& dc, const CRect& rect, COLORREF color)
{
    const CScopedSelect pen(dc, ::GetStockObject(NULL_PEN));
    const CScopedBrush brush(dc, color);
    dc.Rectangle(rect.Normalized());
}

void DrawFormattedText(CDC& dc, CRect& rect, std::wstring_view text, UINT format, const TextAppearance& appearance)
{
    if (text.empty() || rect.IsRectNull())
        return;
    LOGFONTW logFont = GetSystemFontList().FindByName(appearance.faceName).logFont;
    FillLogFont(logFont, {appearance.height, appearance.attributes, appearance.widthPercent});
    const CScopedFont font(dc, logFont);
    const CScopedTextColor textColor(dc, appearance.color);
    const CScopedBkColor backColor(dc, ::GetSysColor(COLOR_WINDOW));
    const CScopedBkMode backMode(dc, appearance.backgroundMode);
    if (rect.IsRectEmpty())
        rect = dc.CalcTextRect(text, rect, format);
    dc.DrawText(text, rect, format | DT_NOCLIP);
}

double GetLineAngle(CPoint from, CPoint to)
{
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(from.y) - to.y;
    if (dx == 0)
        return dy == 0 ? 0 : dy > 0 ? kFullTurn / 4 : kFullTurn * 3 / 4;
    return std::atan(dy / dx) * kDegreesPerRadian + (dx < 0 ? kFullTurn / 2 : dy < 0 ? kFullTurn : 0);
}

CPoint RotatePoint(CPoint center, CPoint point, double degrees)
{
    if (SaturateTo<int>(kFullTurn - degrees) % kFullTurn == 0)
        return point;
    const double angle = (kFullTurn - degrees) * kRadiansPerDegree;
    const CSize arm = point - center;
    return center + CSize(RoundToInt(arm.cx * std::cos(angle) - arm.cy * std::sin(angle)),
                          RoundToInt(arm.cx * std::sin(angle) + arm.cy * std::cos(angle)));
}

CDrawContext MakeExportContext(CTavoWordDoc& document, int zoom)
{
    CDrawContext context(&document);
    context.viewOptions.SetForImageExport();
    context.dpiX = GetEditorState().screenDpi.cx;
    context.dpiY = GetEditorState().screenDpi.cy;
    context.zoomPercent = zoom;
    return context;
}
