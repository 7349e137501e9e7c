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

// The reader's paragraph, cell and page styles give their formats but leave the line in the normal style, so that the
// Style dialog and the format bar both name a web page's paragraphs "Normal".
TEST_F(TextDirectionTest, AReadersParagraphStyleAnswersWithTheIdItApplied)
{
    Put(L"abc");
    Place(0, 1);
    int lastId = 0;
    for (const wchar_t* name : {L"td", L"P", L"HTML_DEFAULT_STYLE"})
    {
        CStyle style;
        style.name = name;
        style.type = StyleType::Paragraph;
        style.charFormat.mask = CharFormatMask::Italic;
        style.charFormat.attributes = CharAttr::Italic;
        lastId = doc.GetStyles().Add(style);
        ASSERT_GT(lastId, 1) << name;
        caret.SetCurrentFormat(CCharFormat{});
        EXPECT_EQ(engine.ApplyParagraphStyle(lastId), lastId) << name;
        EXPECT_EQ(Line(0).GetStyleId(), kNormalStyleId) << name;
        EXPECT_TRUE(caret.GetCurrentFormat().Has(CharAttr::Italic)) << name;
    }

    // Nothing applies: a negative id comes back, a missing style gives 0.
    const int missingId = lastId + 100;
    EXPECT_EQ(engine.ApplyParagraphStyle(-3), -3);
    EXPECT_EQ(engine.ApplyParagraphStyle(missingId), 0);
    caret.Deactivate();
    EXPECT_EQ(engine.ApplyParagraphStyle(lastId), 0);
}
