#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "support/HostedEditor.h"

using FieldMembersTest = CEditorTest;

namespace
{
std::vector<CString> SplitFieldList(const CString& list)
{
    std::vector<CString> names;
    std::wstring_view rest = list.View();
    while (!rest.empty())
    {
        const size_t end = rest.find(CTavoWordDoc::kNameSeparator);
        names.emplace_back(rest.substr(0, end));
        rest = end == std::wstring_view::npos ? std::wstring_view()
                                              : rest.substr(end + CTavoWordDoc::kNameSeparator.size());
    }
    return names;
}

// The id that a walk through the body from its start finds, or -1.
int ScanForField(CTavoWordDoc& document, const CString& name, int occurrence)
{
    InputFieldSearch search{.name = name, .occurrence = occurrence};
    return document.GetFirstLine()->GetFrame()->FindFieldMarker(search, FieldSelection::CaretAtStart).value_or(-1);
}

// Every field that the host can name is the one that the walk finds; filled, each takes and gives back a text by
// that name.
void ExpectFieldsAsScanned(CHostedEditor& editor, bool fill = true)
{
    CTavoWordDoc& document = editor.GetDocument();
    std::map<CString, int> counts;
    for (const CString& name : SplitFieldList(editor.Call<CString>(L"GetFieldList")))
        ++counts[name];
    ASSERT_FALSE(counts.empty());
    for (const auto& [name, count] : counts)
    {
        for (int occurrence = 0; occurrence <= count; ++occurrence)
        {
            const CString selector = name + L"{{" + CString::FromInt(occurrence) + L"}}";
            SCOPED_TRACE(selector.c_str());
            const int scanned = ScanForField(document, name, occurrence);
            EXPECT_EQ(document.FindAndSelectField(selector, FieldSelection::CaretAtStart), scanned);
            EXPECT_EQ(scanned >= 0, occurrence < count);
            if (scanned < 0 || !fill)
                continue;
            EXPECT_TRUE(editor.Call<bool>(L"PutFieldText", selector, selector));
            EXPECT_EQ(editor.Call<CString>(L"GetFieldText", selector), selector);
        }
    }
}
} // namespace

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

TEST_F(FieldMembersTest, FieldsByNameFollowEveryEdit)
{
    for (const wchar_t* name : {L"a", L"b", L"a"})
    {
        ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(name), CString(L"here"), false, true));
        editor.Call(L"MoveCaret", false);
        editor.Type(L" and\n");
    }
    ExpectFieldsAsScanned(editor);
    const CString saved = folder.PathOf(L"fields.tvd");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", saved, CString(L"TVD")));
    const struct
    {
        const char* name;
        std::function<void()> edit;
        bool fill = true; // false where the next edit undoes this one
    } edits[] = {
        {"typing before the fields", [&] { editor.Press(VK_HOME, Modifier::Ctrl), editor.Type(L"x\n"); }},
        {"a field of a name in use in front",
         [&] {
             editor.Press(VK_HOME, Modifier::Ctrl);
             editor.Call<bool>(L"CreateField", CString(L"a"), CString(L"first"), false, true);
         }},
        {"deleting a field", [&] { editor.Call<bool>(L"FieldDelete", CString(L"a{{1}}")); }},
        {"pasting a paragraph with a field",
         [&] {
             editor.Press(VK_HOME, Modifier::Ctrl);
             editor.Press(VK_DOWN, Modifier::Shift);
             editor.Press(VK_DOWN, Modifier::Shift);
             editor.Press('C', Modifier::Ctrl);
             editor.Press(VK_END, Modifier::Ctrl);
             editor.Press('V', Modifier::Ctrl);
         },
         false},
        {"undoing the paste", [&] { editor.Press('Z', Modifier::Ctrl); }, false},
        {"redoing it", [&] { editor.Press('Y', Modifier::Ctrl); }},
        {"typing over a selection with a field",
         [&] {
             editor.Press(VK_HOME, Modifier::Ctrl);
             editor.Press(VK_DOWN, Modifier::Shift);
             editor.Type(L"y");
         }},
        {"renaming", [&] { editor.Call(L"RenameField", CString(L"b"), CString(L"a")); }},
        {"opening the form as it was", [&] { ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", saved)); }},
    };
    for (const auto& each : edits)
    {
        SCOPED_TRACE(each.name);
        const auto state = [&] { return editor.Call<CString>(L"GetFieldList") + L"/" + editor.GetText(); };
        const CString before = state();
        each.edit();
        EXPECT_NE(state(), before) << "the edit changed nothing";
        ExpectFieldsAsScanned(editor, each.fill);
    }
}
