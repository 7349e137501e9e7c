#include "document/EditorState.h"
#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "net/CodePages.h"
#include "net/mime/TextCodecs.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
std::string Bytes(std::string_view text)
{
    return std::string(text);
}
} // namespace

TEST(CodePagesTest, WritesCharactersThatTheCodePageLacksAsReferences)
{
    EXPECT_EQ(WideToHtmlCodePage(L"a\uac00b", kCodePageWestern), "a&#44032;b");
    EXPECT_EQ(WideToHtmlCodePage(L"\uac00", kCodePageKorean), Bytes("\xB0\xA1"));
    EXPECT_EQ(WideToHtmlCodePage(L"x\U0001F600", kCodePageKorean), "x&#128512;");
    EXPECT_EQ(WideToHtmlCodePage(L"\U0001F600", CP_UTF8), Bytes("\xF0\x9F\x98\x80"));
    // A look-alike is no equivalent.
    EXPECT_EQ(WideToHtmlCodePage(L"\u0101", kCodePageWestern), "&#257;");
    EXPECT_EQ(WideToHtmlCodePage(L"caf\u00e9", kCodePageWestern), Bytes("caf\xE9"));

    std::wstring longText(1000, L'a');
    longText[300] = L'\uac00';
    const std::string bytes = WideToHtmlCodePage(longText, kCodePageWestern);
    EXPECT_EQ(bytes.size(), 999u + 8u);
    EXPECT_EQ(bytes.substr(300, 8), "&#44032;");
    EXPECT_TRUE(WideToHtmlCodePage(L"", kCodePageWestern).empty());
}

TEST(CodePagesTest, TellsTextThatFitsWindows1252)
{
    EXPECT_TRUE(IsCp1252Text(L"Caf\u00e9 \u20ac"));
    EXPECT_FALSE(IsCp1252Text(L"\u0101"));
    EXPECT_FALSE(IsCp1252Text(L"\ud55c"));
    EXPECT_FALSE(HasNonCp1252Chars(L"Caf\u00e9"));
    EXPECT_TRUE(HasNonCp1252Chars(L"\ud55c"));
}

TEST(CodePagesTest, ReadsTextFilesByTheirMarks)
{
    const CTempFolder folder;
    const std::pair<std::string_view, CString> cases[] = {
        {"\xEF\xBB\xBF\xED\x95\x9C", L"\ud55c"},
        {"\xFF\xFE\x5C\xD5", L"\ud55c"},
        {"\xFE\xFF\xD5\x5C", L"\ud55c"},
        {"\xED\x95\x9C!", L"\ud55c!"},
        {"plain", L"plain"},
        {"A", L"A"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ReadTextFile(folder.Write(L"t.txt", bytes)), text);
    EXPECT_EQ(ReadTextFile(folder.Write(L"e.txt", "")), L"");
    EXPECT_EQ(ReadTextFile(folder.PathOf(L"missing.txt")), L"");
}

TEST(Base64Test, EncodesInLinesOf76)
{
    EXPECT_EQ(Base64Encode(AsBytes(std::string_view("Man"))), L"TWFu");
    EXPECT_EQ(Base64Encode(AsBytes(std::string_view("Ma"))), L"TWE=");
    EXPECT_EQ(Base64Encode(AsBytes(std::string_view("M"))), L"TQ==");
    EXPECT_EQ(Base64Encode({}), L"");

    const std::string bytes57(57, 'x');
    const CString one = Base64Encode(AsBytes(bytes57));
    EXPECT_EQ(one.GetLength(), 76);
    EXPECT_FALSE(one.Contains(L'\r'));
    const CString two = Base64Encode(AsBytes(bytes57 + "y"));
    EXPECT_EQ(two.GetLength(), 82);
    EXPECT_EQ(two.Mid(76, 2), L"\r\n");
    EXPECT_TRUE(two.EndsWith(L"=="));

    const CString utf8 = Base64EncodeUtf8(std::wstring(58, L'a'));
    EXPECT_EQ(utf8.GetLength(), 80);
    EXPECT_FALSE(utf8.Contains(L'\r'));
}

TEST(Base64Test, DecodesIntoTheBufferItIsGiven)
{
    uint8_t three[3] = {};
    EXPECT_EQ(Base64Decode(L"TWFu", three), 3);
    uint8_t four[4] = {1, 1, 1, 1};
    EXPECT_EQ(Base64Decode(L"TWFu", four), 3);
    EXPECT_EQ(four[3], 0);
    uint8_t two[2] = {};
    EXPECT_EQ(Base64Decode(L"TWE=", two), 2);
    uint8_t one[1] = {};
    EXPECT_EQ(Base64Decode(L"TWE=", one), -1);
    EXPECT_EQ(one[0], 0);

    EXPECT_EQ(Base64Decode(L"TWE=TWFu"), (ByteVector{'M', 'a'}));
    EXPECT_EQ(Base64Decode(L"TWFuTW"), (ByteVector{'M', 'a', 'n'}));
    EXPECT_EQ(Base64Decode(L"T W\r\nF\u00e9\uac00u"), (ByteVector{'M', 'a', 'n'}));

    std::string bytes(300, '\0');
    for (size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(index);
    const ByteVector decoded = Base64Decode(Base64Encode(AsBytes(bytes)));
    EXPECT_EQ(std::string(AsChars(decoded)), bytes);
}

TEST(Base64Test, EncodesWholeFiles)
{
    const CTempFolder folder;
    EXPECT_EQ(Base64EncodeFile(folder.Write(L"a.bin", "Man")), L"TWFu");
    EXPECT_EQ(Base64EncodeFile(folder.Write(L"e.bin", "")), L"");
    const CScopedValue quiet(GetEditorState().enableMsgBox, false);
    EXPECT_EQ(Base64EncodeFile(folder.PathOf(L"missing.bin")), L"");
}

TEST(QuotedPrintableTest, DecodesEscapesAndSoftBreaks)
{
    const std::pair<const wchar_t*, std::string_view> cases[] = {
        {L"a=3Db", "a=b"},   {L"a=3db_c", "a=b_c"},   {L"ab=\r\ncd", "abcd"}, {L"ab=\r\n\r\n\ncd", "abcd"},
        {L"a\uac00b", "ab"}, {L"=B0=A1", "\xB0\xA1"},
    };
    for (const auto& [text, bytes] : cases)
    {
        uint8_t buffer[32] = {};
        const int count = QuotedPrintableDecode(text, buffer);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), std::max(count, 0)), bytes) << ToUtf8(text);
        EXPECT_EQ(buffer[count], 0);
    }
    uint8_t buffer[32] = {};
    EXPECT_EQ(QuotedPrintableDecode(L"a=G1", buffer), -1);
    EXPECT_EQ(QuotedPrintableDecode(L"a=", buffer), -1);
    EXPECT_EQ(QuotedPrintableDecode(L"a=4", buffer), -1);
    uint8_t small[3] = {};
    EXPECT_EQ(QuotedPrintableDecode(L"abcdef", small), 2);
}

TEST(HeaderWordTest, EncodesNamesThatAreNotAscii)
{
    EXPECT_EQ(EncodeHeaderWord(L"report.txt", L"utf-8"), L"report.txt");
    // Latin-1 letters go encoded too, in the message's charset.
    EXPECT_EQ(EncodeHeaderWord(L"caf\u00e9", L"ISO-8859-1"), L"=?iso-8859-1?B?Y2Fm6Q==?=");
    EXPECT_EQ(EncodeHeaderWord(L"\ud55c\uae00", L"euc-kr"), L"=?euc-kr?B?x9Gx2w==?=");
    // A charset that cannot hold the name gives way to UTF-8.
    EXPECT_EQ(EncodeHeaderWord(L"\ud55c\uae00", L"iso-8859-1"), L"=?utf-8?B?7ZWc6riA?=");
    EXPECT_EQ(EncodeHeaderWord(L"\U0001F600", L"euc-kr"), L"=?utf-8?B?8J+YgA==?=");
    // A seven-bit charset is named only over its own bytes, which begin with the designation ESC "$)C".
    const CString sevenBit = EncodeHeaderWord(L"\ud55c\uae00", L"iso-2022-kr");
    if (sevenBit.StartsWith(L"=?iso-2022-kr?"))
        EXPECT_TRUE(sevenBit.StartsWith(L"=?iso-2022-kr?B?GyQpQw")) << ToUtf8(sevenBit);
    else
        EXPECT_EQ(sevenBit, L"=?utf-8?B?7ZWc6riA?=");

    const std::wstring fourteen(14, L'\ud55c');
    const CString words = EncodeHeaderWord(fourteen, L"utf-8");
    const int split = words.Find(L"\r\n\t");
    ASSERT_GT(split, 0);
    EXPECT_EQ(DecodeHeaderText(words.Left(split)), CString(std::wstring(13, L'\ud55c')));
    EXPECT_EQ(DecodeHeaderText(words.Mid(split + 3)), L"\ud55c");
    EXPECT_EQ(DecodeHeaderText(words), CString(fourteen));
}

TEST(HeaderWordTest, DecodesEncodedWordsOnLinesOfTheirOwn)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"=?utf-8?B?7ZWc6riA?=", L"\ud55c\uae00"},
        {L"=?UTF-8?b?7ZWc?=\r\n\t=?utf-8?B?6riA?=\r\n.txt", L"\ud55c\uae00.txt"},
        {L"=?utf-8?B?7ZWc?=.txt", L"=_utf-8_B_7ZWc_=.txt"},
        {L"=?euc-kr?Q?=C7=D1?=", L"\ud55c"},
        // Several words on one line, a character split between two of them, and two charsets.
        {L"=?utf-8?B?7ZWc?= =?utf-8?B?6riA?=", L"\ud55c\uae00"},
        {L"=?utf-8?B?7ZU=?=\t=?UTF-8?B?nA==?=", L"\ud55c"},
        {L"=?euc-kr?Q?=C7=D1?= =?utf-8?B?6riA?=", L"\ud55c\uae00"},
        {L"=?utf-8?Q?a_b=5F.txt?=", L"a b_.txt"},
        {L"what?.txt", L"what_.txt"},
        {L"name =?utf-8?B?7ZWc?=", L"name =_utf-8_B_7ZWc_="},
        {L"=?utf-8?X?abc?=", L""},
        {L"=?utf-8B7ZWc?=", L""},
        {L"", L""},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(DecodeHeaderText(text), decoded) << ToUtf8(text);
}

TEST(ContentIdTest, HasItsShape)
{
    const CString id = MakeContentId();
    ASSERT_GT(id.GetLength(), 31);
    EXPECT_EQ(id[12], L'$');
    EXPECT_EQ(id[21], L'$');
    EXPECT_EQ(id[30], L'@');
    for (int index = 0; index < 30; ++index)
    {
        EXPECT_TRUE(index == 12 || index == 21 || HexDigitValue(id[index]) >= 0) << index;
    }
    EXPECT_NE(MakeContentId(), id);
}
