#include "model/Units.h"
#include "model/format/ParaFormat.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/PickerIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgParaBorder.h"

namespace
{
using ParagraphBorderDialogTest = CEditorHostTest;

void Click(CWindow dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(id))));
}

ParaBorder MakeBorder(std::uint8_t sides, COLORREF color)
{
    ParaBorder border;
    border.borderSides = Flags<BorderSide>::FromBits(sides);
    border.borderColor = color;
    return border;
}
} // namespace

TEST_F(ParagraphBorderDialogTest, AnUnlistedSideCodeShowsNoneAndIsKept)
{
    dialogs.Expect([](CWindow dialog) {
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_PARA_BORDER_FIRST_SETTING));
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CDlgParaBorder dialog(MakeBorder(5, kBlack), nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetBorder().borderSides.Bits(), 5);
}

TEST_F(ParagraphBorderDialogTest, SettingsSetTheSidesAndTheShadowIsKeptInRange)
{
    dialogs.Expect([](CWindow dialog) {
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_PARA_BORDER_FIRST_SETTING + 1)); // the top line
        const CWindow preview = dialog.GetDlgItem(IDC_PREVIEW);
        const int withTop = CScreenshot(preview).Count(RGB(255, 0, 0));
        EXPECT_GT(withTop, 0);
        dialog.CheckRadioButton(IDC_PARA_BORDER_FIRST_SETTING, IDC_PARA_BORDER_LAST_SETTING,
                                IDC_PARA_BORDER_LAST_SETTING);
        Click(dialog, IDC_PARA_BORDER_LAST_SETTING); // a box with a shadow
        EXPECT_GT(CScreenshot(preview).Count(RGB(255, 0, 0)), 2 * withTop);
        // A size above 40 points is kept at 40.
        const CWindow size = dialog.GetDlgItem(IDC_PARA_SHADE_SIZE);
        size.SetFocus();
        size.SetWindowText(L"50");
        dialog.GetDlgItem(IDOK).SetFocus();
        EXPECT_EQ(size.GetWindowText(), CString(L"40 pt"));
        // Without a border colour there is no line type or width to choose.
        EXPECT_TRUE(dialog.GetDlgItem(IDC_PARA_BORDER_TYPE).IsWindowEnabled());
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CDlgParaBorder dialog(MakeBorder(1, RGB(255, 0, 0)), nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetBorder().borderSides.Bits(), 47);
    EXPECT_EQ(dialog.GetBorder().shadowWidth, 800);

    dialogs.Expect([](CWindow dialog) {
        EXPECT_FALSE(dialog.GetDlgItem(IDC_PARA_BORDER_TYPE).IsWindowEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(IDC_PARA_BORDER_WIDTH).IsWindowEnabled());
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(CDlgParaBorder(MakeBorder(15, kNoColor), nullptr).DoModal(), IDCANCEL);
}

TEST_F(ParagraphBorderDialogTest, AFillWithoutAPatternShowsItsPlainColour)
{
    for (const std::uint8_t pattern : {kNoShadingPattern, std::uint8_t{0}})
    {
        dialogs.Expect([&](CWindow dialog) {
            const int filled = CScreenshot(dialog.GetDlgItem(IDC_PREVIEW)).Count(RGB(0, 0, 255));
            if (pattern == kNoShadingPattern)
                EXPECT_GT(filled, 1000);
            else
                EXPECT_GT(filled, 0);
            CDialogWatcher::PressButton(dialog, IDCANCEL);
        });
        ParaBorder border = MakeBorder(0, kNoColor);
        border.backColor = RGB(0, 0, 255);
        border.shadingPattern = pattern;
        EXPECT_EQ(CDlgParaBorder(border, nullptr).DoModal(), IDCANCEL);
    }
}
