#include "control/TavoXCtrl.h"
#include "net/Peer.h"
#include "support/HostedEditor.h"

// SendMail talks to the server on the host's thread and pumps messages while it waits, so a page may call again.
using MailMemberTest = CEditorTest;

namespace
{
bool SendTo(CHostedEditor& editor, uint16_t port, const CString& message)
{
    // Without a login: the server speaks no TLS.
    return editor.Call<bool>(L"SendMail", CString(L"127.0.0.1"), static_cast<short>(port), CString(), CString(),
                             CString(L"a@example.test"), CString(L"b@example.test"), CString(), CString(),
                             CString(L"subject"), message);
}
} // namespace

TEST_F(MailMemberTest, SendMailTellsWhetherTheServerTookTheMessageAndRefusesASecondCallMeanwhile)
{
    editor.PutHtml(L"<p>mail body</p>");
    const CString message = editor.Call<CString>(L"GetMimeValue");
    CPeer server("smtp_peer.py", {"login"});
    ASSERT_NE(server.GetPort(), 0);

    std::optional<bool> nested;
    dialogs.Expect([&](CWindow box) {
        nested = SendTo(editor, server.GetPort(), message);
        CDialogWatcher::PressButton(box, IDOK);
    });
    EXPECT_TRUE(SendTo(editor, server.GetPort(), message));
    ASSERT_TRUE(nested.has_value());
    EXPECT_FALSE(*nested);
    const std::vector<std::string> seen = server.ReadUntil("C QUIT");
    EXPECT_EQ(std::ranges::count_if(seen, [](const std::string& line) { return line.starts_with("MAIL "); }), 1);

    // Once the first has ended, the next call works again; nobody listens on port 1.
    dialogs.Expect([](CWindow box) { CDialogWatcher::PressButton(box, IDOK); });
    EXPECT_FALSE(SendTo(editor, 1, message));
}

TEST_F(MailMemberTest, SendingTakesNoDeviceContextForGood)
{
    editor.Set(L"EnableMsgBox", false);
    const CString message = editor.Call<CString>(L"GetMimeValue");
    // The first call may fill the system's caches.
    EXPECT_FALSE(SendTo(editor, 1, message));
    const int before = CountGdiObjects();
    for (int round = 0; round < 20; ++round)
        EXPECT_FALSE(SendTo(editor, 1, message));
    EXPECT_LE(CountGdiObjects(), before);
}
