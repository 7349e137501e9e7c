#pragma once

#include "framework/gdi/DC.h"
#include "layout/render/RunAttributes.h"

class CCharCellArray;

// Which of two characters that stand side by side in vertical text a cell is.
enum class PairHalf
{
    None,
    First,
    Second,
};

// Whether measuring a glyph finds where its ink lies, which costs more than its advance.
enum class GlyphInk
{
    Skip,
    Measure,
};

// Puts the glyphs of one line on a device context, in device units. It selects a font or a colour only when that
// differs from the last glyph's, and leaves the context as it found it.
class CGlyphOutput
{
public:
    CGlyphOutput(CDC& dc, const CDrawContext& context);
    CGlyphOutput(const CGlyphOutput&) = delete;
    CGlyphOutput& operator=(const CGlyphOutput&) = delete;
    ~CGlyphOutput() { ReleaseFont(); }

    // Call it before something else draws on the context.
    void ReleaseFont();

    // Horizontal text: `at` is the cell's start on the base line.
    void DrawCellGlyph(CPoint at, const CCharCell& cell, const CCharFormat& format);
    // A page number or a date; returns the width of its text.
    int DrawFieldText(CPoint at, const CCharCell& cell, const CCharFormat& format);
    // Cells of one format in one call. `origins` are where their glyphs start, from `at`.
    void DrawAsciiRun(CPoint at, std::span<const CCharCell> cells, const CCharFormat& format,
                      std::span<const int> origins);
    // The advance of the cell's glyph in the font that draws it here, and with `GlyphInk::Measure` its ink; none when
    // it draws nothing. The position is left to the caller.
    std::optional<struct GlyphCell> MeasureGlyph(const CCharCell& cell, const CCharFormat& format, GlyphInk ink);
    // Vertical text: `at` is the cell's top on the left edge of its column.
    void DrawCellGlyphV(CPoint at, int columnWidth, const CCharCell& cell, const CCharFormat& format, PairHalf half);

private:
    bool IsDisplayInPixels();
    std::optional<struct GlyphCell> MeasureInFont(const RunAttributes& run, wchar_t code, GlyphInk ink);
    // Selects the cell's font and colour. None when there is no text to draw, as for a break, whose mark it draws.
    std::optional<RunAttributes> BeginCell(CPoint at, const CCharCell& cell, const CCharFormat& format, bool vertical);
    bool SelectRun(const RunAttributes& run);
    int GetGlyphTop(int baseline, const RunAttributes& run, const CCharFormat& format) const;
    void DrawWithEffects(CPoint at, const RunAttributes& run, const CCharFormat& format, bool vertical);
    void DrawRunText(CPoint at, const RunAttributes& run, const CCharFormat& format);
    void DrawSpreadText(CPoint at, const RunAttributes& run, const CCharFormat& format);

    CDC& m_dc;
    const CDrawContext& m_context;
    CScopedBkMode m_backgroundMode;
    CScopedTextColor m_textColour;
    HGDIOBJ m_replacedFont = nullptr;
    const CFont* m_font = nullptr; // the one selected
    int m_leading = 0;             // of the selected font
    // Whether the target is a display, or a bitmap like it, in its own pixels; found when first needed.
    std::optional<bool> m_displayInPixels;
};

// The attributes for which a glyph is drawn more than once.
constexpr CharAttrs kGlyphEffects = CharAttr::Shadow | CharAttr::Outline | CharAttr::Emboss | CharAttr::Engrave;

// How many cells from `index` on can be drawn as one run: printable ASCII text in one format.
int CountAsciiRun(const CCharCellArray& cells, int index);
// A cell of a stretch of text whose glyphs are placed together.
struct GlyphCell
{
    int position = 0; // twips, where the layout put it
    // Device units, in the font that draws it; none for a blank.
    int advance = 0;
    int inkBefore = 0; // the blank columns of the advance before the glyph's ink; negative where it overhangs
    int inkAfter = 0;  // and after it
    bool blank = false;
};

// Whether each glyph of the stretch, blanks aside, is as wide as its laid cell on the device, as at full size on the
// screen: its glyphs then start on their laid positions, whatever their ink.
bool GlyphsMatchLayout(const CDrawContext& context, std::span<const GlyphCell> cells, int end);

// Where each glyph of a stretch starts on the device, from the start of its first layout cell. `end` is the layout
// position of the end of the last cell. The words keep the font's own spacing and the blanks between them take what
// the layout gives more or less; see the definition.
std::vector<int> ComputeGlyphOrigins(const CDrawContext& context, std::span<const GlyphCell> cells, int end);

// The sign of a paragraph end or of a line break.
void DrawBreakMark(CDC& dc, wchar_t code, CPoint at, bool vertical, COLORREF colour);
// A sunken rule through the middle of a line that is `thickness` high.
void DrawHorizontalRule(CDC& dc, CPoint at, int length, int thickness, bool vertical);
