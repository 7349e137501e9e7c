#include "framework/gdi/DC.h"

#include <gtest/gtest.h>

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class DCTest : public testing::Test
{
protected:
    DCTest() { dc.FillSolidRect(CRect(0, 0, 40, 40), kWhite); }

    CBitmapDC dc{HDC(), CSize(40, 40)};
};
} // namespace

TEST_F(DCTest, GuardsPutTheContextBackAndFreeTheirObjects)
{
    const HGDIOBJ originalBrush = GetCurrentObject(dc, OBJ_BRUSH);
    HBRUSH brush = nullptr;
    {
        const CScopedBrush red(dc, kRed);
        brush = red.Get();
        const CScopedDCState state(dc);
        dc.IntersectClipRect(CRect(0, 0, 10, 10));
        dc.PatBlt(CRect(0, 0, 40, 40), PATCOPY);
    }
    EXPECT_EQ(dc.GetPixel(9, 9), kRed);
    EXPECT_EQ(dc.GetPixel(10, 10), kWhite);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), originalBrush);
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST_F(DCTest, AnOffScreenCopyReachesItsRectangleAtTheEnd)
{
    {
        CMemDC buffer(dc, CRect(10, 10, 20, 20), kWhite);
        buffer.Draw3dRect(CRect(10, 10, 20, 20), kRed, kBlue);
        EXPECT_EQ(dc.GetPixel(10, 10), kWhite);
    }
    EXPECT_EQ(dc.GetPixel(10, 10), kRed);
    EXPECT_EQ(dc.GetPixel(19, 10), kBlue);
    EXPECT_EQ(dc.GetPixel(19, 19), kBlue);
    EXPECT_EQ(dc.GetPixel(11, 11), kWhite);
    EXPECT_EQ(dc.GetPixel(20, 20), kWhite);
}

TEST_F(DCTest, AMetafileMeasuresTextWithItsAttributeContext)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(300, L"Arial"));
    EXPECT_EQ(font.GetLogFont().lfHeight, -MulDiv(30, dc.GetDeviceCaps(LOGPIXELSY), 72));

    const CClientDC screen;
    CMetaFileDC metafile;
    ASSERT_TRUE(metafile.Create());
    metafile.SetAttribDC(screen);
    const CScopedSelect inMetafile(metafile, font);
    const CScopedSelect inBitmap(dc, font);
    EXPECT_EQ(metafile.GetTextExtent(L"Wide"), dc.GetTextExtent(L"Wide"));
}

TEST_F(DCTest, PolygonsThatClaimMorePointsThanThereAreAreRefused)
{
    const CPoint triangle[] = {{0, 0}, {30, 0}, {0, 30}};
    CRgn region;
    EXPECT_FALSE(region.CreatePolyPolygonRgn(triangle, std::array{3, 3}, WINDING));
    ASSERT_TRUE(region.CreatePolyPolygonRgn(triangle, std::array{3}, WINDING));
    EXPECT_TRUE(region.PtInRegion(CPoint(5, 5)));
}
