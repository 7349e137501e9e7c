#include "DocumentFixture.h"
#include "document/LayoutScopes.h"
#include "model/text/Line.h"

using WebLayoutTest = CDocumentTest;

TEST_F(WebLayoutTest, AFrameGetsItsPageOffsetBack)
{
    Insert(L"text");
    CFrame& box = AddTextBox(L"box");
    box.SetPositionBase(PositionBase::Page);
    box.UpdateAnchorOffset();
    const CPoint offset = box.GetOffset();
    {
        const CWebLayoutScope webLayout(document);
        EXPECT_TRUE(document.IsWebLayout());
        EXPECT_EQ(box.GetPositionBase(), PositionBase::Paragraph);
    }
    EXPECT_FALSE(document.IsWebLayout());
    EXPECT_EQ(box.GetPositionBase(), PositionBase::Page);
    EXPECT_EQ(box.GetOffset(), offset);
}

TEST_F(WebLayoutTest, ImportedNoBreakSpacesBecomeSpacesOrEmptyParagraphs)
{
    Insert(L"\u00A0\na\u00A0b");
    document.FixImportedFrames(*document.GetFirstLine()->GetFrame());

    EXPECT_EQ(GetText(), L"\r\na b\r\n");
    EXPECT_TRUE(document.GetFirstLine()->GetNext()->GetCells()[1].GetFormat().Has(CharAttr::NoBreakSpace));
}

TEST_F(WebLayoutTest, TextIsPaddedDownToTheLowestFrame)
{
    const CLine& line = *document.GetFirstLine();
    CFrame& box = AddTextBox(L"");
    box.SetRect({2000, 1200, 3000, line.GetFrame()->GetRect().top + line.GetY() + 1000});
    const int lengthBefore = GetText().GetLength();

    document.PadTextBelowFrames();
    EXPECT_EQ(GetText().GetLength() - lengthBefore, 4 * 2);
}
