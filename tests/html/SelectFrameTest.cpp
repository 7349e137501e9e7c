#include "html/forms/SelectFrameDlg.h"

#include <gmock/gmock.h>

TEST(SelectFrameTest, ListsTheFramesOfAFrameset)
{
    CSelectFrameDlg dialog(nullptr, L"", L"http://h/a/b/", L"http://h/a/b/index.htm");
    EXPECT_TRUE(dialog.ScanFrameset("<html><frameset cols=\"20%,*\"><frame name=menu src=\"m.htm\">"
                                    "<script type=x><frame name=hidden src=x.htm></script>"
                                    "<frameset rows=\"1,2\"><frame src=\"../top.htm\"></frameset>"
                                    "<frame name=main></frameset><frame name=after src=z.htm></html>"));
    EXPECT_EQ(dialog.GetFrameNames(), (std::vector<CString>{L"menu", L"", L"main"}));
    EXPECT_EQ(dialog.GetFrameSources(), (std::vector<CString>{L"m.htm", L"../top.htm", L""}));

    // The start needs attributes.
    EXPECT_FALSE(dialog.ScanFrameset("<frameset><frame src=a.htm></frameset>"));
    EXPECT_FALSE(dialog.ScanFrameset("<p>no frames</p>"));
}

TEST(SelectFrameTest, ResolvesSourcesAgainstTheBase)
{
    const CSelectFrameDlg dialog(nullptr, L"", L"http://h/a/b/", L"");
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"../c.htm", L"http://h/a/c.htm"},       {L"./c.htm", L"http://h/a/b/c.htm"},
        {L".\\.\\c.htm", L"http://h/a/b/c.htm"},  {L"../", L"http://h/a/"},
        {L"/x/y.htm", L"http://h/x/y.htm"},       {L"c.htm", L"http://h/a/b/c.htm"},
        {L"https://o/p.htm", L"https://o/p.htm"}, {L"d:\\w\\p.htm", L"d:\\w\\p.htm"},
        {L"d:/w/p.htm", L"d:/w/p.htm"},
    };
    for (const auto& [source, resolved] : cases)
        EXPECT_EQ(dialog.ResolveSource(source), CString(resolved)) << source;

    const CSelectFrameDlg local(nullptr, L"", L"c:\\pages\\", L"");
    EXPECT_EQ(local.ResolveSource(L"..\\p.htm"), CString(L"c:\\p.htm"));
}

#include "framework/window/CommonControls.h"
#include "resources/ids/FormsIds.h"
#include "support/HostedEditor.h"

namespace
{
using SelectFrameDialogTest = CEditorHostTest;

CString ItemText(CWindow list, int item, int column)
{
    std::array<wchar_t, 256> text{};
    LVITEMW entry{.iSubItem = column, .pszText = text.data(), .cchTextMax = static_cast<int>(text.size())};
    list.SendMessage(LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&entry));
    return text.data();
}

void SelectItem(CWindow list, int item)
{
    LVITEMW state{.state = LVIS_SELECTED | LVIS_FOCUSED, .stateMask = LVIS_SELECTED | LVIS_FOCUSED};
    list.SendMessage(LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
}
} // namespace

TEST_F(SelectFrameDialogTest, OpensTheChosenFrame)
{
    const CString page = folder.Write(L"index.htm", "<frameset rows=\"50%,*\"><frame src=\"top.htm\"><frame name=b>"
                                                    "</frameset>");
    CSelectFrameDlg dialog(nullptr, page, L"http://h/a/", L"http://h/a/index.htm");
    ASSERT_TRUE(dialog.ReadFrameset());
    dialogs.Expect([](CWindow window) {
        const CWindow list = window.GetDlgItem(IDC_SELECT_FRAME_LIST);
        EXPECT_EQ(list.SendMessage(LVM_GETITEMCOUNT), 2);
        EXPECT_EQ(ItemText(list, 0, 0), CString(L"Untitled"));
        EXPECT_EQ(ItemText(list, 0, 1), CString(L"http://h/a/top.htm"));
        EXPECT_EQ(ItemText(list, 1, 0), CString(L"b"));
        EXPECT_EQ(ItemText(list, 1, 1), CString(L"No Path"));
        EXPECT_EQ(window.GetDlgItem(IDC_SELECT_FRAME_CURRENT).GetWindowText(), CString(L"http://h/a/index.htm"));
        // Without a choice the dialog stays.
        CDialogWatcher::PressButton(window, IDOK);
        EXPECT_TRUE(window.IsWindowVisible());
        SelectItem(list, 0);
        CDialogWatcher::PressButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetSelectedPath(), CString(L"http://h/a/top.htm"));

    // A frame without a source gives no path to open.
    dialogs.Expect([](CWindow window) {
        SelectItem(window.GetDlgItem(IDC_SELECT_FRAME_LIST), 1);
        CDialogWatcher::PressButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.GetSelectedPath().IsEmpty());
}

using FramesetWithoutBoxesTest = CEditorTest;

// The host waits for the call and nobody is there to choose a frame.
TEST_F(FramesetWithoutBoxesTest, OpensTheFirstFrameThatNamesASource)
{
    editor.Set(L"EnableMsgBox", false);
    folder.Write(L"menu.htm", "<p>menu text</p>");
    folder.Write(L"main.htm", "<p>main text</p>");
    const CString page = folder.Write(L"index.htm", "<frameset cols=\"10%,20%,*\"><frame name=empty>"
                                                    "<frame src=\"menu.htm\"><frame src=\"main.htm\"></frameset>");
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", page));
    EXPECT_THAT(std::wstring_view(editor.GetText()),
                testing::AllOf(testing::HasSubstr(L"menu text"), testing::Not(testing::HasSubstr(L"main text"))));

    // A frameset whose first frame is the page itself ends, and the open document stays.
    const CString loop = folder.Write(L"loop.htm", "<frameset rows=\"50%,*\"><frame src=\"loop.htm\"></frameset>");
    EXPECT_FALSE(editor.Call<bool>(L"OpenFileDirect", loop));
    EXPECT_THAT(std::wstring_view(editor.GetText()), testing::HasSubstr(L"menu text"));
}
