#include "EngineFixture.h"
#include "control/dialogs/DlgHanjaList.h"
#include "resources/ids/SmallDialogIds.h"

using HanjaTest = CHostedEngineTest;

TEST_F(HanjaTest, AHangulReadingOffersItsHanjaAndAHanjaTurnsBackWithoutADialog)
{
    Put(L"가");
    Place(0, 1);
    dialogs.Expect([&](CWindow dialog) {
        const CWindow list = dialog.GetDlgItem(IDC_SMALL_LIST);
        EXPECT_EQ(list.SendMessage(LB_GETCOUNT), 29);
        wchar_t first[4] = {};
        list.SendMessage(LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
        EXPECT_EQ(CString(first), L"伽");
        list.SendMessage(LB_SETCURSEL, 0);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    caret.ConvertHanja();
    EXPECT_EQ(Text(), L"伽\n");
    EXPECT_TRUE(caret.IsInsertionPoint());

    Put(L"詰");
    doc.MarkModified(false);
    caret.ConvertHanja();
    EXPECT_EQ(Text(), L"伽힐\n");
    EXPECT_TRUE(doc.IsModified());

    // A cancelled choice changes nothing.
    Place(0, 2);
    dialogs.Expect([](CWindow dialog) { CDialogWatcher::PressButton(dialog, IDCANCEL); });
    caret.ConvertHanja();
    EXPECT_EQ(Text(), L"伽힐\n");
}

TEST(HanjaTableTest, ReadingsAndTheirHanjaFollowTheCodeOrder)
{
    EXPECT_EQ(CCaret::FindReading(0xB0A1)->count, 29);
    EXPECT_EQ(CCaret::FindReading(0xB0A2)->first, 0xCABE);
    EXPECT_FALSE(CCaret::FindReading(0xB0A4)); // a syllable that no Hanja reads
    EXPECT_EQ(CCaret::ReadingOfHanja(0xCAA1), 0xB0A1);
    EXPECT_EQ(CCaret::ReadingOfHanja(0xFDFE), 0xC8FA);
    EXPECT_EQ(CDlgHanjaList::AddCp949Offset(0xCAFE, 1), 0xCBA1);
    EXPECT_EQ(CDlgHanjaList::AddCp949Offset(0xCAFE, 3), 0xCBA3);
}
