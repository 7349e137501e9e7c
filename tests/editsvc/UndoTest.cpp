#include "BodyText.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/caret/Caret.h"
#include "model/text/Line.h"
#include "resources/ids/CommandIds.h"
#include "support/HostedEditor.h"

namespace
{

class UndoTest : public CEditorTest
{
protected:
    CString Text() const { return GetBodyCodes(editor.GetDocument()); }

    bool Menu(UINT id) { return editor.Call<bool>(L"ExecuteMenu", static_cast<int>(id)); }

    void PlaceCaret(int offset)
    {
        CLine* line = editor.GetDocument().GetFirstLine();
        editor.GetDocument().GetCaret().SelectRange({line, offset}, {line, offset});
    }
};

TEST_F(UndoTest, TypingIsOneStepAndTheHistoryHoldsFortyNineRecords)
{
    editor.Type(L"abc");
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"\n");
    Menu(ID_EDIT_REDO);
    EXPECT_EQ(Text(), L"abc\n");

    // Each letter typed before the last is a record of its own.
    for (int number = 0; number < 50; ++number)
    {
        PlaceCaret(0);
        editor.Type(std::wstring(1, static_cast<wchar_t>(L'A' + number % 26)));
    }
    for (int step = 0; step < 49; ++step)
        Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"Aabc\n");
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_UNDO));
}

TEST_F(UndoTest, AWiderLimitKeepsEveryRecordBackToTheStart)
{
    editor.GetDocument().GetUndoManager().SetLimit(100);
    for (int number = 0; number < 60; ++number)
    {
        PlaceCaret(0);
        editor.Type(L"x");
    }
    for (int step = 0; step < 60; ++step)
        Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"\n");
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_UNDO));
}

TEST_F(UndoTest, TypingOnAfterAnUndoLeavesNothingToRedo)
{
    editor.Type(L"ab");
    PlaceCaret(0);
    editor.Type(L"x");
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"ab\n");
    EXPECT_TRUE(editor.IsCommandEnabled(ID_EDIT_REDO));
    PlaceCaret(2);
    editor.Type(L"c");
    EXPECT_EQ(Text(), L"abc\n");
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_REDO));
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"\n");
}

} // namespace
