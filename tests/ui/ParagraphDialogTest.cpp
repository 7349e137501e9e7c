#include "resources/ids/DialogIds.h"
#include "resources/ids/DocumentDialogIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgParagraph.h"
#include "ui/dialogs/DlgTab.h"

namespace
{
class ParagraphDialogTest : public CEditorHostTest
{
protected:
    ParagraphDialogTest()
    {
        parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr);
    }

    static void Choose(CWindow dialog, int comboId, int index)
    {
        const CWindow combo = dialog.GetDlgItem(comboId);
        combo.SendMessage(CB_SETCURSEL, index);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    }

    CWnd parent;
};
} // namespace

TEST_F(ParagraphDialogTest, SpacingKindsConvertTheValueAndTypedFractionsAreDropped)
{
    CMaskedParaFormat format;
    format.mask = ParaFormatMask::All;
    format.lineSpacingKind = LineSpacingKind::Gap;
    format.lineSpacing = 3;
    CDlgParagraph dialog(format, parent);
    dialogs.Expect([&](CWindow window) {
        Choose(window, IDC_PARA_SPACING_KIND, static_cast<int>(LineSpacingKind::Percent));
        EXPECT_EQ(window.GetDlgItemText(IDC_PARA_SPACING).Left(3), L"130");
        Choose(window, IDC_PARA_SPACING_KIND, static_cast<int>(LineSpacingKind::Gap));
        EXPECT_EQ(window.GetDlgItemText(IDC_PARA_SPACING).Left(1), L"3"); // (130 - 100) / 10, rounded
        window.SetDlgItemText(IDC_PARA_LEFT, L"12.5");
        CDialogWatcher::PressButton(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFormat().leftIndent, 12);
    EXPECT_EQ(dialog.GetFormat().lineSpacingKind, LineSpacingKind::Gap);
}

TEST_F(ParagraphDialogTest, UnknownValuesStayAsTheyWere)
{
    CMaskedParaFormat format;
    format.mask = ParaFormatMask::All;
    format.mask = format.mask.Without(ParaFormatMask::LeftIndent | ParaFormatMask::KeepKoreanWords);
    format.lineSpacingKind = LineSpacingKind::AtLeast;
    format.leftIndent = 33;
    CDlgParagraph dialog(format, parent);
    dialogs.Expect([&](CWindow window) {
        EXPECT_EQ(window.GetDlgItemText(IDC_PARA_LEFT), L"");
        EXPECT_EQ(window.GetDlgItem(IDC_PARA_SPACING_KIND).SendMessage(CB_GETCURSEL), CB_ERR);
        EXPECT_EQ(window.GetDlgItem(IDC_PARA_KOREAN_WORDS).SendMessage(BM_GETCHECK), BST_INDETERMINATE);
        CDialogWatcher::PressButton(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFormat().lineSpacingKind, LineSpacingKind::AtLeast);
    EXPECT_EQ(dialog.GetFormat().leftIndent, 33);
    EXPECT_FALSE(dialog.GetFormat().mask.Has(ParaFormatMask::LeftIndent));
}

TEST_F(ParagraphDialogTest, TheTabButtonEditsTheStopsOnlyWhenTheTabDialogIsConfirmed)
{
    CMaskedParaFormat format;
    format.mask = ParaMask(ParaFormatMask::LeftIndent);
    format.defaultTabStep = 40;
    CDlgParagraph dialog(format, parent);
    CWindow paragraph;
    dialogs.Expect([&](CWindow window) {
        paragraph = window;
        CDialogWatcher::PressButton(window, IDC_PARA_TABS);
    });
    dialogs.Expect([&](CWindow tabs) {
        tabs.SetDlgItemInt(IDC_TAB_POSITION, 3);
        CDialogWatcher::PressButton(tabs, IDC_TAB_ADD);
        CDialogWatcher::PressButton(tabs, IDCANCEL);
        CDialogWatcher::PressButton(paragraph, IDC_PARA_TABS);
    });
    dialogs.Expect([&](CWindow tabs) {
        tabs.SetDlgItemInt(IDC_TAB_POSITION, 8);
        CDialogWatcher::PressButton(tabs, IDC_TAB_ADD);
        CDialogWatcher::PressButton(tabs, IDOK);
        CDialogWatcher::PressButton(paragraph, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const CMaskedParaFormat& result = dialog.GetFormat();
    ASSERT_EQ(result.GetTabCount(), 1);
    EXPECT_EQ(result.tabs[0].position, 8 * CDlgTab::kPointsPerChar);
    EXPECT_EQ(result.defaultTabStep, 40);
    EXPECT_EQ(result.mask, ParaMask(ParaFormatMask::LeftIndent | ParaFormatMask::Tabs));
}
