#include "EngineFixture.h"
#include "model/format/StyleSheet.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"

using TextDirectionTest = CHostedEngineTest;

TEST_F(TextDirectionTest, TurningTheTextMarksTheDocumentAndALockedOneStaysAsItIs)
{
    Put(L"abc");
    Place(0, 1);
    doc.MarkModified(false);
    doc.SetFlag(DF_EDIT_LOCKED);
    engine.SetTextDirection(TextDirection::Vertical);
    const CPage& page = *doc.GetBodyPages().GetPage(1);
    EXPECT_FALSE(page.GetColumns().IsVertical());
    EXPECT_FALSE(doc.IsModified());

    doc.SetFlag(DF_EDIT_LOCKED, false);
    engine.SetTextDirection(TextDirection::Vertical);
    EXPECT_TRUE(page.GetColumns().IsVertical());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(TextDirectionTest, AReadersParagraphStyleAnswersWithTheIdItApplied)
{
    Put(L"abc");
    Place(0, 1);
    CStyle cell;
    cell.name = L"td";
    cell.type = StyleType::Paragraph;
    cell.charFormat.mask = CharFormatMask::Italic;
    cell.charFormat.attributes = CharAttr::Italic;
    const int cellId = doc.GetStyles().Add(cell);
    ASSERT_GT(cellId, 1);

    // The reader's cell style gives its formats but leaves the line in the normal style.
    EXPECT_EQ(engine.ApplyParagraphStyle(cellId), cellId);
    EXPECT_EQ(Line(0).GetStyleId(), kNormalStyleId);
    EXPECT_TRUE(caret.GetCurrentFormat().Has(CharAttr::Italic));

    // Nothing applies: a negative id comes back, a missing style gives 0.
    const int missingId = cellId + 100;
    EXPECT_EQ(engine.ApplyParagraphStyle(-3), -3);
    EXPECT_EQ(engine.ApplyParagraphStyle(missingId), 0);
    caret.Deactivate();
    EXPECT_EQ(engine.ApplyParagraphStyle(cellId), 0);
}
