#include "framework/core/Archive.h"
#include "framework/core/ByteReader.h"
#include "framework/core/CodePage.h"
#include "framework/core/Flags.h"
#include "framework/core/Time.h"

#include <gtest/gtest.h>

TEST(String, CutsRangesToTheText)
{
    const CString text = L"abcdef";
    EXPECT_EQ(text.Mid(4, 100), L"ef");
    EXPECT_EQ(text.Mid(100), L"");
    EXPECT_EQ(text.Left(-1), L"");
    EXPECT_EQ(text.Right(100), text);
    EXPECT_EQ(text.Find(L'a', 100), -1);
    EXPECT_EQ(text.FindNoCase(L"DE"), 3);
    EXPECT_EQ(text[6], 0);
}

TEST(String, FormatsEveryKindOfText)
{
    const std::wstring_view view = std::wstring_view(L"viewed").substr(0, 4);
    EXPECT_EQ(CString::Formatted(L"%s %s %s %hs %03d %.1f", CString(L"한글"), view, L"wide", "narrow", 7, 2.5),
              L"한글 view wide narrow 007 2.5");
}

TEST(String, ReplacesSplitsAndParses)
{
    CString text = L"a,,a";
    EXPECT_EQ(text.Replace(L"a", L"aa"), 2);
    EXPECT_EQ(Join(Split(text, L','), L"|"), L"aa||aa");
    EXPECT_EQ(ParseInt(L" -12px"), -12);
    EXPECT_EQ(ParseInt(L"99999999999999999999999"), INT_MAX);
    EXPECT_EQ(ParseDouble(L"1.5em"), 1.5);
    // U+0141 ends in the byte of "A", and is no digit.
    EXPECT_EQ(HexDigitValue(L'A'), 10);
    EXPECT_EQ(HexDigitValue(0x141), -1);
}

TEST(CodePage, ReportsCharactersThatDoNotFit)
{
    bool lossy = true;
    EXPECT_EQ(EncodeText(L"가", kCodePageKorean, &lossy), "\xB0\xA1");
    EXPECT_FALSE(lossy);
    EncodeText(L"가", kCodePageWestern, &lossy);
    EXPECT_TRUE(lossy);
    EXPECT_EQ(DecodeText({"\xAC\x00", 2}, kCodePageUtf16BigEndian), L"가");
}

TEST(Flags, FieldsLeaveOtherBitsAlone)
{
    enum class Bit : uint8_t
    {
        Low = 0x01,
        Count = 0x30
    };
    auto flags = Flags<Bit>::FromBits(0x81);
    flags.SetField(Bit::Count, 6);
    EXPECT_EQ(flags.Bits(), 0xA1);
    EXPECT_EQ(flags.GetField(Bit::Count), 2);
}

TEST(ByteReader, RefusesEveryStepPastTheEnd)
{
    const uint8_t bytes[] = {1, 2, 3};
    CByteReader reader(bytes);
    EXPECT_EQ(reader.ReadBigEndian<uint16_t>(), 0x0102);
    EXPECT_THROW(reader.ReadU16(), CArchiveException);
    EXPECT_THROW(reader.Skip(UINT64_MAX), CArchiveException);
    EXPECT_THROW(reader.ReadUtf16(uint64_t{1} << 63), CArchiveException);
    EXPECT_THROW(reader.GetSection(2, UINT64_MAX), CArchiveException);
    EXPECT_EQ(reader.ReadU8(), 3);
}

TEST(Archive, StringsOfEveryLengthClassComeBack)
{
    const std::vector<CString> written = {L"", CString(L'가', 254), CString(L'b', 255), CString(L'c', 0xFFFE)};
    CMemFile file;
    CArchive(file, CArchive::Mode::Store) << written;
    file.Seek(0);
    std::vector<CString> read;
    CArchive(file, CArchive::Mode::Load) >> read;
    EXPECT_EQ(read, written);

    CMemFile lying(ByteVector{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'});
    EXPECT_THROW(CArchive(lying, CArchive::Mode::Load) >> read[0], CArchiveException);
}

TEST(ReplacementFile, LeavesTheTargetUntilItIsCommitted)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const CString path = CString(folder) + L"replacement.txt";
    ASSERT_TRUE(WriteFileBytes(path, AsBytes("old")));
    CString temporary;
    {
        CReplacementFile file(path);
        temporary = file.GetFilePath();
        file.WriteText("abandoned");
    }
    EXPECT_EQ(AsChars(*ReadFileBytes(path)), "old");
    EXPECT_FALSE(FileExists(temporary));
    ASSERT_TRUE(WriteFileBytes(path, AsBytes("new")));
    EXPECT_EQ(AsChars(*ReadFileBytes(path)), "new");
    DeleteFileW(path.c_str());
}

// Written in its place, a new file never takes the place of one that is there, and is gone unless it was committed.
TEST(ReplacementFile, PlacedNewWritesOnlyWhereNothingIs)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const CString path = CString(folder) + L"placed-new.txt";
    DeleteFileW(path.c_str());
    {
        CReplacementFile file(path, Placement::New);
        EXPECT_EQ(file.GetFilePath(), path);
        file.WriteText("abandoned");
    }
    EXPECT_FALSE(FileExists(path));
    ASSERT_TRUE(WriteFileBytes(path, AsBytes("first"), Placement::New));
    EXPECT_FALSE(WriteFileBytes(path, AsBytes("second"), Placement::New));
    EXPECT_EQ(AsChars(*ReadFileBytes(path)), "first");
    DeleteFileW(path.c_str());
}

TEST(Time, KeepsKoreanTextBetweenDirectives)
{
    EXPECT_EQ(CTime(2024, 3, 5, 13, 30, 0).Format(L"%Y년 %#m월 %d일 %q%"), L"2024년 3월 05일 %q%");
}
