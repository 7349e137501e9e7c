#include "resources/ids/DialogIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgSymbol.h"

using SymbolDialogTest = CEditorTest;

namespace
{
void ClickAt(CWindow dialog, CPoint point)
{
    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    dialog.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}
} // namespace

TEST_F(SymbolDialogTest, APickedSymbolIsReturnedAndRememberedButBlankCellsAreNoHits)
{
    CDlgSymbol::GetRecentCodes().clear();
    CDlgSymbol dialog(editor.GetDocument(), editor.GetViewWindow(), CDlgSymbol::Mode::Pick);
    dialogs.Expect([&](CWindow window) {
        ClickAt(window, {301, 145}); // one of the two cells after the 94 symbols
        EXPECT_TRUE(window.IsWindowVisible());
        ClickAt(window, {21, 45});
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPickedCode(), 0xA1A1);
    EXPECT_EQ(CDlgSymbol::GetRecentCodes(), std::vector<std::uint16_t>{0xA1A1});
    EXPECT_EQ(CDlgSymbol::GetGlyph(0xA1A1), CString(L"\x3000"));
    EXPECT_EQ(CDlgSymbol::GetGlyph(0xA8FF), CString(L" "));
}

// The keys reach the dialog through its focused category list, as a person's keys do.
// A key takes its symbol as a click does: it goes to the front of the recent row.
TEST_F(SymbolDialogTest, TheArrowsMoveBetweenSymbolsAndReturnTakesTheCurrentOne)
{
    CDlgSymbol::GetRecentCodes().assign({0xA1A5});
    CDlgSymbol dialog(editor.GetDocument(), editor.GetViewWindow(), CDlgSymbol::Mode::Pick);
    dialogs.Expect([&](CWindow window) {
        const CWindow categories = window.GetDlgItem(IDC_SYMBOL_CATEGORY);
        for (const UINT key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_LEFT, VK_RETURN})
            categories.PostMessage(WM_KEYDOWN, key, 1);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPickedCode(), 0xA1A1 + 2 + 16);
    EXPECT_EQ(CDlgSymbol::GetRecentCodes(), (std::vector<std::uint16_t>{0xA1A1 + 2 + 16, 0xA1A5}));
}

// The Greek row has blank codes between its sets of letters: the arrows pass over them, and Space types the symbol
// the key stands on, never a blank.
TEST_F(SymbolDialogTest, TheArrowsPassOverTheBlankCellsBetweenSetsOfLetters)
{
    CDlgSymbol::GetRecentCodes().clear();
    CDlgSymbol dialog(editor.GetDocument(), editor.GetViewWindow(), CDlgSymbol::Mode::Pick);
    dialogs.Expect([&](CWindow window) {
        const CWindow categories = window.GetDlgItem(IDC_SYMBOL_CATEGORY);
        categories.SendMessage(CB_SETCURSEL, 4);
        window.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SYMBOL_CATEGORY, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(categories.GetSafeHwnd()));
        // From the tenth small numeral on to the first capital one, over the five blank codes after it.
        for (int step = 0; step < 10; ++step)
            categories.PostMessage(WM_KEYDOWN, VK_RIGHT, 1);
        categories.PostMessage(WM_KEYDOWN, VK_SPACE, 1);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(CDlgSymbol::GetGlyph(0xA5AB), CString(L" "));
    EXPECT_EQ(dialog.GetPickedCode(), 0xA5B0);
    EXPECT_EQ(CDlgSymbol::GetGlyph(0xA5B0), CString(L"\x2160"));
    EXPECT_EQ(CDlgSymbol::GetRecentCodes(), std::vector<std::uint16_t>{0xA5B0});
}

TEST(SymbolDialogKeys, AKeyGoesToTheNextCellThatHoldsASymbol)
{
    using Step = CDlgSymbol::Step;
    const auto full = [](int count) { return std::vector<bool>(count, true); };
    // Two rows and a bit: cells 4 to 6 are blank, and so are 20 to 22 and 36 below them; 0 is blank too.
    std::vector<bool> gaps = full(40);
    for (const int blank : {0, 4, 5, 6, 20, 21, 22, 36})
        gaps[blank] = false;
    struct Case
    {
        int cell;
        Step step;
        std::vector<bool> filled;
        int expected;
    };
    const Case cases[] = {
        {0, Step::Left, full(94), 0},   {0, Step::Up, full(94), 0},     {5, Step::Right, full(94), 6},
        {5, Step::Down, full(94), 21},  {21, Step::Up, full(94), 5},    {93, Step::Right, full(94), 93},
        {80, Step::Down, full(94), 80}, {77, Step::Down, full(94), 93}, {15, Step::Right, full(94), 16},
        {16, Step::Left, full(94), 15}, {3, Step::Last, full(78), 77},  {60, Step::First, full(94), 0},
        {70, Step::Down, full(78), 70}, {3, Step::Right, gaps, 7},      {7, Step::Left, gaps, 3},
        {1, Step::Left, gaps, 1},       {39, Step::Up, gaps, 23},       {37, Step::Up, gaps, 37},
        {38, Step::Up, gaps, 38},       {3, Step::First, gaps, 1},      {2, Step::Last, gaps, 39},
        {4, Step::Down, gaps, 4},       {23, Step::Left, gaps, 19},     {19, Step::Right, gaps, 23},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CDlgSymbol::StepCell(test.cell, test.step, test.filled), test.expected)
            << test.cell << " " << static_cast<int>(test.step) << " of " << test.filled.size();
}
