#include "EngineFixture.h"
#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "framework/core/ScopeGuard.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/Relayout.h"
#include "model/frame/FrameList.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableFrames.h"
#include "ui/tracker/ObjectTracker.h"

#include <functional>
#include <sstream>

namespace
{
// Cell count and baseline of each line of the flow, then the height of the frame that holds the caret.
std::string DescribeFlow(const CCaret& caret)
{
    std::ostringstream out;
    for (const CLine* line = caret.GetLine()->GetFlowStart(); line; line = line->GetNextInFlow())
        out << '[' << line->GetCellCount() << '@' << line->GetY() << ']';
    out << " height " << caret.GetLine()->GetFrame()->GetHeight();
    return out.str();
}

// Lays the caret's flow as if it had never been laid: one line a paragraph, each laid again from its start.
void LayOutFlowAfresh(CTavoWordDoc& doc, CCaret& caret)
{
    CLine* first = caret.GetLine()->GetFlowStart();
    for (CLine* line = first; line; line = line->GetNextInFlow())
    {
        while (!line->EndsParagraph() && line->GetNextInFlow())
        {
            CLine& next = *line->GetNextInFlow();
            MoveLeadingCells(next, next.GetCellCount(), *line, &caret);
            RemoveEmptyLine(next, &caret, false);
        }
        line->MarkForLayout();
    }
    RelayoutEditedLines(doc, first, first->GetFlowEnd(), RowFit::Auto);
}

enum class InsertPath
{
    Automation, // the control's PutString
    Recorded,   // with undo, through the lines
    Reader,     // a paste or a reader, into the caret's line
    Typed,
};
} // namespace

class HostedInsertionLayoutTest : public CHostedEngineTest
{
protected:
    // Each kind of frame that text goes into, and how the caret gets there; the note area is made anew as it changes.
    std::vector<std::pair<const char*, std::function<void()>>> MakeFrames()
    {
        CFrame* body = doc.GetFirstLine()->GetFrame();
        Put(L"abcd");
        Place(0, 1);
        EXPECT_NE(engine.InsertFootnote(), 0);
        for (const bool header : {true, false})
        {
            caret.SetToFrame(body);
            EXPECT_TRUE(engine.SetHeaderFooter({.parts = {.header = header, .footer = !header}}));
        }
        caret.SetToFrame(body);
        InsertTableFromGrid(doc, {2, 1});
        CFrame* cell = &doc.GetFloatingFrames().GetHead()->GetTable()->GetFirstCell()->GetFrame();

        CObjectTracker tracker;
        tracker.page = doc.GetBodyPages().GetPage(1);
        tracker.points = {{1500, 6000}, {4500, 9000}};
        editor.GetView().SelectDrawTool(ToolMode::TextBox);
        engine.SetToolMode(ToolMode::TextBox);
        CFrame* box = engine.CreateObjectForTool(tracker);
        EXPECT_TRUE(box && box->IsTextBox());
        engine.SetToolMode(ToolMode::Text);

        const auto enter = [this](CFrame* frame) { return [this, frame] { caret.SetToFrame(frame); }; };
        const CPage& page = *doc.GetActivePages().GetPage(1);
        // The body text comes last, since replacing it takes the table and the box with it.
        return {{"note", [this] { caret.MoveTo(*engine.FindNote(NoteTarget::FootnoteText, 1)); }},
                {"header", enter(page.GetHeaderFrame())},
                {"footer", enter(page.GetFooterFrame())},
                {"cell", enter(cell)},
                {"text box", enter(box)},
                {"body", enter(body)}};
    }

    // Gives the frame's flow a wrapped paragraph, laid afresh, with the caret on its second line.
    void PrepareWrappedText(const std::function<void()>& enter, std::wstring_view filler, int offset)
    {
        engine.SetToolMode(ToolMode::Text);
        enter();
        caret.SelectFlow();
        engine.InsertText(filler, {.recordUndo = true});
        LayOutFlowAfresh(doc, caret);
        CLine* first = caret.GetLine()->GetParagraphStart();
        ASSERT_TRUE(first->GetNextInFlow() && !first->EndsParagraph());
        Select({first->GetNextInFlow(), offset}, {first->GetNextInFlow(), offset});
    }

    void Insert(InsertPath path, const std::wstring& text)
    {
        if (path == InsertPath::Typed)
        {
            const CScopedValue byKeyboard(g_bInKeyInput, true);
            for (const wchar_t code : text)
                engine.OnChar(code);
        }
        else if (path == InsertPath::Automation)
            editor.GetControl().PutString(text.c_str());
        else
            engine.InsertText(text, {.recordUndo = path == InsertPath::Recorded});
    }

    // Types the keys one by one; what shows after each must be what a full repaint draws.
    void ExpectEachKeyShowsAsAFullRepaint(std::wstring_view keys, const std::string& where)
    {
        for (size_t index = 0; index < keys.size(); ++index)
        {
            editor.Type(keys.substr(index, 1));
            PumpMessages();
            caret.Hide();
            const CScreenshot typed = editor.CaptureView();
            editor.GetView().InvalidateDocRect();
            PumpMessages();
            caret.Hide();
            EXPECT_EQ(editor.CaptureView().GetDifference(typed), CRect()) << where << ", key " << index;
        }
    }
};

TEST_F(HostedInsertionLayoutTest, TextInsertedAnywhereLaysOutAsAFullLayoutWould)
{
    const std::wstring hangul(300, L'가');
    std::wstring latin;
    for (int word = 0; word < 60; ++word)
        latin += L"wording ";
    const struct
    {
        std::wstring filler;
        int offset;
        std::wstring text;
    } cases[] = {
        {hangul, 0, L"\n"},  {hangul, 0, L" "}, {hangul, 0, L"나"},    {hangul, 0, L"\n\n나"},
        {hangul, 3, L" \n"}, {latin, 0, L"\n"}, {latin, 0, L" "},      {latin, 3, L" "},
        {latin, 3, L"a b"},  {latin, 3, L"\n"}, {latin, 2, L"x\ny z"}, {latin, 0, L"ab\n"},
    };
    for (const auto& [name, enter] : MakeFrames())
    {
        for (const InsertPath path :
             {InsertPath::Automation, InsertPath::Recorded, InsertPath::Reader, InsertPath::Typed})
        {
            for (size_t index = 0; index < std::size(cases); ++index)
            {
                const auto& test = cases[index];
                ASSERT_NO_FATAL_FAILURE(PrepareWrappedText(enter, test.filler, test.offset)) << name;
                Insert(path, test.text);
                const std::string incremental = DescribeFlow(caret);
                LayOutFlowAfresh(doc, caret);
                EXPECT_EQ(incremental, DescribeFlow(caret))
                    << name << ", case " << index << ", path " << static_cast<int>(path);
            }
        }
    }
}

TEST_F(HostedInsertionLayoutTest, AnEmptyFootnoteFilledByOnePutStringShowsEveryLine)
{
    Put(L"abcd");
    Place(0, 1);
    ASSERT_NE(engine.InsertFootnote(), 0);
    ASSERT_TRUE(engine.IsCaretInNoteText());
    PumpMessages();
    editor.GetControl().PutString(L"one\ntwo\nthree");
    PumpMessages();
    caret.Hide();
    const CScreenshot shown = editor.CaptureView();
    const std::string incremental = DescribeFlow(caret);
    int lines = 0;
    for (const CLine* line = caret.GetLine()->GetFlowStart(); line; line = line->GetNextInFlow(), ++lines)
        EXPECT_TRUE(line->IsPlaced()) << lines;
    EXPECT_EQ(lines, 3);

    LayOutFlowAfresh(doc, caret);
    EXPECT_EQ(incremental, DescribeFlow(caret));
    editor.GetView().InvalidateDocRect();
    PumpMessages();
    caret.Hide();
    EXPECT_EQ(editor.CaptureView().GetDifference(shown), CRect());
}

// A typed character repaints only what its relayout moved; what shows after each key must be what a full repaint
// draws, also where a word wraps to the next line, the frame grows, or the text is pushed out of the frame.
TEST_F(HostedInsertionLayoutTest, TypingShowsWhatAFullRepaintShows)
{
    std::wstring latin;
    for (int word = 0; word < 40; ++word)
        latin += L"wording ";
    for (const auto& [name, enter] : MakeFrames())
    {
        // Keys in the middle of the second line push its last word on, and the lines after it down.
        ASSERT_NO_FATAL_FAILURE(PrepareWrappedText(enter, latin, 3)) << name;
        editor.GetView().InvalidateDocRect();
        PumpMessages();
        ExpectEachKeyShowsAsAFullRepaint(L"abcdefghijklmnopqrstuvwxyz 가나다", name);
        // A paragraph end and text after it.
        ExpectEachKeyShowsAsAFullRepaint(L"\nxy", name);
    }
}

// A key repaints the lines near the one it changed, not all within an inch of it; the ink of a line beside it still
// shows where it reaches into the changed line: lowered text above, text far larger than its exact line pitch
// below, and raised text under that.
TEST_F(HostedInsertionLayoutTest, TypingBesideTextThatReachesOutOfItsLineShowsWhatAFullRepaintShows)
{
    Put(L"lowered 가나다 text\ntyped here\nBIG 큰글자 gjpq\nraised 위로 text");
    const auto formatLine = [this](int row, const auto& change) {
        Select(At(row, 0), At(row, Line(row).GetCellCount() - 1));
        change();
    };
    formatLine(0, [this] { engine.ApplyCharFormat({{.raise = -300}, CharFormatMask::Raise}); });
    formatLine(2, [this] {
        CMaskedCharFormat big;
        big.SetSize(48 * kTwipsPerPoint);
        big.mask = CharFormatMask::WideSize;
        engine.ApplyCharFormat(big);
        CMaskedParaFormat pitch;
        pitch.lineSpacingKind = LineSpacingKind::Exact;
        pitch.lineSpacing = 12 * kTwipsPerPoint;
        pitch.mask = ParaFormatMask::LineSpacingKind | ParaFormatMask::LineSpacing;
        engine.ApplyParaFormat(pitch);
    });
    formatLine(3, [this] { engine.ApplyCharFormat({{.raise = 400}, CharFormatMask::Raise}); });
    Place(1, 5);
    editor.GetView().InvalidateDocRect();
    PumpMessages();
    ExpectEachKeyShowsAsAFullRepaint(L"ab가나 ", "typed line");
}
