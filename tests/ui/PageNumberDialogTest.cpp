#include "document/TavoWordDoc.h"
#include "framework/core/ScopeGuard.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/DocumentDialogIds.h"
#include "support/HostedEditor.h"
#include "support/Input.h"
#include "support/Screenshot.h"
#include "ui/dialogs/DlgPageNumber.h"

namespace
{
class PageNumberDialogTest : public CEditorTest
{
protected:
    PageNumberDialogTest()
    {
        CPageNumbering& numbering = editor.GetDocument().GetPageNumbering();
        if (numbering.GetEntries().empty())
            numbering.GetEntries().emplace_back();
    }

    CPageNumberEntry& Entry() { return editor.GetDocument().GetPageNumbering().GetEntries().front(); }

    const CScopedValue<bool> keepTotal{g_bShowTotalPages, false};
};

void Click(CWindow dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(id))));
}

int Ink(CWindow dialog, int id)
{
    return CScreenshot(dialog.GetDlgItem(id)).CountDark();
}
} // namespace

TEST_F(PageNumberDialogTest, PositionCodesMapBothWays)
{
    using P = PageNumberPosition;
    using H = PageNumberHorizontal;
    using V = PageNumberVertical;
    const std::tuple<int, H, V> cases[] = {
        {1, H::Left, V::Top},      {2, H::Center, V::Top},   {3, H::Right, V::Top},   {4, H::Left, V::Bottom},
        {5, H::Center, V::Bottom}, {6, H::Right, V::Bottom}, {7, H::Outside, V::Top}, {8, H::Outside, V::Bottom},
    };
    for (const auto& [code, horizontal, vertical] : cases)
    {
        EXPECT_EQ(P::GetHorizontal(code), horizontal) << code;
        EXPECT_EQ(P::GetVertical(code), vertical) << code;
        EXPECT_EQ(P::GetCode(horizontal, vertical), code);
    }
    EXPECT_EQ(P::GetCode(H::Inside, V::Top), 0);
}

TEST_F(PageNumberDialogTest, OpensOnTheEntryAndStoresItAfterValidation)
{
    Entry().horizontal = PageNumberHorizontal::Outside;
    Entry().vertical = PageNumberVertical::Bottom;
    Entry().startNumber = 7;
    const CPageNumberEntry before = Entry();
    dialogs.Expect([&](CWindow dialog) {
        EXPECT_TRUE(dialog.IsDlgButtonChecked(11466));
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_PAGE_NUMBER_START), 7);
        // Only the sample of the chosen mode is drawn.
        EXPECT_EQ(Ink(dialog, IDC_PAGE_NUMBER_SAMPLE_ALL), 0);
        const int evenOdd = Ink(dialog, IDC_PAGE_NUMBER_SAMPLE_EVEN_ODD);
        EXPECT_GT(evenOdd, 0);
        dialog.CheckDlgButton(IDC_PAGE_NUMBER_SEPARATOR, BST_CHECKED);
        Click(dialog, IDC_PAGE_NUMBER_SEPARATOR);
        EXPECT_GT(Ink(dialog, IDC_PAGE_NUMBER_SAMPLE_EVEN_ODD), evenOdd); // "- 2 -"

        // The arrows step from the number shown, not from where they were.
        dialog.SetDlgItemText(IDC_PAGE_NUMBER_START, L"40");
        const CWindow spin = dialog.GetDlgItem(IDC_PAGE_NUMBER_SPIN);
        const CRect arrows = spin.GetClientRect();
        ::Click(spin, CPoint(arrows.Width() / 2, arrows.Height() / 4));
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_PAGE_NUMBER_START), 41);

        // A refused start number stores nothing.
        dialog.SetDlgItemText(IDC_PAGE_NUMBER_START, L"100000");
        dialogs.Answer(IDOK);
        Click(dialog, IDOK);
        EXPECT_TRUE(dialog.IsWindowVisible());
        EXPECT_EQ(Entry(), before);

        dialog.CheckRadioButton(11459, 11466, 11460);
        Click(dialog, 11460);
        EXPECT_GT(Ink(dialog, IDC_PAGE_NUMBER_SAMPLE_ALL), 0);
        EXPECT_EQ(Ink(dialog, IDC_PAGE_NUMBER_SAMPLE_EVEN_ODD), 0);
        dialog.SendDlgItemMessage(IDC_PAGE_NUMBER_FORMAT, CB_SETCURSEL, 2);
        dialog.SetDlgItemText(IDC_PAGE_NUMBER_START, L"5");
        Click(dialog, IDOK);
    });
    CDlgPageNumber dialog(editor.GetDocument(), nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Entry().startNumber, 5);
    EXPECT_EQ(Entry().horizontal, PageNumberHorizontal::Center);
    EXPECT_EQ(Entry().vertical, PageNumberVertical::Top);
    EXPECT_EQ(Entry().numberFormat, NumberingStyle::LowerRoman);
    EXPECT_EQ(Entry().separator, CString(L"-"));
    EXPECT_TRUE(Entry().IsShown());
    EXPECT_FALSE(Entry().fontFace.IsEmpty());
    EXPECT_TRUE(g_bShowTotalPages);
}

TEST_F(PageNumberDialogTest, TheAutomationFormRefusesValuesOutOfRange)
{
    const CPageNumberEntry before = Entry();
    CDlgPageNumber dialog(editor.GetDocument(), nullptr);
    for (const auto& [code, format, start] :
         {std::tuple{0, 0, 1}, {9, 0, 1}, {1, 3, 1}, {1, -1, 1}, {1, 0, 100000}, {1, 0, 0}})
    {
        dialog.ApplyPageNumber(code, format, true, start, true, false);
        EXPECT_EQ(Entry(), before) << code << ' ' << format << ' ' << start;
    }
    EXPECT_FALSE(g_bShowTotalPages);
    dialog.ApplyPageNumber(8, 1, true, 12, true, false);
    EXPECT_EQ(Entry().horizontal, PageNumberHorizontal::Outside);
    EXPECT_EQ(Entry().vertical, PageNumberVertical::Bottom);
    EXPECT_EQ(Entry().numberFormat, NumberingStyle::UpperRoman);
    EXPECT_EQ(Entry().startNumber, 12);
    EXPECT_FALSE(Entry().IsShown());
    EXPECT_TRUE(g_bShowTotalPages);
}

TEST_F(PageNumberDialogTest, TheFontOfTheNumberHasNoSpacing)
{
    dialogs.Expect([&](CWindow dialog) {
        dialogs.Expect([](CWindow font) {
            EXPECT_FALSE(font.GetDlgItem(IDC_FONT_EXPAND).IsWindowEnabled());
            EXPECT_FALSE(font.GetDlgItem(IDC_FONT_SPACING).IsWindowEnabled());
            EXPECT_TRUE(font.GetDlgItem(IDC_FONT_SIZE).IsWindowEnabled());
            Click(font, IDCANCEL);
        });
        Click(dialog, IDC_PAGE_NUMBER_FONT);
        Click(dialog, IDCANCEL);
    });
    CDlgPageNumber dialog(editor.GetDocument(), nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The sample number stands 10 pixels from the button's corner, 5 inside the outline of the sample page.
TEST_F(PageNumberDialogTest, TheSampleNumberStandsTenPixelsFromTheCorner)
{
    Entry().horizontal = PageNumberHorizontal::Left;
    Entry().vertical = PageNumberVertical::Top;
    dialogs.Expect([&](CWindow dialog) {
        ASSERT_TRUE(dialog.IsDlgButtonChecked(IDC_PAGE_NUMBER_FIRST_POSITION));
        const CScreenshot sample(dialog.GetDlgItem(IDC_PAGE_NUMBER_SAMPLE_ALL));
        const CRect bounds = sample.GetBounds();
        // Inside the outline, which is drawn at 5 pixels.
        const CRect inside(6, 6, bounds.Width() / 2, bounds.Height() / 2);
        int left = inside.right;
        int top = inside.bottom;
        for (int y = inside.top; y < inside.bottom; ++y)
        {
            for (int x = inside.left; x < inside.right; ++x)
            {
                if (sample.CountDark(CRect(x, y, x + 1, y + 1)) > 0)
                    left = std::min(left, x), top = std::min(top, y);
            }
        }
        EXPECT_GE(left, 10);
        EXPECT_LT(left, 14);
        EXPECT_GE(top, 10);
        EXPECT_LT(top, 15);
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    CDlgPageNumber dialog(editor.GetDocument(), nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
