#include "converter/WorkbookBuilder.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "support/DialogWatcher.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace
{
int CountIn(std::string_view html, std::string_view piece)
{
    int count = 0;
    for (size_t at = 0; (at = html.find(piece, at)) != std::string_view::npos; at += piece.size())
        ++count;
    return count;
}

CWorkbookBuilder MakePlainSheet(BiffVersion version)
{
    CWorkbookBuilder book(version);
    book.Record(BiffRecord::CodePage, 949).Xf(0).Xf(4).Sheet("One");
    return book.Text(0, 0, L"이름").Number(2, 2, 1234.5, 1).Record(BiffRecord::BoolErr, 2, 0, 0, "\7\1");
}
} // namespace

namespace
{
// The program's exit code, run in the folder with these arguments.
DWORD RunConverter(const CTempFolder& folder, std::wstring_view arguments)
{
    CString command = L"\"" + GetFolderOf(GetModulePath()) + L"Gridcast.exe\" " + CString(arguments);
    STARTUPINFOW start{sizeof start};
    PROCESS_INFORMATION started;
    if (!CreateProcessW(nullptr, command.GetBuffer(0), nullptr, nullptr, FALSE, 0, nullptr, folder.GetPath().c_str(),
                        &start, &started))
        return ~DWORD{0};
    const CKernelHandle process(started.hProcess), thread(started.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD exitCode = ~DWORD{0};
    GetExitCodeProcess(process.Get(), &exitCode);
    return exitCode;
}
} // namespace

TEST(Conversion, TheProgramWritesAPlainSheet)
{
    const CTempFolder folder;
    folder.Write(L"in put.xls", MakePlainSheet(BiffVersion::Biff8).GetFile());
    EXPECT_EQ(RunConverter(folder, L"\"in put.xls\" -g out.htm"), 0u);
    // A run that writes nothing says so in its exit code.
    EXPECT_NE(RunConverter(folder, L"missing.xls none.htm"), 0u);
    EXPECT_NE(RunConverter(folder, L"\"in put.xls\" -g"), 0u);
    EXPECT_EQ(folder.List().size(), 2u);

    const std::string html = folder.Read(L"out.htm");
    EXPECT_THAT(html, testing::StartsWith("\xEF\xBB\xBF<html xmlns:v="));
    EXPECT_THAT(html, testing::EndsWith(std::string("</html>\r\n\0", 10)));
    EXPECT_THAT(html, HasSubstr("bordercolorlight=#C0C0C0"));
    EXPECT_EQ(CountIn(html, "<td "), 9);
    EXPECT_EQ(CountIn(html, "<td width=76 height=18>\r\n\t\t\t\t\t<p>&nbsp;</p>"), 6);
    EXPECT_THAT(
        html,
        HasSubstr("<p align=right><span style=\"font-size:10pt;\"><font face=\"돋움\" color=#000000>1,234.50</font>"));
}

// Without its two paths the program converts nothing and says nothing: only the exit code tells.
TEST(Conversion, WithoutItsPathsTheProgramEndsSilentlyWithAnError)
{
    const CTempFolder folder;
    for (const wchar_t* arguments : {L"", L"-g", L"only.xls"})
    {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE read = nullptr, write = nullptr;
        ASSERT_TRUE(CreatePipe(&read, &write, &inherited, 0));
        const CKernelHandle reader(read);
        CKernelHandle writer(write);
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
        CString command = L"\"" + GetFolderOf(GetModulePath()) + L"Gridcast.exe\" " + CString(arguments);
        STARTUPINFOW start{sizeof start};
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdError = write;
        PROCESS_INFORMATION started;
        ASSERT_TRUE(CreateProcessW(nullptr, command.GetBuffer(0), nullptr, nullptr, TRUE, 0, nullptr,
                                   folder.GetPath().c_str(), &start, &started));
        const CKernelHandle process(started.hProcess), thread(started.hThread);
        WaitForSingleObject(process.Get(), INFINITE);
        DWORD exitCode = 0;
        GetExitCodeProcess(process.Get(), &exitCode);
        EXPECT_EQ(exitCode, 1u) << ToUtf8(arguments);

        // Without our end of the pipe open, the read ends where the program's writing ended.
        writer.Reset();
        std::string told(4096, '\0');
        DWORD length = 0;
        ReadFile(read, told.data(), static_cast<DWORD>(told.size()), &length, nullptr);
        told.resize(length);
        EXPECT_EQ(told, "") << ToUtf8(arguments);
    }
    EXPECT_TRUE(folder.List().empty());
}

TEST(Conversion, BothVersionsGiveTheSamePage)
{
    const std::optional<std::string> html = ConvertWorkbook(MakePlainSheet(BiffVersion::Biff8).GetFile());
    EXPECT_THAT(html.value(), AllOf(HasSubstr("이름"), HasSubstr("#DIV/0!"), HasSubstr("bordercolorlight=white")));
    EXPECT_EQ(ConvertWorkbook(MakePlainSheet(BiffVersion::Biff5).GetFile()), html);
    EXPECT_EQ(ConvertWorkbook(MakePlainSheet(BiffVersion::Biff5).GetStream()), html);
}

TEST(Conversion, MergesOverflowsAndEscapes)
{
    CWorkbookBuilder book;
    book.Sheet("One")
        .Record(BiffRecord::ColInfo, 1, 1, 2000, 0, 1)
        .Record(BiffRecord::MergedCells, 2, 1, 2, 1, 3, 4, 0xFFFF, 2, 0xFF);
    book.Text(0, 0, CString(L'W', 60)).Number(0, 3, 1).Text(1, 1, L"a<b&\"c\"\n").Text(5, 0, L"end");
    const std::string html = ConvertWorkbook(book.GetFile()).value();
    EXPECT_EQ(CountIn(html, "rowspan=2 colspan=2>"), 2);
    EXPECT_EQ(CountIn(html, "#ffffff colspan=2>"), 1);
    EXPECT_THAT(html, HasSubstr(">a&lt;b&amp;&quot;c&quot;<br><"));
    EXPECT_EQ(CountIn(html, "<td "), 2 + 2 + 1 + 3 + 2 + 1);
}

TEST(Conversion, ReadsTheDateSystemTheFaceAndALoneCell)
{
    CWorkbookBuilder book;
    const std::string face = "Old \"<b>Face";
    book.Record(BiffRecord::DateMode, 1)
        .Record(BiffRecord::Font, 200, 0, 0x7FFF, 400, 0, 0u, static_cast<uint8_t>(face.size()), ByteVector{0}, face)
        .Xf(14)
        .Sheet("One")
        .Number(0, 0, 37056, 0);
    const std::string html = ConvertWorkbook(book.Text(0, 1, CString(L"cut") + L'\0' + L"here").GetFile()).value();
    EXPECT_THAT(html, AllOf(HasSubstr(">05-06-15<"), HasSubstr("<font face=\"Old bFace\""), HasSubstr(">cuthere<")));
    EXPECT_THAT(html, HasSubstr("</html>"));

    CWorkbookBuilder alone;
    alone.Sheet("One").Text(0, 0, L"alone");
    EXPECT_THAT(ConvertWorkbook(alone.GetFile()).value(), HasSubstr(">alone<"));
}

TEST(Conversion, AValueInTheFarCornerDoesNotFillTheDisk)
{
    const std::string html =
        ConvertWorkbook(CWorkbookBuilder().Sheet("One").Text(0, 0, L"near").Text(65535, 255, L"far").GetFile()).value();
    EXPECT_THAT(html, AllOf(HasSubstr(">near<"), HasSubstr(">far<")));
    EXPECT_LT(html.size(), 1'000'000u);
}

TEST(Conversion, ReadsAStringThatChangesWidthAtAContinuation)
{
    CWorkbookBuilder book;
    book.Record(BiffRecord::SharedStrings, 1u, 0x7FFFFFFFu, 4, ByteVector{0}, "ab")
        .Record(BiffRecord::Continue, "\1", AsBytes(L"한글"));
    book.Record(BiffRecord::Palette, 1000, 0u).Sheet("One").Record(BiffRecord::Dimensions, 0u, 0x7FFFFFFFu);
    EXPECT_THAT(ConvertWorkbook(book.Record(BiffRecord::LabelSst, 0, 0, 0, 0u).GetFile()).value(),
                HasSubstr(">ab한글<"));
}

TEST(Conversion, AsksWhichOfTheVisibleSheets)
{
    CWorkbookBuilder book;
    for (const char* name : {"Hidden", "First", "Second", "Third"})
        book.Sheet(name, name[0] == 'H').Text(0, 0, CString::Formatted(L"in %hs", name));
    CDialogWatcher dialogs;
    dialogs.Expect([](CWindow dialog) {
        const CWindow list = dialog.GetDlgItem(1000);
        EXPECT_EQ(list.SendMessage(CB_GETCOUNT), 4);
        EXPECT_EQ(list.GetWindowText(), L"All Sheets");
        list.SendMessage(CB_SETCURSEL, 1);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    const std::string html = ConvertWorkbook(book.GetFile(), {L"-d"}).value();
    EXPECT_THAT(html, AllOf(HasSubstr("in First"), Not(HasSubstr("in Second")), Not(HasSubstr("in Hidden"))));
    dialogs.Answer(IDCANCEL);
    EXPECT_FALSE(ConvertWorkbook(book.GetFile(), {L"-D"}));
}

TEST(Conversion, RefusesWhatItCannotReadWhole)
{
    for (const BiffVersion version : {BiffVersion::Biff8, BiffVersion::Biff5})
        EXPECT_FALSE(ConvertWorkbook(CWorkbookBuilder(version).Record(BiffRecord::FilePass, 0).Sheet("One").GetFile()));
    EXPECT_FALSE(ConvertWorkbook(MakePlainSheet(BiffVersion::Biff8).GetStream()));
    EXPECT_FALSE(ConvertWorkbook(AsBytes("a,b\r\n")));
    const ByteVector stream = MakePlainSheet(BiffVersion::Biff5).GetStream();
    EXPECT_FALSE(ConvertWorkbook(ByteSpan(stream).first(stream.size() - 7)));

    // The stream's entry gets another name, and itself as its left sibling.
    ByteVector looping = MakePlainSheet(BiffVersion::Biff8).GetFile();
    uint8_t* entry = &looping[AsChars(looping).find(AsChars(AsBytes(L"Workbook")))];
    entry[0] = 'X';
    std::memcpy(entry + 68, "\1\0\0", 4);
    EXPECT_FALSE(ConvertWorkbook(looping));

    constexpr size_t kSectorShift = 30;
    for (const uint8_t shift : {uint8_t{8}, uint8_t{10}, uint8_t{31}})
    {
        ByteVector file = MakePlainSheet(BiffVersion::Biff8).GetFile();
        file[kSectorShift] = shift;
        EXPECT_FALSE(ConvertWorkbook(file)) << int{shift};
    }
}

// The format compares stream names without case, and other writers use capitals.
TEST(Conversion, FindsTheWorkbookStreamWhateverTheCaseOfItsName)
{
    const std::optional<std::string> html = ConvertWorkbook(MakePlainSheet(BiffVersion::Biff8).GetFile());
    ASSERT_TRUE(html);
    EXPECT_EQ(ConvertWorkbook(MakePlainSheet(BiffVersion::Biff8).GetFile(L"WORKBOOK")), html);
    EXPECT_EQ(ConvertWorkbook(MakePlainSheet(BiffVersion::Biff5).GetFile(L"BOOK")), html);
    // The newer version under the older version's name.
    EXPECT_EQ(ConvertWorkbook(MakePlainSheet(BiffVersion::Biff8).GetFile(L"BOOK")), html);
}

TEST(Conversion, ReadsAWorkbookOfAnotherWriter)
{
    const ByteVector file = ReadFileBytes(L"tests\\converter\\fixtures\\Stock.xls").value();
    EXPECT_THAT(ConvertWorkbook(file).value(), AllOf(HasSubstr("bgcolor=#ffff00 rowspan=1 colspan=2"),
                                                     HasSubstr("재고 목록"), HasSubstr(">2,469.00<")));
}
