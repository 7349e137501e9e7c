#include "model/InputBudget.h"
#include "framework/core/Handle.h"
#include "support/HostedEditor.h"

// A message or page that would pass the input budget is refused before anything of it is built or saved: the host's
// call fails with a text that names the bound, the document stays as it was, and the next call works.
using InputBudgetTest = CEditorTest;

namespace
{
constexpr std::wstring_view kMessageHeader = L"From: a@example.test\r\nTo: b@example.test\r\nSubject: budget\r\n"
                                             L"MIME-Version: 1.0\r\n";

CString SmallMessage()
{
    return CString(kMessageHeader) + L"Content-Type: text/html; charset=utf-8\r\n\r\n<p>small</p>\r\n";
}

// A message of a page and one-byte attachments.
CString MessageWithAttachments(size_t count)
{
    std::wstring message(kMessageHeader);
    message += L"Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
               L"Content-Type: text/html; charset=utf-8\r\n\r\n<p>page</p>\r\n";
    for (size_t index = 0; index < count; ++index)
        message += L"--B\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"f" +
                   std::to_wstring(index) + L".bin\"\r\n\r\nx\r\n";
    return CString(message + L"--B--\r\n");
}

// A message whose page has this many characters.
CString MessageWithPage(size_t characters)
{
    std::wstring message(kMessageHeader);
    message += L"Content-Type: text/html; charset=utf-8\r\n\r\n";
    message.append(characters, L'x');
    return CString(message + L"\r\n");
}

struct RefusedCall
{
    const wchar_t* name;
    CString argument;
    std::wstring said; // a piece of the error's text
};

// The call is refused with a text that names the bound, and leaves the document and its attachments as they were.
void ExpectRefused(CHostedEditor& editor, const RefusedCall& call)
{
    SCOPED_TRACE(ToUtf8(call.said));
    editor.Call(L"NewDocument");
    editor.PutHtml(L"<p>kept</p>");
    CString description;
    EXPECT_TRUE(FAILED(editor.TryInvoke(call.name, DISPATCH_METHOD, {call.argument}, nullptr, &description)));
    EXPECT_NE(description.Find(call.said), -1) << ToUtf8(description);
    EXPECT_EQ(editor.GetText(), L"kept\r\n");
    EXPECT_EQ(editor.Call<int>(L"GetAttachFilesCount"), 0);
    EXPECT_TRUE(editor.Call<bool>(L"PutMimeValue", SmallMessage()));
    EXPECT_EQ(editor.GetText(), L"small\r\n");
}
} // namespace

TEST_F(InputBudgetTest, MessagesOfTooManyPartsOrTooLargeAPageAreRefusedBeforeTheyAreSaved)
{
    const std::wstring parts = std::to_wstring(InputBudget::kMaxMessageParts) + L" parts";
    const std::wstring megabytes = std::to_wstring(InputBudget::kMaxPageChars >> 20) + L" MB";
    const RefusedCall kCalls[] = {
        {L"PutMimeValue", MessageWithAttachments(InputBudget::kMaxMessageParts), parts},
        {L"MimeToHtml", MessageWithAttachments(InputBudget::kMaxMessageParts), parts},
        {L"PutMimeValue", MessageWithPage(InputBudget::kMaxPageChars + 1), megabytes},
    };
    for (const RefusedCall& call : kCalls)
        ExpectRefused(editor, call);
}

TEST_F(InputBudgetTest, PagesOfTooManyParagraphsOrTagsAreRefusedBeforeTheyAreImported)
{
    std::wstring paragraphs;
    for (size_t count = 0; count <= InputBudget::kMaxParagraphs; ++count)
        paragraphs += L"<p>";
    std::wstring tags;
    for (size_t count = 0; count <= InputBudget::kMaxPageElements; ++count)
        tags += L"<b>";
    const RefusedCall kCalls[] = {
        {L"PutHtmlSrc", CString(paragraphs), std::to_wstring(InputBudget::kMaxParagraphs) + L" paragraphs"},
        {L"PutHtmlSrc", CString(tags), std::to_wstring(InputBudget::kMaxPageElements) + L" elements"},
    };
    for (const RefusedCall& call : kCalls)
        ExpectRefused(editor, call);
}

// A message file is refused by its size before it is read; the user is told why, unless message boxes are off.
TEST_F(InputBudgetTest, AMessageFileTooLargeIsRefusedBeforeItIsRead)
{
    const CString path = folder.PathOf(L"large.eml");
    {
        // Sparse: it takes no room on the disk.
        const CKernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER size{};
        size.QuadPart = static_cast<LONGLONG>(InputBudget::kMaxMessageChars) + 1;
        ASSERT_TRUE(SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file.Get()));
    }
    dialogs.Answer(IDOK);
    EXPECT_FALSE(editor.Call<bool>(L"OpenFileDirect", path));
    ASSERT_FALSE(dialogs.GetSeen().empty());
    const std::wstring said = std::to_wstring(InputBudget::kMaxMessageChars >> 20) + L" MB";
    EXPECT_NE(dialogs.GetSeen().back().text.Find(said), -1) << ToUtf8(dialogs.GetSeen().back().text);
    EXPECT_EQ(editor.GetText(), L"\r\n");

    editor.Set(L"EnableMsgBox", false);
    EXPECT_FALSE(editor.Call<bool>(L"OpenFileDirect", path));
    EXPECT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_TRUE(editor.Call<bool>(L"PutMimeValue", SmallMessage()));
    EXPECT_EQ(editor.GetText(), L"small\r\n");
}
