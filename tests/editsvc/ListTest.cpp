#include "document/native/MemRecordArchive.h"
#include "editsvc/lists/ListDef.h"

#include <gtest/gtest.h>

namespace
{

TEST(ListTemplate, NumbersChainTheLevelsAbove)
{
    struct Case
    {
        int templateNumber;
        int level;
        CListDef::LevelCounters counters;
        const wchar_t* text;
    };
    const Case cases[] = {
        {11, 2, {3, 1, 2}, L"3.1.2."},
        {12, 2, {1, 2, 3}, L"1.2.3"},
        {11, 0, {4}, L"4."},
    };
    for (const Case& test : cases)
    {
        CListDef list;
        list.LoadTemplate(test.templateNumber);
        EXPECT_EQ(list.FormatLevelText(test.level, test.counters), test.text) << test.templateNumber;
    }
    CListDef list;
    list.LoadTemplate(11);
    EXPECT_EQ(list.FormatLevelText(CListDef::kMaxLevels, {}), L"");
}

TEST(ListTemplate, ABulletLevelIsStoredInItsExactBytes)
{
    CListDef list;
    list.LoadTemplate(1);
    ASSERT_NE(list.GetLevel(0), nullptr);
    CListLevel level = *list.GetLevel(0);
    CMemRecordArchive archive;
    level.SerializeRecord(archive);
    const ByteSpan bytes = archive.GetBytes();
    const std::vector<std::uint8_t> expected = {0x1E, 0,    0, 0, 0x11, 0, 0, 0, 0x70, 0xFE, 0, 0, 0x6C,
                                                0,    0x7F, 0, 0, 0,    0, 0, 0, 0,    0,    0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);

    CMemRecordArchive reader(bytes);
    CListLevel read;
    read.SerializeRecord(reader);
    EXPECT_EQ(read, level);
}

} // namespace
