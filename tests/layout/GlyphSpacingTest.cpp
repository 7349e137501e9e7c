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
