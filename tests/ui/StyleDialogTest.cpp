#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "model/format/StyleSheet.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/PickerIds.h"
#include "support/HostedEditor.h"
#include "support/Screenshot.h"
#include "ui/dialogs/DlgStyle.h"

namespace
{
class StyleDialogTest : public CEditorTest
{
protected:
    CStyleSheet& sheet = editor.GetDocument().GetEngine().GetStyleSheet();
};

void Click(CWindow dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(id))));
}

CString SelectedText(CWindow window, int id, UINT getSelection, UINT getText)
{
    const LRESULT entry = window.SendDlgItemMessage(id, getSelection);
    std::array<wchar_t, 128> text{};
    if (entry >= 0)
        window.SendDlgItemMessage(id, getText, entry, reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

void SelectByText(CWindow window, int id, const CString& text)
{
    const LRESULT entry =
        window.SendDlgItemMessage(id, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    window.SendDlgItemMessage(id, CB_SETCURSEL, entry);
}
} // namespace

TEST_F(StyleDialogTest, NewStylesAfterADeletionReferToTheRightStyle)
{
    const int before = sheet.GetCount();
    dialogs.Expect([this](CWindow dialog) {
        // Three new styles, each with the name proposed; the fourth is cancelled.
        for (int made = 0; made < 3; ++made)
            Click(dialog, IDC_STYLE_NEW);
        Click(dialog, IDC_STYLE_NEW);
        EXPECT_EQ(SelectedText(dialog, IDC_STYLE_LIST, LB_GETCURSEL, LB_GETTEXT), CString(L"Style3"));

        // Delete Style2, after the question.
        const LRESULT style2 = dialog.SendDlgItemMessage(IDC_STYLE_LIST, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                         reinterpret_cast<LPARAM>(L"Style2"));
        dialog.SendDlgItemMessage(IDC_STYLE_LIST, LB_SETCURSEL, style2);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STYLE_LIST, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(IDC_STYLE_LIST))));
        Click(dialog, IDC_STYLE_DELETE);
        // The fifth new style takes the free name Style2 and is based on Style3.
        Click(dialog, IDC_STYLE_NEW);
        EXPECT_EQ(SelectedText(dialog, IDC_STYLE_LIST, LB_GETCURSEL, LB_GETTEXT), CString(L"Style2"));
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    for (int made = 0; made < 3; ++made)
        dialogs.Answer(IDOK);
    dialogs.Expect([](CWindow dialog) {
        EXPECT_EQ(dialog.GetWindowText(), CString(L"New Style"));
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    dialogs.Expect([](CWindow box) {
        EXPECT_NE(box.GetWindowText().GetLength(), 0);
        CDialogWatcher::PressButton(box, IDYES);
    });
    dialogs.Expect([](CWindow dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_STYLE_NAME), CString(L"Style2"));
        SelectByText(dialog, IDC_STYLE_BASED_ON, L"Style3");
        CDialogWatcher::PressButton(dialog, IDOK);
    });

    CDlgStyle dialog(editor.GetDocument(), 0, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.HasChanged());
    EXPECT_EQ(sheet.GetCount(), before + 3);
    const CStyle* style3 = sheet.FindByName(L"Style3");
    const CStyle* newest = sheet.FindByName(L"Style2");
    ASSERT_TRUE(style3 && newest);
    EXPECT_EQ(newest->basedOnId, style3->id);
    EXPECT_EQ(dialog.GetSelectedId(), newest->id);
}

TEST_F(StyleDialogTest, TheDescriptionShowsUnitsByKind)
{
    CStyle style;
    style.paraFormat.lineSpacingKind = LineSpacingKind::Exact;
    style.paraFormat.lineSpacing = 300;
    style.paraFormat.leftIndent = 1134;
    style.paraFormat.alignment = ParaAlign::Center;
    style.charFormat.SetSize(240);
    std::vector<CString> texts = CDlgStyle::Describe(editor.GetDocument(), style);
    ASSERT_EQ(texts.size(), 10U);
    EXPECT_EQ(texts[1], CString(L"12 pt"));
    EXPECT_EQ(texts[5], CString(L"20 mm"));
    EXPECT_EQ(texts[7], CString(L"15 pt"));
    EXPECT_EQ(texts[8], CString(L"Centered"));
    style.paraFormat.lineSpacingKind = LineSpacingKind::Percent;
    style.paraFormat.lineSpacing = 160;
    EXPECT_EQ(CDlgStyle::Describe(editor.GetDocument(), style)[7], CString(L"160 %"));
}

TEST_F(StyleDialogTest, TheInitialStyleIsSelectedAndAMissingOneFallsBackToNormal)
{
    dialogs.Expect([](CWindow dialog) {
        EXPECT_EQ(SelectedText(dialog, IDC_STYLE_LIST, LB_GETCURSEL, LB_GETTEXT), CString(L"Normal"));
        EXPECT_TRUE(dialog.GetDlgItem(IDOK).IsWindowEnabled());
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    CDlgStyle missing(editor.GetDocument(), 999, nullptr);
    EXPECT_EQ(missing.DoModal(), IDCANCEL);
    EXPECT_FALSE(missing.HasChanged());

    dialogs.Expect([](CWindow dialog) {
        EXPECT_EQ(dialog.SendDlgItemMessage(IDC_STYLE_LIST, LB_GETCURSEL), LB_ERR);
        EXPECT_FALSE(dialog.GetDlgItem(IDOK).IsWindowEnabled());
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(CDlgStyle(editor.GetDocument(), 0, nullptr).DoModal(), IDCANCEL);
}

// The preview is the Font dialog's, so it shows the style's background colour as well as its text colour.
TEST_F(StyleDialogTest, ThePreviewShowsTheStylesBackgroundAndTextColour)
{
    CStyle* normal = sheet.FindByName(L"Normal");
    ASSERT_TRUE(normal);
    constexpr COLORREF kBack = RGB(255, 0, 0);
    constexpr COLORREF kText = RGB(0, 0, 255);
    normal->charFormat.backColor = kBack;
    normal->charFormat.UseBackColor(true);
    normal->charFormat.textColor = kText;
    dialogs.Expect([](CWindow dialog) {
        const CScreenshot preview(dialog.GetDlgItem(IDC_PREVIEW));
        const CRect bounds = preview.GetBounds();
        EXPECT_GT(preview.Count(kBack), bounds.Width() * bounds.Height() / 2);
        EXPECT_GT(preview.Count(kText), 0);
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(CDlgStyle(editor.GetDocument(), normal->id, nullptr).DoModal(), IDCANCEL);
}
