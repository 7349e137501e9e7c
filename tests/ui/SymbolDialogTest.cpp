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
