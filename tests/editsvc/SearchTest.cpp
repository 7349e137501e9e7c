#include "BodyText.h"
#include "document/TavoWordDoc.h"
#include "editsvc/search/TextSearch.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "model/text/Line.h"
#include "support/HostedEditor.h"

namespace
{

class SearchTest : public CEditorTest
{
protected:
    CTavoWordDoc& doc = editor.GetDocument();
    CTextSearch& search = doc.GetTextSearch();

    CString Text() const { return GetBodyCodes(doc); }

    // Finds from the document start; the match as its first offset and its length in the first line.
    std::vector<std::pair<int, int>> FindAll(std::wstring_view text, const SearchOptions& options = {})
    {
        search.SetFindText(text);
        search.SetOptions(options);
        search.InitRange(doc.GetCaret());
        std::vector<std::pair<int, int>> found;
        while (found.size() < 10 && search.FindNext())
        {
            search.ShowMatch();
            const CCaret& caret = doc.GetCaret();
            const int start = std::min(caret.GetAnchor().offset, caret.GetPosition().offset);
            const int end = std::max(caret.GetAnchor().offset, caret.GetPosition().offset);
            found.emplace_back(start, end - start);
        }
        return found;
    }

    void Replace(const wchar_t* text)
    {
        editor.Press('A', Modifier::Ctrl);
        editor.Press(VK_DELETE);
        editor.Call(L"PutString", CString(text));
    }

    void PlaceCaret(int offset)
    {
        doc.GetCaret().SelectRange({doc.GetFirstLine(), offset}, {doc.GetFirstLine(), offset});
    }
};

TEST_F(SearchTest, MatchesRestartOneCellOnAndHonourCaseAndWholeWords)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* find;
        SearchOptions options;
        int caret;
        std::vector<std::pair<int, int>> found;
    };
    const Case cases[] = {
        {L"aab", L"ab", {}, 0, {{1, 2}}},
        {L"concatenate cat", L"cat", {.wholeWord = true}, 0, {{12, 3}}},
        {L"concatenate cat", L"cat", {}, 0, {{3, 3}, {12, 3}}},
        {L"a A", L"A", {}, 0, {{0, 1}, {2, 1}}},
        {L"a A", L"A", {.matchCase = true}, 0, {{2, 1}}},
        {L"pP", L"거", {}, 0, {}},
        {L"거pP", L"p", {}, 0, {{1, 1}, {2, 1}}},
        {L"abcabc", L"abc", {.direction = FindDirection::Up}, 6, {{3, 3}, {0, 3}}},
    };
    for (const Case& test : cases)
    {
        Replace(test.text);
        PlaceCaret(test.caret);
        EXPECT_EQ(FindAll(test.find, test.options), test.found) << ToUtf8(test.text) << " / " << ToUtf8(test.find);
    }
}

TEST_F(SearchTest, ReplaceAllGoesOnAfterEachNewTextAndUndoGivesBackTheMatchedCase)
{
    editor.Call(L"PutString", CString(L"aaa"));
    search.SetFindText(L"a");
    search.SetReplaceText(L"aa");
    EXPECT_EQ(search.ReplaceAll(), 3);
    EXPECT_EQ(Text(), L"aaaaaa\n");
    EXPECT_EQ(doc.GetCaret().GetPosition(), CTextPos(doc.GetFirstLine(), 0));

    Replace(L"Cat");
    doc.GetUndoManager().ClearUndo();
    search.SetFindText(L"cat");
    search.SetReplaceText(L"dog");
    PlaceCaret(0);
    search.InitRange(doc.GetCaret());
    ASSERT_TRUE(search.FindNext());
    ASSERT_TRUE(search.ReplaceCurrent());
    EXPECT_EQ(Text(), L"dog\n");
    ASSERT_TRUE(doc.GetUndoManager().Undo(doc.GetEngine()));
    EXPECT_EQ(Text(), L"Cat\n");

    // An empty replacement deletes the match.
    search.SetReplaceText(L"");
    EXPECT_EQ(search.ReplaceAll(), 1);
    EXPECT_EQ(Text(), L"\n");
}

TEST_F(SearchTest, ATooLongTextIsCutAndAnEmptyOneFindsNothing)
{
    search.SetFindText(std::wstring(400, L'a'));
    EXPECT_EQ(search.GetFindText().GetLength(), CTextSearch::kMaxTextLength);
    search.SetFindText(L"");
    EXPECT_FALSE(search.HasFindText());
    editor.Call(L"PutString", CString(L"abc"));
    search.InitRange(doc.GetCaret());
    EXPECT_FALSE(search.FindNext());
}

} // namespace
