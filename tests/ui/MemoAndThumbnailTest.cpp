#include "resources/ids/DialogIds.h"
#include "support/HostedEditor.h"
#include "support/Screenshot.h"
#include "ui/dialogs/DlgMemo.h"
#include "ui/dialogs/DlgThumbnail.h"
#include "ui/dialogs/MemoNoteWnd.h"

namespace
{
class MemoDialogTest : public CEditorHostTest
{
protected:
    MemoDialogTest() { parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr); }
    ~MemoDialogTest() override { parent.DestroyWindow(); }

    // Runs the memo dialog for a writer, types into it and presses OK; returns the title and the text it showed.
    std::pair<CString, CString> RunMemo(CDlgMemo& dialog, const CString& typed)
    {
        std::pair<CString, CString> shown;
        dialogs.Expect([&](CWindow window) {
            shown = {window.GetWindowText(), window.GetDlgItemText(IDC_MEMO_TEXT)};
            window.SetDlgItemText(IDC_MEMO_TEXT, typed);
            CDialogWatcher::PressButton(window, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return shown;
    }

    CWnd parent;
};
} // namespace

TEST(MemoListTest, TheXmlFormEscapesOnlyTheAngleBrackets)
{
    CMemoList memos;
    memos.GetNotes().push_back({L"kim", L"2026-01-02  03:04:05", L"a<b & c>d"});
    const CString xml = memos.ToXml();
    EXPECT_EQ(xml, L"<?xml version='1.0' encoding='unicode' standalone='yes'?>\r\n<memo>\r\n\t<item>\r\n"
                   L"\t\t<writer>kim</writer>\r\n\t\t<time>2026-01-02  03:04:05</time>\r\n"
                   L"\t\t<content>a&lt;b & c&gt;d</content>\r\n\t</item>\r\n</memo>\r\n");
    const CMemoList back = CMemoList::ParseMemos(xml);
    ASSERT_EQ(back.GetNotes().size(), 1u);
    EXPECT_EQ(back.GetNotes()[0].content, L"a<b & c>d");
    EXPECT_EQ(back.GetNotes()[0].writer, L"kim");
    EXPECT_EQ(CMemoList().ToXml(),
              L"<?xml version='1.0' encoding='unicode' standalone='yes'?>\r\n<memo>\r\n</memo>\r\n");
}

TEST(MemoListTest, ThePlainTextFormIsWrittenAndReadBack)
{
    CMemoList memos;
    memos.GetNotes().push_back({L"kim", L"2026-01-02  03:04:05", L"first"});
    memos.GetNotes().push_back({L"lee", L"2026-01-03  03:04:05", L"second"});
    const CString text = memos.ToText();
    EXPECT_EQ(text, L"[kim]\r\n" + CString(L' ', 30) + L"2026-01-02  03:04:05\r\nfirst\r\n\r\n[lee]\r\n" +
                        CString(L' ', 30) + L"2026-01-03  03:04:05\r\nsecond\r\n\r\n");
    const CMemoList back = CMemoList::ParseMemos(text);
    ASSERT_EQ(back.GetNotes().size(), 2u);
    EXPECT_EQ(back.GetNotes()[1].writer, L"lee");
    EXPECT_EQ(back.GetNotes()[1].time, L"2026-01-03  03:04:05");
    EXPECT_EQ(back.GetNotes()[1].content, L"second");

    // A block of one line is a time without content, never the memo before it again; an unclosed tag ends the list.
    const CMemoList single = CMemoList::ParseMemos(L"[kim]\r\nlonely");
    ASSERT_EQ(single.GetNotes().size(), 1u);
    EXPECT_EQ(single.GetNotes()[0].time, L"lonely");
    EXPECT_EQ(single.GetNotes()[0].content, L"");
    EXPECT_TRUE(CMemoList::ParseMemos(L"<?xml ?><memo><item><writer>x").GetNotes().empty());

    // A writer with nothing after it still has a memo, at the end of the text too; blanks alone are none.
    constexpr std::array<std::pair<std::wstring_view, std::wstring_view>, 4> kCases{{
        {L"[kim]\r\n[lee]\r\n", L"kim lee "},
        {L"[kim]\r\n  \r\n\r\n", L"kim "},
        {L"[kim]\r", L"kim "},
        {L"  \r\n\r\n", L""},
    }};
    for (const auto& [text, writers] : kCases)
    {
        CString read;
        const CMemoList memos = CMemoList::ParseMemos(text);
        for (const MemoNote& note : memos.GetNotes())
        {
            read += note.writer + L" ";
            EXPECT_EQ(note.time + note.content, L"");
        }
        EXPECT_EQ(read, CString(writers));
    }
}

TEST_F(MemoDialogTest, TheSameWriterEditsTheLastNoteAndANamelessOneAppends)
{
    CDlgMemo first(parent);
    first.SetWriterAndMemo(L"kim", L"");
    EXPECT_EQ(RunMemo(first, L"a<b").first, L"메모 삽입");
    const CString xml = first.ToXml();
    EXPECT_NE(xml.Find(L"<writer>kim</writer>"), -1);
    EXPECT_NE(xml.Find(L"<content>a&lt;b</content>"), -1);

    CDlgMemo again(parent);
    again.SetWriterAndMemo(L"kim", xml);
    const auto [title, shown] = RunMemo(again, L"changed");
    EXPECT_EQ(title, L"메모 편집");
    EXPECT_EQ(shown, L"a<b");
    ASSERT_EQ(again.GetMemos().GetNotes().size(), 1u);
    EXPECT_EQ(again.GetMemos().GetNotes()[0].content, L"changed");

    CDlgMemo nameless(parent);
    nameless.SetWriterAndMemo(L"", again.ToXml());
    EXPECT_EQ(RunMemo(nameless, L"more").second, L"");
    ASSERT_EQ(nameless.GetMemos().GetNotes().size(), 2u);
    EXPECT_EQ(nameless.GetMemos().GetNotes()[1].writer, L"이름없음");

    CDlgMemo emptied(parent);
    emptied.SetWriterAndMemo(L"kim", again.ToXml());
    RunMemo(emptied, L"");
    EXPECT_TRUE(emptied.GetMemos().GetNotes().empty());
}

TEST_F(MemoDialogTest, TheThumbnailCountIsKeptWithinItsRange)
{
    CDlgThumbnail dialog(parent, 4);
    dialogs.Expect([&](CWindow window) {
        EXPECT_EQ(window.GetDlgItemText(IDC_THUMBNAIL_PAGES), L"4");
        window.SetDlgItemText(IDC_THUMBNAIL_PAGES, L"7");
        CDialogWatcher::PressButton(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPagesAcross(), 7);
}

TEST_F(MemoDialogTest, TheThumbnailDialogRefusesMorePagesThanTheViewCanShow)
{
    CDlgThumbnail dialog(parent, 4);
    CWindow thumbnail;
    dialogs.Expect([&](CWindow window) {
        thumbnail = window;
        window.SetDlgItemText(IDC_THUMBNAIL_PAGES, L"16");
        CDialogWatcher::PressButton(window, IDOK);
    });
    dialogs.Expect([&](CWindow message) {
        CDialogWatcher::PressButton(message, IDOK);
        CDialogWatcher::PressButton(thumbnail, IDCANCEL);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(dialogs.GetSeen().size(), 2u);
    EXPECT_TRUE(dialogs.GetSeen()[1].text.Contains(L"15")) << ToUtf8(dialogs.GetSeen()[1].text);
}

TEST_F(MemoDialogTest, TheNoteShowsItsTextOnYellowAndAnyKeyOrClickClosesIt)
{
    for (const UINT closing : {UINT(WM_KEYDOWN), UINT(WM_LBUTTONDOWN), UINT(WM_RBUTTONDOWN)})
    {
        CMemoNoteWnd note(parent);
        note.SetText(L"Call back at three about the second chapter");
        dialogs.Expect([&](CWindow window) {
            const CScreenshot shot(window);
            const CRect bounds = shot.GetBounds();
            CRect inside = bounds;
            inside.DeflateRect(CMemoNoteWnd::kTextInset, CMemoNoteWnd::kTextInset);
            EXPECT_EQ(shot.At({0, 0}), RGB(0, 0, 0));
            EXPECT_EQ(shot.At({bounds.right - 1, bounds.bottom - 1}), RGB(0, 0, 0));
            EXPECT_EQ(shot.At({inside.right, inside.bottom}), CMemoNoteWnd::kNoteColour);
            // The words wrap onto more than one line, and none is drawn over the margin.
            EXPECT_GT(shot.CountDark(CRect(inside.left, inside.top + 16, inside.right, inside.bottom)), 20);
            EXPECT_EQ(shot.CountDark(CRect(1, 1, bounds.right - 1, inside.top)), 0);
            window.PostMessage(closing, closing == WM_KEYDOWN ? 'A' : 0, MAKELPARAM(10, 10));
        });
        EXPECT_EQ(note.DoModal(), IDCANCEL);
    }
}
