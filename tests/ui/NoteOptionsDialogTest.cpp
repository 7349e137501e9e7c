#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "layout/notes/Notes.h"
#include "model/text/Line.h"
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

namespace
{
void ChooseEndnotePosition(CDialogWatcher& dialogs, int radio)
{
    dialogs.Expect([radio](CWindow sheet) {
        const CWindow tabs = sheet.GetDlgItem(IDC_SHEET_TABS);
        tabs.SendMessage(TCM_SETCURSEL, 1);
        NMHDR change{tabs, static_cast<UINT_PTR>(IDC_SHEET_TABS), TCN_SELCHANGE};
        sheet.SendMessage(WM_NOTIFY, IDC_SHEET_TABS, reinterpret_cast<LPARAM>(&change));
        const CWindow page = FindPage(sheet);
        ASSERT_TRUE(page);
        page.CheckRadioButton(IDC_NOTE_POSITION_0, IDC_NOTE_POSITION_1, radio);
        CDialogWatcher::PressButton(sheet, IDOK);
    });
}

bool BreaksBeforeEndnotes(CTavoWordDoc& document)
{
    const CLine* first = FindNoteLine(document, NoteKind::Endnote, 1);
    const CLine* previous = first ? first->GetPrevInFlow() : nullptr;
    return previous && previous->GetLastCell()->GetFlags() == CellFlags(CellFlag::PageBreak);
}
} // namespace

TEST_F(NoteOptionsDialogTest, EndnotesAtANewPageGetOnePageBreak)
{
    CTavoWordDoc& document = editor.GetDocument();
    editor.Type(L"text");
    ASSERT_NE(document.GetEngine().InsertEndnote(), 0);
    editor.Type(L"note");
    ASSERT_GT(document.GetNoteSettings().GetEndnotes().noteCount, 0);
    ASSERT_FALSE(BreaksBeforeEndnotes(document));

    ChooseEndnotePosition(dialogs, IDC_NOTE_POSITION_1);
    EditNoteOptions(document, nullptr);
    EXPECT_EQ(document.GetNoteSettings().GetEndnotes().position, NotePosition::NewPage);
    EXPECT_TRUE(BreaksBeforeEndnotes(document));

    ChooseEndnotePosition(dialogs, IDC_NOTE_POSITION_0);
    EditNoteOptions(document, nullptr);
    EXPECT_FALSE(BreaksBeforeEndnotes(document));
}

// Distances that are not whole millimetres, as imported documents carry them, survive an OK on either page, and the
// page that was never shown counts as unchanged.
TEST_F(NoteOptionsDialogTest, OkAloneKeepsDistancesThatAreNotWholeMillimetres)
{
    CTavoWordDoc& document = editor.GetDocument();
    CNoteSettings& settings = document.GetNoteSettings();
    constexpr int kTwelvePoints = 240; // 4.23 mm
    for (CNoteOptions* options : {&settings.GetFootnotes(), &settings.GetEndnotes()})
    {
        options->bodyDistance = kTwelvePoints;
        options->lineDistance = kTwelvePoints;
    }
    editor.Type(L"text");
    ASSERT_NE(document.GetEngine().InsertEndnote(), 0);
    editor.Type(L"note");
    const CLine* first = FindNoteLine(document, NoteKind::Endnote, 1);
    ASSERT_TRUE(first);
    const int spaceBefore = document.GetParaFormats().GetAt(first->GetParaFormatIndex()).spaceBefore;
    document.SetModifiedFlag(false);

    dialogs.Expect([](CWindow sheet) { CDialogWatcher::PressButton(sheet, IDOK); });
    EditNoteOptions(document, nullptr);
    EXPECT_FALSE(document.IsModified());
    for (const CNoteOptions* options : {&settings.GetFootnotes(), &settings.GetEndnotes()})
    {
        EXPECT_EQ(options->bodyDistance, kTwelvePoints);
        EXPECT_EQ(options->lineDistance, kTwelvePoints);
    }
    first = FindNoteLine(document, NoteKind::Endnote, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(document.GetParaFormats().GetAt(first->GetParaFormatIndex()).spaceBefore, spaceBefore);
}
