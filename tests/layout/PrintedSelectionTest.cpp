#include "layout/print/PrintedSelection.h"
#include "layout/LayoutTest.h"

#include <gtest/gtest.h>

using PrintedSelectionTest = CLayoutTest;

TEST_F(PrintedSelectionTest, SelectedBodyTextStandsOnPagesOfItsOwnAndIsGivenBack)
{
    for (const bool backward : {false, true})
    {
        doc.SetText(L"first\nsecond line\nthird");
        doc.LayOut();
        CCaret& caret = doc.GetCaret();
        CLine& second = doc.Line(1);
        const CTextPos start(&second, 2);
        const CTextPos end(&second, 8);
        caret.MoveTo(backward ? start : end, CaretMode::Selection);
        caret.SetAnchor(backward ? end.line : start.line, backward ? end.offset : start.offset);
        {
            const CPrintedSelection selection(doc);
            EXPECT_EQ(selection.GetFirstPage(), 2) << backward;
            EXPECT_EQ(selection.GetLastPage(), 2) << backward;
            EXPECT_EQ(doc.GetPageCount(), 3) << backward;
        }
        EXPECT_EQ(doc.GetBodyText(), L"first\nsecond line\nthird\n") << backward;
        EXPECT_EQ(doc.GetPageCount(), 1) << backward;
        EXPECT_EQ(caret.GetPosition(), doc.PositionOf(backward ? 8 : 14)) << backward;
        EXPECT_EQ(caret.GetAnchor(), doc.PositionOf(backward ? 14 : 8)) << backward;
    }
}
