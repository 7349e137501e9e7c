#include "document/TavoWordDoc.h"
#include "document/files/OpenDocumentDlg.h"
#include "resources/ids/DocumentIds.h"
#include "support/HostedEditor.h"

using OpenDialogTest = CEditorHostTest;

namespace
{
constexpr const wchar_t* kFilter = L"All|*.*|Native|*.tvd|Web Pages|*.htm||";
constexpr int kNativeEntry = 1;
constexpr int kWebPagesEntry = 2;

CWindow FindAddressRow(CWindow dialog)
{
    CWindow child = dialog.GetWindow(GW_CHILD);
    while (child && !child.GetDlgItem(IDC_OPEN_URL_GO))
        child = child.GetWindow(GW_HWNDNEXT);
    return child;
}
} // namespace

TEST_F(OpenDialogTest, TakesAnAddressWhileWebPagesAreSelected)
{
    dialogs.Expect([](CWindow dialog) {
        EXPECT_FALSE(FindAddressRow(dialog).GetDlgItem(IDC_OPEN_URL_GO).IsWindowEnabled());
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(COpenDocumentDlg({kFilter, kNativeEntry}, nullptr).Ask(), std::nullopt);

    dialogs.Expect([](CWindow dialog) {
        const CWindow row = FindAddressRow(dialog);
        EXPECT_EQ(row.GetDlgItemText(IDC_OPEN_URL_ADDRESS), L"http://");
        row.SetDlgItemText(IDC_OPEN_URL_ADDRESS, L"http://host/page");
        CDialogWatcher::PressButton(row, IDC_OPEN_URL_GO);
    });
    EXPECT_EQ(COpenDocumentDlg({kFilter, kWebPagesEntry}, nullptr).Ask(), L"http://host/page");
    EXPECT_EQ(LoadAddressHistory(), std::vector<CString>{L"http://host/page"});
}

TEST_F(OpenDialogTest, TheAddressHistoryKeepsTheTenNewestOnce)
{
    for (int number = 0; number < 12; ++number)
        AddToAddressHistory(L"http://h/" + CString::FromInt(number));
    AddToAddressHistory(L"HTTP://H/5");

    const std::vector<CString> history = LoadAddressHistory();
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history[0], L"HTTP://H/5");
    EXPECT_EQ(history[1], L"http://h/11");
    EXPECT_EQ(history[9], L"http://h/2");
}
