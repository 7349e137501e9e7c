#include "control/TavoXCtrl.h"
#include "support/HostedEditor.h"

using TextMembersTest = CEditorTest;

TEST_F(TextMembersTest, PutStringInsertsAtTheCaretButNotOverASelection)
{
    editor.Type(L"one\ntwo");
    editor.Call(L"SetSelection", 0, short{0}, 0, short{3});
    EXPECT_EQ(editor.Call<CString>(L"GetSelectString"), L"one");
    EXPECT_FALSE(editor.Call<bool>(L"PutString", CString(L"x")));
    EXPECT_EQ(editor.GetText(), L"one\r\ntwo\r\n");
    editor.Call(L"MoveCaret", true);
    EXPECT_TRUE(editor.Call<bool>(L"PutString", CString(L"x")));
    EXPECT_EQ(editor.GetText(), L"xone\r\ntwo\r\n");
    EXPECT_EQ(editor.Call<CString>(L"GetSelectString"), L"");
}

TEST_F(TextMembersTest, DeleteLineCountsFromOneAndReachesTheLastLine)
{
    struct Case
    {
        int first;
        int last;
        const wchar_t* remaining;
    };
    for (const Case& test : {Case{2, 3, L"a\r\nd\r\n"}, Case{3, 4, L"a\r\nb\r\n\r\n"}, Case{0, 0, L"\r\n"}})
    {
        editor.Call(L"DeleteLine", 0, 0);
        editor.Call(L"PutString", CString(L"a\nb\nc\nd"));
        EXPECT_TRUE(editor.Call<bool>(L"DeleteLine", test.first, test.last));
        EXPECT_EQ(editor.GetText(), test.remaining) << test.first << "-" << test.last;
    }
    EXPECT_FALSE(editor.Call<bool>(L"DeleteLine", -1, 2));
}

// A host that names a line the text does not have is told so, and nothing of the text goes.
TEST_F(TextMembersTest, DeleteLinePastTheEndDeletesNothing)
{
    editor.Call(L"PutString", CString(L"a\nb\nc"));
    for (const auto& [first, last] : {std::pair{4, 4}, {9, 9}, {3, 4}, {1, 9}})
    {
        EXPECT_FALSE(editor.Call<bool>(L"DeleteLine", first, last)) << first << "-" << last;
        EXPECT_EQ(editor.GetText(), L"a\r\nb\r\nc\r\n") << first << "-" << last;
    }
}

TEST_F(TextMembersTest, InsertCrAfterKeepsTheCaretInFrontOfTheBreak)
{
    editor.Type(L"ab");
    editor.Call(L"InsertCR", false, true);
    editor.Call(L"PutString", CString(L"x"));
    EXPECT_EQ(editor.GetText(), L"abx\r\n\r\n");
}

TEST_F(TextMembersTest, PagesAndTheCaretOnThem)
{
    editor.Call(L"PutString", CString(L"a"));
    editor.Call(L"InsertPageBreak");
    editor.Call(L"PutString", CString(L"b"));
    editor.Call(L"InsertPageBreak");
    editor.Call(L"PutString", CString(L"c"));
    EXPECT_EQ(editor.Call<int>(L"GetTotalPage"), 3);
    EXPECT_EQ(editor.Call<int>(L"GetTotalLine"), 3);
    editor.Call(L"SetCaretPosition", short{99}, short{1}, short{1});
    editor.Call(L"PutString", CString(L"Z"));
    EXPECT_TRUE(editor.GetText().EndsWith(L"Zc\r\n"));
    editor.Call(L"SetCaretPosition", short{1}, short{50}, short{1});
    editor.Call(L"PutString", CString(L"Y"));
    EXPECT_TRUE(editor.GetText().StartsWith(L"aY"));
}

// A page in web layout counts the pages it has when printed.
TEST_F(TextMembersTest, APageInWebLayoutCountsItsPrintedPages)
{
    CString page;
    for (int paragraph = 0; paragraph < 300; ++paragraph)
        page += L"<p>A paragraph of the page</p>";
    editor.Set(L"IsWebMode", true);
    editor.Call(L"PutHtmlSrc", page);
    ASSERT_TRUE(editor.Get<bool>(L"IsWebMode"));
    const int printed = editor.Call<int>(L"GetTotalPage");
    EXPECT_TRUE(editor.Get<bool>(L"IsWebMode"));
    editor.Set(L"IsWebMode", false);
    EXPECT_GE(printed, 5);
    EXPECT_EQ(printed, editor.Call<int>(L"GetTotalPage"));
}

TEST_F(TextMembersTest, FormatProperties)
{
    EXPECT_EQ(editor.Get<short>(L"TabSize"), 160);
    editor.Set(L"TabSize", short{4});
    EXPECT_EQ(editor.Get<short>(L"TabSize"), 4);
    editor.Set(L"LineSpace", 200);
    EXPECT_EQ(editor.Get<int>(L"LineSpace"), 200);
    EXPECT_EQ(editor.Get<CString>(L"FindKey"), L"");
    editor.Set(L"FindKey", CString(L"needle"));
    EXPECT_EQ(editor.Get<CString>(L"FindKey"), L"needle");
}

TEST_F(TextMembersTest, TheTextColourRecoloursTheTextOfTheNormalStyle)
{
    editor.PutHtml(L"<p>plain</p>");
    ASSERT_EQ(editor.GetHtmlBody().Find(L"color:blue"), -1);
    editor.Set(L"TextColor", COLORREF{RGB(0, 0, 255)});
    EXPECT_EQ(editor.Get<COLORREF>(L"TextColor"), RGB(0, 0, 255));
    EXPECT_NE(editor.GetHtmlBody().Find(L"color:blue"), -1);
}
