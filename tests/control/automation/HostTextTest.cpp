#include "control/automation/HostText.h"
#include "control/dialogs/DlgHanjaList.h"
#include "control/dialogs/RecordFieldNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

TEST(HostTextTest, NameListsAreReadBetweenBrackets)
{
    EXPECT_THAT(SplitBracketedNames(L"<a>< b ><>xx<c>"), ElementsAre(L"a", L" b ", L"c"));
    EXPECT_THAT(SplitBracketedNames(L"bare"), ElementsAre());
    EXPECT_THAT(SplitBracketedNames(L"<a>>b<"), ElementsAre(L"a"));
    EXPECT_EQ(JoinBracketedNames({L"a", L"b"}), L"<a><b>");
}

TEST(HostTextTest, NamesFromOutsideStayInTheirFolder)
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* safe;
    };
    for (const Case& test : {Case{L"..\\x.tvd", L"x.tvd"}, Case{L"a/b/../c.htm", L"c.htm"}, Case{L"..", L""},
                             Case{L"C:x.doc", L""}, Case{L"nul.txt", L""}, Case{L"COM1", L""}, Case{L"com10", L"com10"},
                             Case{L" report.tvd ", L"report.tvd"}, Case{L"", L""}})
        EXPECT_EQ(ToSafeFileName(test.name), test.safe) << test.name;
}

TEST(HostTextTest, PartTextIsDecodedByItsMarkOrCharset)
{
    const auto bytes = [](std::string_view text) { return ByteVector(text.begin(), text.end()); };
    EXPECT_EQ(DecodeHostText(bytes(std::string("\xFF\xFE"
                                               "a\0b\0",
                                               6))),
              L"ab");
    EXPECT_EQ(DecodeHostText(bytes(std::string("\xFE\xFF\0a\0b", 6))), L"ab");
    EXPECT_EQ(DecodeHostText(bytes("\xEF\xBB\xBF\xED\x95\x9C")), L"한");
    EXPECT_EQ(DecodeHostText(bytes("\xED\x95\x9C"), L"utf-8"), L"한");
    EXPECT_EQ(DecodeHostText(bytes("\xC7\xD1"), L"euc-kr"), L"한");
    EXPECT_EQ(DecodeHostText(bytes(std::string("a\0", 2))), L"a");
}

TEST(RecordFieldNamesTest, LinesEndAtAnyBreakAndKeepThirtyBytes)
{
    EXPECT_THAT(ParseRecordFieldNames("one\rtwo\nthree\r\n\r\nfour"), ElementsAre(L"one", L"two", L"three", L"four"));
    EXPECT_THAT(ParseRecordFieldNames(std::string(40, 'x') + "\n"), ElementsAre(CString(L'x', 30)));
    EXPECT_THAT(ParseRecordFieldNames(""), ElementsAre());
}

TEST(HanjaListTest, CodesCountOnlyTrailBytes)
{
    EXPECT_EQ(CDlgHanjaList::AddCp949Offset(0xCAFE, 0), 0xCAFE);
    EXPECT_EQ(CDlgHanjaList::AddCp949Offset(0xCAFE, 1), 0xCBA1);
    EXPECT_EQ(CDlgHanjaList::AddCp949Offset(0xCAFE, 2), 0xCBA2);
    EXPECT_EQ(CDlgHanjaList::AddCp949Offset(0xCAA1, 3), 0xCAA4);
}
