#include "net/Paths.h"
#include "document/AttachFileList.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "net/download/Downloads.h"
#include "resources/ids/CommandIds.h"
#include "support/FileAccessLog.h"
#include "support/HostedEditor.h"
#include "support/PlantedLink.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
CString FolderOf(const CString& path)
{
    return path.Left(path.ReverseFind(L'\\'));
}

int NumberOf(const CString& folder)
{
    return ParseInt(folder.Mid(folder.ReverseFind(L'\\') + 1));
}
} // namespace

TEST(PathsTest, TheTemporaryFolderExistsAndHasNoClosingBackslash)
{
    const CString folder = GetTempFolder();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_NE(folder.Last(), L'\\');
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_EQ(GetTempFolder(), folder);

    const CString name = GetUniqueTempName();
    EXPECT_TRUE(StartsWithNoCase(name, L"tvw")) << ToUtf8(name);
    EXPECT_FALSE(name.Contains(L'.'));
    const CString path = MakeTempFilePath();
    EXPECT_EQ(FolderOf(path), folder);
    EXPECT_FALSE(FileExists(path));
}

// Text is exported through a file of the shared temporary folder: a name stays claimed, for this and every other
// process, until its holder is done with it.
TEST(PathsTest, AClaimedTempNameIsGivenToNoOneElseUntilItIsReleased)
{
    CString released;
    {
        const CTempFileClaim first;
        const CTempFileClaim second;
        ASSERT_FALSE(first.GetPath().IsEmpty());
        EXPECT_EQ(FolderOf(first.GetPath()), GetTempFolder());
        EXPECT_NE(first.GetPath(), second.GetPath());
        EXPECT_NE(first.GetPath(), MakeTempFilePath());
        EXPECT_FALSE(FileExists(first.GetPath() + L".txt"));
        released = first.GetPath();
        ASSERT_TRUE(FileExists(released + L".tmp"));
    }
    EXPECT_FALSE(FileExists(released + L".tmp"));
}

TEST(PathsTest, NumberedFoldersComeInTurnAndAreEmptiedBeforeUse)
{
    const CString first = GetTempHtmlPath().GetPath();
    ASSERT_TRUE(first.EndsWith(L"\\tavotemp.htm")) << ToUtf8(first);
    const CString firstFolder = FolderOf(first);
    EXPECT_EQ(FolderOf(firstFolder), GetTempFolder() + L"\\tvwtemp1");
    WriteFileBytes(firstFolder + L"\\old.gif", AsBytes(std::string_view("GIF")));

    int number = NumberOf(firstFolder);
    for (int call = 1; call < 29; ++call)
    {
        const CString folder = GetTempHtmlFolder().GetPath();
        number = number % 29 + 1;
        EXPECT_EQ(NumberOf(folder), number);
    }
    const CString again = GetTempHtmlFolder().GetPath();
    EXPECT_EQ(again, firstFolder);
    EXPECT_FALSE(FileExists(firstFolder + L"\\old.gif"));

    const CString clip = GetClipHtmlPath().GetPath();
    EXPECT_TRUE(clip.EndsWith(L"\\tavoclip.htm"));
    EXPECT_EQ(FolderOf(FolderOf(clip)), GetTempFolder() + L"\\tvwclip1");
    const int clipNumber = NumberOf(FolderOf(clip));
    for (int call = 1; call < 19; ++call)
        static_cast<void>(GetClipHtmlPath());
    EXPECT_EQ(NumberOf(FolderOf(GetClipHtmlPath().GetPath())), clipNumber);
}

TEST(PathsTest, AFolderInUseIsPassedOver)
{
    const CString kept = GetTempHtmlFolder().GetPath();
    const CString attachment = kept + L"\\a.txt";
    ASSERT_TRUE(WriteFileBytes(attachment, AsBytes(std::string_view("kept"))));
    g_isTempFolderInUse = [&](const CString& folder) { return EqualsNoCase(folder, kept) && FileExists(attachment); };
    const CScopeGuard reset([] { g_isTempFolderInUse = nullptr; });
    for (int call = 0; call < 40; ++call)
        EXPECT_NE(GetTempHtmlFolder().GetPath(), kept);
    EXPECT_TRUE(FileExists(attachment));

    g_isTempFolderInUse = nullptr;
    bool reused = false;
    for (int call = 0; call < 29 && !reused; ++call)
        reused = GetTempHtmlFolder().GetPath() == kept;
    EXPECT_TRUE(reused);
    EXPECT_FALSE(FileExists(attachment));
}

TEST(PathsTest, DeletesFolderContents)
{
    const CTempFolder folder;
    CreateDirectoryW(folder.PathOf(L"sub").c_str(), nullptr);
    folder.Write(L"a.txt", "a");
    folder.Write(L"sub\\b.txt", "b");
    EXPECT_TRUE(DeleteFolderContents(folder.GetPath(), false));
    EXPECT_TRUE(folder.List().empty());
    EXPECT_TRUE(FolderExists(folder.GetPath()));

    folder.Write(L"c.txt", "c");
    const HANDLE open =
        CreateFileW(folder.PathOf(L"c.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(DeleteFolderContents(folder.GetPath(), false));
    CloseHandle(open);
}

// A link planted among the temporary files, or in place of a numbered folder, must not make the clean-up delete
// what it leads to. A system that can remove a link itself removes it; Wine cannot, so there the link stays and the
// folder is passed over.
TEST(PathsTest, TheCleanUpRemovesALinkItselfAndNeverWhatItLeadsTo)
{
    const CTempFolder victim;
    CreateDirectoryW(victim.PathOf(L"inner").c_str(), nullptr);
    victim.Write(L"precious.txt", "keep");
    victim.Write(L"inner\\deep.txt", "keep");
    const auto victimIsWhole = [&] {
        return victim.Read(L"precious.txt") == "keep" && victim.Read(L"inner\\deep.txt") == "keep";
    };

    const CString numbered = GetTempHtmlFolder().GetPath();
    const CString own = numbered + L"\\own.txt";
    ASSERT_TRUE(WriteFileBytes(own, AsBytes(std::string_view("temporary"))));
    const CPlantedLink toFolder(numbered + L"\\folder", victim.GetPath());
    const CPlantedLink toFile(numbered + L"\\file.txt", victim.PathOf(L"precious.txt"));
    ASSERT_TRUE(toFolder && toFile) << "the test needs real links";
    const CString next = CString::Formatted(L"%s\\%02d", FolderOf(numbered), NumberOf(numbered) % 29 + 1);
    DeleteFolderContents(next, true);
    const CPlantedLink asFolder(next, victim.GetPath());
    const CString afterNext = CString::Formatted(L"%s\\%02d", FolderOf(numbered), (NumberOf(numbered) + 1) % 29 + 1);
    const CPlantedLink asLock(afterNext + L".lock", victim.PathOf(L"precious.txt"));
    ASSERT_TRUE(asFolder && asLock);

    const CFileAccessLog log;
    DeleteFolderContents(numbered, false);
    EXPECT_FALSE(FileExists(own));
    EXPECT_TRUE(victimIsWhole());
    const CString claimed = GetTempHtmlFolder().GetPath();
    ASSERT_FALSE(claimed.IsEmpty());
    EXPECT_TRUE(victimIsWhole());
    EXPECT_EQ(log.RemovalsIn(victim.GetPath()), std::vector<CString>());
    // What the claim gives is a real folder, made for it.
    const DWORD attributes = GetFileAttributesW(claimed.c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT), DWORD{FILE_ATTRIBUTE_DIRECTORY});
    CFileFind inClaimed(claimed + L"\\*");
    EXPECT_FALSE(inClaimed.Next()) << ToUtf8(inClaimed.GetFileName());
    EXPECT_TRUE(DeleteFolderContents(claimed, true));
    EXPECT_FALSE(FolderExists(claimed));
    // A link to a folder is not a folder of its own to empty.
    EXPECT_FALSE(DeleteFolderContents(numbered + L"\\folder", false));
    EXPECT_TRUE(victimIsWhole());
}

TEST(PathsTest, OnlyAProcessOfLowIntegrityUsesTheLocalLowFolder)
{
    // The tests run at the medium level or above.
    ASSERT_TRUE(GetIntegrityLevel());
    EXPECT_GE(*GetIntegrityLevel(), static_cast<DWORD>(SECURITY_MANDATORY_MEDIUM_RID));
    EXPECT_EQ(ChooseTempFolder(GetTempFolder(), GetIntegrityLevel()), GetTempFolder());
    EXPECT_FALSE(GetTempFolder().Contains(L"LocalLow"));

    const CString local = L"C:\\Users\\u\\AppData\\Local\\Temp";
    const std::tuple<CString, std::optional<DWORD>, CString> cases[] = {
        {local, SECURITY_MANDATORY_LOW_RID, L"C:\\Users\\u\\AppData\\LocalLow\\Temp"},
        {local, SECURITY_MANDATORY_UNTRUSTED_RID, L"C:\\Users\\u\\AppData\\LocalLow\\Temp"},
        {local, SECURITY_MANDATORY_MEDIUM_RID, local},
        {local, SECURITY_MANDATORY_HIGH_RID, local},
        {local, std::nullopt, local},
        {L"C:\\Temp", SECURITY_MANDATORY_LOW_RID, L"C:\\Temp"},
    };
    for (const auto& [folder, level, chosen] : cases)
        EXPECT_EQ(ChooseTempFolder(folder, level), chosen) << ToUtf8(folder) << ' ' << level.value_or(0);
}

TEST(PathsTest, ResolvesRelativePaths)
{
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        {L"http://h/a/b/", L"../c.gif", L"http://h/a/c.gif"},
        {L"http://h/a/b/", L"../../c.gif", L"http://h/a/../c.gif"},
        {L"http://h/a/", L"./c.gif", L"http://h/a/c.gif"},
        {L"http://h/a/", L"/c.gif", L"http://h/a/c.gif"},
        {L"C:\\a\\b", L"..\\c.gif", L"C:\\a\\c.gif"},
        {L"C:\\a\\", L".\\c.gif", L"C:\\a\\c.gif"},
        {L"", L"c.gif", L"c.gif"},
        {L"C:\\a", L"", L"C:\\a"},
    };
    for (const auto& [base, relative, joined] : cases)
        EXPECT_EQ(ResolveRelativePath(base, relative), joined) << ToUtf8(base) << " + " << ToUtf8(relative);
}

TEST(PathsTest, TellsAddressesAndSeparators)
{
    EXPECT_TRUE(IsInternetUrl(L"HTTP://h/"));
    EXPECT_TRUE(IsInternetUrl(L"https://h/"));
    EXPECT_TRUE(IsInternetUrl(L"Ftp://h/"));
    EXPECT_FALSE(IsInternetUrl(L"file:///C:/a"));
    EXPECT_FALSE(IsInternetUrl(L"http:/h"));
    EXPECT_TRUE(HasPathSeparator(L"a/b"));
    EXPECT_TRUE(HasPathSeparator(L"a\\b"));
    EXPECT_FALSE(HasPathSeparator(L"ab"));
    EXPECT_FALSE(HasPathSeparator(L""));
}

TEST(PathsTest, FindsAsciiWordsInAnyCase)
{
    const std::string clipboard = "Version:0.9\r\nSTARTHTML:000105\r\nEndHTML:000200\r\n";
    EXPECT_EQ(FindAsciiNoCase(clipboard, L"StartHTML"), 13);
    EXPECT_EQ(FindAsciiNoCase(clipboard, L"EndHtml", 20), 31);
    EXPECT_EQ(FindAsciiNoCase(clipboard, L"EndHtml", 0, 36), -1);
    EXPECT_EQ(FindAsciiNoCase(clipboard, L"EndHtml", 0, 37), 31);
    EXPECT_EQ(FindAsciiNoCase(clipboard, L""), -1);
    // A match that overlaps a failed partial one.
    EXPECT_EQ(FindAsciiNoCase("aaab", L"aab"), 1);
    EXPECT_EQ(FindAsciiNoCase("xxABABC", L"abc"), 4);
}

TEST(PathsTest, KnowsTheMimeTypesOfItsOwnFiles)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\a\\B.JPG", L"image/jpeg"},
        {L"a.jpeg", L"image/jpeg"},
        {L"a.gif", L"image/gif"},
        {L"a.htm", L"text/html"},
        {L"a.HTML", L"text/html"},
        {L"a.txt", L"text/plain"},
        {L"a.tvd", L"application/tvd"},
        {L"a.tvs", L"application/tvs"},
        {L"a.", L""},
        {L"noextension", L""},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(GetMimeType(name), type) << ToUtf8(name);
}

TEST(PathsTest, TellsFilesThatRunAndDropsDirectionMarks)
{
    for (const wchar_t* runnable : {L"a.exe", L"C:\\x\\A.EXE", L"a.cmd", L"a.js", L"a.Ps1", L"a.lnk", L"a.scr",
                                    L"a.exe. ", L"evil9.txt\u202Egpj.exe"})
        EXPECT_TRUE(IsRunnableFile(runnable)) << ToUtf8(runnable);
    for (const wchar_t* shown : {L"a.txt", L"a.jpg", L"a.exe.txt", L"C:\\x.exe\\readme", L"exe", L"a.doc"})
        EXPECT_FALSE(IsRunnableFile(shown)) << ToUtf8(shown);
    EXPECT_EQ(WithoutDirectionMarks(L"\u200Ea\u200Fb\u202Ac\u202Bd\u202Ce\u202Df\u202Eg\u2066h\u2067i\u2068j\u2069k"
                                    L"\u2029\u200D"),
              L"abcdefghijk\u2029\u200D");
}

TEST(PathsTest, SmallSystemLookups)
{
    EXPECT_EQ(GetOsPlatformId(), VER_PLATFORM_WIN32_NT);
    const CString name = MakeRandomName();
    ASSERT_EQ(name.GetLength(), 5);
    EXPECT_EQ(name[0], L'i');
    EXPECT_TRUE(std::ranges::all_of(name.View().substr(1), [](wchar_t unit) { return unit >= L'a' && unit <= L'z'; }));

    int numbers[] = {5, -3, 9, 0};
    qsort(numbers, std::size(numbers), sizeof(int), CompareInts);
    EXPECT_EQ(numbers[0], -3);
    EXPECT_EQ(numbers[3], 9);
}

namespace
{
constexpr wchar_t kClaimReportVariable[] = L"NET_TESTS_CLAIM_REPORT";
constexpr wchar_t kUnmadeTempVariable[] = L"NET_TESTS_UNMADE_TEMP";

// Runs the tests of this program that the filter names in a second process; its exit status.
DWORD RunInSecondProcess(std::wstring_view filter)
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    CString command = L"\"" + CString(program) + L"\" --gtest_filter=" + filter;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.GetBuffer(command.GetLength()), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return MAXDWORD;
    DWORD status = MAXDWORD;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &status);
    else
        TerminateProcess(process.hProcess, status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return status;
}

// The names at the root of the current drive.
std::vector<CString> ListDriveRoot()
{
    std::vector<CString> names;
    for (CFileFind find(L"\\*"); find.Next();)
        names.push_back(find.GetFileName());
    std::ranges::sort(names);
    return names;
}
} // namespace

// Run by the next test in a second process whose settings name a temporary folder that cannot be made: nothing that
// needs the folder is made anywhere else, the root of the drive above all.
TEST(PathsTest, MakesNothingWithoutATemporaryFolderForAnotherProcess)
{
    wchar_t unmade[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(kUnmadeTempVariable, unmade, MAX_PATH))
        GTEST_SKIP() << "only run by another test";
    // The user's settings of this process alone: a volatile key that stands in for them.
    const CString key =
        L"Software\\Skrivo2 tests unmade temp " + CString::FromInt(static_cast<int>(GetCurrentProcessId()));
    HKEY settings = nullptr;
    HKEY environment = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &settings, nullptr),
              ERROR_SUCCESS);
    const CScopeGuard removeKey([&] {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (environment)
            RegCloseKey(environment);
        RegCloseKey(settings);
        RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    });
    ASSERT_EQ(RegCreateKeyExW(settings, L"Environment", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &environment, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(environment, L"TEMP", 0, REG_SZ, reinterpret_cast<const BYTE*>(unmade),
                             static_cast<DWORD>((wcslen(unmade) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, settings), ERROR_SUCCESS);
    const std::vector<CString> root = ListDriveRoot();

    EXPECT_EQ(GetTempFolder(), L"");
    EXPECT_EQ(GetUniqueTempName(), L"");
    EXPECT_EQ(MakeTempFilePath(), L"");
    EXPECT_EQ(CTempFileClaim().GetPath(), L"");
    EXPECT_FALSE(GetTempHtmlPath());
    EXPECT_FALSE(GetTempHtmlFolder());
    EXPECT_FALSE(GetClipHtmlPath());
    // The user hears that the folder cannot be made, not that others use every one.
    EXPECT_TRUE(DescribeUnclaimedFolder().Contains(L"TEMP")) << ToUtf8(DescribeUnclaimedFolder());
    // An address too long for the cache's names is fetched into a folder of our own.
    const CString longAddress = L"http://127.0.0.1:9/" + CString(std::wstring(300, L'x')) + L".gif";
    EXPECT_EQ(DownloadUrlToCache(nullptr, longAddress, DownloadProgress::Hidden), L"");
    {
        CHostedEditor editor;
        editor.PutHtml(L"<p>text</p>");
        EXPECT_EQ(editor.Call<CString>(L"GetEmfPage", short{0}), L"");
        EXPECT_TRUE(FAILED(editor.TryInvoke(L"GetHtmlSrc", DISPATCH_METHOD)));
        EXPECT_FALSE(editor.Call<bool>(L"UploadLocalDocument", CString(L"http://127.0.0.1:9/"), CString(L"a=1"),
                                       CString(L"d.htm"), CString(L"HTML")));
        // Opening from a server says so before anything is fetched.
        CDialogWatcher dialogs;
        dialogs.Answer(IDOK);
        editor.Command(ID_FILE_FTP_OPEN);
        ASSERT_EQ(dialogs.GetSeen().size(), 1u);
        EXPECT_TRUE(dialogs.GetSeen()[0].text.Contains(L"TEMP")) << ToUtf8(dialogs.GetSeen()[0].text);
    }
    EXPECT_EQ(ListDriveRoot(), root);
    EXPECT_FALSE(FolderExists(unmade));
}

TEST(PathsTest, WithoutATemporaryFolderNothingIsMadeAtTheRootOfTheDrive)
{
    const CTempFolder folder;
    const CString unmade = folder.PathOf(L"missing\\Temp");
    SetEnvironmentVariableW(kUnmadeTempVariable, unmade.c_str());
    const CScopeGuard unset([] { SetEnvironmentVariableW(kUnmadeTempVariable, nullptr); });
    EXPECT_EQ(RunInSecondProcess(L"PathsTest.MakesNothingWithoutATemporaryFolderForAnotherProcess"), 0u);
}

// Run by the next test in a second process: claims every numbered folder that it can, holding each, and lists them;
// a line is empty where no folder was free.
TEST(PathsTest, ClaimsNumberedFoldersForAnotherProcess)
{
    wchar_t report[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(kClaimReportVariable, report, MAX_PATH))
        GTEST_SKIP() << "only run by another test";
    std::vector<CTempFolderClaim> held;
    std::string claimed;
    for (int call = 0; call < 29; ++call)
    {
        held.push_back(GetTempHtmlFolder());
        claimed += ToUtf8(held.back().GetPath()) + "\n";
    }
    WriteFileBytes(report, AsBytes(std::string_view(claimed)));
}

// A folder is held while its files are written, and no longer: after thirty exports that have ended, another
// process has every folder but the one still being written, and is told when none is left.
TEST(PathsTest, AFolderIsHeldOnlyWhileItIsWritten)
{
    for (int call = 0; call < 30; ++call)
        ASSERT_TRUE(GetTempHtmlPath()) << call;
    const CTempFolderClaim mine = GetTempHtmlFolder();
    ASSERT_TRUE(mine);
    const CString kept = mine.GetPath() + L"\\page.htm";
    ASSERT_TRUE(WriteFileBytes(kept, AsBytes(std::string_view("mine"))));

    const CTempFolder folder;
    const CString report = folder.PathOf(L"claimed.txt");
    SetEnvironmentVariableW(kClaimReportVariable, report.c_str());
    const CScopeGuard unset([] { SetEnvironmentVariableW(kClaimReportVariable, nullptr); });
    EXPECT_EQ(RunInSecondProcess(L"PathsTest.ClaimsNumberedFoldersForAnotherProcess"), 0u);

    const std::optional<ByteVector> claimed = ReadFileBytes(report);
    ASSERT_TRUE(claimed);
    std::vector<CString> lines = Split(FromUtf8(AsChars(*claimed)), L'\n');
    ASSERT_GE(lines.size(), 29u);
    lines.resize(29);
    for (const CString& line : lines)
        EXPECT_FALSE(EqualsNoCase(line, mine.GetPath())) << ToUtf8(line);
    EXPECT_EQ(std::ranges::count_if(lines, [](const CString& line) { return !line.IsEmpty(); }), 28);
    EXPECT_TRUE(lines.back().IsEmpty());
    EXPECT_TRUE(FileExists(kept));
}

// The attachments of a message that a document shows stay while it lists them, though another process claims every
// numbered folder; once the document lists them no more, their folder is free again.
TEST(PathsTest, AnotherProcessLeavesTheFolderOfAShownMessagesAttachments)
{
    const CTempFolder folder;
    const CString report = folder.PathOf(L"claimed.txt");
    SetEnvironmentVariableW(kClaimReportVariable, report.c_str());
    const CScopeGuard unset([] { SetEnvironmentVariableW(kClaimReportVariable, nullptr); });
    const auto claimedElsewhere = [&] {
        DeleteFileW(report.c_str());
        EXPECT_EQ(RunInSecondProcess(L"PathsTest.ClaimsNumberedFoldersForAnotherProcess"), 0u);
        const std::optional<ByteVector> claimed = ReadFileBytes(report);
        return claimed ? Split(FromUtf8(AsChars(*claimed)), L'\n') : std::vector<CString>();
    };
    const auto holds = [](const std::vector<CString>& folders, const CString& path) {
        return std::ranges::any_of(folders, [&](const CString& claimed) {
            return !claimed.IsEmpty() && StartsWithNoCase(path, claimed + L'\\');
        });
    };

    CHostedEditor reader;
    ASSERT_TRUE(reader.Call<bool>(
        L"PutMimeValue",
        CString(L"From: a@example.test\r\nContent-Type: multipart/mixed; boundary=\"m\"\r\n\r\n--m\r\nContent-Type: "
                L"text/html\r\n\r\n<p>see the file</p>\r\n--m\r\nContent-Type: text/plain\r\nContent-Disposition: "
                L"attachment; filename=\"a.txt\"\r\n\r\nattached\r\n--m--\r\n")));
    ASSERT_EQ(reader.GetDocument().GetAttachments().GetCount(), 1);
    const CString attachment = reader.GetDocument().GetAttachments().GetAt(0);
    EXPECT_FALSE(holds(claimedElsewhere(), attachment));
    EXPECT_TRUE(FileExists(attachment));

    ASSERT_TRUE(reader.Call<bool>(L"PutMimeValue",
                                  CString(L"From: a@example.test\r\nContent-Type: text/plain\r\n\r\nno files\r\n")));
    EXPECT_TRUE(holds(claimedElsewhere(), attachment));
}
