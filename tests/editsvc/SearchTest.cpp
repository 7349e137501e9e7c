#include "BodyText.h"
#include "document/TavoWordDoc.h"
#include "editsvc/search/TextSearch.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "model/frame/Frame.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "support/HostedEditor.h"

namespace
{

// Where each frame of the body pages and each of its lines stand, with the tables and cells in the text.
CString DescribeLayout(const CTavoWordDoc& doc)
{
    CString layout;
    const std::function<void(const CFrame&)> describe = [&](const CFrame& frame) {
        const CRect& rect = frame.GetRect();
        layout.AppendFormat(L"frame %d %d %d %d:", rect.left, rect.top, rect.right, rect.bottom);
        for (const CLine* line = frame.GetFirstLine(); line; line = line->GetNext())
            layout.AppendFormat(L" %d+%d/%d", line->GetY(), line->GetHeight(), line->GetCellCount());
        layout += L'\n';
        for (const CFrame* inner : frame.GetInnerFrames())
            describe(*inner);
    };
    for (const auto& page : doc.GetBodyPages())
    {
        layout += L"page\n";
        for (const CFrame& frame : page->GetBodyFrames())
            describe(frame);
    }
    return layout;
}

// Paragraphs and two-column tables, with a budget in each of them and in every cell.
CString MakeBudgetPage(std::wstring_view budget)
{
    CString page = L"<html><body>";
    for (int table = 0; table < 3; ++table)
    {
        for (int paragraph = 0; paragraph < 6; ++paragraph)
            page += L"<p>The " + CString(budget) + L" of the quarter, and the meeting that set the " + CString(budget) +
                    L" for the year to come, with more words to fill the line.</p>";
        page += L"<table border=1>";
        for (int row = 0; row < 3; ++row)
            page += L"<tr><td>a " + CString(budget) + L" here</td><td>" + CString(budget) + L"</td></tr>";
        page += L"</table>";
    }
    return page + L"</body></html>";
}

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

// A selection made after a find is replaced only when it reads as the find text; other selected text is left as it
// stands, and the search goes on from it.
TEST_F(SearchTest, ASelectionIsThePendingMatchOnlyWhenItReadsAsTheFindText)
{
    editor.Call(L"PutString", CString(L"cat bird cat"));
    search.SetFindText(L"cat");
    search.SetReplaceText(L"dog");
    PlaceCaret(0);
    search.InitRange(doc.GetCaret());
    ASSERT_TRUE(search.FindNext());

    CLine* line = doc.GetFirstLine();
    doc.GetCaret().SelectRange({line, 4}, {line, 8});
    search.InitRange(doc.GetCaret());
    EXPECT_FALSE(search.ReplaceCurrent());
    EXPECT_EQ(Text(), L"cat bird cat\n");

    doc.GetCaret().SelectRange({line, 9}, {line, 12});
    search.InitRange(doc.GetCaret());
    ASSERT_TRUE(search.ReplaceCurrent());
    EXPECT_EQ(Text(), L"cat bird dog\n");
}

// The rows of the cells grow with their new text, across the end of the page, and the text after each table moves
// down, as when each match is replaced on its own; each replacement is still undone on its own, the last first.
TEST_F(SearchTest, ReplaceAllLaysOutCellsAndTextAsReplacingEachMatchDoes)
{
    const CString longer = L"expenditure that is planned, argued over and approved by the board";
    CHostedEditor oneByOne;
    oneByOne.PutHtml(MakeBudgetPage(L"budget"));
    CTextSearch& each = oneByOne.GetDocument().GetTextSearch();
    each.SetFindText(L"budget");
    each.SetReplaceText(longer);
    oneByOne.Press(VK_HOME, Modifier::Ctrl);
    each.InitRange(oneByOne.GetDocument().GetCaret());
    while (each.FindNext())
        ASSERT_TRUE(each.ReplaceCurrent());

    editor.PutHtml(MakeBudgetPage(L"budget"));
    doc.GetUndoManager().ClearUndo();
    const CString before = editor.GetText();
    search.SetFindText(L"budget");
    search.SetReplaceText(longer);
    const int count = search.ReplaceAll();
    EXPECT_EQ(count, 3 * (6 * 2 + 3 * 2));
    EXPECT_EQ(editor.GetText(), oneByOne.GetText());
    EXPECT_EQ(DescribeLayout(doc), DescribeLayout(oneByOne.GetDocument()));

    // The text with the first `replaced` budgets replaced.
    const auto partly = [&](int replaced) {
        CString text = before;
        size_t from = 0;
        for (int replacement = 0; replacement < replaced; ++replacement)
        {
            from = text.View().find(L"budget", from);
            text = CString(text.View().substr(0, from)) + longer + CString(text.View().substr(from + 6));
            from += longer.GetLength();
        }
        return text;
    };
    int undone = 0;
    for (; doc.GetUndoManager().CanUndo(); ++undone)
    {
        ASSERT_TRUE(doc.GetUndoManager().Undo(doc.GetEngine()));
        ASSERT_EQ(editor.GetText(), partly(count - undone - 1)) << "after " << undone + 1 << " undo steps";
    }
    EXPECT_GT(undone, 1);
}

// Pages of paragraphs, a few of which, far apart, hold the word.
CString MakeSparsePage(std::wstring_view word)
{
    CString page = L"<html><body>";
    for (int paragraph = 0; paragraph < 160; ++paragraph)
    {
        page += L"<p>The quarter and the meeting that set the year to come, with more words to fill the line";
        if (paragraph % 37 == 5)
            page += L" and the " + CString(word);
        page += L".</p>";
    }
    return page + L"</body></html>";
}

// Only the paragraphs that changed are laid again; the ones between them keep their lines, and move down or up, on to
// other pages, with the lines that the changed ones gained or lost.
TEST_F(SearchTest, ReplaceAllLaysOutTheTextBetweenTheChangesAsAFreshDocument)
{
    const CString longer = L"expenditure that is planned, argued over at length and approved by the whole board";
    const auto replaceAll = [&](std::wstring_view find, std::wstring_view replacement) {
        search.SetFindText(find);
        search.SetReplaceText(replacement);
        return search.ReplaceAll();
    };
    const auto freshLayout = [](std::wstring_view word) {
        CHostedEditor fresh;
        fresh.PutHtml(MakeSparsePage(word));
        return DescribeLayout(fresh.GetDocument());
    };

    editor.PutHtml(MakeSparsePage(L"budget"));
    ASSERT_GT(doc.GetActivePages().GetCount(), 3);
    EXPECT_EQ(replaceAll(L"budget", longer), 5);
    EXPECT_EQ(DescribeLayout(doc), freshLayout(longer));
    EXPECT_EQ(replaceAll(longer, L"b"), 5);
    EXPECT_EQ(DescribeLayout(doc), freshLayout(L"b"));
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
