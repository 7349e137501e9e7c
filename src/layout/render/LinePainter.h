#pragma once

#include "framework/core/Geometry.h"
#include "layout/flow/TextWrap.h"
#include "layout/render/GlyphOutput.h"

#include <cstdint>
#include <vector>

class CDC;
class CDrawContext;
struct CCharCell;
struct CCharFormat;

// Draws one laid line, horizontal or vertical: the backgrounds of its cells, the cells, and the lines under and
// through them.
class CLinePainter
{
public:
    CLinePainter(CDC& dc, const CDrawContext& context, const CFrame& frame, CLine& line);

    void Draw();

private:
    // Takes device coordinates along the line.
    using SpanPainter = std::function<void(int start, int end)>;

    const CCharFormat& GetFormat(int index) const;
    int ToDevice(int position) const;
    // From a device coordinate along the line, and a distance from the base line towards the line's top.
    CPoint ToPoint(int along, int rise = 0) const;
    CPoint GetCellPoint(int index) const;
    // Paints the cells [first, end) as far as they lie in each free segment of the line.
    void ForEachSpan(int first, int end, const SpanPainter& paint);

    void DrawLineBackground();
    COLORREF GetBackground(int index);

    void DrawLineText();
    // Where the glyphs of a horizontal line start, in stretches of text without tabs, objects or fields between.
    void PlaceGlyphs(CGlyphOutput& output);
    std::optional<GlyphCell> GetGlyphCell(CGlyphOutput& output, int index);
    int WidenToFullWidthCell(GlyphCell& glyph, int index) const;
    // The glyph of the cell as its output measures it; once a line for each format and code.
    std::optional<GlyphCell> MeasureCell(CGlyphOutput& output, int index, GlyphInk ink);
    // The device coordinate where the cell's glyph starts.
    int GetGlyphStart(int index) const;
    // These return the number of cells drawn.
    int DrawTextCell(CGlyphOutput& output, int index);
    int DrawHorizontalText(CGlyphOutput& output, int index, CPoint at);
    void DrawVerticalText(CGlyphOutput& output, int index, CPoint at);
    void DrawGlyph(CGlyphOutput& output, CPoint at, const CCharCell& cell);
    void DrawLeader(CGlyphOutput& output, int index, wchar_t leader);
    void DrawAnchor(CGlyphOutput& output, int index);

    void DrawLineDecorations();
    void Decorate(const CCharFormat& format, int start, int end);

    CDC& m_dc;
    const CDrawContext& m_context;
    CTavoWordDoc& m_doc;
    const CFrame& m_frame;
    CLine& m_line;
    bool m_vertical;
    int m_origin;                      // the device coordinate of position 0
    int m_baseline;                    // a device y; in vertical text the x of the column's left edge
    int m_ascent;                      // device units
    LineSegments m_segments;           // found when first needed
    std::optional<int> m_fieldId = {}; // of the field that the background pass is in, once known
    std::vector<int> m_glyphShifts;    // device units, from each cell's laid position to its glyph
    struct MeasuredGlyph
    {
        std::optional<GlyphCell> glyph;
        bool measured = false;
        bool inked = false; // its ink too
    };
    struct MeasuredSlot
    {
        std::uint32_t key = 0; // the format index in the high half, the code in the low
        bool used = false;
        MeasuredGlyph glyph;
    };
    // By format and code, for the line drawn: open addressing in one block, at least twice as many slots as the line
    // has cells, so that a line costs one allocation here rather than one for each glyph.
    std::vector<MeasuredSlot> m_measuredGlyphs;
    MeasuredGlyph& FindMeasuredGlyph(std::uint32_t key);
};
