#include "document/TavoWordDoc.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/FrameworkIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgNoteSheet.h"

namespace
{
using NoteOptionsDialogTest = CEditorTest;

CWindow FindPage(CWindow sheet)
{
    for (CWindow child = sheet.GetWindow(GW_CHILD); child; child = child.GetWindow(GW_HWNDNEXT))
    {
        if (child.GetDlgItem(IDC_NOTE_FORMAT) && child.IsWindowVisible())
            return child;
    }
    return nullptr;
}

void Click(CWindow window, int id)
{
    window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(window.GetDlgItem(id))));
}
} // namespace

TEST_F(NoteOptionsDialogTest, AFormatThatIsNotOfferedIsKept)
{
    CNoteSettings& settings = editor.GetDocument().GetNoteSettings();
    settings.GetFootnotes().numberFormat = NumberingStyle::HangulSyllable; // only on Korean systems
    settings.GetFootnotes().bodyDistance = MulDiv(4, 14400, 254);
    dialogs.Expect([](CWindow sheet) {
        const CWindow page = FindPage(sheet);
        ASSERT_TRUE(page);
        const bool korean = GetACP() == 949;
        EXPECT_EQ(page.SendDlgItemMessage(IDC_NOTE_FORMAT, CB_GETCOUNT), korean ? kNumberingStyleCount : 5);
        EXPECT_EQ(page.GetDlgItemText(IDC_NOTE_BODY_DISTANCE), CString(L"4 mm"));
        // The length follows the line switches.
        page.CheckDlgButton(IDC_NOTE_USE_LINE, BST_CHECKED);
        page.CheckDlgButton(IDC_NOTE_FOLLOW_COLUMN, BST_CHECKED);
        Click(page, IDC_NOTE_FOLLOW_COLUMN);
        EXPECT_FALSE(page.GetDlgItem(IDC_NOTE_LENGTH).IsWindowEnabled());
        page.CheckDlgButton(IDC_NOTE_FOLLOW_COLUMN, BST_UNCHECKED);
        Click(page, IDC_NOTE_FOLLOW_COLUMN);
        EXPECT_TRUE(page.GetDlgItem(IDC_NOTE_LENGTH).IsWindowEnabled());
        page.CheckDlgButton(IDC_NOTE_USE_LINE, BST_UNCHECKED);
        Click(page, IDC_NOTE_USE_LINE);
        EXPECT_FALSE(page.GetDlgItem(IDC_NOTE_FOLLOW_COLUMN).IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(IDC_NOTE_LENGTH).IsWindowEnabled());
        page.SetDlgItemText(IDC_NOTE_FRONT, L"[");
        CDialogWatcher::PressButton(sheet, IDOK);
    });
    EditNoteOptions(editor.GetDocument(), nullptr);
    const CNoteOptions& footnotes = settings.GetFootnotes();
    EXPECT_EQ(footnotes.numberFormat, NumberingStyle::HangulSyllable);
    EXPECT_EQ(footnotes.frontCharacter, CString(L"["));
    EXPECT_FALSE(footnotes.useSeparator);
    EXPECT_EQ(footnotes.bodyDistance, MulDiv(4, 14400, 254));
}

TEST_F(NoteOptionsDialogTest, CancelChangesNothing)
{
    CNoteSettings& settings = editor.GetDocument().GetNoteSettings();
    const CString back = settings.GetFootnotes().backCharacter;
    dialogs.Expect([](CWindow sheet) {
        FindPage(sheet).SetDlgItemText(IDC_NOTE_BACK, L"]");
        CDialogWatcher::PressButton(sheet, IDCANCEL);
    });
    EditNoteOptions(editor.GetDocument(), nullptr);
    EXPECT_EQ(settings.GetFootnotes().backCharacter, back);
}

TEST_F(NoteOptionsDialogTest, ChangesAreSortedIntoLayoutAndNumbering)
{
    CNoteOptions before;
    const auto compare = [&](const std::function<void(CNoteOptions&)>& change) {
        CNoteOptions after = before;
        change(after);
        const NoteOptionChanges changes = CompareNoteOptions(before, after);
        return std::pair{changes.layout, changes.numbering};
    };
    using Result = std::pair<bool, bool>;
    EXPECT_EQ(compare([](CNoteOptions&) {}), Result(false, false));
    EXPECT_EQ(compare([](CNoteOptions& o) { o.frontCharacter = L"*"; }), Result(false, true));
    EXPECT_EQ(compare([](CNoteOptions& o) { o.startNumber = 3; }), Result(false, true));
    EXPECT_EQ(compare([](CNoteOptions& o) { o.bodyDistance = 567; }), Result(true, false));
    EXPECT_EQ(compare([](CNoteOptions& o) { o.useSeparator = !o.useSeparator; }), Result(true, false));
    // A length alone only repaints.
    EXPECT_EQ(compare([](CNoteOptions& o) { o.separatorLength += 567; }), Result(false, false));
}
