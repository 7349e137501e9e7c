#include "LayoutTest.h"

#include "framework/gdi/DC.h"
#include "layout/render/DrawContext.h"
#include "layout/render/RunAttributes.h"
#include "model/text/CharCell.h"
#include "model/text/Line.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace
{
using GlyphSpacingTest = CEditorTest;

constexpr std::wstring_view kByline = L"By Nathan Willis, March 25";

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

// The text as the renderer spaces it by itself in the font that draws the cell.
std::string RenderAlone(CTavoWordDoc& document, const CCharCell& cell, std::wstring_view text)
{
    CDrawContext context(&document);
    document.GetEngine().GetViewMetrics(context);
    const std::optional<RunAttributes> run = BuildRunAttributes(context, cell, cell.GetFormat(), false);
    const CFont* font = run ? GetCachedFont(document, run->font, run->codePages, cell.code) : nullptr;
    if (!font)
        return {};
    const CSize size(40 * static_cast<int>(text.size()), 3 * run->font.size);
    CBitmap bitmap;
    const auto* pixels = static_cast<const RGBQUAD*>(bitmap.CreateDIBSection(size.cx, -size.cy));
    CBitmapDC target(bitmap);
    ::PatBlt(target, 0, 0, size.cx, size.cy, WHITENESS);
    const CScopedSelect selected(target, font->GetSafeHandle());
    ::SetBkMode(target, TRANSPARENT);
    ::TextOutW(target, 0, 0, text.data(), static_cast<int>(text.size()));
    ::GdiFlush();
    return GetInkColumns(size.cx, 0, size.cy, [&](int x, int y) {
        const RGBQUAD pixel = pixels[y * size.cx + x];
        return RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue);
    });
}

// The rows of the view that hold ink, in bands separated by blank rows.
std::vector<std::pair<int, int>> FindInkBands(const CScreenshot& view)
{
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = 0; y < view.GetBounds().Height(); ++y)
    {
        bool inked = false;
        for (int x = 0; x < view.GetBounds().Width() && !inked; ++x)
            inked = IsInk(view.At({x, y}));
        if (inked && !inBand)
            bands.emplace_back(y, y + 1);
        else if (inked)
            bands.back().second = y + 1;
        inBand = inked;
    }
    return bands;
}
} // namespace

// A received page opens in web layout, which measures at screen resolution: its lines must look exactly as the font
// spaces the same text by itself, with no gap after one letter and none missing after another.
TEST_F(GlyphSpacingTest, WebLayoutDrawsTextAsTheFontSpacesIt)
{
    const CTempFolder folder;
    const std::string byline(kByline.begin(), kByline.end());
    const CString path =
        folder.Write(L"byline.html", "<html><body><p style=\"font-size:10pt\">" + byline +
                                         "</p><p style=\"font-size:12pt\">" + byline + "</p><p>.</p></body></html>");
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    CTavoWordDoc& document = editor.GetDocument();
    ASSERT_TRUE(document.IsWebLayout());
    ASSERT_EQ(document.GetEngine().GetZoom(), 100);
    editor.Press(VK_END, Modifier::Ctrl);

    const CScreenshot view = editor.CaptureView();
    const std::vector<std::pair<int, int>> bands = FindInkBands(view);
    ASSERT_GE(bands.size(), 2u);
    const CLine* line = document.GetFirstLine();
    for (const auto& [top, bottom] : std::span(bands).first(2))
    {
        ASSERT_TRUE(line);
        ASSERT_EQ(line->GetCells().GetCount(), static_cast<int>(kByline.size()) + 1);
        const std::string expected = RenderAlone(document, line->GetCells()[0], kByline);
        ASSERT_FALSE(expected.empty());
        std::string drawn = GetInkColumns(view.GetBounds().Width(), top, bottom, [&](int x, int y) {
            return view.At({x, y});
        });
        ASSERT_GE(drawn.size(), expected.size());
        drawn.resize(expected.size());
        EXPECT_EQ(drawn, expected) << "line at " << top;
        line = line->GetNext();
    }
}
