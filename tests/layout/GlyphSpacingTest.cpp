#include "LayoutTest.h"

#include "framework/gdi/DC.h"
#include "layout/render/DrawContext.h"
#include "layout/render/GlyphOutput.h"
#include "layout/render/RunAttributes.h"
#include "model/text/CharCell.h"
#include "model/text/Line.h"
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

// The client area of a line, with some pixels more above and below for what the font draws beyond its ascent and
// descent, such as the tail of a comma.
CRect GetLineArea(const CScreenshot& view, CTavoWordDoc& document, const CLine& line)
{
    const CRect frame = line.GetFrame()->GetRect();
    const int baseline = frame.top + line.GetY();
    const CRect area(frame.left, baseline - line.GetAscent(), frame.right, baseline + line.GetDescent());
    CRect client = document.GetEngine().PageToClientRect(*document.GetActivePages().GetPage(1), area);
    client.InflateRect(0, 5);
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

// How far each inked glyph of the line is drawn from its layout position, in device pixels, against the first glyph;
// empty when a glyph is not found within a few pixels of it.
std::vector<int> GetGlyphOffsets(CTavoWordDoc& document, const CLine& line, const CInkImage& image)
{
    const CCharCellArray& cells = line.GetCells();
    CDrawContext context(&document);
    document.GetEngine().GetViewMetrics(context);
    std::vector<int> offsets;
    std::optional<CPoint> origin;
    for (int index = 0; index < static_cast<int>(kLaidLine.size()); ++index)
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

namespace
{
// Words with narrow letters ("s", "i", "l") beside wide ones, whose glyphs a small font hints to other widths than
// their full-size cells scale to.
constexpr std::wstring_view kZoomedLine = L"Lorem ipsum dolor sit amet, consectetuer adipiscing elit cell";

// Wider than any blank inside a line's text.
constexpr int kMarginColumns = 20;

struct BlankColumns
{
    int from; // the first blank column after ink, from the line's first inked column
    int to;   // past the last
};

// The blank stretches between the inked columns of a line as the view shows it, across the whole view. The page's
// edge, which the view draws left of the margin, is left out.
std::vector<BlankColumns> GetBlankColumns(const CScreenshot& view, CTavoWordDoc& document, const CLine& line)
{
    const CRect area = GetLineArea(view, document, line);
    std::string columns = GetInkColumns(view.GetBounds().Width(), area.top, area.bottom, [&](int x, int y) {
        return view.At({x, y});
    });
    if (const size_t edge = columns.find('.');
        edge != std::string::npos && columns.find('#', edge) >= edge + static_cast<size_t>(kMarginColumns))
        columns.erase(0, columns.find('#', edge));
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

std::string DescribeBlanks(const std::vector<BlankColumns>& blanks)
{
    std::string text;
    for (const BlankColumns& blank : blanks)
        text += " " + std::to_string(blank.from) + "-" + std::to_string(blank.to);
    return text;
}
} // namespace

// Below full size the font of the zoomed size is hinted to glyphs up to a pixel narrower or wider than their scaled
// cells. At 63 % a word must still read whole and each space stay open: a blank in the middle of every space's cell,
// and no blank inside a word wider than the widest that the font leaves in that word by itself.
TEST_F(GlyphSpacingTest, ZoomedPageKeepsWordsWholeAndSpacesOpen)
{
    const CString text(kZoomedLine);
    editor.PutHtml(L"<p>.</p><p style=\"font-family:Arial;font-size:12pt\">" + text +
                   L"</p><p>.</p><p style=\"font-family:Arial;font-size:12pt\"><b>" + text + L"</b></p><p>.</p>");
    CTavoWordDoc& document = editor.GetDocument();
    ASSERT_FALSE(document.IsWebLayout());
    {
        constexpr int zoom = 63;
        editor.Set(L"ZoomFactor", zoom);
        editor.Press(VK_END, Modifier::Ctrl);
        const CScreenshot view = editor.CaptureView();
        CDrawContext context(&document);
        document.GetEngine().GetViewMetrics(context);
        ASSERT_EQ(context.zoomPercent, zoom);
        const CLine* line = document.GetFirstLine()->GetNext();
        for (int index = 0; index < 2; ++index, line = line->GetNext()->GetNext())
        {
            ASSERT_EQ(line->GetCells().GetCount(), static_cast<int>(kZoomedLine.size()) + 1);
            const std::vector<BlankColumns> blanks = GetBlankColumns(view, document, *line);
            const auto toColumn = [&](int cell) {
                return context.LengthToDeviceX(line->GetCellPosition(cell) - line->GetCellPosition(0));
            };
            // Each space: the blank that takes in the middle of its cell.
            std::vector<const BlankColumns*> spaces;
            std::vector<std::pair<int, int>> words; // first cell and count
            for (int cell = 0, first = 0; cell <= static_cast<int>(kZoomedLine.size()); ++cell)
            {
                if (cell < static_cast<int>(kZoomedLine.size()) && kZoomedLine[cell] != L' ')
                    continue;
                words.emplace_back(first, cell - first);
                first = cell + 1;
                if (cell == static_cast<int>(kZoomedLine.size()))
                    break;
                const int middle = (toColumn(cell) + toColumn(cell + 1)) / 2;
                const auto blank = std::ranges::find_if(
                    blanks, [&](const BlankColumns& b) { return b.from <= middle + 1 && b.to > middle - 1; });
                ASSERT_NE(blank, blanks.end())
                    << zoom << "%, line " << index << ": no space at cell " << cell << " in " << DescribeBlanks(blanks);
                spaces.push_back(&*blank);
            }
            // Inside a word, no blank more than a pixel wider than the widest that the font leaves in the word drawn by
            // itself.
            size_t word = 0;
            for (const BlankColumns& blank : blanks)
            {
                if (word == spaces.size() && (blank.from >= toColumn(static_cast<int>(kZoomedLine.size())) - 1 ||
                                              blank.to - blank.from > kMarginColumns))
                    break; // the paragraph mark
                if (word < spaces.size() && &blank == spaces[word])
                {
                    ++word;
                    continue;
                }
                const auto [first, count] = words[word];
                const std::string alone =
                    RenderInk(document, line->GetCells()[first], kZoomedLine.substr(first, count)).GetColumns();
                int widest = 0;
                for (size_t at = alone.find('.'); at != std::string::npos; at = alone.find('.', at))
                {
                    const size_t end = alone.find('#', at);
                    widest = std::max(widest, static_cast<int>(end - at));
                    at = end;
                }
                EXPECT_LE(blank.to - blank.from, widest)
                    << zoom << "%, line " << index << ": a gap inside word " << word << " at column " << blank.from;
            }
        }
    }
}
