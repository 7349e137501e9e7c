#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/ModelIds.h"
#include "support/HostedEditor.h"
#include "support/Input.h"

using HyperlinkDialogTest = CEditorTest;

// The selection is offered whole as the new link's text, a long passage too: OK puts the link in its place, so a
// shortened text would lose the rest.
TEST_F(HyperlinkDialogTest, TheWholeSelectionIsOfferedAsLinkText)
{
    CString passage;
    for (int count = 0; count < 300; ++count)
        passage += L"0123456789";
    const std::pair<CString, CString> cases[] = {
        {L"link", L"link"},
        {passage, passage},
    };
    std::size_t seen = 0;
    for (const auto& [selected, offered] : cases)
    {
        editor.GetDocument().GetEngine().InsertText(selected);
        editor.Press('A', Modifier::Ctrl);
        CString shown;
        dialogs.Expect([&](CWindow dialog) {
            shown = dialog.GetDlgItemText(IDC_LINK_TEXT);
            CDialogWatcher::PressButton(dialog, IDCANCEL);
        });
        editor.GetViewWindow().SendMessage(WM_COMMAND, ID_INSERT_HYPERLINK);
        ASSERT_EQ(dialogs.GetSeen().size(), ++seen);
        EXPECT_EQ(shown.GetLength(), offered.GetLength());
        EXPECT_EQ(shown, offered);
        editor.Press(VK_DELETE);
    }
}
