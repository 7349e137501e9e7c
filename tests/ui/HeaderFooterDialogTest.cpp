#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "model/util/Charset.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/FrameworkIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgHDFTSheet.h"

namespace
{
class HeaderFooterDialogTest : public CEditorTest
{
protected:
    HeaderFooterDialogTest()
    {
        for (int page = 1; page < 3; ++page)
            editor.GetDocument().GetCaret().InsertPageBreak();
    }
};

void Click(CWindow window, int id)
{
    window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(window.GetDlgItem(id))));
}

// The pages of a sheet are children of the sheet; the second is made when its tab is first shown.
CWindow FindPage(CWindow sheet, int controlId)
{
    for (CWindow child = sheet.GetWindow(GW_CHILD); child; child = child.GetWindow(GW_HWNDNEXT))
    {
        if (child.GetDlgItem(controlId))
            return child;
    }
    return nullptr;
}

void ShowOptionsPage(CWindow sheet)
{
    const CWindow tabs = sheet.GetDlgItem(IDC_SHEET_TABS);
    tabs.SendMessage(TCM_SETCURSEL, 1);
    NMHDR change{tabs, static_cast<UINT_PTR>(IDC_SHEET_TABS), TCN_SELCHANGE};
    sheet.SendMessage(WM_NOTIFY, IDC_SHEET_TABS, reinterpret_cast<LPARAM>(&change));
}
} // namespace

TEST_F(HeaderFooterDialogTest, ChoosesPartsAndPagesAndDeletes)
{
    dialogs.Expect([](CWindow sheet) {
        const CWindow page = FindPage(sheet, IDC_HDFT_HEADER);
        ASSERT_TRUE(page);
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_HDFT_HEADER));
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_HDFT_CURRENT_PAGE));
        // One of Header and Footer stays checked.
        page.CheckDlgButton(IDC_HDFT_HEADER, BST_UNCHECKED);
        Click(page, IDC_HDFT_HEADER);
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_HDFT_HEADER));
        page.CheckDlgButton(IDC_HDFT_FOOTER, BST_CHECKED);
        page.CheckDlgButton(IDC_HDFT_HEADER, BST_UNCHECKED);
        Click(page, IDC_HDFT_HEADER);
        EXPECT_FALSE(page.IsDlgButtonChecked(IDC_HDFT_HEADER));

        page.CheckRadioButton(IDC_HDFT_CURRENT_PAGE, IDC_HDFT_PAGE_RANGE, IDC_HDFT_ALL_PAGES);
        Click(page, IDC_HDFT_ALL_PAGES);
        EXPECT_EQ(page.GetDlgItemInt(IDC_HDFT_FROM), 1);
        EXPECT_EQ(page.GetDlgItemInt(IDC_HDFT_TO), 3);
        // Pages that are all alike have no even and odd ones.
        EXPECT_FALSE(page.GetDlgItem(IDC_HDFT_EVEN).IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(IDC_HDFT_ODD).IsWindowEnabled());
        int low = 0;
        int high = 0;
        page.GetDlgItem(IDC_HDFT_TO_SPIN)
            .SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, 3);
        Click(sheet, CDlgHDFTSheet::kResultDelete);
    });
    CDlgHDFTSheet sheet(editor.GetDocument(), nullptr);
    ASSERT_EQ(sheet.DoModal(), CDlgHDFTSheet::kResultDelete);
    const HeaderFooterChoice choice = sheet.GetChoice();
    EXPECT_FALSE(choice.parts.header);
    EXPECT_TRUE(choice.parts.footer);
    EXPECT_EQ(choice.firstPage, 1);
    EXPECT_EQ(choice.lastPage, 3);
    EXPECT_EQ(choice.parity, ParityFilter::Any);
}

TEST_F(HeaderFooterDialogTest, FacingPagesOfferEvenAndOddBeyondTheCurrentPage)
{
    editor.GetDocument().GetPageNumbering().SetBookbinding(Bookbinding::FacingPages);
    dialogs.Expect([](CWindow sheet) {
        const CWindow page = FindPage(sheet, IDC_HDFT_HEADER);
        EXPECT_FALSE(page.GetDlgItem(IDC_HDFT_EVEN).IsWindowEnabled());
        page.CheckRadioButton(IDC_HDFT_CURRENT_PAGE, IDC_HDFT_PAGE_RANGE, IDC_HDFT_PAGE_RANGE);
        Click(page, IDC_HDFT_PAGE_RANGE);
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_HDFT_EVEN));
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_HDFT_ODD));
        page.CheckDlgButton(IDC_HDFT_EVEN, BST_UNCHECKED);
        Click(page, IDC_HDFT_EVEN);
        page.SetDlgItemText(IDC_HDFT_FROM, L"2");
        page.SetDlgItemText(IDC_HDFT_TO, L"3");
        CDialogWatcher::PressButton(sheet, IDOK);
    });
    CDlgHDFTSheet sheet(editor.GetDocument(), nullptr);
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.GetChoice().parity, ParityFilter::Odd);
    EXPECT_EQ(sheet.GetChoice().firstPage, 2);
    EXPECT_EQ(sheet.GetChoice().lastPage, 3);
}

TEST_F(HeaderFooterDialogTest, TheOptionsKeepEachKindsValues)
{
    CPage& first = *editor.GetDocument().GetActivePages().GetPage(3);
    first.GetHeaderOptions().useSeparator = true;
    first.GetHeaderOptions().followColumnWidth = false;
    first.GetFooterOptions().useSeparator = false;
    dialogs.Expect([](CWindow sheet) {
        ShowOptionsPage(sheet);
        const CWindow page = FindPage(sheet, IDC_HDFT_USE_LINE);
        ASSERT_TRUE(page);
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_HDFT_SHOW_HEADER));
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_HDFT_USE_LINE));
        EXPECT_TRUE(page.GetDlgItem(IDC_HDFT_LENGTH).IsWindowEnabled());
        page.SetDlgItemText(IDC_HDFT_BODY_DISTANCE, L"7 mm");
        page.CheckRadioButton(IDC_HDFT_SHOW_FOOTER, IDC_HDFT_SHOW_HEADER, IDC_HDFT_SHOW_FOOTER);
        Click(page, IDC_HDFT_SHOW_FOOTER);
        EXPECT_FALSE(page.IsDlgButtonChecked(IDC_HDFT_USE_LINE));
        EXPECT_FALSE(page.GetDlgItem(IDC_HDFT_FOLLOW_COLUMN).IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(IDC_HDFT_LENGTH).IsWindowEnabled());
        page.CheckRadioButton(IDC_HDFT_SHOW_FOOTER, IDC_HDFT_SHOW_HEADER, IDC_HDFT_SHOW_HEADER);
        Click(page, IDC_HDFT_SHOW_HEADER);
        EXPECT_EQ(page.GetDlgItemText(IDC_HDFT_BODY_DISTANCE), CString(L"7 mm"));
        page.CheckDlgButton(IDC_HDFT_FOLLOW_COLUMN, BST_CHECKED);
        Click(page, IDC_HDFT_FOLLOW_COLUMN);
        EXPECT_FALSE(page.GetDlgItem(IDC_HDFT_LENGTH).IsWindowEnabled());
        CDialogWatcher::PressButton(sheet, IDOK);
    });
    CDlgHDFTSheet sheet(editor.GetDocument(), nullptr);
    ASSERT_EQ(sheet.DoModal(), IDOK);
    const HeaderFooterChoice choice = sheet.GetChoice();
    EXPECT_EQ(choice.header.bodyDistance, MulDiv(7, 14400, 254));
    EXPECT_TRUE(choice.header.followColumnWidth);
    EXPECT_FALSE(choice.footer.useSeparator);
}

// Each distance on the Options page shows whole, with its unit, beside the arrows that share its box.
TEST_F(HeaderFooterDialogTest, TheOptionsShowEachDistanceWhole)
{
    CPage& first = *editor.GetDocument().GetBodyPages().GetPage(1);
    first.GetHeaderOptions().edgeDistance = MulDiv(10, 14400, 254);
    first.GetHeaderOptions().bodyDistance = MulDiv(10, 14400, 254);
    dialogs.Expect([](CWindow sheet) {
        ShowOptionsPage(sheet);
        const CWindow page = FindPage(sheet, IDC_HDFT_USE_LINE);
        ASSERT_TRUE(page);
        for (const int id : {IDC_HDFT_EDGE_DISTANCE, IDC_HDFT_BODY_DISTANCE, IDC_HDFT_LENGTH, IDC_HDFT_LINE_DISTANCE})
        {
            const CWindow edit = page.GetDlgItem(id);
            const CString text = edit.GetWindowText();
            ASSERT_TRUE(text.Find(L" mm") > 0) << id;
            RECT room{};
            edit.SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
            const HDC dc = GetDC(edit);
            const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(edit.SendMessage(WM_GETFONT)));
            SIZE needed{};
            GetTextExtentPoint32W(dc, text.c_str(), text.GetLength(), &needed);
            SelectObject(dc, font);
            ReleaseDC(edit, dc);
            EXPECT_LE(needed.cx, room.right - room.left) << id << ": " << WideToUtf8(text);
        }
        CDialogWatcher::PressButton(sheet, IDCANCEL);
    });
    CDlgHDFTSheet sheet(editor.GetDocument(), nullptr);
    sheet.DoModal();
}
