#include "EngineFixture.h"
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
