#include "LayoutTest.h"

#include "framework/core/CodePage.h"
#include "framework/gdi/DC.h"
#include "framework/gdi/GlyphAdvances.h"
#include "imaging/codecs/Dib.h"
#include "layout/measure/Fonts.h"
#include "layout/render/DrawContext.h"
#include "layout/render/GlyphOutput.h"
#include "layout/render/RunAttributes.h"
#include "model/text/CharCell.h"
#include "model/text/Line.h"
#include "model/util/DrawUtilities.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace
{
using GlyphSpacingTest = CEditorTest;

constexpr std::wstring_view kByline = L"By Nathan Willis, March 25, \u00C9cole";

// The text with character references for what is not ASCII.
std::string ToHtml(std::wstring_view text)
{
    std::string html;
    for (const wchar_t code : text)
        html += code < 0x80 ? std::string(1, static_cast<char>(code)) : "&#" + std::to_string(code) + ";";
    return html;
}

bool IsInk(COLORREF colour)
{
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 300;
}

// Which columns of the rows have ink ('#') and which have none ('.'), from the first inked column to the last.
std::string GetInkColumns(int width, int top, int bottom, const std::function<COLORREF(int, int)>& colourAt)
{
    std::string columns;
    for (int x = 0; x < width; ++x)
    {
        bool inked = false;
        for (int y = top; y < bottom && !inked; ++y)
            inked = IsInk(colourAt(x, y));
        if (inked || !columns.empty())
            columns += inked ? '#' : '.';
    }
    return columns.substr(0, columns.find_last_of('#') + 1);
}

// Which pixels of a picture have ink.
struct CInkImage
{
    CSize size;
    std::vector<char> ink;

    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < size.cx && y < size.cy && ink[y * size.cx + x]; }
    std::string GetColumns() const
    {
        return GetInkColumns(size.cx, 0, size.cy,
                             [this](int x, int y) { return At(x, y) ? RGB(0, 0, 0) : RGB(255, 255, 255); });
    }
};

const CFont* GetDrawingFont(CTavoWordDoc& document, const CCharCell& cell)
{
    CDrawContext context(&document);
    document.GetEngine().GetViewMetrics(context);
    const std::optional<RunAttributes> run = BuildRunAttributes(context, cell, cell.GetFormat(), false);
    return run ? GetCachedFont(document, run->font, run->codePages, cell.code) : nullptr;
}

// The text as the renderer spaces it by itself, from (margin, margin), in the font that draws the cell.
constexpr int kMargin = 20;
CInkImage RenderInk(CTavoWordDoc& document, const CCharCell& cell, std::wstring_view text)
{
    const CFont* font = GetDrawingFont(document, cell);
    if (!font)
        return {};
    const CSize size(2 * kMargin + 30 * static_cast<int>(text.size()), 3 * kMargin);
    CBitmap bitmap;
    const auto* pixels = static_cast<const RGBQUAD*>(bitmap.CreateDIBSection(size.cx, -size.cy));
    CBitmapDC target(bitmap);
    ::PatBlt(target, 0, 0, size.cx, size.cy, WHITENESS);
    const CScopedSelect selected(target, font->GetSafeHandle());
    ::SetBkMode(target, TRANSPARENT);
    ::TextOutW(target, kMargin, kMargin, text.data(), static_cast<int>(text.size()));
    ::GdiFlush();
    CInkImage image{size, {}};
    for (int index = 0; index < size.cx * size.cy; ++index)
        image.ink.push_back(IsInk(RGB(pixels[index].rgbRed, pixels[index].rgbGreen, pixels[index].rgbBlue)));
    return image;
}

bool Contains(const CInkImage& image, CPoint at, const CInkImage& glyph)
{
    for (int y = 0; y < glyph.size.cy; ++y)
    {
        for (int x = 0; x < glyph.size.cx; ++x)
        {
            if (glyph.At(x, y) && !image.At(at.x + x - kMargin, at.y + y - kMargin))
                return false;
        }
    }
    return true;
}

// Where the picture shows the glyphs of the byline, each the nearest to where the one before it and the font's
// advance put it; the origins of the inked ones, in order.
std::vector<int> LocateGlyphs(CTavoWordDoc& document, const CCharCell& cell, const CInkImage& image)
{
    const CFont* font = GetDrawingFont(document, cell);
    CClientDC screen;
    const CScopedSelect selected(screen, font->GetSafeHandle());
    std::vector<int> found;
    std::optional<CPoint> origin;
    int predicted = 0;
    for (const wchar_t code : kByline)
    {
        int advance = 0;
        ::GetCharWidth32W(screen, code, code, &advance);
        if (code == L' ')
        {
            predicted += advance;
            continue;
        }
        const CInkImage glyph = RenderInk(document, cell, {&code, 1});
        if (!origin)
        {
            for (int y = -kMargin; y < image.size.cy && !origin; ++y)
                for (int x = 0; x < image.size.cx && !origin; ++x)
                    if (Contains(image, {x, y}, glyph))
                        origin = CPoint(x, y);
            if (!origin)
                return found;
            predicted = origin->x;
        }
        std::optional<int> at;
        for (const int shift : {0, -1, 1, -2, 2, -3, 3})
        {
            if (!at && Contains(image, {predicted + shift, origin->y}, glyph))
                at = predicted + shift;
        }
        if (!at)
            return found;
        found.push_back(*at);
        predicted = *at + advance;
    }
    return found;
}

// The pixels above and below a line that its glyphs may reach beyond its ascent and descent, such as a comma's tail.
constexpr int kInkBeyondLine = 5;

// The client area of a line, with some pixels more above and below for what the font draws beyond its ascent and
// descent.
CRect GetLineArea(const CScreenshot& view, CTavoWordDoc& document, const CLine& line)
{
    const CRect frame = line.GetFrame()->GetRect();
    const int baseline = frame.top + line.GetY();
    const CRect area(frame.left, baseline - line.GetAscent(), frame.right, baseline + line.GetDescent());
    CRect client = document.GetEngine().PageToClientRect(*document.GetActivePages().GetPage(1), area);
    client.InflateRect(0, kInkBeyondLine);
    return client & view.GetBounds();
}

// The ink of a line as the view shows it.
CInkImage GetDrawnInk(const CScreenshot& view, CTavoWordDoc& document, const CLine& line)
{
    const CRect client = GetLineArea(view, document, line);
    CInkImage image{client.Size(), {}};
    for (int y = client.top; y < client.bottom; ++y)
    {
        for (int x = client.left; x < client.right; ++x)
            image.ink.push_back(IsInk(view.At({x, y})));
    }
    return image;
}
} // namespace

// A received page opens in web layout, which measures at screen resolution: its lines must look exactly as the font
// spaces the same text by itself, with no gap after one letter and none missing after another.
TEST_F(GlyphSpacingTest, WebLayoutDrawsTextAsTheFontSpacesIt)
{
    const CTempFolder folder;
    const std::string byline = ToHtml(kByline);
    const CString path =
        folder.Write(L"byline.html", "<html><body><p style=\"font-size:10pt\">" + byline +
                                         "</p><p style=\"font-size:12pt\">" + byline + "</p><p>.</p></body></html>");
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    CTavoWordDoc& document = editor.GetDocument();
    ASSERT_TRUE(document.IsWebLayout());
    ASSERT_EQ(document.GetEngine().GetZoom(), 100);
    editor.Press(VK_END, Modifier::Ctrl);

    const CScreenshot view = editor.CaptureView();
    const CLine* line = document.GetFirstLine();
    for (int index = 0; index < 2; ++index, line = line->GetNext())
    {
        ASSERT_EQ(line->GetCells().GetCount(), static_cast<int>(kByline.size()) + 1);
        const std::string expected = RenderInk(document, line->GetCells()[0], kByline).GetColumns();
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(GetDrawnInk(view, document, *line).GetColumns().substr(0, expected.size()), expected) << index;
    }
}

// Page layout places text by device-independent widths, which the glyphs that the device draws match only to within a
// pixel; no gap between two glyphs may differ by more from the one that the font leaves between them by itself.
TEST_F(GlyphSpacingTest, PageLayoutSpacesGlyphsToWithinAPixelOfTheFont)
{
    editor.PutHtml(CString(L"<p style=\"font-size:10pt\">") + CString(kByline) +
                   L"</p><p>.</p><p style=\"font-size:12pt\">" + CString(kByline) + L"</p><p>.</p>");
    CTavoWordDoc& document = editor.GetDocument();
    ASSERT_FALSE(document.IsWebLayout());
    editor.Press(VK_END, Modifier::Ctrl);

    const CScreenshot view = editor.CaptureView();
    const CLine* line = document.GetFirstLine();
    for (int index = 0; index < 2; ++index, line = line->GetNext()->GetNext())
    {
        ASSERT_EQ(line->GetCells().GetCount(), static_cast<int>(kByline.size()) + 1);
        const CInkImage drawn = GetDrawnInk(view, document, *line);
        const CInkImage alone = RenderInk(document, line->GetCells()[0], kByline);
        const std::vector<int> drawnAt = LocateGlyphs(document, line->GetCells()[0], drawn);
        const std::vector<int> aloneAt = LocateGlyphs(document, line->GetCells()[0], alone);
        const size_t inked = kByline.size() - std::ranges::count(kByline, L' ');
        ASSERT_EQ(aloneAt.size(), inked);
        ASSERT_EQ(drawnAt.size(), inked) << drawn.GetColumns();
        for (size_t glyph = 1; glyph < inked; ++glyph)
        {
            const int gapChange = (drawnAt[glyph] - drawnAt[glyph - 1]) - (aloneAt[glyph] - aloneAt[glyph - 1]);
            EXPECT_LE(std::abs(gapChange), 1) << index << ": glyph " << glyph;
        }
    }
}

namespace
{
// Capitals whose glyphs the screen draws narrower or wider than their outlines scale, a word after a space, a colon
// and a comma.
constexpr std::wstring_view kLaidLine = L"CERTAIN second line: By Willis, WAVY";

// How far each inked glyph of the line, its paragraph end aside, is drawn from its layout position, in device pixels,
// against the first glyph; empty when a glyph is not found within a few pixels of it.
std::vector<int> GetGlyphOffsets(CTavoWordDoc& document, const CLine& line, const CInkImage& image)
{
    const CCharCellArray& cells = line.GetCells();
    CDrawContext context(&document);
    document.GetEngine().GetViewMetrics(context);
    std::vector<int> offsets;
    std::optional<CPoint> origin;
    for (int index = 0; index < cells.GetCount() - 1; ++index)
    {
        const wchar_t code = cells[index].code;
        if (code == L' ')
            continue;
        const CInkImage glyph = RenderInk(document, cells[index], {&code, 1});
        const int laidAt = kMargin + ::MulDiv(line.GetCellPosition(index), context.zoomPercent * context.dpiX,
                                              kTwipsPerInch * kFullZoom);
        if (!origin)
        {
            for (int y = -kMargin; y < image.size.cy && !origin; ++y)
                for (int x = 0; x < image.size.cx && !origin; ++x)
                    if (Contains(image, {x, y}, glyph))
                        origin = CPoint(x - laidAt, y);
            if (!origin)
                return {};
        }
        std::optional<int> found;
        for (const int shift : {0, -1, 1, -2, 2, -3, 3, -4, 4})
            if (!found && Contains(image, {laidAt + origin->x + shift, origin->y}, glyph))
                found = shift;
        if (!found)
            return {};
        offsets.push_back(*found);
    }
    return offsets;
}
} // namespace

// Each glyph stands where the layout put it, so that text, pictures and the caret agree: no letter pushed off its
// place by the difference between a glyph and its layout width ("CERTAI N"), no space lost between two words.
TEST_F(GlyphSpacingTest, PageLayoutDrawsEachGlyphOnItsLayoutPosition)
{
    const CString text(kLaidLine);
    editor.PutHtml(L"<p style=\"font-size:10pt\">" + text + L"</p><p>.</p><p style=\"font-size:12pt\"><b>" + text +
                   L"</b></p><p>.</p><p style=\"font-size:9pt;font-family:Arial\">" + text + L"</p><p>.</p>");
    CTavoWordDoc& document = editor.GetDocument();
    ASSERT_FALSE(document.IsWebLayout());
    ASSERT_EQ(document.GetEngine().GetZoom(), 100);
    editor.Press(VK_END, Modifier::Ctrl);

    const CScreenshot view = editor.CaptureView();
    const CLine* line = document.GetFirstLine();
    for (int index = 0; index < 3; ++index, line = line->GetNext()->GetNext())
    {
        ASSERT_EQ(line->GetCells().GetCount(), static_cast<int>(kLaidLine.size()) + 1);
        const CInkImage drawn = GetDrawnInk(view, document, *line);
        const std::vector<int> offsets = GetGlyphOffsets(document, *line, drawn);
        const size_t inked = kLaidLine.size() - std::ranges::count(kLaidLine, L' ');
        ASSERT_EQ(offsets.size(), inked) << index << ": " << drawn.GetColumns();
        for (size_t glyph = 0; glyph < inked; ++glyph)
            EXPECT_EQ(offsets[glyph], 0) << index << ": glyph " << glyph;
    }
}

// A face that stands in for the file's own may draw Hangul narrower than the cells of their size that the page layout
// gives them. Each syllable still stands on its cell, with the rest of the cell blank after it: the difference neither
// piles up in the blanks between words nor spreads the Latin letters beside it.
TEST_F(GlyphSpacingTest, SyllablesOfANarrowerFaceStandOnTheirCells)
{
    constexpr std::wstring_view kText = L"\uD55C\uAE00\uACFC\uCEF4\uD4E8\uD130 \uD55C\uAE00 NEO";
    const CString face = L"\uD568\uCD08\uB86C\uBC14\uD0D5";
    editor.PutHtml(L"<p style=\"font-size:12pt;font-family:'" + face + L"'\">" + CString(kText) + L"</p><p>.</p>");
    CTavoWordDoc& document = editor.GetDocument();
    ASSERT_FALSE(document.IsWebLayout());
    editor.Press(VK_END, Modifier::Ctrl);
    const CLine& line = *document.GetFirstLine();
    ASSERT_EQ(line.GetCells().GetCount(), static_cast<int>(kText.size()) + 1);

    CDrawContext context(&document);
    document.GetEngine().GetViewMetrics(context);
    const CFont* font = GetDrawingFont(document, line.GetCells()[0]);
    ASSERT_NE(font, nullptr);
    {
        CClientDC screen;
        const CScopedSelect selected(screen, font->GetSafeHandle());
        const int cell = context.LengthToDeviceX(line.GetCellPosition(1) - line.GetCellPosition(0));
        ASSERT_LT(GetDCCharWidth(screen, kText[0]), cell) << "else the case shows nothing";
    }
    const CScreenshot view = editor.CaptureView();
    const CInkImage drawn = GetDrawnInk(view, document, line);
    const std::vector<int> offsets = GetGlyphOffsets(document, line, drawn);
    ASSERT_EQ(offsets.size(), kText.size() - 2) << drawn.GetColumns();
    for (size_t glyph = 0; glyph < offsets.size(); ++glyph)
        EXPECT_EQ(offsets[glyph], 0) << "glyph " << glyph << " in " << drawn.GetColumns();
}

namespace
{
// Words with narrow letters ("s", "i", "l") beside wide ones, whose glyphs a small font hints to other widths than
// their full-size cells scale to, plain and bold; digits and colons, drawn one by one, beside each other.
constexpr std::wstring_view kZoomedLine = L"Lorem ipsum dolor sit amet, consectetuer adipiscing elit cell";
struct ZoomedLine
{
    const wchar_t* style;
    bool bold;
    std::wstring_view text;
};
const ZoomedLine kZoomedLines[] = {
    {L"font-family:Arial;font-size:12pt", false, kZoomedLine},
    {L"font-family:Arial;font-size:12pt", true, kZoomedLine},
    {L"font-family:'Times New Roman';font-size:12pt", false, L"ML 1:2 ML 2:3"},
};
// At 50 % the font is drawn smoothed, too light for its ink to be read in columns.
constexpr int kZooms[] = {63, 75, 90, 110, 150, 200};

// How far, in pixels, the blank of a space may lie off its scaled cell.
constexpr int kSpaceSlack = 2;
// Wider than any blank inside a line's text.
constexpr int kMarginColumns = 20;

struct BlankColumns
{
    int from; // the first blank column after ink, from the line's first inked column
    int to;   // past the last
    int Width() const { return to - from; }
};

std::vector<BlankColumns> FindBlanks(const std::string& columns)
{
    std::vector<BlankColumns> blanks;
    for (int x = 0; x < static_cast<int>(columns.size()); ++x)
    {
        if (columns[x] != '.')
            continue;
        const int from = x;
        while (columns[x] == '.')
            ++x;
        blanks.push_back({from, x});
    }
    return blanks;
}

// The inked columns of a line's rows across the whole picture, from its first inked column; the page's edge, which the
// view draws left of the margin, is left out.
std::string GetLineInk(int width, int top, int bottom, const std::function<COLORREF(int, int)>& colourAt)
{
    std::string columns = GetInkColumns(width, top, bottom, colourAt);
    if (const size_t edge = columns.find('.');
        edge != std::string::npos && columns.find('#', edge) >= edge + static_cast<size_t>(kMarginColumns))
        columns.erase(0, columns.find('#', edge));
    // And what the view shows right of the text, such as the paragraph's mark.
    if (const size_t after = columns.find(std::string(kMarginColumns, '.')); after != std::string::npos)
        columns.erase(after);
    return columns;
}

// The blank columns that the font leaves before the ink of a text drawn by itself, and after it within its advance.
std::pair<int, int> GetInkMargins(CTavoWordDoc& document, const CCharCell& cell, std::wstring_view text)
{
    const CInkImage image = RenderInk(document, cell, text);
    std::optional<int> first;
    int last = 0;
    for (int x = 0; x < image.size.cx; ++x)
    {
        for (int y = 0; y < image.size.cy; ++y)
        {
            if (image.At(x, y))
            {
                first = first.value_or(x);
                last = x;
                break;
            }
        }
    }
    // The advances that the glyphs are drawn with, which the text's extent in this system may not be.
    CClientDC screen;
    const CScopedSelect selected(screen, GetDrawingFont(document, cell)->GetSafeHandle());
    int advance = 0;
    for (const wchar_t code : text)
    {
        int width = 0;
        GetDrawnCharWidths(screen, code, code, {&width, 1});
        advance += width;
    }
    return {first.value_or(kMargin) - kMargin, kMargin + advance - 1 - last};
}

// Checks a line as drawn, from its inked columns: each space has a blank near its scaled cell, as wide at least as
// the whole pixels that the cell scales to; each word has as many inked columns as the font gives it drawn by itself,
// so that no glyph covers another, and no more blanks inside it than the font leaves there, none wider than the
// widest of those; the ink ends where the scaled layout ends.
void ExpectWordsWholeAndSpacesOpen(CTavoWordDoc& document, const CDrawContext& context, const CLine& line,
                                   std::wstring_view text, const std::string& drawn, const std::string& where)
{
    const int length = static_cast<int>(text.size());
    const auto toColumn = [&](int cell) {
        return context.LengthToDeviceX(line.GetCellPosition(cell) - line.GetCellPosition(0));
    };
    // The ink starts after the first word's blank columns and ends before the last word's.
    const size_t lastWord = text.find_last_of(L' ') + 1;
    const int before = GetInkMargins(document, line.GetCells()[0], text.substr(0, text.find(L' '))).first;
    const int after = GetInkMargins(document, line.GetCells()[0], text.substr(lastWord)).second;
    // What the view draws two pixels after the text's end is the paragraph's mark.
    const std::string ink = drawn.substr(0, std::max(0, toColumn(length) - before + 1));
    const std::vector<BlankColumns> blanks = FindBlanks(ink);
    const auto checkWord = [&](int first, int end, size_t from, size_t to) {
        const std::string alone =
            RenderInk(document, line.GetCells()[first], text.substr(first, end - first)).GetColumns();
        const std::vector<BlankColumns> own = FindBlanks(alone);
        const int widest = own.empty() ? 0 : std::ranges::max(own, {}, &BlankColumns::Width).Width();
        const std::wstring word(text.substr(first, end - first));
        // No blank that the font does not leave: a glyph pushed off its neighbours reads as a space.
        EXPECT_LE(to - from, own.size()) << where << ": the blanks inside \"" << ToUtf8(word) << "\" in " << ink
                                         << ", alone " << alone;
        // Glyphs may close up to touching, but a glyph over another leaves fewer inked columns.
        const size_t start = from == 0 ? 0 : blanks[from - 1].to;
        const size_t stop = to < blanks.size() ? blanks[to].from : ink.size();
        EXPECT_EQ(std::ranges::count(ink.substr(start, stop - start), '#'), std::ranges::count(alone, '#'))
            << where << ": the ink of \"" << ToUtf8(word) << "\" in " << ink << ", alone " << alone;
        for (size_t index = from; index < to; ++index)
            EXPECT_LE(blanks[index].Width(), widest)
                << where << ": a gap inside \"" << ToUtf8(word) << "\" at column " << blanks[index].from;
    };
    size_t nextBlank = 0; // the first blank after the last space's
    int wordStart = 0;
    for (int cell = 0; cell < length; ++cell)
    {
        if (text[cell] != L' ')
            continue;
        std::optional<size_t> found;
        for (size_t index = nextBlank; index < blanks.size(); ++index)
        {
            const bool besideCell = blanks[index].from <= toColumn(cell + 1) + kSpaceSlack &&
                                    blanks[index].to >= toColumn(cell) - kSpaceSlack;
            if (besideCell && (!found || blanks[index].Width() > blanks[*found].Width()))
                found = index;
        }
        ASSERT_TRUE(found) << where << ": no space at cell " << cell << " in " << ink;
        const double room = (line.GetCellPosition(cell + 1) - line.GetCellPosition(cell)) * context.zoomPercent *
                            context.dpiX / static_cast<double>(kTwipsPerInch * kFullZoom);
        EXPECT_GE(blanks[*found].Width(), std::max(1, static_cast<int>(room)))
            << where << ": the space at cell " << cell << " in " << ink;
        checkWord(wordStart, cell, nextBlank, *found);
        nextBlank = *found + 1;
        wordStart = cell + 1;
    }
    checkWord(wordStart, length, nextBlank, blanks.size());
    EXPECT_NEAR(static_cast<int>(ink.find_last_of('#') + 1), toColumn(length) - before - after, 1)
        << where << ": the line's end, " << toColumn(length) << " laid, in " << ink;
}
} // namespace

// Below full size the font of the zoomed size is hinted to glyphs a pixel or so narrower or wider than their scaled
// cells. On the screen at a zoom, and on a page saved as a picture at that zoom, a word must still read whole, with
// none of its glyphs over another, and each space stay open.
TEST_F(GlyphSpacingTest, ZoomedPageKeepsWordsWholeAndSpacesOpen)
{
    CString html = L"<p>.</p>";
    for (const ZoomedLine& zoomed : kZoomedLines)
    {
        const CString text(zoomed.text);
        html += CString(L"<p style=\"") + zoomed.style + L"\">" + (zoomed.bold ? L"<b>" + text + L"</b>" : text) +
                L"</p><p>.</p>";
    }
    editor.PutHtml(html);
    CTavoWordDoc& document = editor.GetDocument();
    ASSERT_FALSE(document.IsWebLayout());
    for (const int zoom : kZooms)
    {
        editor.Set(L"ZoomFactor", zoom);
        // The caret out of the lines, and the lines in the view.
        editor.Press(VK_HOME, Modifier::Ctrl);
        const CScreenshot view = editor.CaptureView();
        CDrawContext context(&document);
        document.GetEngine().GetViewMetrics(context);
        ASSERT_EQ(context.zoomPercent, zoom);
        // The picture that SavePageToImageFile codes, before its lossy coding.
        const CDecodedPicture saved = document.RenderPageToDib(1, zoom);
        const CDib page(saved.Get());
        ASSERT_TRUE(page);
        const CDrawContext exported = MakeExportContext(document, zoom);

        const CLine* line = document.GetFirstLine()->GetNext();
        for (const ZoomedLine& zoomed : kZoomedLines)
        {
            ASSERT_EQ(line->GetCells().GetCount(), static_cast<int>(zoomed.text.size()) + 1);
            const std::string where =
                std::to_string(zoom) + "%, " + ToUtf8(zoomed.text.substr(0, 6)) + (zoomed.bold ? " bold" : "");
            const CRect frame = line->GetFrame()->GetRect();
            const int baseline = frame.top + line->GetY();
            // The view shows the whole line below full size; above it only the saved page may.
            const CRect laid = document.GetEngine().PageToClientRect(
                *document.GetActivePages().GetPage(1),
                CRect(frame.left, baseline - line->GetAscent(),
                      frame.left + line->GetCellPosition(static_cast<int>(zoomed.text.size())), baseline));
            const bool inView = (laid & view.GetBounds()) == laid;
            if (zoom < kFullZoom)
            {
                ASSERT_TRUE(inView) << where;
            }
            if (inView)
            {
                const CRect shown = GetLineArea(view, document, *line);
                const std::string ink =
                    GetLineInk(view.GetBounds().Width(), shown.top, shown.bottom, [&](int x, int y) {
                        return view.At({x, y});
                    });
                ExpectWordsWholeAndSpacesOpen(document, context, *line, zoomed.text, ink, where + " on the screen");
            }

            const int top = exported.LengthToDeviceY(baseline - line->GetAscent()) - kInkBeyondLine;
            const int bottom = exported.LengthToDeviceY(baseline + line->GetDescent()) + kInkBeyondLine;
            ExpectWordsWholeAndSpacesOpen(document, context, *line, zoomed.text,
                                          GetLineInk(page.GetWidth(), std::max(top, 0),
                                                     std::min(bottom, page.GetHeight()),
                                                     [&](int x, int y) {
                                                         const RGBQUAD colour = page.GetColour(x, y);
                                                         return RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
                                                     }),
                                          where + " in the saved page");
            line = line->GetNext()->GetNext();
        }
    }
}
