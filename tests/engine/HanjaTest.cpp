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

TEST_F(HanjaTest, ASelectionTurnsOneWayOnlyAndALockedDocumentNotAtAll)
{
    Put(L"가詰");
    Select(At(0, 0), At(0, 2));
    dialogs.Expect([](CWindow dialog) {
        dialog.GetDlgItem(IDC_SMALL_LIST).SendMessage(LB_SETCURSEL, 1);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    caret.ConvertHanja();
    EXPECT_EQ(Text(), L"佳詰\n");

    doc.MarkModified(false);
    doc.SetFlag(DF_EDIT_LOCKED);
    Place(0, 2);
    caret.ConvertHanja();
    editor.Press(VK_HANJA);
    EXPECT_EQ(Text(), L"佳詰\n");
    EXPECT_FALSE(doc.IsModified());
}

TEST(HanjaTableTest, EveryHanjaHasExactlyOneReadingRow)
{
    int rows = 0;
    int hanja = 0;
    std::uint16_t previous = 0;
    for (std::uint16_t code = 0xCAA1; code <= 0xFDFE; code = CDlgHanjaList::AddCp949Offset(code, 1), ++hanja)
    {
        const std::uint16_t reading = CCaret::ReadingOfHanja(code);
        ASSERT_GE(reading, previous);
        const std::optional<HanjaRun> run = CCaret::FindReading(reading);
        ASSERT_TRUE(run);
        EXPECT_LE(run->first, code);
        EXPECT_GT(CDlgHanjaList::AddCp949Offset(run->first, run->count), code);
        if (reading != previous)
        {
            EXPECT_EQ(run->first, code);
            ++rows;
        }
        previous = reading;
    }
    EXPECT_EQ(rows, 473);
    EXPECT_EQ(hanja, 4888);
}

TEST(HanjaTableTest, ReadingsAndTheirHanjaFollowTheCodeOrder)
{
    EXPECT_EQ(CCaret::FindReading(0xB0A1)->count, 29);
    EXPECT_EQ(CCaret::FindReading(0xB0A2)->first, 0xCABE);
    EXPECT_EQ(CCaret::FindReading(0xB0A3)->first, 0xCAC9);
    EXPECT_EQ(CCaret::FindReading(0xB0A3)->count, 24);
    EXPECT_EQ(CCaret::FindReading(0xC8FA)->count, 1);
    EXPECT_FALSE(CCaret::FindReading(0xB0A4)); // a syllable that no Hanja reads
    EXPECT_EQ(CCaret::ReadingOfHanja(0xCAA1), 0xB0A1);
    EXPECT_EQ(CCaret::ReadingOfHanja(0xFDFE), 0xC8FA);
    EXPECT_EQ(CDlgHanjaList::AddCp949Offset(0xCAFE, 1), 0xCBA1);
    EXPECT_EQ(CDlgHanjaList::AddCp949Offset(0xCAFE, 3), 0xCBA3);
}
