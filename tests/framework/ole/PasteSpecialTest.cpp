#include "framework/core/Handle.h"
#include "framework/ole/DataObject.h"
#include "framework/ole/PasteSpecialDialog.h"
#include "resources/ids/FrameworkIds.h"
#include "support/DialogWatcher.h"

#include <gtest/gtest.h>

TEST(PasteSpecialTest, OffersTheAddedFormatsThatAreOnTheClipboard)
{
    const UINT present = RegisterClipboardFormatW(L"Present format");
    const UINT absent = RegisterClipboardFormatW(L"Absent format");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(present, CopyToGlobalMemory(AsBytes("data")).Detach());
    CloseClipboard();
    EXPECT_FALSE(COleDataObject::FromClipboard().CanCreateObject());

    COlePasteSpecialDialog dialog;
    dialog.AddFormat(absent, AFX_IDS_OPENFILE);
    dialog.AddFormat(present, AFX_IDS_UNTITLED);
    CDialogWatcher watcher;
    watcher.Answer(IDOK);
    EXPECT_EQ(dialog.DoModal(), present);
    watcher.Answer(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), std::nullopt);
}
