// A command that the host runs through ExecuteMenu is the user's, as from the menu: what it changes is marked, the
// status bar shows the name with its "*", and Open offers to save. What members change stays the host's.

#include "resources/ids/CommandIds.h"
#include "resources/ids/DocumentDialogIds.h"
#include "support/HostedEditor.h"
#include "ui/bars/MainStatusBar.h"
#include "ui/frame/MainFrame.h"

namespace
{
constexpr int kFileNameBox = 1148; // of the common open dialog
constexpr int kNamePane = 3;

struct CommandCase
{
    const char* name;
    UINT command;
    std::function<void(CWindow dialog, const CString& picture)> answer;
};

const CommandCase kCommandCases[] = {
    {"insert table", ID_TABLE_INSERT,
     [](CWindow dialog, const CString&) {
         dialog.SetDlgItemText(IDC_GRID_ROWS, L"2");
         dialog.SetDlgItemText(IDC_GRID_COLUMNS, L"2");
         CDialogWatcher::PressButton(dialog, IDOK);
     }},
    {"insert picture", ID_INSERT_PICTURE_FILE,
     [](CWindow dialog, const CString& picture) {
         dialog.SetDlgItemText(kFileNameBox, picture);
         CDialogWatcher::PressButton(dialog, IDOK);
     }},
};

class ModifiedStateTest : public CEditorTest
{
protected:
    CString ShownName()
    {
        editor.GetFrame().SendMessage(WM_TIMER, CMainFrame::kIdleTimerId);
        return editor.GetFrame().GetStatusBar().GetPaneText(kNamePane);
    }
};

TEST_F(ModifiedStateTest, ACommandRunByTheHostMarksWhatItChanges)
{
    const CString picture = folder.PathOf(L"view.png");
    editor.CaptureView().Save(picture);
    for (const CommandCase& each : kCommandCases)
    {
        SCOPED_TRACE(each.name);
        editor.Call(L"NewDocument");
        ASSERT_FALSE(editor.Get<bool>(L"IsDirty"));
        EXPECT_FALSE(ShownName().EndsWith(L" *"));

        dialogs.Expect([&](CWindow dialog) { each.answer(dialog, picture); });
        ASSERT_TRUE(editor.Call<bool>(L"ExecuteMenu", static_cast<int>(each.command)));
        EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
        EXPECT_TRUE(ShownName().EndsWith(L" *")) << ToUtf8(ShownName().View());

        // Open asks first; cancelled, the change stays.
        const CString before = editor.GetHtmlBody();
        const size_t seen = dialogs.GetSeen().size();
        dialogs.Answer(IDCANCEL);
        editor.Call<bool>(L"ExecuteMenu", static_cast<int>(ID_FILE_OPEN));
        ASSERT_EQ(dialogs.GetSeen().size(), seen + 1);
        EXPECT_TRUE(dialogs.GetSeen().back().text.Contains(L"save")) << ToUtf8(dialogs.GetSeen().back().text.View());
        EXPECT_EQ(editor.GetHtmlBody(), before);
        editor.Set(L"IsDirty", false);
    }
}

TEST_F(ModifiedStateTest, WhatTheHostChangesFromTheCommandsEventStaysTheHosts)
{
    editor.OnEvent(L"MenuSelect", [&](const RecordedEvent&) { editor.Call<bool>(L"PutString", CString(L"host")); });
    ASSERT_TRUE(editor.Call<bool>(L"ExecuteMenu", static_cast<int>(ID_EDIT_SELECT_ALL)));
    EXPECT_EQ(editor.GetText(), L"host\r\n");
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
    EXPECT_FALSE(ShownName().EndsWith(L" *"));
}
} // namespace
