#include "model/InputBudget.h"
#include "framework/core/File.h"
#include "framework/core/Handle.h"
#include "net/mime/Base64.h"
#include "support/HostedEditor.h"

#include <psapi.h>

#include <atomic>
#include <thread>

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

namespace
{
// The most memory that the process commits while it lives, sampled from a thread of its own.
class CCommitSampler
{
public:
    CCommitSampler() : m_most(Committed()), m_thread([this] { Sample(); }) {}
    ~CCommitSampler() { Stop(); }
    CCommitSampler(const CCommitSampler&) = delete;
    CCommitSampler& operator=(const CCommitSampler&) = delete;

    // The most, once sampling has ended.
    size_t Stop()
    {
        if (m_thread.joinable())
        {
            m_stop = true;
            m_thread.join();
        }
        return m_most;
    }
    static size_t Committed()
    {
        PROCESS_MEMORY_COUNTERS counters{sizeof counters};
        K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        return counters.PagefileUsage;
    }

private:
    void Sample()
    {
        while (!m_stop)
        {
            m_most = std::max(m_most.load(), Committed());
            Sleep(1);
        }
    }

    std::atomic<size_t> m_most;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// Bytes that no compressor or decoder would make up, the same for a seed.
ByteVector NoiseBytes(size_t count, uint32_t seed)
{
    ByteVector bytes(count);
    for (uint8_t& byte : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}
} // namespace

// A message within the budget is held about once, as its text: the file is read in pieces, bare line feeds given
// their CR as it is read, the parts are read where they stand and an attachment is decoded into its file piece by
// piece.
TEST_F(InputBudgetTest, AMessageWithinTheBudgetCostsAboutTwiceItsSize)
{
    constexpr size_t kAttachmentBytes = 24u << 20;
    constexpr uint32_t kSeed = 7;
    const CString path = folder.PathOf(L"large.eml");
    uint64_t fileBytes = 0;
    {
        // Lines end in a bare LF, as in a mailbox file.
        std::string message = "From: a@example.test\nTo: b@example.test\nSubject: large\nMIME-Version: 1.0\n"
                              "Content-Type: multipart/mixed; boundary=\"B\"\n\n--B\nContent-Type: text/html\n\n"
                              "<p>large</p>\n--B\nContent-Type: application/octet-stream\n"
                              "Content-Transfer-Encoding: base64\n"
                              "Content-Disposition: attachment; filename=\"noise.bin\"\n\n";
        CString encoded = Base64Encode(NoiseBytes(kAttachmentBytes, kSeed));
        encoded.Replace(L"\r\n", L"\n");
        message += ToUtf8(encoded);
        message += "\n--B--\n";
        ASSERT_TRUE(WriteFileBytes(path, AsBytes(message)));
        fileBytes = message.size();
    }

    CCommitSampler sampler;
    const size_t before = CCommitSampler::Committed();
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    const size_t most = sampler.Stop();
    EXPECT_EQ(editor.GetText(), L"large\r\n");
    ASSERT_EQ(editor.Call<int>(L"GetAttachFilesCount"), 1);
    const std::optional<ByteVector> saved = ReadFileBytes(editor.Call<CString>(L"GetAttachFile", 0));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(*saved == NoiseBytes(kAttachmentBytes, kSeed));
    // Its text takes two bytes for each of the file's; what else the open holds is small beside it.
    const double cost = static_cast<double>(most - std::min(before, most)) / static_cast<double>(fileBytes);
    EXPECT_LT(cost, 2.5) << "committed " << (most - std::min(before, most)) << " for " << fileBytes << " bytes";
}
