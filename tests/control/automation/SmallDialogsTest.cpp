#include "control/dialogs/AboutDlg.h"
#include "control/dialogs/DlgField.h"
#include "control/dialogs/DlgGrid.h"
#include "control/dialogs/DlgHanjaList.h"
#include "resources/ids/SmallDialogIds.h"
#include "support/HostedEditor.h"

using SmallDialogsTest = CEditorTest;

namespace
{
int CountItems(const CDialog& dialog, int id)
{
    return static_cast<int>(dialog.GetDlgItem(id).SendMessage(LB_GETCOUNT));
}

void SelectCategory(CDialog& dialog, int index)
{
    const CWindow list = dialog.GetDlgItem(IDC_SMALL_LIST);
    list.SendMessage(LB_SETCURSEL, index);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SMALL_LIST, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
}
} // namespace

TEST_F(SmallDialogsTest, TheFieldDialogOffersEachCategoryWithItsNames)
{
    editor.Set(L"RecordFileName", folder.Write(L"names.txt", "approver\nwriter\n"));
    CDlgField dialog(editor.GetDocument(), editor.GetViewWindow());
    ASSERT_TRUE(dialog.Create(IDD_FIELD, editor.GetViewWindow()));
    EXPECT_EQ(CountItems(dialog, IDC_SMALL_LIST), 3);
    EXPECT_EQ(CountItems(dialog, IDC_FIELD_NAMES), 3);
    EXPECT_FALSE(dialog.GetDlgItem(IDC_FIELD_OPTIONS).IsWindowEnabled());

    SelectCategory(dialog, 1);
    EXPECT_EQ(dialog.GetCategory(), FieldCategory::DateTime);
    EXPECT_EQ(CountItems(dialog, IDC_FIELD_NAMES), 2);
    EXPECT_TRUE(dialog.GetDlgItem(IDC_FIELD_OPTIONS).IsWindowEnabled());

    SelectCategory(dialog, 2);
    EXPECT_EQ(CountItems(dialog, IDC_FIELD_NAMES), 2);
    EXPECT_EQ(dialog.GetRecordField().name, L"approver");
    EXPECT_EQ(dialog.GetRecordField().initialText, L"Input text here");
    dialog.DestroyWindow();
}

TEST_F(SmallDialogsTest, TheHanjaListShowsTheRunOfCodes)
{
    CDlgHanjaList dialog(0xCAFE, 3, editor.GetViewWindow());
    ASSERT_TRUE(dialog.Create(IDD_HANJA_LIST, editor.GetViewWindow()));
    const CWindow list = dialog.GetDlgItem(IDC_SMALL_LIST);
    ASSERT_EQ(list.SendMessage(LB_GETCOUNT), 3);
    wchar_t first[4] = {};
    list.SendMessage(LB_GETTEXT, 0, first);
    EXPECT_NE(first[0], L'\0');
    EXPECT_EQ(list.SendMessage(LB_GETCURSEL), 0);
    dialog.DestroyWindow();
}

// A reading with more Hanja than the box shows (14 for one syllable) gets a scroll bar, and every item lies in the one
// column that scrolls.
TEST_F(SmallDialogsTest, AHanjaListLongerThanItsBoxScrolls)
{
    constexpr int kCount = 14;
    CDlgHanjaList dialog(0xC7D1, kCount, editor.GetViewWindow());
    ASSERT_TRUE(dialog.Create(IDD_HANJA_LIST, editor.GetViewWindow()));
    const CWindow list = dialog.GetDlgItem(IDC_SMALL_LIST);
    ASSERT_EQ(list.SendMessage(LB_GETCOUNT), kCount);
    RECT client{};
    GetClientRect(list.GetSafeHwnd(), &client);
    const int itemHeight = static_cast<int>(list.SendMessage(LB_GETITEMHEIGHT, 0));
    ASSERT_GT(itemHeight, 0);
    ASSERT_LT(client.bottom / itemHeight, kCount) << "the box shows every item: the case needs a longer list";
    EXPECT_TRUE(GetWindowLongW(list.GetSafeHwnd(), GWL_STYLE) & WS_VSCROLL);
    RECT first{};
    RECT last{};
    list.SendMessage(LB_GETITEMRECT, 0, &first);
    list.SendMessage(LB_GETITEMRECT, kCount - 1, &last);
    EXPECT_EQ(last.left, first.left);
    dialog.DestroyWindow();
}

TEST_F(SmallDialogsTest, TheAboutBoxNamesTheVersion)
{
    CAboutDlg dialog(editor.GetViewWindow());
    ASSERT_TRUE(dialog.Create(IDD_ABOUT, editor.GetViewWindow()));
    const CString text = dialog.GetDlgItemText(IDC_ABOUT_VERSION);
    EXPECT_TRUE(text.StartsWith(L"Unicode  "));
    EXPECT_FALSE(text.Mid(9).Contains(L' '));
    dialog.DestroyWindow();
}
