#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/pages/PageSetupValues.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/DialogIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgColumn.h"

using ColumnDialogTest = CEditorTest;

TEST_F(ColumnDialogTest, TheLeftPresetJoinsTwoOfThreeColumnsAndTheCountIsKeptInRange)
{
    // A4 with 20 mm side margins: 170 mm of text.
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    PageSetupValues values = engine.GetPageSetup();
    for (CColumnSet* set : {&values.matchingColumns, &values.otherColumns})
        set->leftMargin = set->rightMargin = 1134;
    engine.ApplyPageSetup(values, PageSetupScope::AllPages);

    CDlgColumn dialog(editor.GetDocument(), editor.GetViewWindow());
    dialogs.Expect([&](CWindow window) {
        window.GetDlgItem(IDC_COLUMN_PRESET_FIRST + 3).SendMessage(BM_CLICK);
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_COUNT), L"2");
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_WIDTH_FIRST).Left(2), L"53");
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_GAP_FIRST).Left(1), L"6");
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_WIDTH_FIRST + 1).Left(3), L"111");
        window.SetDlgItemText(IDC_COLUMN_COUNT, L"20");
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_COUNT), L"14");
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_LABEL_FIRST), L"1:");
        CDialogWatcher::PressButton(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetValues().otherColumns.GetColumnCount(0), 14);
}

TEST_F(ColumnDialogTest, ANewCountShowsItsFirstColumns)
{
    CDlgColumn dialog(editor.GetDocument(), editor.GetViewWindow());
    dialogs.Expect([&](CWindow window) {
        const CWindow bar = window.GetDlgItem(IDC_COLUMN_SCROLL);
        const auto scroll = [&](int code) {
            window.SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
        };
        window.SetDlgItemText(IDC_COLUMN_COUNT, L"6");
        scroll(SB_BOTTOM);
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_LABEL_FIRST), L"4:");
        scroll(SB_LINEUP);
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_LABEL_FIRST), L"3:");
        window.SetDlgItemText(IDC_COLUMN_COUNT, L"5");
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_LABEL_FIRST), L"1:");
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_LABEL_FIRST + 2), L"3:");
        CDialogWatcher::PressButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ColumnDialogTest, TheChosenPresetIsCheckedWhenTheDialogOpensAgain)
{
    // "Right" gives two columns, but the dialog must show "Right" again, not "Two".
    const CWindow view = editor.GetViewWindow();
    dialogs.Expect([&](CWindow window) {
        window.GetDlgItem(IDC_COLUMN_PRESET_FIRST + 4).SendMessage(BM_CLICK);
        CDialogWatcher::PressButton(window, IDOK);
    });
    view.SendMessage(WM_COMMAND, ID_FORMAT_COLUMNS);
    ASSERT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_EQ(editor.GetDocument().GetEngine().GetPageSetup().otherColumns.GetColumnCount(0), 2);

    dialogs.Expect([&](CWindow window) {
        for (int preset = 0; preset < 5; ++preset)
            EXPECT_EQ(window.IsDlgButtonChecked(IDC_COLUMN_PRESET_FIRST + preset), preset == 4) << preset;
        CDialogWatcher::PressButton(window, IDCANCEL);
    });
    view.SendMessage(WM_COMMAND, ID_FORMAT_COLUMNS);
    EXPECT_EQ(dialogs.GetSeen().size(), 2u);

    // Columns that another count has replaced show the preset of their count.
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    PageSetupValues values = engine.GetPageSetup();
    values.otherColumns.SetColumns(values.setup.GetSize(), std::nullopt, 3, 340);
    engine.ApplyPageSetup(values, PageSetupScope::AllPages);
    dialogs.Expect([&](CWindow window) {
        for (int preset = 0; preset < 5; ++preset)
            EXPECT_EQ(window.IsDlgButtonChecked(IDC_COLUMN_PRESET_FIRST + preset), preset == 2) << preset;
        CDialogWatcher::PressButton(window, IDCANCEL);
    });
    view.SendMessage(WM_COMMAND, ID_FORMAT_COLUMNS);
    EXPECT_EQ(dialogs.GetSeen().size(), 3u);
}

// "Equal column width" means something only with more than one column, from the moment the dialog opens.
TEST_F(ColumnDialogTest, EqualWidthsCanBeChosenOnlyWithMoreThanOneColumn)
{
    const CWindow view = editor.GetViewWindow();
    const auto equalEnabled = [](CWindow window) { return window.GetDlgItem(IDC_COLUMN_EQUAL).IsWindowEnabled(); };
    dialogs.Expect([&](CWindow window) {
        EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_COUNT), L"1");
        EXPECT_FALSE(equalEnabled(window));
        window.SetDlgItemText(IDC_COLUMN_COUNT, L"3");
        EXPECT_TRUE(equalEnabled(window));
        window.SetDlgItemText(IDC_COLUMN_COUNT, L"1");
        EXPECT_FALSE(equalEnabled(window));
        window.SetDlgItemText(IDC_COLUMN_COUNT, L"2");
        CDialogWatcher::PressButton(window, IDOK);
    });
    view.SendMessage(WM_COMMAND, ID_FORMAT_COLUMNS);
    ASSERT_EQ(editor.GetDocument().GetEngine().GetPageSetup().otherColumns.GetColumnCount(0), 2);

    dialogs.Expect([&](CWindow window) {
        EXPECT_TRUE(equalEnabled(window));
        CDialogWatcher::PressButton(window, IDCANCEL);
    });
    view.SendMessage(WM_COMMAND, ID_FORMAT_COLUMNS);
    EXPECT_EQ(dialogs.GetSeen().size(), 2u);
}

TEST_F(ColumnDialogTest, OnlyOneToThreeColumnsCheckAPreset)
{
    const auto checkedPreset = [](CWindow window) {
        int checked = -1;
        for (int preset = 0; preset < 5; ++preset)
        {
            if (window.IsDlgButtonChecked(IDC_COLUMN_PRESET_FIRST + preset))
                checked = preset;
        }
        return checked;
    };
    // Four and five equal columns are neither "Left" nor "Right".
    CDlgColumn dialog(editor.GetDocument(), editor.GetViewWindow());
    dialogs.Expect([&](CWindow window) {
        for (const auto& [count, preset] : {std::pair{L"3", 2}, {L"4", -1}, {L"5", -1}, {L"2", 1}, {L"14", -1}})
        {
            window.SetDlgItemText(IDC_COLUMN_COUNT, count);
            EXPECT_EQ(checkedPreset(window), preset) << count;
        }
        window.SetDlgItemText(IDC_COLUMN_COUNT, L"4");
        CDialogWatcher::PressButton(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    engine.ApplyPageSetup(dialog.GetValues(), PageSetupScope::AllPages);

    CDlgColumn again(editor.GetDocument(), editor.GetViewWindow());
    dialogs.Expect([&](CWindow window) {
        EXPECT_EQ(checkedPreset(window), -1);
        CDialogWatcher::PressButton(window, IDCANCEL);
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
}

// The gutter lies inside a margin of the page. The columns fill the text area that is left, and OK, once or again,
// stores the margins as they were.
TEST_F(ColumnDialogTest, AGutterStaysInItsMarginAndNarrowsTheColumns)
{
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    const CWindow view = editor.GetViewWindow();
    // A4, 20 mm margins and a 10 mm gutter: 160 mm of text across beside a gutter, 170 mm under one.
    for (const auto& [binding, firstWidth] :
         {std::pair{Bookbinding::OnePage, L"77"}, {Bookbinding::FacingPages, L"77"}, {Bookbinding::Top, L"82"}})
    {
        editor.Call(L"SetPaperLayout", static_cast<short>(PaperKind::A4), true, static_cast<short>(binding), 20, 20, 20,
                    20, 10, true);
        const PageSetupValues before = engine.GetPageSetup();
        ASSERT_EQ(before.numbering.GetBookbinding(), binding);
        dialogs.Expect([&](CWindow window) {
            window.SetDlgItemText(IDC_COLUMN_COUNT, L"2");
            EXPECT_EQ(window.GetDlgItemText(IDC_COLUMN_WIDTH_FIRST).Left(2), firstWidth) << static_cast<int>(binding);
            CDialogWatcher::PressButton(window, IDOK);
        });
        view.SendMessage(WM_COMMAND, ID_FORMAT_COLUMNS);
        dialogs.Expect([&](CWindow window) { CDialogWatcher::PressButton(window, IDOK); });
        view.SendMessage(WM_COMMAND, ID_FORMAT_COLUMNS);

        const PageSetupValues after = engine.GetPageSetup();
        EXPECT_EQ(after.otherColumns.GetMargins(), before.otherColumns.GetMargins()) << static_cast<int>(binding);
        EXPECT_EQ(after.matchingColumns.GetMargins(), before.matchingColumns.GetMargins()) << static_cast<int>(binding);
        EXPECT_EQ(after.setup.gutter, before.setup.gutter) << static_cast<int>(binding);
        EXPECT_EQ(after.otherColumns.GetColumnCount(0), 2) << static_cast<int>(binding);
    }
    EXPECT_EQ(dialogs.GetSeen().size(), 6u);
}

// On facing pages the gutter lies in the left margin of one set and in the right margin of the other. A width or gap
// typed for the columns is given to both sets, but each keeps its own margins.
TEST_F(ColumnDialogTest, ATypedWidthOnFacingPagesKeepsTheMirroredMargins)
{
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    // Two pages, so that each set has a page.
    editor.Command(ID_INSERT_PAGE_BREAK);
    ASSERT_EQ(editor.GetDocument().GetBodyPages().GetCount(), 2);
    editor.Call(L"SetPaperLayout", static_cast<short>(PaperKind::A4), true,
                static_cast<short>(Bookbinding::FacingPages), 20, 20, 20, 20, 10, true);
    const PageSetupValues before = engine.GetPageSetup();
    ASSERT_NE(before.matchingColumns.leftMargin, before.otherColumns.leftMargin);
    for (const int edited : {IDC_COLUMN_WIDTH_FIRST, IDC_COLUMN_GAP_FIRST})
    {
        dialogs.Expect([&](CWindow window) {
            window.SetDlgItemText(IDC_COLUMN_COUNT, L"2");
            window.SetDlgItemText(edited, L"40");
            CDialogWatcher::PressButton(window, IDOK);
        });
        editor.GetViewWindow().SendMessage(WM_COMMAND, ID_FORMAT_COLUMNS);
        const PageSetupValues after = engine.GetPageSetup();
        EXPECT_EQ(after.matchingColumns.GetMargins(), before.matchingColumns.GetMargins()) << edited;
        EXPECT_EQ(after.otherColumns.GetMargins(), before.otherColumns.GetMargins()) << edited;
        const auto& typed =
            edited == IDC_COLUMN_GAP_FIRST ? after.otherColumns.columnGaps : after.otherColumns.columnWidths;
        EXPECT_NEAR(typed[0][0], 2268, 20) << edited;
        EXPECT_EQ(after.matchingColumns.columnWidths, after.otherColumns.columnWidths) << edited;
        EXPECT_EQ(after.matchingColumns.columnGaps, after.otherColumns.columnGaps) << edited;
    }
    EXPECT_EQ(dialogs.GetSeen().size(), 2u);
}

// "Left" and "Right" on facing pages give both pages the same unequal columns, each between its own margins.
TEST_F(ColumnDialogTest, AnUnequalPresetOnFacingPagesReachesBothPages)
{
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    editor.Command(ID_INSERT_PAGE_BREAK);
    editor.Call(L"SetPaperLayout", static_cast<short>(PaperKind::A4), true,
                static_cast<short>(Bookbinding::FacingPages), 20, 20, 20, 20, 10, true);
    const PageSetupValues before = engine.GetPageSetup();
    ASSERT_NE(before.matchingColumns.leftMargin, before.otherColumns.leftMargin);
    const auto twips = [](int millimetres) { return static_cast<int>(std::lround(millimetres * 1440 / 25.4)); };
    // 160 mm of text beside the gutter: thirds of 50, 49 and 49 mm with 6 mm gaps, of which two are joined.
    constexpr int kLeft = 3;
    constexpr int kRight = 4;
    for (const auto& [preset, first, second] : {std::tuple{kLeft, 50, 104}, {kRight, 105, 49}})
    {
        dialogs.Expect([&](CWindow window) {
            window.SetDlgItemText(IDC_COLUMN_COUNT, L"2");
            window.GetDlgItem(IDC_COLUMN_PRESET_FIRST + preset).SendMessage(BM_CLICK);
            CDialogWatcher::PressButton(window, IDOK);
        });
        editor.GetViewWindow().SendMessage(WM_COMMAND, ID_FORMAT_COLUMNS);
        const PageSetupValues after = engine.GetPageSetup();
        for (const CColumnSet* set : {&after.matchingColumns, &after.otherColumns})
        {
            ASSERT_EQ(set->GetColumnCount(0), 2) << preset;
            EXPECT_EQ(set->columnWidths[0][0], twips(first)) << preset;
            EXPECT_EQ(set->columnGaps[0][0], twips(6)) << preset;
            EXPECT_EQ(set->columnWidths[0][1], twips(second)) << preset;
            EXPECT_EQ(set->preset, preset);
        }
        EXPECT_EQ(after.matchingColumns.GetMargins(), before.matchingColumns.GetMargins()) << preset;
        EXPECT_EQ(after.otherColumns.GetMargins(), before.otherColumns.GetMargins()) << preset;
    }
    EXPECT_EQ(dialogs.GetSeen().size(), 2u);
}
