#include "resources/ids/DialogIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgFont.h"

#include "document/TavoWordDoc.h"

namespace
{
class FontDialogTest : public CEditorTest
{
protected:
    static void TabThrough(CWindow dialog)
    {
        for (const int id :
             {IDC_FONT_FACE, IDC_FONT_SIZE, IDC_FONT_EXPAND, IDC_FONT_SPACING, IDC_FONT_BOLD, IDC_FONT_ITALIC})
            dialog.GetDlgItem(id).SetFocus();
    }
};
} // namespace

TEST_F(FontDialogTest, OnlyWhatTheUserChangedIsAppliedAndEffectsWithoutControlsStay)
{
    CMaskedCharFormat format;
    format.mask = CharMask(CharFormatMask::All).Without(CharFormatMask::Bold | CharFormatMask::WideSize);
    format.attributes = CharAttr::Shadow | CharAttr::Bold;
    CDlgFont dialog(editor.GetDocument(), format, editor.GetViewWindow());
    dialogs.Expect([&](CWindow window) {
        EXPECT_EQ(window.GetDlgItem(IDC_FONT_BOLD).SendMessage(BM_GETCHECK), BST_INDETERMINATE);
        EXPECT_EQ(window.GetDlgItemText(IDC_FONT_SIZE), L"");
        TabThrough(window);
        window.GetDlgItem(IDC_FONT_ITALIC).SendMessage(BM_CLICK);
        CDialogWatcher::PressButton(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const CMaskedCharFormat& result = dialog.GetFormat();
    EXPECT_TRUE(result.mask.Has(CharFormatMask::Italic));
    EXPECT_TRUE(result.Has(CharAttr::Italic));
    EXPECT_FALSE(result.mask.Has(CharFormatMask::Bold));
    EXPECT_FALSE(result.mask.Has(CharFormatMask::WideSize));
    EXPECT_TRUE(result.Has(CharAttr::Shadow));
    EXPECT_TRUE(result.mask.Has(CharFormatMask::Shadow));
}

TEST_F(FontDialogTest, ATypedSizeSetsBothSizesAndAWidthNotListedShowsEmpty)
{
    CMaskedCharFormat format;
    format.mask = CharFormatMask::All;
    format.SetSize(210); // 10.5 points
    format.widthRatio = 120;
    CDlgFont dialog(editor.GetDocument(), format, editor.GetViewWindow());
    dialogs.Expect([&](CWindow window) {
        EXPECT_EQ(window.GetDlgItemText(IDC_FONT_SIZE), L"11");
        EXPECT_EQ(window.GetDlgItemText(IDC_FONT_EXPAND), L"");
        const CWindow size = window.GetDlgItem(IDC_FONT_SIZE);
        size.SetFocus();
        size.SetWindowText(L"15");
        window.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONT_SIZE, CBN_EDITCHANGE),
                           reinterpret_cast<LPARAM>(size.GetSafeHwnd()));
        CDialogWatcher::PressButton(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFormat().wideSize, 300);
    EXPECT_EQ(dialog.GetFormat().latinSize, 300);
}
