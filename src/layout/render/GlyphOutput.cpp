#include "layout/render/GlyphOutput.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "layout/measure/TextMeasure.h"
#include "layout/render/DrawContext.h"
#include "layout/render/PrimitiveTable.h"
#include "model/font/FontCache.h"
#include "model/format/FontTable.h"
#include "model/text/CharCell.h"
#include "model/util/CharCodes.h"

#include <unordered_map>

namespace
{
constexpr int kMaxAsciiRun = 254;
constexpr wchar_t kFirstNonAsciiCode = 0x80;
constexpr int kShadowPercent = 6; // of the glyph's height
// Shorter texts are drawn with the font's own advances.
constexpr int kMinSpreadLength = 3;
// How much more a word that must end on its layout position weighs than one that may move (see ComputeGlyphOrigins).
constexpr double kAnchorWeight = 1e6;
// A glyph this wide or narrower, in device pixels, has no blank column to spare on either side.
constexpr int kNarrowGlyph = 3;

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
                                std::span<const int> origins)
{
    const auto run = BeginCell(at, cells.front(), format, false);
    if (!run)
        return;
    std::wstring codes;
    codes.reserve(cells.size());
    for (const CCharCell& cell : cells)
        codes += cell.code;
    const CString text(std::move(codes));
    std::vector<int> advances;
    advances.reserve(origins.size());
    for (size_t index = 1; index < origins.size(); ++index)
        advances.push_back(origins[index] - origins[index - 1]);
    advances.push_back(m_font ? GetFontCache().GetCharWidth(m_dc, *m_font, cells.back().code) : 0);
    m_dc.ExtTextOut(at.x + origins.front(), GetGlyphTop(at.y, *run, format) - m_leading / 2, 0, nullptr, text,
                    advances.data());
}

namespace
{
// What the glyphs of the drawing fonts measure on a display in its own pixels, where a font measures alike whatever
// the device context: by the state of the document's font table, the font chosen, its code pages and the character.
class CDisplayGlyphCache
{
public:
    struct Entry
    {
        std::optional<GlyphCell> glyph;
        bool measured = false;
        bool inked = false; // its ink too
    };

    Entry& Find(const CTavoWordDoc& doc, const FontChoice& font, DWORD codePages, wchar_t code)
    {
        if (m_entries.size() > kMaxEntries)
            m_entries.clear();
        return m_entries[{doc.GetFonts().GetRevision(), font, codePages, code}];
    }

private:
    static constexpr size_t kMaxEntries = 1 << 16;

    std::unordered_map<FontCharKey, Entry, HashFontCharKey> m_entries;
};
} // namespace

std::optional<GlyphCell> CGlyphOutput::MeasureGlyph(const CCharCell& cell, const CCharFormat& format, GlyphInk ink)
{
    const std::optional<RunAttributes> run = BuildRunAttributes(m_context, cell, format, false);
    if (!run || run->text.GetLength() != 1)
        return std::nullopt;
    const wchar_t code = run->text[0];
    if (!IsDisplayInPixels())
        return MeasureInFont(*run, code, ink);
    static CDisplayGlyphCache cache;
    CDisplayGlyphCache::Entry& entry = cache.Find(*m_context.document, run->font, run->codePages, code);
    if (!entry.measured || (ink == GlyphInk::Measure && !entry.inked))
    {
        entry.glyph = MeasureInFont(*run, code, ink);
        entry.measured = true;
        entry.inked = ink == GlyphInk::Measure;
    }
    return entry.glyph;
}

std::optional<GlyphCell> CGlyphOutput::MeasureInFont(const RunAttributes& run, wchar_t code, GlyphInk ink)
{
    const CFont* font = GetCachedFont(*m_context.document, run.font, run.codePages, code);
    if (!font)
        return std::nullopt;
    GlyphCell glyph;
    if (code < kFirstNonAsciiCode)
    {
        glyph.advance = GetFontCache().GetCharWidth(m_dc, *font, code);
    }
    else if (IsDisplayInPixels())
    {
        glyph.advance = GetFontCache().GetDisplayCharWidth(m_dc, *font, code);
    }
    else
    {
        const CScopedSelect selected(m_dc, font->GetSafeHandle());
        glyph.advance = GetDCCharWidth(m_dc, code);
    }
    if (ink == GlyphInk::Measure)
    {
        // A glyph without ink leaves its whole advance blank.
        const std::optional<CGlyphInk> found = GetFontCache().GetGlyphInk(*font, code, glyph.advance);
        glyph.inkBefore = found ? found->before : glyph.advance;
        glyph.inkAfter = found ? found->after : 0;
    }
    return glyph;
}

bool CGlyphOutput::IsDisplayInPixels()
{
    if (!m_displayInPixels)
    {
        const HDC dc = m_dc.GetSafeHdc();
        SIZE window{};
        SIZE viewport{};
        const bool unscaled =
            ::GetMapMode(dc) == MM_TEXT || (::GetWindowExtEx(dc, &window) && ::GetViewportExtEx(dc, &viewport) &&
                                            window.cx == viewport.cx && window.cy == viewport.cy);
        m_displayInPixels =
            unscaled && ::GetGraphicsMode(dc) == GM_COMPATIBLE && ::GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY;
    }
    return *m_displayInPixels;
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

namespace
{
// A word of a stretch: the cells [first, end), and their advances added up.
struct PlacedWord
{
    int first = 0;
    int end = 0;
    int width = 0;
};

// The blanks before a word, or after the last: the cells [first, end).
struct PlacedGap
{
    int first = 0;
    int end = 0;
    double room = 0; // device units, as the layout scales
    int least = 0;   // device units it keeps at the least

    bool IsPresent() const { return end > first; }
};

// Changes the advances of the glyphs that precede the given ones by `amount` pixels in all, shared out evenly between
// those wider than kNarrowGlyph: a narrow glyph such as a colon has no blank column to spare, and a pixel less after
// it puts the next glyph over it. Between all of them when all are narrow.
void Spread(std::vector<int>& advances, std::span<const int> glyphs, int amount)
{
    std::vector<int> weights;
    for (const int glyph : glyphs)
        weights.push_back(advances[glyph - 1] > kNarrowGlyph ? 1 : 0);
    if (std::ranges::all_of(weights, [](int weight) { return weight == 0; }))
        std::ranges::fill(weights, 1);
    const int64_t total = std::accumulate(weights.begin(), weights.end(), int64_t{0});
    const auto shareUpTo = [&](int64_t weight) {
        const int magnitude = static_cast<int>((2 * std::abs(amount) * weight + total) / (2 * total));
        return amount < 0 ? -magnitude : magnitude;
    };
    int64_t weight = 0;
    for (size_t k = 0; k < glyphs.size(); ++k)
    {
        const int before = shareUpTo(weight);
        weight += weights[k];
        advances[glyphs[k] - 1] += shareUpTo(weight) - before;
    }
}

// The nondecreasing values nearest to the targets, by weight (pooling adjacent violators), each within [low, high].
std::vector<int> FitNondecreasing(std::span<const double> targets, std::span<const double> weights, int low, int high)
{
    struct Block
    {
        double sum;
        double weight;
        size_t count;
        double Mean() const { return sum / weight; }
    };
    std::vector<Block> blocks;
    for (size_t index = 0; index < targets.size(); ++index)
    {
        blocks.push_back({targets[index] * weights[index], weights[index], 1});
        while (blocks.size() > 1 && blocks[blocks.size() - 2].Mean() > blocks.back().Mean())
        {
            const Block last = blocks.back();
            blocks.pop_back();
            blocks.back().sum += last.sum;
            blocks.back().weight += last.weight;
            blocks.back().count += last.count;
        }
    }
    std::vector<int> values;
    for (const Block& block : blocks)
    {
        const double mean =
            std::clamp(block.Mean(), static_cast<double>(low), static_cast<double>(std::max(low, high)));
        values.insert(values.end(), block.count, static_cast<int>(std::floor(mean + 0.5)));
    }
    return values;
}
} // namespace

bool GlyphsMatchLayout(const CDrawContext& context, std::span<const GlyphCell> cells, int end)
{
    const auto laid = [&](size_t index) {
        return TwipsToPixels(index < cells.size() ? cells[index].position : end, context.dpiX, context.zoomPercent);
    };
    for (size_t index = 0; index < cells.size(); ++index)
        if (!cells[index].blank && cells[index].advance != laid(index + 1) - laid(index))
            return false;
    return true;
}

// At full size the font's advances are the layout's cells, and each glyph starts on its layout position. At another
// zoom the font of the zoomed size is hinted to glyphs a pixel or so narrower or wider than their cells scale to, and
// often wider overall. Put on their bare scaled positions, a narrow letter leaves a gap that reads as a space
// ("ips um"), a wide one covers its neighbour (the colon of "1:2"), and the last letter of a word closes a space of
// two pixels. So, departing from placing each glyph on its scaled position:
// - a word (the cells between blanks, digits and punctuation included) keeps the font's own advances, and each run of
//   blanks its scaled width rounded, at least a pixel;
// - the stretch starts and ends where its layout does, and each word stands as near the middle of its scaled cells as
//   that allows, so that what the layout gives more goes to the blanks;
// - what it gives less is taken first from the widest blank columns inside words, leaving at least one between two
//   glyphs; then from the blanks between words, down to the whole pixels that they scale to; then from the last blank
//   columns inside words, so that glyphs touch but never overlap, and a narrow glyph keeps its blank; then from the
//   blanks between words down to half of what they scale to; only then evenly from the glyphs that are not narrow;
// - a stretch without blanks shares out what its cells give more between its glyphs.
std::vector<int> ComputeGlyphOrigins(const CDrawContext& context, std::span<const GlyphCell> cells, int end)
{
    const int count = static_cast<int>(cells.size());
    if (count == 0)
        return {};
    const auto positionOf = [&](int index) { return index < count ? cells[index].position : end; };
    const int base = TwipsToPixels(cells.front().position, context.dpiX, context.zoomPercent);
    const double scale = static_cast<double>(context.zoomPercent * context.dpiX) / (kTwipsPerInch * kFullZoom);
    const auto scaled = [&](int index) { return positionOf(index) * scale - base; };
    const auto laid = [&](int index) {
        return TwipsToPixels(positionOf(index), context.dpiX, context.zoomPercent) - base;
    };
    const int stretchEnd = laid(count);

    std::vector<PlacedWord> words;
    std::vector<PlacedGap> gaps(1); // gaps[j] is before words[j]; the last one after the last word
    for (int index = 0; index < count;)
    {
        const int first = index;
        const bool blank = cells[index].blank;
        while (index < count && cells[index].blank == blank)
            ++index;
        if (blank)
        {
            gaps.back() = {first, index, scaled(index) - scaled(first), 0};
            gaps.back().least = std::max(1, static_cast<int>(std::floor(gaps.back().room + 0.5)));
            continue;
        }
        words.push_back({first, index, 0});
        gaps.emplace_back();
    }
    // Where the font matches the layout, as at full size, each glyph stands on its cell.
    std::vector<int> origins(count);
    if (words.empty() || GlyphsMatchLayout(context, cells, end))
    {
        for (int index = 0; index < count; ++index)
            origins[index] = laid(index);
        return origins;
    }

    std::vector<int> advances(count);
    std::vector<int> joins; // the glyphs that follow another of their word
    for (const PlacedWord& word : words)
    {
        for (int index = word.first; index < word.end; ++index)
        {
            advances[index] = cells[index].advance;
            if (index > word.first)
                joins.push_back(index);
        }
    }
    const auto widthOf = [&](const PlacedWord& word) {
        return std::accumulate(advances.begin() + word.first, advances.begin() + word.end, 0);
    };
    // The blank columns between each glyph of a word and the one before it.
    std::vector<int> blanks(count);
    for (const int index : joins)
        blanks[index] = cells[index - 1].inkAfter + cells[index].inkBefore;
    // A pair with a narrow glyph, such as a colon, keeps a blank column between them: one less puts the one over the
    // other.
    const auto isNarrowPair = [&](int index) {
        return cells[index - 1].advance <= kNarrowGlyph || cells[index].advance <= kNarrowGlyph;
    };
    // Narrows the widest blanks inside words first, a column at a time and evenly along the stretch among equals, none
    // below `least` (none below one in a narrow pair); returns what it could not take.
    const auto squeeze = [&](int amount, int least) {
        const auto floorOf = [&](int index) { return isNarrowPair(index) ? std::max(least, 1) : least; };
        int widest = 0;
        for (const int index : joins)
            widest = std::max(widest, blanks[index]);
        for (int level = widest; level > least && amount > 0; --level)
        {
            std::vector<int> found;
            std::ranges::copy_if(joins, std::back_inserter(found),
                                 [&](int index) { return blanks[index] == level && level > floorOf(index); });
            const int taken = std::min(amount, static_cast<int>(found.size()));
            for (int k = 0; k < taken; ++k)
            {
                const int index = found[(2 * k + 1) * found.size() / (2 * taken)];
                --advances[index - 1];
                --blanks[index];
            }
            amount -= taken;
        }
        return amount;
    };
    int needed = 0;
    for (const PlacedWord& word : words)
        needed += widthOf(word);
    for (const PlacedGap& gap : gaps)
        needed += gap.least;
    const bool hasGaps = std::ranges::any_of(gaps, &PlacedGap::IsPresent);
    if (!hasGaps && needed < stretchEnd && !joins.empty())
        Spread(advances, joins, stretchEnd - needed);
    else if (needed > stretchEnd)
    {
        int excess = squeeze(needed - stretchEnd, 1);
        // Then the blanks between words give up a pixel at a time, evenly along the stretch, down to the whole pixels
        // that their cells scale to; then the glyphs of words close up to touching; then the blanks go down to half
        // their scaled width, and to one pixel when there is no word of more than one glyph to take the rest.
        const auto narrowGaps = [&](const auto& limitOf) {
            for (bool narrowed = true; narrowed && excess > 0;)
            {
                std::vector<PlacedGap*> found;
                for (PlacedGap& gap : gaps)
                    if (gap.IsPresent() && gap.least > limitOf(gap))
                        found.push_back(&gap);
                const int taken = std::min(excess, static_cast<int>(found.size()));
                for (int k = 0; k < taken; ++k)
                    --found[(2 * k + 1) * found.size() / (2 * taken)]->least;
                excess -= taken;
                narrowed = taken > 0;
            }
        };
        narrowGaps([](const PlacedGap& gap) { return std::max(1, static_cast<int>(std::floor(gap.room))); });
        excess = squeeze(excess, 0);
        narrowGaps([](const PlacedGap& gap) { return std::max(1, static_cast<int>(std::ceil(gap.room / 2))); });
        if (joins.empty())
            narrowGaps([](const PlacedGap&) { return 1; });
        else
            Spread(advances, joins, -excess);
    }
    for (PlacedWord& word : words)
        word.width = widthOf(word);

    // Each word's start less the least that the words and blanks before it take: these must not decrease.
    const size_t last = words.size() - 1;
    std::vector<int> before(words.size());
    for (size_t j = 1; j < words.size(); ++j)
        before[j] = before[j - 1] + words[j - 1].width + gaps[j].least;
    const int low = gaps.front().least;
    const int high = stretchEnd - gaps.back().least - before[last] - words[last].width;
    std::vector<double> targets;
    std::vector<double> weights;
    for (size_t j = 0; j < words.size(); ++j)
    {
        const PlacedWord& word = words[j];
        const double room = scaled(word.end) - scaled(word.first);
        targets.push_back(scaled(word.first) + (room - word.width) / 2 - before[j]);
        weights.push_back(1);
    }
    if (!gaps.front().IsPresent())
    {
        targets.front() = low;
        weights.front() = kAnchorWeight;
    }
    // A lone word that starts where its stretch does ends where its glyphs do.
    if (!gaps.back().IsPresent() && (words.size() > 1 || gaps.front().IsPresent()))
    {
        targets.back() = high;
        weights.back() = kAnchorWeight;
    }
    const std::vector<int> shifts = FitNondecreasing(targets, weights, low, high);

    for (size_t j = 0; j < words.size(); ++j)
    {
        int x = shifts[j] + before[j];
        for (int index = words[j].first; index < words[j].end; x += advances[index++])
            origins[index] = x;
    }
    // Blanks draw nothing but the marks that show them; they share their room as their cells do.
    for (size_t j = 0; j < gaps.size(); ++j)
    {
        const PlacedGap& gap = gaps[j];
        if (!gap.IsPresent())
            continue;
        const int from = j == 0 ? 0 : origins[words[j - 1].end - 1] + advances[words[j - 1].end - 1];
        const int to = j < words.size() ? origins[words[j].first] : stretchEnd;
        for (int index = gap.first; index < gap.end; ++index)
        {
            const double part = gap.room > 0 ? (scaled(index) - scaled(gap.first)) / gap.room : 0;
            origins[index] = from + static_cast<int>(std::floor((to - from) * part + 0.5));
        }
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
