#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/pages/PageSetupValues.h"
#include "resources/ids/DialogIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgPaper.h"

using PaperDialogTest = CEditorTest;

namespace
{
void Choose(CWindow dialog, int comboId, int index)
{
    const CWindow combo = dialog.GetDlgItem(comboId);
    combo.SendMessage(CB_SETCURSEL, index);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
}

void Click(CWindow dialog, int id)
{
    dialog.GetDlgItem(id).SendMessage(BM_CLICK);
}
} // namespace

TEST_F(PaperDialogTest, LandscapeA3IsFourHundredTwentyAcross)
{
    CDlgPaper dialog(editor.GetDocument(), editor.GetViewWindow());
    dialogs.Expect([&](CWindow window) {
        EXPECT_EQ(window.GetDlgItemText(IDC_PAPER_WIDTH).Left(3), L"210");
        Choose(window, IDC_PAPER_KIND, static_cast<int>(PaperKind::A3));
        Click(window, IDC_PAPER_LANDSCAPE);
        EXPECT_EQ(window.GetDlgItemText(IDC_PAPER_WIDTH).Left(3), L"420");
        EXPECT_EQ(window.GetDlgItemText(IDC_PAPER_HEIGHT).Left(3), L"297");
        CDialogWatcher::PressButton(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetValues().setup.GetSize(), CSize(23811, 16838));
    EXPECT_EQ(dialog.GetValues().setup.orientation, PaperOrientation::Landscape);
    EXPECT_EQ(dialog.GetScope(), PageSetupScope::AllPages);
}

TEST_F(PaperDialogTest, MarginsWiderThanThePaperKeepTheDialogOpen)
{
    CDlgPaper dialog(editor.GetDocument(), editor.GetViewWindow());
    dialogs.Expect([&](CWindow window) {
        window.SetDlgItemText(IDC_PAPER_LEFT, L"150");
        window.SetDlgItemText(IDC_PAPER_RIGHT, L"150");
        CDialogWatcher::PressButton(window, IDOK);
    });
    // The warning names the problem; the dialog stays for the margins to be mended.
    dialogs.Expect([&](CWindow message) {
        const CWindow paper(::GetWindow(message, GW_OWNER));
        EXPECT_TRUE(paper.IsWindowVisible());
        paper.SetDlgItemText(IDC_PAPER_LEFT, L"20");
        paper.SetDlgItemText(IDC_PAPER_RIGHT, L"20");
        CDialogWatcher::PressButton(message, IDOK);
        CDialogWatcher::PressButton(paper, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetValues().otherColumns.leftMargin, 1134); // 20 mm
}

TEST_F(PaperDialogTest, TheHostsPaperLayoutTakesOnlyKnownKinds)
{
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    const CSize before = engine.GetPageSetup().setup.GetSize();
    for (const short kind : {11, 12, -1})
    {
        editor.Call(L"SetPaperLayout", kind, true, short{0}, 20, 20, 20, 20, 0, true);
        EXPECT_EQ(engine.GetPageSetup().setup.GetSize(), before) << kind;
    }
    editor.Call(L"SetPaperLayout", static_cast<short>(PaperKind::A3), false, short{0}, 20, 20, 20, 20, 0, true);
    EXPECT_EQ(engine.GetPageSetup().setup.GetSize(), CSize(23811, 16838));
}

namespace
{
// Two columns 6 mm apart on every page.
void MakeTwoColumns(CCmdEngine& engine)
{
    PageSetupValues values = engine.GetPageSetup();
    for (CColumnSet* set : {&values.matchingColumns, &values.otherColumns})
    {
        set->SetColumns(values.setup.GetSize(), std::nullopt, 2, 340);
        set->NumberColumns();
    }
    engine.ApplyPageSetup(values, PageSetupScope::AllPages);
}

int GetColumnsExtent(const CColumnSet& set)
{
    return set.columnWidths[0][0] + set.columnGaps[0][0] + set.columnWidths[0][1];
}
} // namespace

TEST_F(PaperDialogTest, ColumnsKeepTheirGapWhenThePaperChanges)
{
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    MakeTwoColumns(engine);
    CDlgPaper dialog(editor.GetDocument(), editor.GetViewWindow());
    dialogs.Expect([&](CWindow window) {
        window.SetDlgItemText(IDC_PAPER_LEFT, L"20");
        CDialogWatcher::PressButton(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const CColumnSet& columns = dialog.GetValues().otherColumns;
    ASSERT_EQ(columns.GetColumnCount(0), 2);
    EXPECT_EQ(columns.columnGaps[0][0], 340);
    EXPECT_EQ(columns.leftMargin, 1134);
}

TEST_F(PaperDialogTest, TheHostsPaperLayoutFitsTheColumnsAndRefusesMarginsWiderThanThePaper)
{
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    MakeTwoColumns(engine);
    // A5 landscape, 20 mm margins and a 10 mm gutter at the left: 130 mm of text across.
    editor.Call(L"SetPaperLayout", static_cast<short>(PaperKind::A5), false, short{0}, 20, 20, 20, 20, 10, true);
    const PageSetupValues after = engine.GetPageSetup();
    EXPECT_EQ(after.setup.GetSize(), CSize(11906, 8391));
    const CColumnSet& columns = after.otherColumns;
    EXPECT_EQ(columns.leftMargin, 1701);
    EXPECT_EQ(columns.columnGaps[0][0], 340);
    EXPECT_EQ(GetColumnsExtent(columns), 11906 - 1701 - 1134);

    // 110 + 110 mm of margins on paper 210 mm wide, and a gutter that does the same: nothing changes, also for
    // margins whose twips no 16-bit value holds.
    for (const auto& [left, right, gutter] : {std::tuple{110, 110, 0}, {20, 20, 200}, {600, 0, 0}})
    {
        editor.Call(L"SetPaperLayout", static_cast<short>(PaperKind::A4), true, short{1}, 20, 20, left, right, gutter,
                    true);
        EXPECT_EQ(engine.GetPageSetup().setup.GetSize(), CSize(11906, 8391)) << left << " " << gutter;
        EXPECT_EQ(engine.GetPageSetup().otherColumns.leftMargin, 1701) << left << " " << gutter;
    }
}

TEST_F(PaperDialogTest, TheHostsPaperTypeStandsAsTheTableGivesItInPortrait)
{
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    MakeTwoColumns(engine);
    editor.Call(L"SetPaperType", static_cast<short>(PaperKind::Print132));
    const PageSetupValues after = engine.GetPageSetup();
    EXPECT_EQ(after.setup.GetSize(), CSize(20183, 15817));
    EXPECT_EQ(after.otherColumns.columnGaps[0][0], 340);
    EXPECT_EQ(GetColumnsExtent(after.otherColumns), 20183 - 1701 - 1701);
}

TEST_F(PaperDialogTest, TheHostsPaperTypeKeepsThePageWhenTheMarginsWouldNotFit)
{
    // 60 mm at either side: A6 is 105 mm wide.
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    PageSetupValues values = engine.GetPageSetup();
    for (CColumnSet* set : {&values.matchingColumns, &values.otherColumns})
    {
        set->leftMargin = set->rightMargin = 3402;
        set->Distribute(values.setup.GetSize());
    }
    engine.ApplyPageSetup(values, PageSetupScope::AllPages);
    editor.Call(L"SetPaperType", static_cast<short>(PaperKind::A6));
    EXPECT_EQ(engine.GetPageSetup().setup.GetSize(), CSize(11906, 16838));
    editor.Call(L"SetPaperType", static_cast<short>(PaperKind::A3));
    EXPECT_EQ(engine.GetPageSetup().setup.GetSize(), CSize(16838, 23811));
    EXPECT_EQ(engine.GetPageSetup().otherColumns.columnWidths[0][0], 16838 - 2 * 3402);
}

TEST_F(PaperDialogTest, TheHostsMarginsFitTheColumnsAndMarginsWiderThanThePaperChangeNothing)
{
    CCmdEngine& engine = editor.GetDocument().GetEngine();
    MakeTwoColumns(engine);
    editor.Call(L"SetPageMargin", short{20}, short{20}, short{20}, short{20});
    const CColumnSet& columns = engine.GetPageSetup().otherColumns;
    EXPECT_EQ(columns.leftMargin, 1134);
    EXPECT_EQ(columns.columnGaps[0][0], 340);
    EXPECT_EQ(GetColumnsExtent(columns), 11906 - 2 * 1134);

    // 600 mm is more than a 16-bit number of twips.
    for (const short left : {short{110}, short{600}})
    {
        editor.Call(L"SetPageMargin", short{20}, short{20}, left, short{110});
        EXPECT_EQ(engine.GetPageSetup().otherColumns.leftMargin, 1134) << left;
    }
}
