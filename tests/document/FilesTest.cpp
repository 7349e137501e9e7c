#include "DocumentFixture.h"
#include "document/EditorOptions.h"
#include "framework/core/ScopeGuard.h"
#include "model/DocFlags.h"
#include "model/text/LineList.h"

using FilesTest = CDocumentTest;
using DocumentLifeTest = CEditorHostTest;
using namespace std::string_view_literals;

TEST_F(FilesTest, ANewDocumentHasOnePageOfEachKind)
{
    for (const CPageArray* pages : {&document.GetBodyPages(), &document.GetMasterPages(), &document.GetWebPages()})
        EXPECT_EQ(pages->GetCount(), 1);
    EXPECT_EQ(document.GetWebPages().GetPage(1)->GetBodyRect(), CRect(113, 113, 11793, 16837887));
    EXPECT_EQ(document.GetCaret().GetLine(), document.GetFirstLine());
    EXPECT_FALSE(document.IsModified());

    ASSERT_TRUE(document.DoSave(folder.PathOf(L"empty.txt")));
    EXPECT_EQ(folder.Read(L"empty.txt"), "\xFF\xFE\r\0\n\0"sv);
}

// The line-breaking switches of the option record go into each new document's flags, each on its own.
TEST_F(DocumentLifeTest, ANewDocumentTakesItsLineBreakingFromTheOptions)
{
    auto& switches = GetEditorOptions().lineBreaking;
    const CScopeGuard restore([&, kept = switches] { switches = kept; });
    for (const auto& [rules, hanging] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}})
    {
        switches = {rules, hanging};
        const CTavoWordDoc document;
        EXPECT_EQ(document.HasFlag(DF_PUNCTUATION_RULES), rules) << rules << hanging;
        EXPECT_EQ(document.HasFlag(DF_HANGING_PUNCTUATION), hanging) << rules << hanging;
    }
}

TEST_F(DocumentLifeTest, ADocumentKeepsTheLibraryLoadedWhileItLives)
{
    ASSERT_TRUE(AfxOleCanExitApp());
    std::optional<CTavoWordDoc> document(std::in_place);
    EXPECT_FALSE(AfxOleCanExitApp());
    document.reset();
    EXPECT_TRUE(AfxOleCanExitApp());
}

TEST_F(FilesTest, TextIsWrittenAsUtf16WithTextBoxesInTheirPlace)
{
    Insert(L"a\nb");
    ASSERT_TRUE(document.SaveAsType(folder.PathOf(L"a.txt"), DocFileType::Text));
    EXPECT_EQ(folder.Read(L"a.txt"), "\xFF\xFE\x61\0\r\0\n\0\x62\0\r\0\n\0"sv);

    AddTextBox(L"box");
    EXPECT_EQ(GetText(), L"a\r\nbox\r\nb\r\n");
}

TEST_F(FilesTest, TextShowsTheBulletsOfListsAsTheirUnicodeCharacters)
{
    Insert(L"a\nb");
    CLine* first = document.GetFirstLine();
    document.GetCaret().SelectRange({first, 0}, {CLineList::GetNextLine(first), 1});
    document.GetEngine().ApplyUserBullet(1);
    EXPECT_EQ(GetText(), L"\u25CF a\r\n\u25CF b\r\n");
}

TEST_F(FilesTest, TextIsReadByItsMarkWithAnyLineEnds)
{
    const std::pair<std::string_view, const wchar_t*> cases[] = {
        {"", L"\r\n"},
        {"a\r\nb\r\n", L"a\r\nb\r\n"},
        {"a\n\nb\rc", L"a\r\n\r\nb\r\nc\r\n"},
        {"\xEF\xBB\xBF\xED\x95\x9C", L"한\r\n"},
        {"\xFF\xFE\x5C\xD5", L"한\r\n"},
        {"\xFE\xFF\xD5\x5C", L"한\r\n"},
    };
    for (const auto& [bytes, text] : cases)
    {
        ASSERT_TRUE(document.OpenFile(folder.Write(L"a.txt", bytes)));
        EXPECT_EQ(GetText(), text);
    }

    const std::string longLine(20000, 'x');
    ASSERT_TRUE(document.OpenFile(folder.Write(L"long.txt", longLine)));
    EXPECT_EQ(GetText(), FromLatin1(longLine) + L"\r\n");
    EXPECT_GT(document.GetBodyPages().GetCount(), 1);
    EXPECT_EQ(CTavoWordDoc::GetWorkDirectory(), folder.GetPath());
}

TEST_F(FilesTest, APdfIsRefusedWithTheDocumentUntouched)
{
    Insert(L"mine");
    dialogs.Answer(IDOK);
    EXPECT_FALSE(document.OpenFile(folder.Write(L"a.pdf", "%PDF")));
    EXPECT_EQ(GetText(), L"mine\r\n");
    ASSERT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_EQ(dialogs.GetSeen()[0].text, L"This document format is not supported.");
}

TEST_F(FilesTest, AWorkbookThatIsAWebPageOpensWithoutTheConverter)
{
    folder.Write(L"my book.htm", "the user's own");
    const CString workbook = folder.Write(L"my book.xls", "<html xmlns:x=\"urn:sheet\"><body>cells</body></html>");
    ASSERT_TRUE(document.OpenFile(workbook));
    EXPECT_TRUE(document.IsWebLayout());
    EXPECT_TRUE(GetText().Contains(L"cells"));
    EXPECT_EQ(document.GetSource(), workbook);
    EXPECT_EQ(folder.Read(L"my book.htm"), "the user's own");
    EXPECT_EQ(folder.List(), (std::vector<CString>{L"my book.htm", L"my book.xls"}));
}

TEST_F(FilesTest, AFailedSaveOrACopyLeavesTheDocumentsStateAlone)
{
    Insert(L"text");
    document.MarkModified();
    EXPECT_FALSE(document.DoSave(folder.Write(L"old.pdf", "old")));
    EXPECT_FALSE(document.DoSave(folder.PathOf(L"missing\\a.txt")));
    EXPECT_TRUE(document.DoSave(folder.PathOf(L"copy.txt"), false));

    EXPECT_EQ(folder.Read(L"old.pdf"), "old");
    EXPECT_EQ(folder.List(), (std::vector<CString>{L"copy.txt", L"old.pdf"}));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetPathName(), L"");
    EXPECT_EQ(document.GetFileType(), DocFileType::Native);
}

TEST_F(FilesTest, SaveAsksForANameWhereItCannotWriteTheFileBack)
{
    for (const DocFileType type : {DocFileType::Docx, DocFileType::Workbook, DocFileType::Word})
    {
        document.SetFileType(type);
        dialogs.Answer(IDCANCEL);
        EXPECT_FALSE(document.DoSave(folder.PathOf(L"a.tvd")));
    }
    EXPECT_TRUE(folder.List().empty());
}

TEST_F(FilesTest, TheDialogsPreselectTheRightType)
{
    EXPECT_EQ(document.BuildOpenFilter(L"htm").preferredIndex, 2);
    EXPECT_EQ(document.BuildOpenFilter(L"doc").preferredIndex, 4);
    EXPECT_EQ(document.BuildOpenFilter(L"docx").preferredIndex, 5);
    EXPECT_EQ(document.BuildOpenFilter(L"").preferredIndex, std::nullopt);
    EXPECT_TRUE(document.BuildOpenFilter(L"").text.StartsWith(
        L"All Documents (.tvd;.htm;.html;.txt;.doc;.docx;.gul;.hwp;.xls)|*.tvd;*.htm;*.html;*.txt;*.doc;"));

    GetEditorOptions().mime.mhtOpenFilter = true;
    GetEditorOptions().mime.mhtSaveFilter = true;
    EXPECT_EQ(document.BuildOpenFilter(L"hwp").preferredIndex, 4);
    // A type that no save entry writes has no preference, so that the dialog offers the native format.
    const std::pair<DocFileType, std::optional<int>> saveTypes[] = {{DocFileType::Native, 0},
                                                                    {DocFileType::Html, 1},
                                                                    {DocFileType::Mht, 2},
                                                                    {DocFileType::Word, 4},
                                                                    {DocFileType::Docx, std::nullopt},
                                                                    {DocFileType::Gul, std::nullopt},
                                                                    {DocFileType::Workbook, std::nullopt}};
    for (const auto& [type, index] : saveTypes)
    {
        document.SetFileType(type);
        EXPECT_EQ(document.BuildSaveFilter(L"xyz").preferredIndex, index);
    }
}

TEST_F(FilesTest, TheBaseAddressIsTheFolderOfAPage)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L" http://host ", L"http://host/"}, {L"HTTPS://h/a/b.htm", L"HTTPS://h/a/"}, {L"ftp://h/a", L"ftp://h/"},
        {L"c:/a/b.htm", L"c:\\a\\"},         {L"server/a/b.htm", L"\\\\server\\a\\"},
    };
    for (const auto& [address, base] : cases)
    {
        document.SetBaseUrl(address);
        EXPECT_EQ(document.GetBaseUrl(), base);
    }

    document.SetServiceServers(L" example.com , other.net, ,ignored.org");
    const std::pair<const wchar_t*, bool> hosts[] = {
        {L"mail.EXAMPLE.com", true},           {L"example.com", true},  {L"http://a.other.net:8080/p.gif", true},
        {L"evilexample.com", false},           {L"ignored.org", false}, {L"http://example.com.evil.test/p.gif", false},
        {L"http://notother.net/p.gif", false},
    };
    for (const auto& [host, listed] : hosts)
        EXPECT_EQ(document.IsServiceServerAddress(host), listed) << ToUtf8(host);
}

TEST_F(FilesTest, APagesOwnBaseIsKeptAsItsServerRoot)
{
    EXPECT_EQ(document.GetDeclaredBaseRoot(), L"");
    const CString page = folder.Write(L"a.htm", "<html><head><base href=\" https://host.example/a/b/ \"></head>"
                                                "<body>x</body></html>");
    ASSERT_TRUE(document.OpenFile(page));
    EXPECT_EQ(document.GetDeclaredBaseRoot(), L"https://host.example/");
    ASSERT_TRUE(document.OpenFile(folder.Write(L"b.htm", "<html><body>y</body></html>")));
    EXPECT_EQ(document.GetDeclaredBaseRoot(), L"");
}
