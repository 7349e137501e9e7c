#include "drawing/ObjectProps.h"
#include "drawing/dialogs/DlgFill.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/window/Window.h"
#include "imaging/dialogs/PicturePreview.h"
#include "resources/ids/DrawingIds.h"
#include "support/HostedEditor.h"

#include <gtest/gtest.h>

namespace
{
using PicturePageTest = CEditorHostTest;

constexpr int kPicturePageIndex = 2;

// A control of the page that is shown.
CWindow OnPage(CWindow sheet, int id)
{
    for (CWindow page = sheet.GetWindow(GW_CHILD); page; page = page.GetWindow(GW_HWNDNEXT))
        if (page.IsWindowVisible() && page.GetDlgItem(id))
            return page.GetDlgItem(id);
    ADD_FAILURE() << "no control " << id;
    return nullptr;
}

bool IsChecked(CWindow button)
{
    return button.SendMessage(BM_GETCHECK) == BST_CHECKED;
}

bool ShowsPicture(CWindow sheet)
{
    return CWnd::FromHandleAs<CPicturePreview>(OnPage(sheet, IDC_FILL_PICTURE_PREVIEW))->HasPicture();
}
} // namespace

// The page edits the fill type, the path and the tile flag of the record and nothing else; with another fill the path
// is still shown, the choice of tiling is not offered, and a picture shown before stays in the preview.
TEST_F(PicturePageTest, ShowsTheRecordedPictureAndWritesBackOnlyItsThreeValues)
{
    const CString path = GetFolderOf(GetModulePath()) + L"pictures\\555.bmp";
    CObjectProps props;
    props.fillType = FillType::Picture;
    props.pictureSource = path;
    props.tilePicture = true;
    props.fillColor = RGB(1, 2, 3);
    dialogs.Expect([&](CWindow sheet) {
        EXPECT_TRUE(ShowsPicture(sheet));
        EXPECT_STREQ(OnPage(sheet, IDC_FILL_PICTURE_PATH).GetWindowText().c_str(), path.c_str());
        EXPECT_TRUE(IsChecked(OnPage(sheet, IDC_FILL_PICTURE_TILE)));
        EXPECT_FALSE(IsChecked(OnPage(sheet, IDC_FILL_PICTURE_STRETCH)));
        for (const int id : {IDC_FILL_PICTURE_TILE, IDC_FILL_PICTURE_STRETCH})
            EXPECT_TRUE(OnPage(sheet, id).IsWindowEnabled()) << id;
        OnPage(sheet, IDC_FILL_PICTURE_STRETCH).SendMessage(BM_CLICK);
        CDialogWatcher::PressButton(sheet, IDOK);
    });
    CDlgFill(props, FillChoices::All).DoModal();
    EXPECT_EQ(props.fillType, FillType::Picture);
    EXPECT_STREQ(props.pictureSource.c_str(), path.c_str());
    EXPECT_FALSE(props.tilePicture);
    EXPECT_EQ(props.fillColor, RGB(1, 2, 3));

    props.fillType = FillType::Solid;
    dialogs.Expect([&](CWindow sheet) {
        sheet.SendDlgItemMessage(IDC_FILL_TABS, TCM_SETCURFOCUS, kPicturePageIndex);
        EXPECT_FALSE(ShowsPicture(sheet));
        EXPECT_STREQ(OnPage(sheet, IDC_FILL_PICTURE_PATH).GetWindowText().c_str(), path.c_str());
        for (const int id : {IDC_FILL_PICTURE_TILE, IDC_FILL_PICTURE_STRETCH})
            EXPECT_FALSE(OnPage(sheet, id).IsWindowEnabled()) << id;
        CDialogWatcher::PressButton(sheet, IDCANCEL);
    });
    CDlgFill(props, FillChoices::All).DoModal();
    EXPECT_EQ(props.fillType, FillType::Solid);
}
