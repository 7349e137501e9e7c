#include "document/EditorOptions.h"
#include "framework/core/ScopeGuard.h"
#include "support/HostedEditor.h"

using FieldMembersTest = CEditorTest;

TEST_F(FieldMembersTest, AHostFillsAndReadsFieldsByName)
{
    EXPECT_TRUE(editor.Call<bool>(L"CreateField", CString(L"to"), CString(L"name"), true, true));
    editor.Call(L"MoveCaret", false);
    editor.Call(L"PutString", CString(L" "));
    EXPECT_TRUE(editor.Call<bool>(L"CreateField", CString(L"to"), CString(L"second"), false, true));
    EXPECT_TRUE(editor.Call<bool>(L"FieldExist", CString(L"to")));
    EXPECT_FALSE(editor.Call<bool>(L"FieldExist", CString(L"from")));
    EXPECT_TRUE(editor.Call<bool>(L"PutFieldText", CString(L"to"), CString(L"Kim")));
    EXPECT_TRUE(editor.Call<bool>(L"PutFieldText", CString(L"to{{1}}"), CString(L"Lee")));
    EXPECT_EQ(editor.Call<CString>(L"GetFieldText", CString(L"to")), L"Kim");
    EXPECT_EQ(editor.Call<CString>(L"GetFieldText", CString(L"to{{1}}")), L"Lee");
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));

    EXPECT_TRUE(editor.Call<bool>(L"MoveToField", CString(L"to{{1}}"), true, true));
    EXPECT_EQ(editor.Call<CString>(L"GetSelectString"), L"Lee");
    EXPECT_EQ(editor.Call<CString>(L"GetCurFieldName"), L"to");
    EXPECT_FALSE(editor.Call<bool>(L"MoveToField", CString(L"to{{2}}"), true, false));

    EXPECT_FALSE(editor.Call<bool>(L"EditField", CString(L"from"), CString(L"x"), false, false));
    EXPECT_FALSE(editor.Call<bool>(L"FieldExist", CString(L"from")));
    editor.Call(L"RenameField", CString(L"to{{1}}"), CString(L"cc"));
    EXPECT_EQ(editor.Call<CString>(L"GetFieldList"), L"to|&|cc");
    EXPECT_TRUE(editor.Call<bool>(L"FieldDelete", CString(L"cc")));
    EXPECT_EQ(editor.Call<CString>(L"GetFieldList"), L"to");
    // A field in the page body has no frame of its own to lock.
    EXPECT_FALSE(editor.Call<bool>(L"SetFieldCellLock", CString(L"to"), true));
}

TEST_F(FieldMembersTest, FieldInputIsOneSwitchForEveryControl)
{
    bool& fieldInput = GetEditorOptions().field.fieldInput;
    const CScopedValue restore(fieldInput, true);
    CHostedEditor other;
    editor.Call(L"SetFieldInput", false);
    EXPECT_FALSE(fieldInput);
    other.Call(L"SetFieldInput", true);
    EXPECT_TRUE(fieldInput);
}
