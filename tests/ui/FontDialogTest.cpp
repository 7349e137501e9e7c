#include "resources/ids/DialogIds.h"
#include "support/HostedEditor.h"
#include "support/Screenshot.h"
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

// The two script boxes share one mask bit, which Subscript decides: mixed, the selection keeps its own scripts.
TEST_F(FontDialogTest, TheScriptsAreAppliedUnlessSubscriptIsLeftMixed)
{
    const struct
    {
        int superscriptClicks;
        int subscriptClicks;
        bool applied;
        CharAttrs result;
    } cases[] = {
        {1, 0, false, CharAttr::Superscript}, // Superscript unchecked, Subscript mixed
        {0, 1, true, {}},                     // Superscript mixed, Subscript unchecked: neither
        {2, 0, true, CharAttr::Superscript},  // Superscript checked clears Subscript
        {0, 2, true, CharAttr::Subscript},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.superscriptClicks << " " << test.subscriptClicks);
        CMaskedCharFormat format;
        format.mask = CharMask(CharFormatMask::All).Without(CharFormatMask::Script);
        format.attributes = CharAttr::Superscript;
        CDlgFont dialog(editor.GetDocument(), format, editor.GetViewWindow());
        dialogs.Expect([&](CWindow window) {
            EXPECT_EQ(window.GetDlgItem(IDC_FONT_SUBSCRIPT).SendMessage(BM_GETCHECK), BST_INDETERMINATE);
            for (int click = 0; click < test.superscriptClicks; ++click)
                window.GetDlgItem(IDC_FONT_SUPERSCRIPT).SendMessage(BM_CLICK);
            for (int click = 0; click < test.subscriptClicks; ++click)
                window.GetDlgItem(IDC_FONT_SUBSCRIPT).SendMessage(BM_CLICK);
            CDialogWatcher::PressButton(window, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        const CMaskedCharFormat& result = dialog.GetFormat();
        EXPECT_EQ(result.mask.Has(CharFormatMask::Script), test.applied);
        EXPECT_EQ(result.attributes & CharAttr::Script, test.result);
    }
}

// Emboss and engrave together show both copies around the hollow sample, not only the first.
TEST_F(FontDialogTest, ThePreviewDrawsEveryHollowEffectThatIsSet)
{
    const auto previewInk = [&](CharAttrs effects) {
        CMaskedCharFormat format;
        format.wideSize = format.latinSize = 28 * kTwipsPerPoint;
        format.attributes = effects;
        CDlgFont dialog(editor.GetDocument(), format, editor.GetViewWindow());
        int ink = 0;
        dialogs.Expect([&](CWindow window) {
            ink = CScreenshot(window.GetDlgItem(IDC_FONT_PREVIEW)).CountDark();
            CDialogWatcher::PressButton(window, IDCANCEL);
        });
        dialog.DoModal();
        return ink;
    };
    const int emboss = previewInk(CharAttr::Emboss);
    const int engrave = previewInk(CharAttr::Engrave);
    const int both = previewInk(CharAttr::Emboss | CharAttr::Engrave);
    ASSERT_GT(emboss, 50);
    ASSERT_GT(engrave, 50);
    EXPECT_GT(both, std::max(emboss, engrave) * 5 / 4);
}

// Reversed text stands on its text colour, background flag or not, and the hollow outline shows that colour through.
TEST_F(FontDialogTest, AReversedHollowSampleIsFilledWithTheReversedBackground)
{
    CMaskedCharFormat format;
    format.wideSize = format.latinSize = 28 * kTwipsPerPoint;
    format.attributes = CharAttr::Reverse | CharAttr::Outline;
    format.textColor = RGB(200, 0, 0);
    format.backColor = RGB(0, 0, 255);
    CDlgFont dialog(editor.GetDocument(), format, editor.GetViewWindow());
    dialogs.Expect([&](CWindow window) {
        const CScreenshot preview(window.GetDlgItem(IDC_FONT_PREVIEW));
        EXPECT_GT(preview.Count(RGB(0, 0, 255)), 50);
        EXPECT_EQ(preview.Count(RGB(255, 255, 255)), 0);
        CDialogWatcher::PressButton(window, IDCANCEL);
    });
    dialog.DoModal();
}
