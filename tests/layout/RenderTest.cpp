#include "LayoutTest.h"

#include "control/view/TavoView.h"
#include "engine/CmdEngine.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "imaging/codecs/Dib.h"
#include "layout/measure/LineGeometry.h"
#include "layout/render/ViewBuffer.h"
#include "layout/render/ViewOptions.h"
#include "model/format/CharFormat.h"
#include "model/page/Page.h"
#include "model/text/Line.h"

namespace
{
using RenderTest = CLayoutTest;

bool IsColour(RGBQUAD pixel, int red, int green, int blue)
{
    return pixel.rgbRed == red && pixel.rgbGreen == green && pixel.rgbBlue == blue;
}

bool IsBluish(RGBQUAD pixel)
{
    return pixel.rgbBlue > 128 && pixel.rgbRed < 128 && pixel.rgbGreen < 128;
}
} // namespace

TEST_F(RenderTest, APageBecomesAPictureOfItsPaperWithShadingAndInk)
{
    doc.SetText(L"가나다\nSkrivo Skrivo\n");
    CParaFormat shaded;
    shaded.backColor = RGB(255, 0, 0);
    doc.SetFormat(doc.Line(0), shaded);
    CCharFormat blue = doc.GetCharFormats().GetAt(0);
    blue.textColor = RGB(0, 0, 255);
    const int blueIndex = doc.GetCharFormats().FindOrAdd(blue);
    for (CCharCell& cell : doc.Line(1).GetCells())
        cell.formatIndex = static_cast<std::uint16_t>(blueIndex);
    doc.LayOut();

    CClientDC screen;
    ASSERT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 96);
    const CDecodedPicture picture = doc.Page(1).RenderToDib(doc, screen, 100);
    const CDib dib(picture.Get());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib.GetSize(), CSize(794, 1123));
    EXPECT_TRUE(IsColour(dib.GetColour(600, 84), 255, 0, 0));
    EXPECT_TRUE(IsColour(dib.GetColour(100, 84), 255, 255, 255));

    // The second line's band, down to the top of the line that would follow, in pixels.
    const CLine& latin = doc.Line(1);
    const int pitch = latin.GetY() - doc.Line(0).GetY();
    const int bandTop = (kBodyTop + latin.GetY() - latin.GetAscent()) * 96 / 1440;
    const int bandBottom = (kBodyTop + latin.GetY() - latin.GetAscent() + pitch) * 96 / 1440;
    int firstInk = dib.GetWidth();
    for (int y = 0; y < dib.GetHeight(); ++y)
    {
        for (int x = 0; x < dib.GetWidth(); ++x)
        {
            if (!IsBluish(dib.GetColour(x, y)))
                continue;
            EXPECT_TRUE(y >= bandTop && y <= bandBottom) << x << ", " << y;
            firstInk = std::min(firstInk, x);
        }
    }
    EXPECT_GE(firstInk, 113);
    EXPECT_LE(firstInk, 118);

    // The paragraph mark that the screen shows is left out of the picture.
    ASSERT_TRUE(doc.GetEngine().GetViewOptions().IsOn(ViewOption::ParagraphMarks));
    const int markX = (kBodyLeft + latin.GetCellPosition(latin.GetCellCount() - 1)) * 96 / 1440 + 1;
    for (int y = bandTop; y <= bandBottom; ++y)
    {
        for (int x = markX; x < markX + 20; ++x)
            EXPECT_TRUE(IsColour(dib.GetColour(x, y), 255, 255, 255)) << x << ", " << y;
    }
}

// A boxed paragraph casts its shadow even without a border line; a paragraph with one side draws only that side.
TEST_F(RenderTest, ParagraphBordersDrawTheirShadowAndOnlyTheSidesTheyHave)
{
    doc.SetText(L"가나다\n\n가나다\n");
    CParaFormat boxed;
    boxed.borderSides = BorderSide::Box | BorderSide::Shadow;
    boxed.borderColor = kNoColor;
    boxed.shadowWidth = 150; // 10 pixels
    boxed.shadowColor = RGB(255, 0, 0);
    doc.SetFormat(doc.Line(0), boxed);
    CParaFormat ruled;
    ruled.borderSides = BorderSide::Top;
    ruled.borderColor = RGB(0, 0, 255);
    doc.SetFormat(doc.Line(2), ruled);
    doc.LayOut();

    CClientDC screen;
    const CDecodedPicture picture = doc.Page(1).RenderToDib(doc, screen, 100);
    const CDib dib(picture.Get());
    ASSERT_TRUE(dib);
    const CFrame& body = *doc.Page(1).GetBodyFrames().GetHead();
    const auto boxOf = [&](const CLine& line) {
        const CRect twips = *GetLineDrawRect(doc, body, line);
        return CRect(twips.left * 96 / 1440, twips.top * 96 / 1440, twips.right * 96 / 1440, twips.bottom * 96 / 1440);
    };
    const auto count = [&](const CRect& area, auto test) {
        int found = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                found += test(dib.GetColour(x, y)) ? 1 : 0;
        return found;
    };
    const auto isRed = [](RGBQUAD pixel) { return IsColour(pixel, 255, 0, 0); };
    const auto isBlue = [](RGBQUAD pixel) { return IsColour(pixel, 0, 0, 255); };
    const auto isInk = [](RGBQUAD pixel) { return !IsColour(pixel, 255, 255, 255); };

    const CRect box = boxOf(doc.Line(0));
    const int middleX = box.CenterPoint().x;
    // Right of the box, shifted down; below it, shifted right; and no line around it.
    EXPECT_GT(count(CRect(box.right + 2, box.bottom - 1, box.right + 8, box.bottom), isRed), 0);
    EXPECT_GT(count(CRect(middleX, box.bottom + 2, middleX + 1, box.bottom + 8), isRed), 0);
    EXPECT_EQ(count(CRect(box.right + 1, box.top - 4, box.right + 12, box.top + 8), isRed), 0);
    EXPECT_EQ(count(CRect(box.left - 12, box.top, box.left - 1, box.bottom + 12), isRed), 0);
    EXPECT_EQ(count(CRect(middleX, box.top - 3, middleX + 1, box.top + 2), isInk), 0);

    const CRect ruledBox = boxOf(doc.Line(2));
    EXPECT_GT(count(CRect(ruledBox.CenterPoint().x, ruledBox.top - 2, ruledBox.CenterPoint().x + 1, ruledBox.top + 3),
                    isBlue),
              0);
    for (const int x : {ruledBox.left, ruledBox.right})
        EXPECT_EQ(count(CRect(x - 2, ruledBox.CenterPoint().y, x + 3, ruledBox.bottom + 3), isBlue), 0) << x;
    EXPECT_EQ(count(CRect(ruledBox.left, ruledBox.bottom - 2, ruledBox.right, ruledBox.bottom + 3), isBlue), 0);
}

// A stored style of "none" draws solid, as the Borders dialog shows it; a style past the known ones draws no ink.
TEST_F(RenderTest, ABorderStyleOutsideTheLineTypesIsDrawnAsItsNearestType)
{
    const struct
    {
        std::uint8_t style;
        bool inked;
    } cases[] = {{0, true}, {1, true}, {10, false}, {200, false}};
    for (const auto& [style, inked] : cases)
    {
        doc.SetText(L"가나다\n");
        CParaFormat ruled;
        ruled.borderSides = BorderSide::Top;
        ruled.borderColor = RGB(0, 0, 255);
        ruled.borderStyle = style;
        doc.SetFormat(doc.Line(0), ruled);
        doc.LayOut();

        CClientDC screen;
        const CDecodedPicture picture = doc.Page(1).RenderToDib(doc, screen, 100);
        const CDib dib(picture.Get());
        ASSERT_TRUE(dib);
        const CFrame& body = *doc.Page(1).GetBodyFrames().GetHead();
        const CRect twips = *GetLineDrawRect(doc, body, doc.Line(0));
        const int x = twips.CenterPoint().x * 96 / 1440;
        int blue = 0;
        for (int y = twips.top * 96 / 1440 - 2; y < twips.top * 96 / 1440 + 3; ++y)
            blue += IsColour(dib.GetColour(x, y), 0, 0, 255) ? 1 : 0;
        EXPECT_EQ(blue > 0, inked) << int{style};
    }
}

// A rule of two or three lines shows each of them with its gaps, also where it is thinner than a pixel a line; the
// strokes stand from the top down in the order of the style's name, and the bottom side is drawn alike.
TEST_F(RenderTest, ARuleOfSeveralLinesShowsEachLineAndItsGaps)
{
    const struct
    {
        LineType style;
        int width;             // twips
        std::vector<int> runs; // pixels of ink and of gap, from the top down
    } cases[] = {{LineType::Double, 15, {1, 1, 1}},      {LineType::Double, 20, {1, 1, 1}},
                 {LineType::Double, 120, {2, 4, 2}},     {LineType::ThickThin, 60, {2, 1, 1}},
                 {LineType::ThinThick, 15, {1, 1, 2}},   {LineType::ThinThick, 60, {1, 1, 2}},
                 {LineType::Triple, 20, {1, 1, 2, 1, 1}}};
    for (const auto& [style, width, runs] : cases)
    {
        doc.SetText(L"가나다\n\n");
        CParaFormat ruled;
        ruled.borderSides = BorderSide::Top | BorderSide::Bottom;
        ruled.borderColor = RGB(0, 0, 255);
        ruled.borderStyle = static_cast<std::uint8_t>(style);
        ruled.borderWidth = width;
        doc.SetFormat(doc.Line(0), ruled);
        doc.LayOut();

        CClientDC screen;
        const CDecodedPicture picture = doc.Page(1).RenderToDib(doc, screen, 100);
        const CDib dib(picture.Get());
        ASSERT_TRUE(dib);
        const CFrame& body = *doc.Page(1).GetBodyFrames().GetHead();
        const CRect twips = *GetLineDrawRect(doc, body, doc.Line(0));
        const int x = twips.CenterPoint().x * 96 / 1440;
        for (const int edge : {twips.top * 96 / 1440, twips.bottom * 96 / 1440})
        {
            std::vector<int> found;
            bool inked = false;
            for (int y = edge - 8; y <= edge + 8; ++y)
            {
                const bool blue = IsColour(dib.GetColour(x, y), 0, 0, 255);
                if (blue || !found.empty())
                {
                    if (found.empty() || blue != inked)
                        found.push_back(0);
                    ++found.back();
                    inked = blue;
                }
            }
            if (!found.empty() && !inked)
                found.pop_back();
            EXPECT_EQ(found, runs) << ToNumber(style) << " of " << width << " twips at " << edge;
        }
    }
}

using HostedRenderTest = CEditorTest;

// The view of a control shows the paper's edge and the corners of the text area; a picture of the page does not.
TEST_F(HostedRenderTest, APictureOfAPageLeavesOutWhatOnlyTheScreenShows)
{
    editor.Type(L"가나다");
    CTavoWordDoc& document = editor.GetDocument();
    const CDecodedPicture picture = document.RenderPageToDib(1, 100);
    const CDib dib(picture.Get());
    ASSERT_TRUE(dib);
    ASSERT_EQ(dib.GetSize(), CSize(794, 1123));
    const int textLeft = kBodyLeft * 96 / 1440;
    const int textTop = kBodyTop * 96 / 1440;
    for (const CPoint point : {CPoint(0, 500), CPoint(793, 500), CPoint(400, 0), CPoint(400, 1122),
                               CPoint(textLeft - 5, textTop), CPoint(textLeft, textTop - 5)})
        EXPECT_TRUE(IsColour(dib.GetColour(point.x, point.y), 255, 255, 255)) << point.x << ", " << point.y;
    EXPECT_FALSE(editor.GetView().IsExportRender());
}

// The system slants a face that has no italic of its own. At the sizes where the face asks for plain pixels the
// slanted strokes are drawn as the upright ones are, not smoothed into a faint grey.
TEST_F(HostedRenderTest, ItalicHangulIsAsDarkAsUprightHangul)
{
    for (const int points : {9, 11, 12})
    {
        SCOPED_TRACE(points);
        const CString style = L"font-family:바탕;font-size:" + CString::FromInt(points) + L"pt";
        editor.Call(L"DeleteLine", 0, 0);
        editor.PutHtml(L"<p style=\"" + style + L"\">쪽쪽쪽쪽 한글</p><p style=\"" + style +
                       L"\"><i>쪽쪽쪽쪽 한글</i></p>");
        CTavoWordDoc& document = editor.GetDocument();
        const CLine* upright = document.GetFirstLine();
        ASSERT_TRUE(upright && upright->GetNextInFlow());
        const CLine* italic = upright->GetNextInFlow();
        const CCmdEngine& engine = document.GetEngine();
        const auto clientY = [&](const CLine& line, int y) {
            return engine.FrameToClientPoint(*line.GetFrame(), {0, y}).y;
        };
        const int top = clientY(*upright, upright->GetY() - upright->GetAscent());
        const int middle = clientY(*italic, italic->GetY() - italic->GetAscent());
        const int bottom = clientY(*italic, italic->GetY() + italic->GetDescent());
        const CScreenshot view = editor.CaptureView();
        const int width = view.GetBounds().Width();
        const int uprightInk = view.CountDark(CRect(0, top, width, middle));
        const int italicInk = view.CountDark(CRect(0, middle, width, bottom));
        EXPECT_GT(uprightInk, 100);
        EXPECT_GE(italicInk * 10, uprightInk * 7)
            << uprightInk << " dark pixels upright, " << italicInk << " in italic";
    }
}

TEST_F(RenderTest, TheViewBufferCoversAViewLargerThanTheScreenAndOnlyGrows)
{
    const CSize screen(::GetSystemMetrics(SM_CXFULLSCREEN), ::GetSystemMetrics(SM_CYFULLSCREEN));
    const auto getBitmapSize = [](CViewBuffer& buffer) {
        BITMAP bitmap{};
        ::GetObjectW(::GetCurrentObject(buffer.GetDC(), OBJ_BITMAP), sizeof bitmap, &bitmap);
        return CSize(bitmap.bmWidth, bitmap.bmHeight);
    };

    CViewBuffer buffer;
    buffer.EnsureBitmap({10, 10});
    EXPECT_EQ(getBitmapSize(buffer), screen);
    const CSize large = screen + CSize(300, 200);
    buffer.EnsureBitmap(large);
    EXPECT_EQ(getBitmapSize(buffer), large);
    buffer.EnsureBitmap({10, 10});
    EXPECT_EQ(getBitmapSize(buffer), large);
}

// A page number drawn from a master page may be wider than the room its line gave it: the text after it moves along,
// while the underline keeps to the laid positions, also under the text before the number.
TEST_F(RenderTest, AWidePageNumberFromAMasterPageMovesTheTextAfterItButNotTheUnderline)
{
    doc.SetText(L"AB#CD");
    CCharFormatTable& formats = doc.GetCharFormats();
    CCharFormat underlined = formats.GetAt(0);
    underlined.attributes.Set(CharAttr::Underline);
    const int formatIndex = formats.FindOrAdd(underlined);
    CLine& line = doc.Line(0);
    for (int index = 0; index < 5; ++index)
        line.GetCells()[index].formatIndex = static_cast<std::uint16_t>(formatIndex);
    line.GetCells()[2] = MakeCharCell(formats, kArabicPageCode, formatIndex, CellKind::Character, CellFlag::PageNumber);
    doc.LayOut();
    // The number as laid in the master page's own view, where it takes no room.
    std::vector<int>& positions = doc.Line(0).GetCellPositions();
    const int room = positions[3] - positions[2];
    ASSERT_GT(room, 0);
    for (std::size_t index = 3; index < positions.size(); ++index)
        positions[index] -= room;

    CClientDC screen;
    const auto render = [&](bool fromMaster) {
        const CScopedValue drawingMaster(g_bDrawingMasterObjects, fromMaster);
        return doc.Page(1).RenderToDib(doc, screen, 100);
    };
    const CDecodedPicture ownPicture = render(false);
    const CDecodedPicture masterPicture = render(true);
    const CDib own(ownPicture.Get());
    const CDib master(masterPicture.Get());
    ASSERT_TRUE(own && master);

    const CLine& laid = doc.Line(0);
    const int numberX = (kBodyLeft + laid.GetCellPosition(2)) * 96 / 1440;
    const int endX = (kBodyLeft + laid.GetCellPosition(5)) * 96 / 1440 + 40;
    const int top = (kBodyTop + laid.GetY() - laid.GetAscent()) * 96 / 1440;
    const int bottom = (kBodyTop + laid.GetY() + laid.GetDescent()) * 96 / 1440 + 4;
    const auto isInk = [](RGBQUAD pixel) { return pixel.rgbRed < 128 && pixel.rgbGreen < 128 && pixel.rgbBlue < 128; };
    int beforeInk = 0;
    int differences = 0;
    for (int y = top; y <= bottom; ++y)
    {
        for (int x = 0; x < numberX; ++x)
        {
            beforeInk += isInk(own.GetColour(x, y)) ? 1 : 0;
            EXPECT_EQ(isInk(own.GetColour(x, y)), isInk(master.GetColour(x, y))) << x << ", " << y;
        }
        for (int x = numberX; x < endX; ++x)
            differences += isInk(own.GetColour(x, y)) != isInk(master.GetColour(x, y)) ? 1 : 0;
    }
    EXPECT_GT(beforeInk, 0);
    EXPECT_GT(differences, 0);
}

// On screen a field's own background stands before the band in its text colour that reverse gives.
TEST_F(HostedRenderTest, AReversedFieldWithABackgroundShowsTheBackground)
{
    editor.PutHtml(L"<p><a href=\"http://example.invalid/\">가나다라마바</a></p>");
    CTavoWordDoc& document = editor.GetDocument();
    CCharFormatTable& formats = document.GetCharFormats();
    CLine& line = *document.GetFirstLine();
    int changed = 0;
    for (CCharCell& cell : line.GetCells())
    {
        CCharFormat format = formats.GetAt(cell.formatIndex);
        if (format.kind != CellKind::Field || !format.flags.Has(CellFlag::FieldText))
            continue;
        format.attributes.Set(CharAttr::Reverse);
        format.textColor = RGB(0, 0, 255);
        format.backColor = RGB(255, 0, 0);
        format.backgroundFlags.Set(BackgroundFlag::UseColor);
        cell.formatIndex = static_cast<std::uint16_t>(formats.FindOrAdd(format));
        ++changed;
    }
    ASSERT_EQ(changed, 6);
    editor.GetView().Invalidate();

    const CScreenshot view = editor.CaptureView();
    EXPECT_GT(view.Count(RGB(255, 0, 0)), 200);
    EXPECT_EQ(view.Count(RGB(0, 0, 255)), 0);
}
