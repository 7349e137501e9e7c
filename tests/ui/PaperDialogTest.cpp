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
