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
TEST_F(SymbolDialogTest, TheArrowsMoveBetweenSymbolsAndReturnTakesTheCurrentOne)
{
    CDlgSymbol dialog(editor.GetDocument(), editor.GetViewWindow(), CDlgSymbol::Mode::Pick);
    dialogs.Expect([&](CWindow window) {
        const CWindow categories = window.GetDlgItem(IDC_SYMBOL_CATEGORY);
        for (const UINT key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_LEFT, VK_RETURN})
            categories.PostMessage(WM_KEYDOWN, key, 1);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPickedCode(), 0xA1A1 + 2 + 16);
}

TEST(SymbolDialogKeys, AKeyStaysInsideTheCellsThatHoldASymbol)
{
    using Step = CDlgSymbol::Step;
    struct Case
    {
        int cell;
        Step step;
        int count;
        int expected;
    };
    const Case cases[] = {
        {0, Step::Left, 94, 0},    {0, Step::Up, 94, 0},      {5, Step::Right, 94, 6},  {5, Step::Down, 94, 21},
        {21, Step::Up, 94, 5},     {93, Step::Right, 94, 93}, {80, Step::Down, 94, 80}, {77, Step::Down, 94, 93},
        {15, Step::Right, 94, 16}, {16, Step::Left, 94, 15},  {3, Step::Last, 78, 77},  {60, Step::First, 94, 0},
        {70, Step::Down, 78, 70},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CDlgSymbol::StepCell(test.cell, test.step, test.count), test.expected)
            << test.cell << " " << static_cast<int>(test.step) << " of " << test.count;
}
