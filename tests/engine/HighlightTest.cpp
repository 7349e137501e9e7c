#include "EngineFixture.h"
#include "drawing/DrawDefaults.h"
#include "framework/gdi/DC.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"

namespace
{

class HighlightTest : public CEngineTest
{
protected:
    static constexpr CRect kArea{0, 0, 400, 200};

    HighlightTest()
    {
        dc.FillSolidRect(kArea, kWhite);
        Put(L"가나다라\n마바사아\n자차카타");
    }

    // The text of the cells whose middle is inverted.
    CString Inverted() const
    {
        CString text;
        for (int row = 0; row < 3; ++row)
        {
            for (int offset = 0; offset < 4; ++offset)
            {
                const CPoint middle = PointAt(row, offset) + CSize(6, 0);
                if (dc.GetPixel(middle.x, middle.y) == kBlack)
                    text += Line(row).GetCells()[offset].code;
            }
        }
        return text;
    }

    bool IsBlank() const
    {
        for (int index = 0; index < kArea.Width() * kArea.Height(); ++index)
        {
            if (dc.GetPixel(index % kArea.Width(), index / kArea.Width()) != kWhite)
                return false;
        }
        return true;
    }

    CBitmapDC dc{CClientDC(), kArea.Size()};
};

} // namespace

TEST_F(HighlightTest, NeighbouringRangesAddUpToThePixel)
{
    engine.InvertTextRange(dc, At(0, 1), At(0, 3));
    engine.InvertTextRange(dc, At(1, 0), At(0, 3));
    engine.InvertTextRange(dc, At(1, 0), At(2, 2));
    EXPECT_EQ(Inverted(), L"나다라마바사아자차");
    engine.InvertTextRange(dc, At(2, 2), At(0, 1));
    EXPECT_TRUE(IsBlank());
}

TEST_F(HighlightTest, ABlockShowsAndIsHitBetweenItsEdgesOnly)
{
    Select(At(0, 1), At(1, 3));
    caret.SetBlockLeft(GetCharXInLine(doc, Line(0), 1));
    caret.SetBlockRight(GetCharXInLine(doc, Line(0), 3));
    caret.SetBlockSelect(true);
    engine.DrawSelectionMarks(dc);
    EXPECT_EQ(Inverted(), L"나다바사");
    EXPECT_TRUE(engine.IsPointInSelection(PointAt(1, 2)));
    EXPECT_FALSE(engine.IsPointInSelection(PointAt(1, 0) + CSize(6, 0)));
}

// In a line that runs on both sides of a floating frame, what lies behind the frame stays as it was.
TEST_F(HighlightTest, ALineAroundAFloatingFrameIsNotInvertedBehindIt)
{
    Place(0, 0);
    Put(CString(L'가', 30) + L"\n");
    CPage& page = *doc.GetBodyPages().GetPage(1);
    const CRect body = Line(0).GetFrame()->GetRect();
    const CRect obstacle(body.left + 1500, body.top, body.left + 2500, body.top + 150);
    engine
        .PlaceFrame(page, engine.CreateEllipseFrame(page, obstacle, doc.GetDrawDefaults()), FramePlacement::Floating,
                    PositionBase::Page)
        .SetWrapMode(WrapMode::Around);
    RebuildPageWrapList(page);
    RelayoutPage(doc, page);
    CLine& line = Line(0);
    const auto gap = std::adjacent_find(line.GetCellPositions().begin(), line.GetCellPositions().end(),
                                        [](int left, int right) { return right - left > 500; });
    ASSERT_NE(gap, line.GetCellPositions().end()) << "the text does not run around the frame";
    const int after = static_cast<int>(gap - line.GetCellPositions().begin()) + 1;

    engine.InvertTextRange(dc, At(0, 0), At(0, line.GetCellCount() - 1));
    const int y = PointAt(0, 0).y;
    const auto isInverted = [&](int x) { return dc.GetPixel(x, y) == kBlack; };
    EXPECT_TRUE(isInverted(PointAt(0, 0).x + 6));
    EXPECT_TRUE(isInverted(PointAt(0, after).x + 6));
    EXPECT_FALSE(isInverted(engine.PageToClientX(page, obstacle.CenterPoint().x)));
    engine.InvertTextRange(dc, At(0, 0), At(0, line.GetCellCount() - 1));
    EXPECT_TRUE(IsBlank());
}
