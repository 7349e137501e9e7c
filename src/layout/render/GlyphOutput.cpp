#include "layout/render/GlyphOutput.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "layout/measure/TextMeasure.h"
#include "layout/render/DrawContext.h"
#include "layout/render/PrimitiveTable.h"
#include "model/font/FontCache.h"
#include "model/text/CharCell.h"
#include "model/util/CharCodes.h"

namespace
{
constexpr int kMaxAsciiRun = 254;
constexpr wchar_t kFirstNonAsciiCode = 0x80;
constexpr int kShadowPercent = 6; // of the glyph's height
// Shorter texts are drawn with the font's own advances.
constexpr int kMinSpreadLength = 3;
// How many pixels a glyph of a run may stand off the middle of its layout cell (see ComputeGlyphOrigins).
constexpr int kGlyphTolerance = 1;

struct Stroke
{
    CSize from;
    CSize to;
};

constexpr Stroke kParagraphEndStrokes[] = {
    {{2, -5}, {8, -5}}, {{3, -6}, {3, -3}}, {{4, -7}, {4, -2}}, {{8, -9}, {8, -5}}};
constexpr Stroke kLineBreakStrokes[] = {{{6, -3}, {6, -10}}, {{5, -4}, {8, -4}}, {{4, -5}, {9, -5}}};
constexpr Stroke kVerticalParagraphEndStrokes[] = {
    {{4, 2}, {4, 8}}, {{3, 3}, {6, 3}}, {{2, 4}, {7, 4}}, {{5, 8}, {9, 8}}};
constexpr Stroke kVerticalLineBreakStrokes[] = {{{2, 5}, {9, 5}}, {{3, 4}, {3, 7}}, {{4, 3}, {4, 8}}};

void DrawStrokes(CDC& dc, CPoint origin, std::span<const Stroke> strokes, COLORREF colour)
{
    const CScopedPen pen(dc, PS_SOLID, 1, colour);
    for (const Stroke& stroke : strokes)
        dc.DrawLine(origin + stroke.from, origin + stroke.to);
}

// Where a glyph stands across its column in vertical text.
int GetColumnOffset(int columnWidth, int width, const CCharCell& cell, const RunAttributes& run, bool isNoteMark,
                    PairHalf half)
{
    const bool lowered = run.font.attributes.Has(CharAttr::Subscript);
    const bool raised = !lowered && run.font.attributes.Has(CharAttr::Superscript);
    if (isNoteMark && raised)
    {
        const int spare = run.font.size - width;
        return (columnWidth - run.font.size) / 2 + (spare >= 0 ? spare : spare / 2);
    }
    if (isNoteMark || cell.code >= kFirstNonAsciiCode)
        return (columnWidth - width) / 2 + (lowered ? -width / 2 : raised ? width / 2 : 0);
    const int pairShift = half == PairHalf::None ? 0 : width / 2 + 1;
    return columnWidth / 2 +
           (lowered  ? -width
            : raised ? 1
                     : -width / 2) +
           (half == PairHalf::First ? -pairShift : pairShift);
}
} // namespace

CGlyphOutput::CGlyphOutput(CDC& dc, const CDrawContext& context)
    : m_dc(dc), m_context(context), m_backgroundMode(dc, TRANSPARENT), m_textColour(dc, kBlack)
{
    ResetLastRun();
}

void CGlyphOutput::ReleaseFont()
{
    if (m_replacedFont)
        m_dc.SelectObject(std::exchange(m_replacedFont, nullptr));
    m_font = nullptr;
    ResetLastRun();
}

bool CGlyphOutput::SelectRun(const RunAttributes& run)
{
    const wchar_t code = run.text.GetLength() == 1 ? run.text[0] : 0;
    const wchar_t lastCode = lastRunAttributes.text.GetLength() == 1 ? lastRunAttributes.text[0] : 0;
    // Any character may be drawn from another face than the one before it, when its own face lacks it.
    if (run.font != lastRunAttributes.font || run.codePages != lastRunAttributes.codePages || code != lastCode)
    {
        const CFont* font = GetCachedFont(*m_context.document, run.font, run.codePages, code);
        if (!font)
            return false;
        if (::GetCurrentObject(m_dc.GetSafeHdc(), OBJ_FONT) != font->GetSafeHandle())
        {
            const HGDIOBJ replaced = m_dc.SelectObject(font->GetSafeHandle());
            if (!m_replacedFont)
                m_replacedFont = replaced;
            m_leading = m_dc.GetTextMetrics().tmInternalLeading;
        }
        m_font = font;
    }
    if (run.textColour != lastRunAttributes.textColour)
        m_dc.SetTextColor(run.textColour);
    lastRunAttributes = run;
    return true;
}

std::optional<RunAttributes> CGlyphOutput::BeginCell(CPoint at, const CCharCell& cell, const CCharFormat& format,
                                                     bool vertical)
{
    std::optional<RunAttributes> run = BuildRunAttributes(m_context, cell, format, vertical);
    if (!run || run->text.IsEmpty())
        return std::nullopt;
    if (run->text[0] == kParagraphEndCode || run->text[0] == kLineBreakCode)
    {
        DrawBreakMark(m_dc, run->text[0], at, vertical, run->textColour);
        return std::nullopt;
    }
    return SelectRun(*run) ? run : std::nullopt;
}

int CGlyphOutput::GetGlyphTop(int baseline, const RunAttributes& run, const CCharFormat& format) const
{
    const int drop = run.font.attributes.Has(CharAttr::Subscript) ? run.font.size / 2 + 1 : 0;
    return baseline - run.font.size + drop - m_context.LengthToDeviceY(format.raise);
}

void CGlyphOutput::DrawCellGlyph(CPoint at, const CCharCell& cell, const CCharFormat& format)
{
    if (const auto run = BeginCell(at, cell, format, false))
        DrawWithEffects(CPoint(at.x, GetGlyphTop(at.y, *run, format)), *run, format, false);
}

int CGlyphOutput::DrawFieldText(CPoint at, const CCharCell& cell, const CCharFormat& format)
{
    const auto run = BeginCell(at, cell, format, false);
    if (!run)
        return 0;
    DrawWithEffects(CPoint(at.x, GetGlyphTop(at.y, *run, format)), *run, format, false);
    return m_dc.GetTextExtent(run->text).cx;
}

void CGlyphOutput::DrawAsciiRun(CPoint at, std::span<const CCharCell> cells, const CCharFormat& format,
                                std::span<const int> positions)
{
    const auto run = BeginCell(at, cells.front(), format, false);
    if (!run)
        return;
    CString text;
    std::vector<int> natural;
    for (const CCharCell& cell : cells)
    {
        text += cell.code;
        natural.push_back(m_font ? GetFontCache().GetCharWidth(m_dc, *m_font, cell.code) : 0);
    }
    const std::vector<int> origins = ComputeGlyphOrigins(m_context, positions, natural);
    std::vector<int> advances;
    for (size_t index = 1; index < origins.size(); ++index)
        advances.push_back(origins[index] - origins[index - 1]);
    advances.push_back(natural.back());
    m_dc.ExtTextOut(at.x + origins.front(), GetGlyphTop(at.y, *run, format) - m_leading / 2, 0, nullptr, text,
                    advances.data());
}

void CGlyphOutput::DrawCellGlyphV(CPoint at, int columnWidth, const CCharCell& cell, const CCharFormat& format,
                                  PairHalf half)
{
    const int width = m_context.LengthToDeviceX(MeasureCellWidth(*m_context.document, cell));
    const auto run = BeginCell(at, cell, format, true);
    if (!run)
        return;
    const int offset = GetColumnOffset(columnWidth, width, cell, *run, format.kind == CellKind::NoteMark, half);
    DrawWithEffects(at + CSize(offset + m_context.LengthToDeviceX(format.raise), 0), *run, format, true);
}

void CGlyphOutput::DrawWithEffects(CPoint at, const RunAttributes& run, const CCharFormat& format, bool vertical)
{
    const CharAttrs effects = run.font.attributes;
    if (effects.Has(CharAttr::Shadow))
    {
        const int distance = ::MulDiv(run.font.size, kShadowPercent, 100);
        const CScopedTextColor shade(m_dc, effects.Has(CharAttr::DarkShadow) ? kGray : kLightGray);
        DrawRunText(at + CSize(vertical ? -distance : distance, distance), run, format);
    }
    if (!effects.HasAny(kGlyphEffects.Without(CharAttr::Shadow)))
        return DrawRunText(at, run, format);

    if (effects.Has(CharAttr::Outline))
    {
        for (const CSize offset : {CSize(-1, -1), CSize(-1, 1), CSize(1, -1), CSize(1, 1)})
            DrawRunText(at + offset, run, format);
    }
    else
    {
        const CSize relief(1, vertical ? 0 : 1);
        DrawRunText(effects.Has(CharAttr::Emboss) ? at + relief : at - relief, run, format);
    }
    const CScopedTextColor face(m_dc, format.HasBackColor() ? format.backColor : kWhite);
    DrawRunText(at, run, format);
}

void CGlyphOutput::DrawRunText(CPoint at, const RunAttributes& run, const CCharFormat& format)
{
    at.y -= m_leading / 2;
    if (run.text.GetLength() >= kMinSpreadLength)
        return DrawSpreadText(at, run, format);
    if (!UseNativePrimitives && run.text.GetLength() == 1 && run.text[0] >= kFirstWideFontCode)
    {
        const uint16_t code = UnicodeToAnsiCode(run.text[0]);
        const char bytes[] = {static_cast<char>(HIBYTE(code)), static_cast<char>(LOBYTE(code))};
        const int skipped = bytes[0] == 0 ? 1 : 0;
        ::TextOutA(m_dc, at.x, at.y, bytes + skipped, CountOf(bytes) - skipped);
        return;
    }
    m_dc.TextOut(at.x, at.y, run.text);
}

// Shares out among the characters what the text is narrower or wider on the device than in the layout.
void CGlyphOutput::DrawSpreadText(CPoint at, const RunAttributes& run, const CCharFormat& format)
{
    CTavoWordDoc& doc = *m_context.document;
    FontChoice layoutFont = run.font;
    layoutFont.size = IsSpecialChar(format) ? format.wideSize : format.latinSize;
    const int room = m_context.LengthToDeviceX(MeasureStringWidth(doc, run.text, layoutFont)) -
                     MeasureStringWidth(doc, run.text, run.font);
    const int extra = room / run.text.GetLength();
    int remainder = room % run.text.GetLength();
    for (const wchar_t code : run.text)
    {
        if (code != kSpaceCode)
            m_dc.TextOut(at.x, at.y, {&code, 1});
        at.x += extra + (remainder-- > 0 ? 1 : 0);
        at.x += code == kSpaceCode ? run.font.size / 2 : GetDCCharWidth(m_dc, code);
    }
}

int CountAsciiRun(const CCharCellArray& cells, int index)
{
    int count = 0;
    for (const CCharCell& cell : cells.GetRange(index, index + kMaxAsciiRun))
    {
        if (cell.formatIndex != cells[index].formatIndex || cell.code <= kSpaceCode || cell.code >= kFirstNonAsciiCode)
            break;
        ++count;
    }
    return count;
}

std::vector<int> ComputeGlyphOrigins(const CDrawContext& context, std::span<const int> positions,
                                     std::span<const int> natural)
{
    const float scale = static_cast<float>(context.zoomPercent * context.dpiX) / (kTwipsPerInch * kFullZoom);
    const auto toDevice = [&](size_t index) {
        return static_cast<float>(positions[index] - positions.front()) * scale;
    };
    const int count = static_cast<int>(positions.size()) - 1;
    if (count < 1 || natural.size() != static_cast<size_t>(count))
        return std::vector<int>(std::max(count, 0), 0);
    // The glyphs as the font spaces them, with what the run's cells are wider or narrower than them shared out
    // evenly between the glyphs, so that the run still ends where its last cell ends.
    const int extra =
        static_cast<int>(std::floor(toDevice(count) + 0.5f)) - std::accumulate(natural.begin(), natural.end(), 0);
    const auto shareOf = [&](int k) {
        const int magnitude = (2 * std::abs(extra) * k + count) / (2 * count);
        return extra < 0 ? -magnitude : magnitude;
    };
    std::vector<int> origins;
    int spaced = 0;
    for (int index = 0; index < count; ++index)
    {
        const float cell = toDevice(index + 1) - toDevice(index);
        const int centred =
            static_cast<int>(std::floor(toDevice(index) + (cell - static_cast<float>(natural[index])) / 2 + 0.5f));
        origins.push_back(std::clamp(spaced + shareOf(index), centred - kGlyphTolerance, centred + kGlyphTolerance));
        spaced += natural[index];
    }
    return origins;
}

void DrawBreakMark(CDC& dc, wchar_t code, CPoint at, bool vertical, COLORREF colour)
{
    if (code == kParagraphEndCode)
        DrawStrokes(dc, at, vertical ? kVerticalParagraphEndStrokes : kParagraphEndStrokes, colour);
    else
        DrawStrokes(dc, at, vertical ? kVerticalLineBreakStrokes : kLineBreakStrokes, colour);
}

void DrawHorizontalRule(CDC& dc, CPoint at, int length, int thickness, bool vertical)
{
    // Offsets from the rule's middle: along it, and across it away from the top of the line.
    const auto turn = [vertical](int along, int across) {
        return vertical ? CSize(-across, along) : CSize(along, across);
    };
    const CPoint middle = at + turn(0, -(thickness / 2));
    const Stroke dark[] = {{turn(0, 0), turn(0, -1)}, {turn(0, -1), turn(length, -1)}};
    const Stroke light[] = {{turn(0, 1), turn(length, 1)}, {turn(length, 1), turn(length, -2)}};
    DrawStrokes(dc, middle, dark, kBlack);
    DrawStrokes(dc, middle, light, kLightGray);
}
