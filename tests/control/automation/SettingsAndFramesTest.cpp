#include "control/TavoXCtrl.h"
#include "document/EditorState.h"
#include "editsvc/undo/UndoManager.h"
#include "support/HostedEditor.h"

using SettingsAndFramesTest = CEditorHostTest;

TEST_F(SettingsAndFramesTest, StoredPropertiesAndTheMembersThatKeepNothing)
{
    CHostedEditor editor({.properties = {{L"UserPassword", CString(L"loaded")}}});
    editor.Set(L"UserPassword", CString(L"other"));
    EXPECT_EQ(editor.Get<CString>(L"UserPassword"), L"loaded");
    editor.Set(L"MD5Password", CString(L"digest"));
    EXPECT_EQ(editor.Get<CString>(L"MD5Password"), L"digest");
    editor.GetControl().SetModifiedFlag(false);
    editor.Set(L"Reserved01", short{7});
    EXPECT_EQ(editor.Get<short>(L"Reserved01"), 0);
    EXPECT_TRUE(editor.GetControl().IsModified());
    editor.Set(L"ResourceCode", 949);
    EXPECT_EQ(editor.Get<int>(L"ResourceCode"), 0);
    editor.Set(L"IPopOpenInit", short{3});
    EXPECT_EQ(editor.Get<short>(L"IPopOpenInit"), 0);
    editor.Set(L"IsEventSink", true);
    EXPECT_FALSE(editor.Get<bool>(L"IsEventSink"));
    editor.Set(L"ShowMemoType", short{2});
    EXPECT_EQ(editor.Get<short>(L"ShowMemoType"), 2);
    EXPECT_TRUE(editor.Call<bool>(L"IsOK"));
    EXPECT_FALSE(editor.Call<bool>(L"SaveTiff", folder.PathOf(L"a.tif")));
    EXPECT_TRUE(folder.List().empty());
}

TEST_F(SettingsAndFramesTest, ProcessWideSwitchesReachEveryControl)
{
    CHostedEditor a, b;
    a.Set(L"EnableMsgBox", false);
    EXPECT_FALSE(b.Get<bool>(L"EnableMsgBox"));
    EXPECT_FALSE(GetEditorState().enableMsgBox);
    b.Set(L"IsProtectUndo", true);
    EXPECT_TRUE(a.Get<bool>(L"IsProtectUndo"));
    EXPECT_TRUE(g_bProtectUndo);
}

TEST_F(SettingsAndFramesTest, FrameMembersOnFramesThatAreNotThere)
{
    CHostedEditor editor;
    EXPECT_EQ(editor.Call<int>(L"GetCellWidth"), 0);
    EXPECT_EQ(editor.Call<int>(L"GetCellHeight"), 0);
    EXPECT_FALSE(editor.Call<bool>(L"SetSectionStream", 1, CString(L"QQ")));
    EXPECT_EQ(editor.Call<int>(L"GetFrameId", CString()), -1);
    EXPECT_EQ(editor.Call<int>(L"GetFrameId", CString(L"none")), -1);
    EXPECT_EQ(editor.Call<int>(L"GetFrameIdOfBookmark", CString(L"   ")), -1);
    EXPECT_FALSE(editor.Call<bool>(L"DeleteTableRow", 12345));
    EXPECT_FALSE(editor.Call<bool>(L"DeleteTableCol", -1));
    EXPECT_FALSE(editor.Call<bool>(L"GoToFrame", 12345));
    EXPECT_FALSE(editor.Call<bool>(L"GoToFrameName", CString()));
    EXPECT_FALSE(editor.Call<bool>(L"SetFrameName", 12345, CString(L"x")));
    EXPECT_FALSE(editor.Call<bool>(L"SetFrameProtect", 12345, true, true));
    EXPECT_FALSE(editor.Call<bool>(L"SetKeepTable", 12345, true));
    EXPECT_EQ(editor.Call<CString>(L"GetFrameName", 12345), L"");
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
}
