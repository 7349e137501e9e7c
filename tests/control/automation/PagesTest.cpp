#include "control/TavoXCtrl.h"
#include "support/HostedEditor.h"

using PagesTest = CEditorTest;

TEST_F(PagesTest, EveryPageBecomesANumberedPicture)
{
    editor.Call(L"InsertPageBreak");
    editor.Call(L"InsertPageBreak");
    EXPECT_EQ(editor.Call<int>(L"SaveAllPageToImage", folder.PathOf(L"missing"), CString(L"p"), 100), 0);
    EXPECT_EQ(editor.Call<int>(L"SaveAllPageToImage", CString(), CString(L"p"), 100), 0);
    EXPECT_EQ(editor.Call<int>(L"SaveAllPageToImage", folder.GetPath(), CString(L"p"), 50), 3);
    EXPECT_EQ(folder.List(), (std::vector<CString>{L"p001.jpg", L"p002.jpg", L"p003.jpg"}));
    EXPECT_EQ(folder.Read(L"p001.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(editor.Call<CString>(L"GetEmfPage", short{3}), L"");
    EXPECT_EQ(editor.Call<CString>(L"GetEmfPage", short{-1}), L"");
}

TEST_F(PagesTest, PrintWithHtmlChangesNothingWithoutItsField)
{
    editor.Type(L"text");
    editor.Call(L"PrintWithHTML", true, CString(L"missing"), CString(L"<p>x</p>"), true, true, true);
    EXPECT_EQ(editor.GetText(), L"text\r\n");
    EXPECT_FALSE(editor.GetControl().IsPrintRestorePending());
    editor.Call(L"PrintWithHTML2", CString(), CString(), true);
    EXPECT_EQ(editor.GetText(), L"text\r\n");
    EXPECT_FALSE(editor.Get<bool>(L"IsProtectUndo"));
}
