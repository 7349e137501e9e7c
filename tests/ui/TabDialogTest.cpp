#include "resources/ids/DocumentDialogIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgTab.h"

namespace
{
using TabDialogTest = CEditorHostTest;

void Click(CWindow dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(id))));
}

void AddTab(CWindow dialog, int chars, int kindButton)
{
    dialog.SetDlgItemInt(IDC_TAB_POSITION, chars);
    dialog.CheckRadioButton(IDC_TAB_LEFT, IDC_TAB_DECIMAL, kindButton);
    Click(dialog, IDC_TAB_ADD);
}

int ListCount(CWindow dialog)
{
    return static_cast<int>(dialog.SendDlgItemMessage(IDC_TAB_LIST, LB_GETCOUNT));
}

CParaFormat FormatInPoints(int defaultStep)
{
    CParaFormat format;
    format.defaultTabStep = defaultStep;
    return format;
}
} // namespace

TEST_F(TabDialogTest, AddsStopsInCharactersAndKeepsOneForEachPosition)
{
    dialogs.Expect([this](CWindow dialog) {
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_TAB_POSITION), 8);
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_TAB_DEFAULT_STEP), 8);
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TAB_LEFT));
        AddTab(dialog, 8, IDC_TAB_LEFT);
        AddTab(dialog, 8, IDC_TAB_RIGHT); // the same place: only its kind changes
        AddTab(dialog, 3, IDC_TAB_CENTER);
        ASSERT_EQ(ListCount(dialog), 2);
        std::array<wchar_t, 32> text{};
        dialog.SendDlgItemMessage(IDC_TAB_LIST, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
        EXPECT_STREQ(text.data(), L"3 Chars.");
        // A position outside 1 to 216 brings the range message and adds nothing.
        for (const int refused : {0, -4, 217})
        {
            dialogs.Answer(IDOK);
            AddTab(dialog, refused, IDC_TAB_LEFT);
        }
        EXPECT_EQ(ListCount(dialog), 2);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CDlgTab dialog(FormatInPoints(40), nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const CParaFormat& format = dialog.GetFormat();
    EXPECT_EQ(format.GetTabCount(), 2);
    EXPECT_EQ(format.tabs[0], (TabStop{15, 0, TabKind::Center}));
    EXPECT_EQ(format.tabs[1], (TabStop{40, 0, TabKind::Right}));
    EXPECT_EQ(dialog.GetChangeMask(), ParaMask(ParaFormatMask::Tabs));
}

TEST_F(TabDialogTest, TenStopsProposeNothingAndAStopBelowDropsTheLast)
{
    CParaFormat full = FormatInPoints(40);
    for (int index = 0; index < kMaxTabs; ++index)
        full.tabs[index] = {(index + 1) * 10, 0, TabKind::Left};
    dialogs.Expect([](CWindow dialog) {
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_TAB_POSITION), 0);
        EXPECT_EQ(ListCount(dialog), 10);
        AddTab(dialog, 1, IDC_TAB_DECIMAL);
        EXPECT_EQ(ListCount(dialog), 10);
        // Selecting a stop shows its kind; a kind clicked then changes it.
        dialog.SendDlgItemMessage(IDC_TAB_LIST, LB_SETCURSEL, 0);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TAB_LIST, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(IDC_TAB_LIST))));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TAB_DECIMAL));
        dialog.SendDlgItemMessage(IDC_TAB_LIST, LB_SETCURSEL, 1);
        dialog.CheckRadioButton(IDC_TAB_LEFT, IDC_TAB_DECIMAL, IDC_TAB_CENTER);
        Click(dialog, IDC_TAB_CENTER);
        // Clear removes the selected stop.
        dialog.SendDlgItemMessage(IDC_TAB_LIST, LB_SETCURSEL, 2);
        Click(dialog, IDC_TAB_CLEAR);
        EXPECT_EQ(ListCount(dialog), 9);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CDlgTab dialog(full, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const CParaFormat& format = dialog.GetFormat();
    EXPECT_EQ(format.GetTabCount(), 9);
    EXPECT_EQ(format.tabs[0], (TabStop{5, 0, TabKind::Decimal}));
    EXPECT_EQ(format.tabs[1], (TabStop{10, 0, TabKind::Center}));
    EXPECT_EQ(format.tabs[2].position, 30);
    EXPECT_EQ(format.tabs[8].position, 90);
}

TEST_F(TabDialogTest, TheDefaultStepAloneAndClearAll)
{
    dialogs.Expect([this](CWindow dialog) {
        dialog.SetDlgItemInt(IDC_TAB_DEFAULT_STEP, 0);
        dialogs.Answer(IDOK);
        Click(dialog, IDOK);
        EXPECT_TRUE(dialog.IsWindowVisible());
        dialog.SetDlgItemInt(IDC_TAB_DEFAULT_STEP, 6);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CDlgTab stepOnly(FormatInPoints(40), nullptr);
    ASSERT_EQ(stepOnly.DoModal(), IDOK);
    EXPECT_EQ(stepOnly.GetFormat().defaultTabStep, 30);
    EXPECT_EQ(stepOnly.GetChangeMask(), ParaMask(ParaFormatMask::DefaultTabStep));

    // A format without implicit stops keeps its step while the field is left alone.
    CParaFormat withStops = FormatInPoints(0);
    withStops.tabs[0] = {20, 0, TabKind::Right};
    dialogs.Expect([](CWindow dialog) {
        Click(dialog, IDC_TAB_CLEAR_ALL);
        EXPECT_EQ(ListCount(dialog), 0);
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_TAB_POSITION), 0);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CDlgTab cleared(withStops, nullptr);
    ASSERT_EQ(cleared.DoModal(), IDOK);
    EXPECT_EQ(cleared.GetFormat().GetTabCount(), 0);
    EXPECT_EQ(cleared.GetFormat().defaultTabStep, 0);
    EXPECT_EQ(cleared.GetChangeMask(), ParaMask(ParaFormatMask::Tabs));
}
