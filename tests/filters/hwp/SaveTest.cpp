#include "document/TavoWordDoc.h"
#include "filters/hwp/HwpContent.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "model/format/CharFormat.h"
#include "model/frame/FrameList.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "support/HostedEditor.h"
#include "tables/Table.h"

namespace
{
constexpr wchar_t kMixedPage[] =
    L"<p align=center>한글 <b>굵은</b> 漢字 and <i>English</i> <font color=#ff0000>red</font></p>"
    L"<table border=1><tr><td colspan=2>위 칸</td></tr><tr><td>왼쪽</td><td>right</td></tr></table>"
    L"<p>둘째 문단 second paragraph</p>";

struct CellSummary
{
    CString text;
    CRect rect;
};

// The text of every cell of the document's tables, with its place in its table.
std::vector<CellSummary> SummariseCells(CTavoWordDoc& document)
{
    std::vector<CellSummary> cells;
    for (const CFrame& frame : document.GetFloatingFrames())
        if (const CTable* table = frame.IsTable() ? frame.GetTable() : nullptr)
            for (const CTableCell& cell : table->Cells())
            {
                CString text;
                for (const CLine& line : cell.GetLines())
                    for (const CCharCell& unit : line.GetCells())
                        if (unit.IsText(document.GetCharFormats()) && unit.code != kParagraphEndCode)
                            text += unit.code;
                cells.push_back({text, cell.GetRectInTable()});
            }
    return cells;
}

// The attributes of the first character of each word that matters here.
std::vector<std::pair<wchar_t, CharAttrs>> SummariseFormats(CTavoWordDoc& document)
{
    std::vector<std::pair<wchar_t, CharAttrs>> found;
    for (CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        for (const CCharCell& cell : line->GetCells())
            if (cell.code == L'굵' || cell.code == L'E' || cell.code == L'r' || cell.code == L'漢')
            {
                const CCharFormat& format = document.GetCharFormats().GetAt(cell.formatIndex);
                found.emplace_back(cell.code, format.attributes & (CharAttr::Bold | CharAttr::Italic));
            }
    return found;
}

// Runs the office suite of the host system, which reads HWP files with a reader of its own, and gives the text.
std::optional<std::string> ConvertWithOfficeSuite(const CTempFolder& folder, const CString& document)
{
    using ToHostName = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<ToHostName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    const auto hostPath = [&](const CString& path) {
        char* name = convert ? convert(path.c_str()) : nullptr;
        const std::string result = name ? name : "";
        if (name)
            HeapFree(GetProcessHeap(), 0, name);
        return result;
    };
    const std::string command = "/usr/bin/soffice -env:UserInstallation=file://" + hostPath(folder.PathOf(L"profile")) +
                                " --headless --convert-to \"txt:Text (encoded):UTF8\" --outdir \"" +
                                hostPath(folder.GetPath()) + "\" \"" + hostPath(document) + "\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    CString wide = FromUtf8(command);
    if (!CreateProcessW(nullptr, wide.GetBuffer(wide.GetLength()), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process))
        return std::nullopt;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    const CString output = folder.PathOf(L"mixed.txt");
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 120000; Sleep(200))
        if (const std::optional<ByteVector> bytes = ReadFileBytes(output); bytes && !bytes->empty())
        {
            Sleep(500); // let it finish writing
            return std::string(AsChars(*ReadFileBytes(output)));
        }
    return std::nullopt;
}
} // namespace

using HwpSaveTest = CEditorTest;

TEST_F(HwpSaveTest, ComesBackWithItsTextFormatsAndCells)
{
    editor.PutHtml(kMixedPage);
    const CString text = editor.GetText();
    const auto formats = SummariseFormats(editor.GetDocument());
    const std::vector<CellSummary> cells = SummariseCells(editor.GetDocument());
    ASSERT_EQ(cells.size(), 3u);

    const CString path = folder.PathOf(L"mixed.hwp");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", path, CString(L"HWP")));
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", path));
    EXPECT_EQ(editor.GetText(), text);
    EXPECT_EQ(SummariseFormats(editor.GetDocument()), formats);
    const std::vector<CellSummary> reopened = SummariseCells(editor.GetDocument());
    ASSERT_EQ(reopened.size(), cells.size());
    for (size_t index = 0; index < cells.size(); ++index)
    {
        EXPECT_EQ(reopened[index].text, cells[index].text);
        EXPECT_EQ(reopened[index].rect.left, cells[index].rect.left);
        EXPECT_EQ(reopened[index].rect.Width(), cells[index].rect.Width());
    }

    const std::optional<std::string> peer = ConvertWithOfficeSuite(folder, path);
    ASSERT_TRUE(peer.has_value());
    EXPECT_NE(peer->find(ToUtf8(L"한글 굵은")), std::string::npos) << *peer;
    EXPECT_NE(peer->find("English red"), std::string::npos) << *peer;
    EXPECT_NE(peer->find(ToUtf8(L"둘째 문단 second paragraph")), std::string::npos) << *peer;
}

TEST_F(HwpSaveTest, AFailedSaveLeavesTheOldFile)
{
    const CString path = folder.Write(L"old.hwp", "old content");
    editor.PutHtml(L"<p>new</p>");
    {
        // Another program holds the file, so it cannot be replaced.
        const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        dialogs.Answer(IDOK); // the message that the document could not be saved
        EXPECT_FALSE(editor.Call<bool>(L"SaveFileDirect", path, CString(L"HWP")));
        CloseHandle(held);
    }
    EXPECT_EQ(folder.Read(L"old.hwp"), "old content");
    EXPECT_EQ(folder.List(), std::vector<CString>{L"old.hwp"});
}

TEST_F(HwpSaveTest, RefusedFilesLeaveTheEditorUsable)
{
    HwpContent content;
    HwpParagraph paragraph;
    for (const wchar_t code : std::wstring_view(L"비밀"))
        paragraph.Append(code, content.AddCharShape({}));
    content.body.push_back(paragraph);
    ByteVector protectedFile = WriteHwp3File(content);
    protectedFile.at(30 + 96) = 1; // the password field of the settings
    const ByteVector whole = WriteHwp3File(content);
    const ByteSpan cut = ByteSpan(whole).first(whole.size() / 2 + 300);

    editor.Set(L"EnableMsgBox", false);
    for (const CString& path : {folder.Write(L"protected.hwp", protectedFile), folder.Write(L"cut.hwp", cut),
                                folder.Write(L"text.hwp", "plain text in a file named as a document"),
                                folder.Write(L"old.gul", "GUL document")})
    {
        // A refused file leaves the document as it was, and the editor takes more.
        const CString before = editor.GetText();
        EXPECT_FALSE(editor.Call<bool>(L"OpenFileDirect", path)) << ToUtf8(path);
        EXPECT_EQ(editor.GetText(), before) << ToUtf8(path);
        editor.PutHtml(L"<p>still here</p>");
        EXPECT_TRUE(editor.GetText().EndsWith(L"still here\r\n")) << ToUtf8(path);
    }
}
